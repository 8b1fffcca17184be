// vdIPanelDlgSummary: the "Summary" panel (template 207): minimum, maximum, average and time of
// the document's results, and a button that opens the result table.
#pragma once

#include "panels/vdIPanelDlg.h"

class QTreeWidget;
class QWidget;

class vdIPanelDlgSummary : public vdIPanelDlg {
 public:
  static constexpr int kTemplateId = 207;

  // The summary label shows empty lines.
  virtual void ClearText() = 0;
  // Writes the summary text into the window (a label); null writes it into the panel's own label.
  virtual void ShowSummary(QWidget* window) = 0;
  // Fills a report-style list with one row per band interval (range, area, average thickness), or
  // two rows for the values outside the band when the document shows them.
  virtual void FillRangeTable(QTreeWidget* list) = 0;
};
