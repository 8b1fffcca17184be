// vdReportAddAnalysisDlg (dialog 366, "Add Analysis to Report"): the view snapshot with the colour
// legend and its labels, a title and remarks; OK turns the analysis into a report entry appended
// to the document's report list.
//
// The analysis counter (default titles "Analysis.1", "Analysis.2", ...) is one for the process
// and advances only when OK adds an entry. The snapshot is the caller's; the label rows are the
// dialog's; OK hands the three pictures to the new entry. User-interface thread only.
#pragma once

#include <QImage>
#include <vector>

#include "dialogs/vdDialog.h"
#include "report/vdReportCollect.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class vdColorBandRow;
class vdColorBandStaticCtrl;
class vdImageCtrl;
class vdReportEntryList;

class vdReportAddAnalysisDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 366;
  static constexpr int kTitleId = 1277, kRemarksId = 1276, kPreviewId = 1319, kFrameId = 1323;
  static constexpr int kLegendId = 1320, kLegendFrameId = 1325, kGroupId = 1324;
  static constexpr int kTitleLimit = 64, kRemarksLimit = 1024;
  // The largest side of the model picture.
  static constexpr int kMaxImageSide = 16384;

  // The analysis as the collectors see it (also decides critical mode and the legend), the list
  // that receives the entry, and the report image scale factor.
  vdReportAddAnalysisDlg(const QImage* snapshot, const vdReportSource& source, vdReportEntryList* list,
                         double imageScaleFactor, QWidget* parent = nullptr);
  ~vdReportAddAnalysisDlg() override;

  static int GetAnalysisCounter();
  static void SetAnalysisCounter(int counter);  // tests

  // The boundary and percentage label rows (labels are children of the dialog).
  const std::vector<vdColorBandRow*>& GetBoundaryRows() const { return m_boundaryRows; }
  const std::vector<vdColorBandRow*>& GetPercentRows() const { return m_percentRows; }
  vdColorBandStaticCtrl* GetLegend() const { return m_legend; }

  // The OK handler: validates, captures, adds; the dialog stays open on any failure.
  void OnOK();
  void accept() override { OnOK(); }

 protected:
  bool OnInitDialog() override;

 private:
  void BuildLegend();

  const QImage* m_snapshot;  // not owned
  vdReportSource m_source;
  vdReportEntryList* m_list;  // not owned
  double m_scale;
  QLineEdit* m_titleEdit = nullptr;
  QPlainTextEdit* m_remarksEdit = nullptr;
  vdImageCtrl* m_preview = nullptr;
  QFrame* m_frame = nullptr;
  vdColorBandStaticCtrl* m_legend = nullptr;
  QFrame* m_legendFrame = nullptr;
  std::vector<vdColorBandRow*> m_boundaryRows;  // owned
  std::vector<vdColorBandRow*> m_percentRows;   // owned
};
