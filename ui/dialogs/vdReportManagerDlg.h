// vdReportManagerDlg (dialog 367, "Report Manager"): the document's report entries in a list
// (title, remarks), the selected entry's preview, in-place renaming and re-describing, Delete, and
// publishing all or the selected entries. The list keeps no data of its own: row i is entry i of
// the document's list. User-interface thread only.
#pragma once

#include <functional>
#include <vector>

#include "controls/vdListCtrl.h"
#include "dialogs/vdDialog.h"

class QPushButton;
class vdImageCtrl;
class vdReportEntry;
class vdReportEntryList;

class vdReportManagerList : public vdListCtrl {
  Q_OBJECT
 public:
  static constexpr int kTitleLimit = 64, kRemarksLimit = 1024;
  explicit vdReportManagerList(QWidget* parent = nullptr);
  void SetEntries(vdReportEntryList* list) { m_list = list; }
  // What the Delete key does (the dialog's confirmation and deletion).
  void SetDeleteHandler(std::function<void()> handler) { m_onDelete = std::move(handler); }
  // Rows from the document's list.
  void Fill();
  // The selected rows in row order, and their entries.
  std::vector<int> GetSelectedRows() const;
  std::vector<vdReportEntry*> GetSelectedEntries() const;
  // Removes the selected rows from the last to the first, each with its entry.
  void DeleteSelected();
  // Opens the in-place edit of the title (column 0) or the remarks (column 1).
  void StartEdit(int row, int column);
  // Puts the edit's text into the entry (no checks beyond the edit's limit); false without an edit.
  bool CommitEntryEdit();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  vdReportEntryList* m_list = nullptr;  // not owned
  std::function<void()> m_onDelete;
};

class vdReportManagerDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 367;
  static constexpr int kListId = 1278, kPreviewId = 1282, kPublishSelectedId = 1281, kPublishAllId = 3;
  static constexpr int kCloseId = 1280;
  using Publisher = std::function<int(const std::vector<vdReportEntry*>& entries)>;

  // The publisher defaults to vdReportPublish.
  explicit vdReportManagerDlg(vdReportEntryList* list, QWidget* parent = nullptr, Publisher publisher = {});

  vdReportManagerList* GetList() const { return m_listCtrl; }
  vdImageCtrl* GetPreview() const { return m_preview; }
  // The list's selection changed (a click): preview and "Publish Selected".
  void OnSelectionChanged();
  // The Delete key: asks (string 132), then deletes the selected rows with their entries.
  void OnDelete();
  void OnPublishAll();
  void OnPublishSelected();

 protected:
  bool OnInitDialog() override;

 private:
  vdReportEntryList* m_list;  // not owned
  Publisher m_publisher;
  vdReportManagerList* m_listCtrl = nullptr;
  vdImageCtrl* m_preview = nullptr;
  QPushButton* m_publishSelected = nullptr;
};
