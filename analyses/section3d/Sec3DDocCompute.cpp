// Sec3DDoc: the run behind "&Calculate" and its progress.
#include <malloc.h>

#include "CTarvixView.h"
#include "api/rwtklInterface.h"
#include "common/vdDebugLog.h"
#include "common/vdMultiProgressIndicator.h"
#include "document/CTarvixDoc.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section3d/Sec3DDoc.h"
#include "section3d/Sec3DView.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

// The run's indicator, where the toolkit's callback finds it; set only while a run goes on.
struct Sec3DProgressState {
  vdMultiProgressIndicator* indicator = nullptr;
  int total = 0;
  int secondTotal = 0;
};

Sec3DProgressState& ProgressState() {
  static Sec3DProgressState state;
  return state;
}

int Percent(int count, int total) {
  if (total <= 0 || count <= 0) return 0;
  const double p = static_cast<double>(count) / total * 100.0;
  return p >= 100.0 ? 100 : static_cast<int>(p);
}

class ProgressScope {
 public:
  explicit ProgressScope(vdMultiProgressIndicator* indicator) { ProgressState() = {indicator, 0, 0}; }
  ~ProgressScope() { ProgressState() = {}; }
};

}  // namespace

int Sec3DProgressCallback(int stage, int count) {
  Sec3DProgressState& s = ProgressState();
  if (!s.indicator || !s.indicator->Continue()) return 0;
  switch (stage) {
    case 0:
      s.indicator->SetStage(0);
      vdSetProgressText(s.indicator, vdLoadString(61527));
      s.total = count;
      break;
    case 1:
      s.indicator->SetPercent(Percent(count, s.total));
      break;
    case 2:
      s.indicator->SetStage(1);
      s.secondTotal = count;
      vdSetProgressText(s.indicator, vdLoadString(61528));
      break;
    case 3:
      s.indicator->SetPercent(Percent(count, s.secondTotal));
      break;
    default:
      break;
  }
  return 1;
}

bool Sec3DDoc::Compute() {
  malloc_trim(0);  // the triangulation wants large blocks; give back what earlier runs freed
  SetHasResults(false);
  if (Sec3DView* view = GetActiveSectionView()) view->ClearPick();
  if (!m_planePanel) return false;
  // Without a current plane the getters leave these as they are: the normal stays zero and the
  // run is refused before the toolkit sees it.
  double point[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
  const double size = m_planePanel->GetResolutionStep();
  m_planePanel->GetPlanePoint(point);
  m_planePanel->GetPlaneNormal(normal);
  if (normal[0] == 0.0 && normal[1] == 0.0 && normal[2] == 0.0) return false;
  rwtklHandle session = GetSession();
  rwtklResetResults(session);
  const int code = rwtklRunSection3D(session, point, normal, size, Sec3DProgressCallback);
  if (code == 0) {
    SetHasResults(true);
  } else if (code == rwtklErrCancelled || code == rwtklErrPlaneMissesBody) {
    throw static_cast<rwtklErrorCode_e>(code);
  }
  return m_results != 0;
}

bool Sec3DDoc::ComputeTimed() {
  const int64_t start = vdNowSeconds();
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
    Sec3DProgressCallback(0, 100);
    Sec3DProgressCallback(1, 100);
    result = Compute();
    if (!result) {
      if (m_planePanel) m_planePanel->ReversePlaneNormal();
      result = Compute();
      if (!result) {
        if (m_colorBandPanel) m_colorBandPanel->ClearRange();
        throw static_cast<rwtklErrorCode_e>(-1);
      }
    }
    rwtklStoreSectionValues(GetSession());
    if (critical) critical->ApplyCriticalThickness();
    ComputeRange();
    double minimum = 0.0, maximum = 0.0;
    GetDisplayRange(&minimum, &maximum);
    if (m_colorBandPanel) m_colorBandPanel->ApplyRange(minimum, maximum);
    if (m_planePanel) m_planePanel->ShowPlane(0);
    WriteDebugTable();
    if (CTarvixView* view = app ? app->GetActive3DView() : nullptr) {
      m_savedCap = view->IsShowCap() ? 1 : 0;
      view->SetShowCap(false);
    }
  } catch (rwtklErrorCode_e code) {
    result = false;
    if (code == static_cast<rwtklErrorCode_e>(-1))
      vdMessageBoxId(61560);
    else if (code == rwtklErrPlaneMissesBody)
      vdMessageBoxId(141);
    if (critical) critical->ClearRegions();
    if (m_planePanel) m_planePanel->ShowPlane(1);
  }
  UpdateViews();
  vdLogWriteDuration(QStringLiteral("Section 3D Computation Time"), start, vdNowSeconds());
  return result;
}
