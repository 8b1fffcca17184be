/*
 * Runs the gap computation for one document and carries its results to the panels and views.
 * Starting the analysis leads to ShowResults, which computes, creates the panels once, sets the
 * band range and rebuilds the views; a failed computation ends in ResetAnalysis instead. The
 * bodies belong to the document's loader and are read through it at each use, so a document that
 * is gone yields empty lists. While a run is active, the progress callback reaches its indicator
 * through two file-level variables, so only one run can report at a time.
 */
#include "gap/gaDoc.h"

#include <vector>

#include "common/vdMultiProgressIndicator.h"
#include "common/vdUtils.h"
#include "common/vdWaitCursor.h"
#include "document/CTarvixDoc.h"
#include "document/ModelLoader.h"
#include "framework/pmMetaHost.h"
#include "framework/pmMetaView.h"
#include "gap/gaColorBand.h"
#include "gap/gaView.h"
#include "panels/vdICollapsiblePanel.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgGaTransparency.h"
#include "panels/vdPanelDlgColorBand.h"
#include "panels/vdPanelFactory.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdSeams.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

// The indicator of the running gap computation, for the progress callback.
vdMultiProgressIndicator* g_indicator = nullptr;
// Facet total reported at stage 2; stage 3 divides its running count by it, so it is zeroed at the
// start of each run.
int g_total = 0;

// Installs the callback and the indicator for one run and removes both on every way out.
class RunProgress {
 public:
  // The indicator is stored and the total zeroed before the callback is installed, so that the
  // first call already finds both.
  RunProgress(rwtklHandle session, const QString& modelName, bool batch) : m_session(session) {
    vdMultiProgressIndicator::SetProgressEnabled(!batch);
    m_indicator = new vdMultiProgressIndicator(100);
    m_indicator->SetTitle(m_indicator->GetTitle() + QStringLiteral(" ") + modelName);
    g_indicator = m_indicator;
    g_total = 0;
    rwtklSetProgressCallback(m_session, gaProgressCallback);
  }
  // The callback goes first, so that no call can reach the indicator while it is being deleted.
  ~RunProgress() {
    rwtklSetProgressCallback(m_session, nullptr);
    g_indicator = nullptr;
    delete m_indicator;
  }
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

 private:
  rwtklHandle m_session;
  vdMultiProgressIndicator* m_indicator;
};


}  // namespace

// Returns 0 after a cancel and also when no run owns an indicator. Stages other than 2 and 3 only
// check for the cancel and let the run go on.
int gaProgressCallback(int stage, int count) {
  vdMultiProgressIndicator* indicator = g_indicator;
  if (!indicator || !indicator->Continue()) return 0;
  if (stage == 2) {
    indicator->SetStage(1);
    g_total = count;
    vdSetProgressText(indicator, vdLoadString(61528));
  } else if (stage == 3) {
    // With 50 of 200 facets done the position is 25 percent times 100, that is 2500.
    indicator->SetPercent(gaProgressPosition(count, g_total));
  }
  return 1;
}

gaDoc::gaDoc(pmMetaTool* tool, CTarvixDoc* doc) : pmMetaDoc(tool, doc) {}

gaDoc::~gaDoc() {
  vdDeletePanelDlg(m_colorBand);
  vdDeletePanelDlg(m_transparency);
  vdDeleteCollapsiblePanel(m_collapsible);
  // At exit the tools may outlive their documents: only a live document is touched.
  CTarvixDoc* doc = GetDocument();
  if (CTarvixDoc::IsDocument(doc))
    if (ModelLoader* loader = doc->GetModelLoader()) {
      loader->GetReferenceBodies().clear();
      loader->GetCompareBodies().clear();
    }
}

pmMetaView* gaDoc::CreateView(CTarvixView* view) { return AddView(new gaView(this, view)); }

// Returns a copy of the loader's list, so clearing that list does not disturb a caller's loop; the
// bodies themselves are shared pointers to the same objects, not copies.
gaBodyList gaDoc::GetReferenceBodies() const {
  CTarvixDoc* doc = GetDocument();
  ModelLoader* loader = CTarvixDoc::IsDocument(doc) ? doc->GetModelLoader() : nullptr;
  return loader ? loader->GetReferenceBodies() : gaBodyList();
}

gaBodyList gaDoc::GetCompareBodies() const {
  CTarvixDoc* doc = GetDocument();
  ModelLoader* loader = CTarvixDoc::IsDocument(doc) ? doc->GetModelLoader() : nullptr;
  return loader ? loader->GetCompareBodies() : gaBodyList();
}

