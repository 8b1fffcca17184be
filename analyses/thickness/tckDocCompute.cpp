// tckDoc: the run road (start, fresh calculation, snapshot restore) and the computation with
// staged progress.
#include <malloc.h>

#include <QGuiApplication>

#include "api/rwtklInterface.h"
#include "cad/vdICadSys.h"
#include "common/vdDebugLog.h"
#include "common/vdMultiProgressIndicator.h"
#include "common/vdWaitCursor.h"
#include "dialogs/vdDebugToolDlg.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdMainWindowLookup.h"
#include "framework/pmMetaHost.h"
#include "framework/pmMetaView.h"
#include "panels/vdICollapsiblePanel.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgCalculateMethod.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSummary.h"
#include "panels/vdPanelFactory.h"
#include "shell/CTarvixApp.h"
#include "thickness/tckComputation.h"
#include "thickness/tckDoc.h"
#include "thickness/tckProgress.h"
#include "thickness/tckRegionHost.h"
#include "thickness/tckSessionLog.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

// Percent weights of the stages: loading, (unused), set-up, facets.
const int kStageWeights[4] = {8, 2, 15, 75};

}  // namespace

// Runs even when a computation exists already: the collapsible panel is created only once, and the
// stored snapshot, if there is one, is preferred to a new run. The views are updated at the end
// for both roads.
void tckDoc::StartComputation() {
  vdWaitCursor wait;
  const int64_t start = vdNowSeconds();
  m_running = 1;
  AddMissingViews();
  if (!m_collapsiblePanel) vdCreateCollapsiblePanel(&m_collapsiblePanel);
  if (rwtklHasReserve(GetDocument()->GetSession(), 0))
    ToggleToStoredResults();
  else
    CalculateResults();
  if (vdDebugShowUI())
    if (vdDebugToolDlg* debug =
            vdDebugToolDlg::ShowFor(this, rwtklGetBody(GetDocument()->GetSession(), 0), vdFindMainWindow()))
      // Its boxes and its picked facet change what the views draw (tckRenderer::DrawDebug).
      debug->SetRedrawHandler([this] { UpdateViews(); });
  UpdateViews();
  vdLogWriteDuration(QStringLiteral("Tck Computation Time"), start, vdNowSeconds());
}

// FindView keeps a second start from adding another part to a view that has one already. Without a
// host no view is added.
void tckDoc::AddMissingViews() {
  pmMetaHost* host = GetApp();
  if (!host) return;
  for (CTarvixView* view : host->GetDocumentViews(GetDocument()))
    if (view && !FindView(view)) CreateView(view);
}

// Also the fallback of ToggleToStoredResults, so it cannot assume that no snapshot exists.
// Everything after the failure check reads the finished results: the regions, the panels, and last
// the colours over the display range.
void tckDoc::CalculateResults() {
  vdLogWrite(QStringLiteral("Calculating Thickness Checker"));
  LogParameters();
  m_results = Compute() ? 1 : 0;
  if (m_collapsiblePanel) m_collapsiblePanel->ShowInLeftPane(vdLoadString(61493));
  // m_results is 0 at this point, so ResetAnalysis leaves the model scene and the running state
  // without storing a snapshot.
  if (!m_results) {
    ResetAnalysis();
    return;
  }
  // The regions are located again on the new results.
  if (vdICriticalPanelFormView* panel = tckGetActiveCriticalPanel()) panel->ApplyCriticalThickness();
  GetDocument()->ShowResultColors();
  // The panels are made after the first successful run only; later runs refresh the ones that
  // exist.
  if (m_panelsPending) {
    CreatePanels();
    m_panelsPending = 0;
  }
  if (m_collapsiblePanel) m_collapsiblePanel->FitHeight();
  if (m_summaryPanel) m_summaryPanel->ShowSummary(nullptr);
  if (m_methodPanel) m_methodPanel->UpdateMethodText();
  // Zeros stand in case GetDisplayRange leaves the outputs unset.
  double minimum = 0.0, maximum = 0.0;
  GetDisplayRange(&minimum, &maximum);
  if (m_colorBandPanel)
    m_colorBandPanel->ApplyRange(minimum, maximum);
  else
    ApplyResultColors();
}

void tckDoc::ToggleToStoredResults() {
  vdLogWrite(QStringLiteral("Toggling to Thickness Checker"));
  LogParameters();
  if (!RestoreStoredResults()) {
    // The snapshot stays where it is; the results are computed afresh instead of showing
    // (and later storing over it) an empty model.
    CalculateResults();
    return;
  }
  if (m_collapsiblePanel) {
    m_collapsiblePanel->ShowInLeftPane(vdLoadString(61493));
    m_collapsiblePanel->FitHeight();
  }
  if (m_colorBandPanel)
    m_colorBandPanel->RefreshBand();
  else
    ApplyResultColors();
  if (m_summaryPanel) m_summaryPanel->ShowSummary(nullptr);
  if (vdICriticalPanelFormView* panel = tckGetActiveCriticalPanel()) panel->RefreshList();
  if (pmMetaView* view = GetActiveView()) view->RestoreClipPlane();
}

