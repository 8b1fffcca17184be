// vdPanelDlgSummary: the "Summary" panel (template 207), vdIPanelDlgSummary: minimum, maximum and
// average of the document's results and the computation time (label 1023), and ">>" (1165), which
// opens the result table. The texts are vdSummaryText. User-interface thread only.
#pragma once

#include <memory>

#include "panels/vdIPanelDlgSummary.h"
#include "panels/vdPanelDialog.h"

class QLabel;
class QPushButton;
class vdToolTipCtrl;

class vdPanelDlgSummary : public vdPanelDialog, public vdIPanelDlgSummary {
  Q_OBJECT
 public:
  enum : int { kGroupId = 1022, kTextId = 1023, kTableButtonId = 1165 };

  explicit vdPanelDlgSummary(pmMetaDoc* document, QWidget* parent = nullptr);
  ~vdPanelDlgSummary() override;

  void AddToPanel(const QString& caption, int bitmapId, int templateId) override;
  void ShowPanel(bool expand) override;
  bool UpdateData(bool) override { return true; }
  void ClearText() override;
  void ShowSummary(QWidget* window) override;
  void FillRangeTable(QTreeWidget* list) override;

  // ">>": the button hides, the result table runs modally, the button shows again.
  void OnShowTable();
  QString GetText() const;

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  QLabel* m_text;
  QPushButton* m_tableButton;
  std::unique_ptr<vdToolTipCtrl> m_toolTips;
};
