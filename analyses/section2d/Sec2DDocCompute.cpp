// Sec2DDoc: the run behind "&Calculate" and its progress.
#include <malloc.h>

#include "api/rwtklInterface.h"
#include "common/vdDebugLog.h"
#include "common/vdMultiProgressIndicator.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section2d/Sec2DDoc.h"
#include "section2d/Sec2DView.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

// The run's indicator, where the toolkit's callback finds it; set only while a run goes on.
struct Sec2DProgressState {
  vdMultiProgressIndicator* indicator = nullptr;
  int total = 0;
  int secondTotal = 0;
};

Sec2DProgressState& ProgressState() {
  static Sec2DProgressState state;
  return state;
}

class ProgressScope {
 public:
  explicit ProgressScope(vdMultiProgressIndicator* indicator) { ProgressState() = {indicator, 0, 0}; }
  ~ProgressScope() { ProgressState() = {}; }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
};

// The failure of a whole run: no result for the plane nor for its reverse.
constexpr int kNoProfileResult = -1;

}  // namespace

int Sec2DStagePercent(int count, int total) {
  if (total <= 0 || count <= 0) return 0;
  if (count >= total) return 100;
  return static_cast<int>(static_cast<double>(count) / total * 100.0);
}

int Sec2DProcessingPercent(int count, int total) {
  const int percent = Sec2DStagePercent(count, total);
  return percent % 10 == 0 ? percent : -1;
}

int Sec2DProgressCallback(int stage, int count) {
  Sec2DProgressState& s = ProgressState();
  if (!s.indicator || !s.indicator->Continue()) return 0;
  switch (stage) {
    case 0:
      s.indicator->SetStage(0);
      vdSetProgressText(s.indicator, vdLoadString(61527));
      s.total = count;
      break;
    case 1:
      s.indicator->SetPercent(Sec2DStagePercent(count, s.total));
      break;
    case 2:
      s.indicator->SetStage(1);
      s.secondTotal = count;
      vdSetProgressText(s.indicator, vdLoadString(61528));
      break;
    case 3: {
      // The bar moves in tenths: the section's edges are many and quick.
      const int percent = Sec2DProcessingPercent(count, s.secondTotal);
      if (percent >= 0) s.indicator->SetPercent(percent);
      break;
    }
    default:
      break;
  }
  return 1;
}

bool Sec2DDoc::Compute() {
  malloc_trim(0);  // the loops and grids want large blocks; give back what earlier runs freed
  SetHasResults(false);
  ClearActivePick();
  if (!m_planePanel) return false;
  // Without a current plane the getters leave these as they are: the normal stays zero and the
  // run is refused before the toolkit sees it.
  double point[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
  const double step = m_planePanel->GetResolutionStep();
  m_planePanel->GetPlanePoint(point);
  m_planePanel->GetPlaneNormal(normal);
  if (normal[0] == 0.0 && normal[1] == 0.0 && normal[2] == 0.0) return false;
  const int operation = GetMethodDlg()->GetMethod();
  const int code = rwtklRunSection2D(GetSession(), point, normal, step, operation == 2 ? 1 : 0, Sec2DProgressCallback);
  if (code == 0) {
    SetHasResults(true);
  } else if (code == rwtklErrCancelled || code == rwtklErrPlaneMissesBody) {
    throw static_cast<rwtklErrorCode_e>(code);
  }
  return m_results != 0;
}

bool Sec2DDoc::ComputeTimed() {
  const int64_t start = vdNowSeconds();
  LogParameters();
  CTarvixApp* app = vdGetApp();
  const bool batch = app && (app->IsBatchMode() || app->GetImportMode());
  const QString modelName = GetDocument() ? GetDocument()->GetModelName() : QString();
  bool result = false;
  vdICriticalPanelFormView* critical = app ? app->GetActiveCriticalPanel() : nullptr;
  try {
    vdMultiProgressIndicator::SetProgressEnabled(!batch);
    static const int kWeights[2] = {5, 95};
    vdMultiProgressIndicator indicator(2, kWeights);
    indicator.SetTitle(indicator.GetTitle() + QStringLiteral(" ") + modelName);
    ProgressScope scope(&indicator);
    Sec2DProgressCallback(0, 100);
    Sec2DProgressCallback(1, 100);
    result = Compute();
    if (!result) {
      if (m_planePanel) m_planePanel->ReversePlaneNormal();
      result = Compute();
      if (!result) {
        if (m_colorBandPanel) m_colorBandPanel->ClearRange();
        throw static_cast<rwtklErrorCode_e>(kNoProfileResult);
      }
    }
    rwtklComputeSectionEdgeDistances(GetSession());
    SelectEdgeValues();
    if (critical) critical->ApplyCriticalThickness();
    ComputeStatistics();
    double minimum = 0.0, maximum = 0.0;
    GetDisplayRange(&minimum, &maximum);
    if (m_colorBandPanel) m_colorBandPanel->ApplyRange(minimum, maximum);
    if (m_planePanel) m_planePanel->ShowPlane(0);
    WriteDebugTables();
  } catch (rwtklErrorCode_e code) {
    result = false;
    if (code == static_cast<rwtklErrorCode_e>(kNoProfileResult))
      vdMessageBoxId(61554);
    else if (code == rwtklErrPlaneMissesBody)
      vdMessageBoxId(141);
    if (critical) critical->ClearRegions();
    if (m_planePanel) m_planePanel->ShowPlane(1);
  }
  UpdateViews();
  vdLogWriteDuration(QStringLiteral("Section 2D Computation Time"), start, vdNowSeconds());
  return result;
}
