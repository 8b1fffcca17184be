// vdListCtrl: the list-control base with in-place editing and sort arrows (the critical-region
// list and the report manager's list).
//
// A report-style list: items in rows, sub-items in columns, column 0 the item's label. One header
// column at a time shows a sort arrow; clicking the same column again flips the direction
// (bitmap 250 for descending, 251 for ascending). BeginEdit opens an edit (control id 103) over a
// cell; CommitEdit refuses an empty text and a label that another item already carries (compared
// without case) with their messages, and keeps the edit open then. User-interface thread only; Qt
// parent ownership.
#pragma once

#include <QTreeWidget>

class QKeyEvent;
class QLineEdit;

class vdListCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  static constexpr int kEditId = 103;
  static constexpr int kDescendingBitmap = 250;
  static constexpr int kAscendingBitmap = 251;

  explicit vdListCtrl(QWidget* parent = nullptr);

  int InsertItemText(int index, const QString& text);  // the new item's index
  bool SetItemText(int item, int subItem, const QString& text);
  QString GetItemText(int item, int subItem) const;
  int GetItemCount() const { return topLevelItemCount(); }

  void SetSortArrow(int column);
  bool IsSortAscending() const { return m_ascending; }
  // The bitmap a header item shows: 250, 251, or 0 for text only.
  int GetHeaderBitmap(int column) const;

  void BeginEdit(int item, int subItem, int textLimit);
  bool IsEditing() const;
  bool CancelEdit();
  bool CommitEdit(QString* text);
  QLineEdit* GetEdit() const { return m_edit; }
  int GetEditItem() const { return m_editItem; }
  int GetEditSubItem() const { return m_editSubItem; }

  // Enter commits and answers the commit's result (also in *result); Escape cancels an edit in
  // progress and answers true; other events are not handled (false).
  bool PreTranslateKey(QKeyEvent* event, QString* text, bool* result);

 private:
  bool m_ascending = true;
  int m_arrowColumn = -1;
  QLineEdit* m_edit = nullptr;
  int m_editItem = -1;
  int m_editSubItem = -1;
};
