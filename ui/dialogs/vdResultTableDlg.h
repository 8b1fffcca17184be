// vdResultTableDlg: "Result Table" (dialog 172): the band intervals of the active analysis with
// their areas and average thickness (list 1108, report style) and the summary text (1111 in the
// group "Summary" 1110); "&Close" (2) ends it. It fills itself when it opens, from the summary
// panel it is given, else from the active tool document's summary panel.
// Modal, on the caller's stack. User-interface thread only.
#pragma once

#include "dialogs/vdDialog.h"

class QLabel;
class QTreeWidget;
class vdIPanelDlgSummary;

class vdResultTableDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 172;
  enum : int { kListId = 1108, kGroupId = 1110, kTextId = 1111, kCloseId = 2 };

  explicit vdResultTableDlg(QWidget* parent = nullptr, vdIPanelDlgSummary* summary = nullptr);

  QTreeWidget* GetList() const { return m_list; }
  QLabel* GetSummaryText() const { return m_text; }

 protected:
  bool OnInitDialog() override;

 private:
  vdIPanelDlgSummary* ActiveSummary() const;

  vdIPanelDlgSummary* m_summary;
  QTreeWidget* m_list;
  QLabel* m_text;
};