void tckDoc::LogParameters() {
  vdSelectMethodDlg* dlg = GetMethodDlg();
  if (dlg->GetMethodChoice() == vdSelectMethodDlg::kRay)
    vdLogWriteText(QStringLiteral("Method"), QStringLiteral("Ray"));
  if (dlg->GetMethodChoice() == vdSelectMethodDlg::kSphere)
    vdLogWriteText(QStringLiteral("Method"), QStringLiteral("Sphere"));
  if (dlg->GetIgnoreEdges()) {
    vdLogWriteText(QStringLiteral("Ignore Option"), QStringLiteral("ON"));
    vdLogWriteValue(QStringLiteral("Ignore Value"), GetIgnoreEdgesValue());
  } else {
    vdLogWriteText(QStringLiteral("Ignore Option"), QStringLiteral("OFF"));
  }
  vdLogWriteText(QStringLiteral("Display Option"),
                 dlg->IsContactDistance() ? QStringLiteral("Contact Distance") : QStringLiteral("Diameter"));
}

// The restore is tried first and a nonzero code returns before anything of this part is touched,
// which lets the caller compute afresh. The display values are then applied for the dialog's
// current options, before Finish derives from them.
bool tckDoc::RestoreStoredResults() {
  if (rwtklRestoreReserve(GetDocument()->GetSession(), 0, nullptr, nullptr, 0.0) != 0) return false;
  ApplyDisplayValues();
  // ResetAnalysis deletes the computation when it leaves the tool, so a restore usually needs a
  // new one. Only Finish is called on it, not Run: the values come from the snapshot.
  if (!m_computation) m_computation = std::make_unique<tckComputation>(m_client.get());
  m_computation->Finish();
  SwitchScene(0);
  if (vdICadSys* cad = GetActiveCadSys()) cad->SetProbeModeDefault();
  return true;
}

// Sets m_results and the computation together: after a run both are kept on success and both are
// dropped on failure. Recompute calls it directly, while CalculateResults also stores the returned
// flag.
bool tckDoc::Compute() {
  malloc_trim(0);  // the computation needs large blocks; give back what earlier runs freed
  CTarvixApp* app = vdGetApp();
  // Batch runs and imports show no progress. The flag is set on each call, so an interactive run
  // after a quiet one has its progress back.
  const bool quiet = app && (app->IsBatchMode() || app->GetImportMode());
  vdMultiProgressIndicator::SetProgressEnabled(!quiet);
  bool ok = false;
  bool cancelled = false;
  int code = 0;
  // The session log beside the model: its record is closed (and appended) on every way out.
  tckSessionLog log;
  log.Open(GetDocument()->GetPathName());
  // Asks for the range and average at the time of the call. After a failed run the computation is
  // deleted first, so the record gets -1, -1 and an average of 0 instead of partial values.
  const auto closeLog = [&] {
    double minimum = -1.0, maximum = -1.0;
    GetResultRange(&minimum, &maximum);
    log.Close(minimum, maximum, GetAverageValue());
  };
  {
    // The weights add up to 100, so finishing stage 0 brings the whole bar to 8 percent. The inner
    // block ends the indicator before any message box appears.
    vdMultiProgressIndicator indicator(4, kStageWeights);
    indicator.SetTitle(indicator.GetTitle() + QStringLiteral(" ") + GetDocument()->GetModelName());
    tckProgress progress(&indicator);
    indicator.SetStage(0);
    vdSetProgressText(&indicator, vdLoadString(61529));
    indicator.SetPercent(100);
    // Cancelled before Run: m_computation and m_results still hold whatever an earlier run left.
    if (!indicator.Continue()) {
      closeLog();
      return false;
    }
    log.WriteMethod(GetMethodDlg()->GetMethod());

    const int64_t start = vdNowSeconds();
    if (!m_computation) m_computation = std::make_unique<tckComputation>(m_client.get());
    ok = m_computation->Run();
    // Read now, because the computation is deleted further down when the run failed.
    code = m_computation->GetLastCode();
    // The result scene is shown before the outcome is examined; the failure road below switches
    // back with ShowModelScene. The switch also counts towards the measured time, which is in
    // whole seconds.
    SwitchScene(0);
    m_computationTime = vdNowSeconds() - start;
    // Either sign is enough, the progress object's or the toolkit's code. The distinction matters
    // at the end, where a cancelled run shows no message.
    cancelled = progress.IsCancelled() || code == rwtklErrCancelled;
    log.WriteRun(tckCountFacets(GetDocument()->GetSession()), static_cast<int>(m_computationTime), cancelled);
  }
  m_results = ok ? 1 : 0;
  if (ok) {
    closeLog();
    return true;
  }
  // Cancelled or failed: nothing of the run is kept, and no snapshot will be stored for it.
  if (pmMetaView* view = GetActiveView()) view->ShowModelScene();
  DeleteComputation();
  m_results = 0;
  if (vdICriticalPanelFormView* panel = tckGetActiveCriticalPanel()) panel->ClearRegions();
  closeLog();
  if (!cancelled) vdMessageBoxId(61573);  // "Analysis could not be performed due to geometry constraints"
  return false;
}