// Returns true after a cancel as well as after a full run; WasInterrupted tells the two apart.
// Both flags are cleared first, so a failed run leaves no result marked as present.
bool gaDoc::Compute() {
  m_interrupted = false;
  m_hasResults = false;
  CTarvixDoc* doc = GetDocument();
  if (!doc) return false;
  CTarvixApp* app = vdGetApp();
  const bool batch = app && app->IsBatchMode();
  gaBodyList reference = GetReferenceBodies();
  gaBodyList compare = GetCompareBodies();
  int code = 0;
  const int64_t start = vdNowSeconds();
  {
    // The inner block ends the progress display before any message box below is opened.
    RunProgress progress(doc->GetSession(), doc->GetModelName(), batch);
    // Without reference bodies the toolkit is not called, and the error code set here takes the
    // failure path below.
    code = reference.empty() ? rwtklErrNoSearchGrid
                             : rwtklRunGap(doc->GetSession(), reference.data(), static_cast<int>(reference.size()),
                                           compare.data(), static_cast<int>(compare.size()), kGapTolerance);
  }
  if (code != rwtklErrDone && code != rwtklErrCancelled) {
    vdMessageBoxId(kFailedMessage);
    return false;
  }
  if (code == rwtklErrCancelled) {
    vdMessageBoxId(kCancelledMessage);
    m_interrupted = true;
  }
  // Adds up over repeated runs of this document, in whole seconds, cancelled runs included.
  m_computationTime += static_cast<int>(vdNowSeconds() - start);
  ApplyDisplayValues();
  ComputeRange();
  doc->BuildLoaderDisplayMesh();
  m_hasResults = true;
  return true;
}

// Leaves the outputs untouched when no facet has a value, so callers must set their own defaults
// first, as ShowResults does with 0.
void gaDoc::GetResultRange(double* minimum, double* maximum) {
  if (m_minimum == 1e9 || m_maximum == -1e9) return;
  if (minimum) *minimum = m_minimum;
  if (maximum) *maximum = m_maximum;
}

double gaDoc::GetAverageValue() { return gaAverageValue(GetReferenceBodies(), vdGetDisplayTolerance()); }

void gaDoc::ApplyDisplayValues() { gaApplyDisplayValues(GetReferenceBodies()); }

void gaDoc::ComputeRange() { gaComputeRange(GetReferenceBodies(), &m_minimum, &m_maximum); }

rwtklLibFacet* gaDoc::FindReferenceFacet(int id) const { return gaFindFacet(GetReferenceBodies(), id); }

void gaDoc::StartAnalysis() {
  m_running = true;
  if (!m_collapsible) vdCreateCollapsiblePanel(&m_collapsible);
  ShowResults();
}

void gaDoc::ShowResults() {
  vdWaitCursor wait;
  const bool ok = Compute();
  if (m_collapsible) m_collapsible->ShowInLeftPane(QStringLiteral("Gap Analysis"));
  if (!ok) {
    ResetAnalysis();  // closes the document
    return;
  }
  // The panels are created only after the first successful run; later runs reuse them.
  if (m_panelsPending) {
    CreatePanels();
    m_panelsPending = false;
    if (m_colorBand) m_colorBand->ShowOutsideRangeOption(false);
  }
  if (m_collapsible) m_collapsible->FitHeight();
  double minimum = 0.0, maximum = 0.0;
  GetResultRange(&minimum, &maximum);
  double lower = 0.0, upper = 0.0;
  // A minimum deviation of 0.5 with a largest gap of 0.3 gives 0.5 for both ends; with a largest
  // gap of 2 it gives 0.5 to 2.
  gaBandRange(m_minDeviation, maximum, &lower, &upper);
  if (m_colorBand) {
    m_colorBand->ValidateRange(lower, upper);
    m_colorBand->SetRange(lower, upper);
  }
  RefreshResultColors(1);
}

void gaDoc::CreatePanels() {
  if (!m_colorBand) {
    gaDoc* self = this;
    // The band keeps a plain pointer to this part, which holds because the destructor deletes the
    // panel that owns the band.
    auto* band = new gaColorBand([self] { return self->GetReferenceBodies(); });
    m_colorBand = new vdPanelDlgColorBand(band, this);
    m_colorBand->AddToPanel(vdLoadString(61519), 0, vdIPanelDlgColorBand::kTemplateId);
  }
  if (!m_transparency) {
    vdCreatePanelDlgGaTransparency(&m_transparency, this);
    if (m_transparency) m_transparency->AddToPanel(vdLoadString(61522), 0, vdIPanelDlgGaTransparency::kTemplateId);
  }
}

// A nonzero flag makes the views reload the result range and the compare surface; zero only
// recolours the reference part. Views of other kinds are skipped.
void gaDoc::RefreshResultColors(int flag) {
  for (int i = 0; i < GetViewCount(); ++i)
    if (auto* view = dynamic_cast<gaView*>(GetViewAt(i))) view->Rebuild(flag != 0);
  UpdateViews();
}

void gaDoc::ResetAnalysis() {
  // The panel, the scene and the running flag are dealt with while this part still exists, before
  // the document is closed.
  if (m_collapsible) m_collapsible->RemoveFromLeftPane();
  if (pmMetaView* view = GetActiveView()) view->ShowModelScene();
  m_running = false;
  UpdateViews();
  // The analysis lives as long as its compare document: leaving it closes that document, which
  // deletes this part, so nothing may follow.
  if (CTarvixApp* app = vdGetApp()) app->CloseDocument(GetDocument());
}
