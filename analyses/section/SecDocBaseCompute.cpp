// SecDocBase: the run behind "&Calculate" and the progress of the section runs.
#include <malloc.h>

#include "common/vdDebugLog.h"
#include "common/vdMultiProgressIndicator.h"
#include "document/CTarvixDoc.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section/SecDocBase.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

// The run's indicator, where the toolkit's callback finds it; set only while a run goes on.
struct SecProgressState {
  vdMultiProgressIndicator* indicator = nullptr;
  int total = 0;
  int secondTotal = 0;
};

// The toolkit's progress callback carries only a stage and a count, so the indicator and the
// totals are kept in this one process-wide state. Two runs at the same time would overwrite each
// other's entries.
SecProgressState& ProgressState() {
  static SecProgressState state;
  return state;
}

class ProgressScope {
 public:
  explicit ProgressScope(vdMultiProgressIndicator* indicator) { ProgressState() = {indicator, 0, 0}; }
  // Runs on every exit from ComputeTimed's try block, a throw from Compute included. The scope is
  // declared after the indicator and so destroyed before it, which means the state never points to
  // a dead indicator.
  ~ProgressScope() { ProgressState() = {}; }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
};

// The failure of a whole run: no result for the plane nor for its reverse.
constexpr int kNoProfileResult = -1;

}  // namespace

// The early returns keep the division away from a zero total and hold the result within 0..100.
// The cast truncates, so 2 of 3 gives 66, not 67.
int SecStagePercent(int count, int total) {
  if (total <= 0 || count <= 0) return 0;
  if (count >= total) return 100;
  return static_cast<int>(static_cast<double>(count) / total * 100.0);
}

// Returns -1 for a percent that is no multiple of 10. With a total of 250, a count of 100 gives 40
// and is passed on, while 103 gives 41 and becomes -1. Several counts can truncate to the same
// tenth, and 0 passes too.
int SecProcessingPercent(int count, int total) {
  const int percent = SecStagePercent(count, total);
  return percent % 10 == 0 ? percent : -1;
}

int SecProgressStep(int stage, int count, bool inTenths) {
  SecProgressState& s = ProgressState();
  // A return of 0 asks the toolkit to stop. It is also the answer while no ProgressScope is alive,
  // so a callback outside a run touches no indicator.
  if (!s.indicator || !s.indicator->Continue()) return 0;
  switch (stage) {
    case 0:
      s.indicator->SetStage(0);
      vdSetProgressText(s.indicator, vdLoadString(61527));
      // In stages 0 and 2 the count is the total of the work ahead; stages 1 and 3 then divide
      // their running count by it. Without the opening call the total stays 0 and the percent is
      // 0.
      s.total = count;
      break;
    case 1:
      s.indicator->SetPercent(SecStagePercent(count, s.total));
      break;
    case 2:
      s.indicator->SetStage(1);
      s.secondTotal = count;
      vdSetProgressText(s.indicator, vdLoadString(61528));
      break;
    case 3:
      if (inTenths) {
        const int percent = SecProcessingPercent(count, s.secondTotal);
        if (percent >= 0) s.indicator->SetPercent(percent);
      } else {
        s.indicator->SetPercent(SecStagePercent(count, s.secondTotal));
      }
      break;
    default:
      break;
  }
  return 1;
}

bool SecDocBase::Compute() {
  malloc_trim(0);  // the loops, grids and triangulation want large blocks; give back what earlier runs freed
  // Earlier results are dropped before the first possible refusal, so an attempt that fails does
  // not leave the previous run marked as current.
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
  const int code = RunSection(point, normal, step);
  if (code == 0) {
    SetHasResults(true);
  } else if (code == rwtklErrCancelled || code == rwtklErrPlaneMissesBody) {
    // These two codes leave by exception and so skip ComputeTimed's second attempt with the
    // reversed normal. Other failure codes fall through to the return below.
    throw static_cast<rwtklErrorCode_e>(code);
  }
  return m_results != 0;
}

bool SecDocBase::ComputeTimed() {
  const int64_t start = vdNowSeconds();
  LogParameters();
  CTarvixApp* app = vdGetApp();
  const bool batch = app && (app->IsBatchMode() || app->GetImportMode());
  const QString modelName = GetDocument() ? GetDocument()->GetModelName() : QString();
  bool result = false;
  vdICriticalPanelFormView* critical = app ? app->GetActiveCriticalPanel() : nullptr;
  try {
    vdMultiProgressIndicator::SetProgressEnabled(!batch);
    // The entries belong to the indicator stages that SecProgressStep selects: SetStage(0) weighs
    // 5 and SetStage(1) weighs 95.
    static const int kWeights[2] = {5, 95};
    vdMultiProgressIndicator indicator(2, kWeights);
    indicator.SetTitle(indicator.GetTitle() + QStringLiteral(" ") + modelName);
    ProgressScope scope(&indicator);
    // These calls must follow the ProgressScope, as the callback does nothing without an
    // indicator. For Section 2D they store a total of 100 and then report 100 of 100, so the first
    // stage shows as complete before Compute starts.
    m_kind.progress(0, 100);
    m_kind.progress(1, 100);
    result = Compute();
    if (!result) {
      // Compute reads the normal from the panel each time, so reversing it there is what makes the
      // second attempt differ. The panel keeps the reversed normal after the run.
      if (m_planePanel) m_planePanel->ReversePlaneNormal();
      result = Compute();
      if (!result) {
        if (m_colorBandPanel) m_colorBandPanel->ClearRange();
        throw static_cast<rwtklErrorCode_e>(kNoProfileResult);
      }
    }
    // The order matters: the run's values are selected first, the statistics are taken from them,
    // and only then is the display range read and given to the colour band.
    TakeRunValues();
    if (critical) critical->ApplyCriticalThickness();
    ComputeResultStatistics();
    double minimum = 0.0, maximum = 0.0;
    GetDisplayRange(&minimum, &maximum);
    if (m_colorBandPanel) m_colorBandPanel->ApplyRange(minimum, maximum);
    if (m_planePanel) m_planePanel->ShowPlane(0);
    FinishRun();
  } catch (rwtklErrorCode_e code) {
    result = false;
    if (code == static_cast<rwtklErrorCode_e>(kNoProfileResult))
      vdMessageBoxId(m_kind.noResultMessage);
    else if (code == rwtklErrPlaneMissesBody)
      vdMessageBoxId(141);
    if (critical) critical->ClearRegions();
    if (m_planePanel) m_planePanel->ShowPlane(1);
  }
  UpdateViews();
  vdLogWriteDuration(QString::fromLatin1(m_kind.durationLabel), start, vdNowSeconds());
  return result;
}
