// SecDocBase: construction, the framework operations, start, resume and reset.
#include "section/SecDocBase.h"

#include "CTarvixView.h"
#include "common/vdWaitCursor.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "panels/vdICollapsiblePanel.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "panels/vdIPanelDlgTransparency.h"
#include "panels/vdPanelFactory.h"
#include "section/SecSectionFaces.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

// A new part has no results yet, so an already active view is told to hide them, matching
// m_results at 0.
SecDocBase::SecDocBase(pmMetaTool* tool, CTarvixDoc* doc, const SecDocKind& kind)
    : pmMetaDoc(tool, doc), m_kind(kind) {
  if (pmMetaView* view = GetActiveView()) view->SetResultsShown(false);
}

// The stack goes last, after the panels that were added to it.
SecDocBase::~SecDocBase() {
  DeletePanels();
  vdDeleteCollapsiblePanel(m_collapsiblePanel);
}

CTarvixView* SecDocBase::Active3DView() {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActive3DView() : nullptr;
}

vdICriticalPanelFormView* SecDocBase::ActiveCriticalPanel() {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActiveCriticalPanel() : nullptr;
}

void SecDocBase::DeletePanels() {
  vdDeletePanelDlg(m_planePanel);
  vdDeletePanelDlg(m_colorBandPanel);
  vdDeletePanelDlg(m_transparencyPanel);
}

// Sets the flag and tells the active view in one step; writing m_results directly would leave the
// view showing the old state.
void SecDocBase::SetHasResults(bool hasResults) {
  m_results = hasResults ? 1 : 0;
  if (pmMetaView* view = GetActiveView()) view->SetResultsShown(hasResults);
}

// Attaches the active 3-D view only when it shows this document and has no view part here yet, so
// repeated starts add no duplicates.
void SecDocBase::AddMissingViews() {
  CTarvixView* view = Active3DView();
  if (view && view->GetDocument() == GetDocument() && !FindView(view)) CreateView(view);
}

void SecDocBase::GetResultRange(double* minimum, double* maximum) {
  // A minimum above the maximum means no value was counted: the start values 1e9 and -1e9 give
  // 0..0, while a single value 2.5 gives 2.5..2.5.
  const bool none = m_minimum > m_maximum;
  if (minimum) *minimum = none ? 0.0 : m_minimum;
  if (maximum) *maximum = none ? 0.0 : m_maximum;
}

void SecDocBase::ShowPlaneDefinition(bool show) {
  if (m_planePanel) m_planePanel->ShowPanel(show);
  if (m_colorBandPanel) m_colorBandPanel->ShowPanel(!show);
}

void SecDocBase::ApplyTransparency() {
  if (m_transparencyPanel) m_transparencyPanel->ApplyTransparency();
}

void SecDocBase::RemoveSectionFaces() {
  rwtklHandle session = GetSession();
  for (int b = 0; b < rwtklGetBodyCount(session); ++b)
    if (rwtklLibBody* body = rwtklGetBody(session, b)) body->RemoveSectionFaces();
}

// The stack's existence tells a first start from a later one. Only the first start creates it and
// turns the caps on; later starts go through Resume and leave the cap flag alone.
void SecDocBase::StartAnalysis() {
  vdWaitCursor wait;
  AddMissingViews();
  m_running = 1;
  CTarvixView* view = Active3DView();
  if (view) view->SetClipOn(true);
  rwtklPrepareSphereGrids(GetSession());
  if (m_collapsiblePanel) {
    Resume();
  } else {
    vdCreateCollapsiblePanel(&m_collapsiblePanel);
    if (view) view->SetShowCap(true);
  }
  // Tested after Resume, because putting a snapshot back may have turned the results on; a failed
  // restore leaves them off and so leads to the plane definition.
  if (!m_results) ShowNewRunPanels();
}

void SecDocBase::ShowNewRunPanels() {
  if (m_collapsiblePanel) m_collapsiblePanel->ShowInLeftPane(QString::fromLatin1(m_kind.panelStackName));
  // The panels are made once per document part, on the first new run; later runs reuse them, and
  // OnPanelsCreated does not run again.
  if (m_panelsPending) {
    CreatePanels();
    m_panelsPending = 0;
    OnPanelsCreated();
  }
  if (m_collapsiblePanel) m_collapsiblePanel->FitHeight();
  if (m_planePanel) m_planePanel->ShowPanel(true);
  if (m_colorBandPanel) m_colorBandPanel->ShowPanel(false);
  UpdateNewRunPanels();
  if (m_planePanel) m_planePanel->ShowPlane(1);
}

void SecDocBase::CreatePanels() {
  vdCreatePanelDlgSectionPlane(&m_planePanel, this);
  if (m_planePanel) m_planePanel->AddToPanel(vdLoadString(61518), 0, vdIPanelDlgSectionPlane::kTemplateId);
  vdCreatePanelDlgColorBand(&m_colorBandPanel, static_cast<vdAnalysisKind>(m_kind.colorBandAnalysis), this);
  if (m_colorBandPanel)
    m_colorBandPanel->AddToPanel(vdLoadString(61519), 0, vdIPanelDlgColorBand::kTemplateId);
  vdCreatePanelDlgTransparency(&m_transparencyPanel, this);
  if (m_transparencyPanel) m_transparencyPanel->AddToPanel(vdLoadString(61520), 0, 226);
}

// Without a snapshot the restore is skipped, but the band, transparency, region list and clip
// plane are still refreshed.
void SecDocBase::Resume() {
  if (rwtklHasReserve(GetSession(), m_kind.snapshotKind)) {
    RestoreStoredResults();
    if (m_collapsiblePanel) {
      m_collapsiblePanel->ShowInLeftPane(QString::fromLatin1(m_kind.panelStackName));
      m_collapsiblePanel->FitHeight();
    }
    SelectShownValues();
    if (m_planePanel) m_planePanel->ShowPlane(0);
  }
  if (m_colorBandPanel) m_colorBandPanel->RefreshBand();
  if (m_transparencyPanel) m_transparencyPanel->ApplyTransparency();
  if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->RefreshList();
  if (pmMetaView* view = GetActiveView()) view->RestoreClipPlane();
}

bool SecDocBase::RestoreStoredResults() {
  // Results are switched off first, so a failed restore ends with none and answers false; only
  // AdoptRestoredResults can turn them on again.
  SetHasResults(false);
  ClearActivePick();
  // Without a plane panel the restore gets the origin, the z direction and a step of 0.
  double point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  double step = 0.0;
  if (m_planePanel) {
    m_planePanel->GetPlanePoint(point);
    m_planePanel->GetPlaneNormal(normal);
    step = m_planePanel->GetResolutionStep();
  }
  if (rwtklRestoreReserve(GetSession(), m_kind.snapshotKind, point, normal, step) != 0) {
    vdMessageBoxId(61553);
  } else {
    AdoptRestoredResults();
    UpdateViews();
  }
  // Runs after a failed restore too.
  if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->RestoreRegionSnapshot();
  return m_results != 0;
}

void SecDocBase::ResetAnalysis() {
  if (m_planePanel) m_planePanel->RefreshPlaneDlg();
  // Without results neither the regions nor the toolkit snapshot are saved.
  if (m_results) {
    if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->SaveRegionSnapshot();
    rwtklSaveReserve(GetSession(), m_kind.snapshotKind);
  }
  // The clip plane is saved only from this analysis' own view part; Resume puts it back.
  if (pmMetaView* view = GetActiveSectionPart()) {
    ClearActivePick();
    view->SaveClipPlane();
  }
  if (m_collapsiblePanel) m_collapsiblePanel->RemoveFromLeftPane();
  // Cleared before the views are restored and updated, so IsRunning already answers false to
  // anything asking during those steps.
  m_running = 0;
  CTarvixApp* app = vdGetApp();
  if (CTarvixDoc* doc = app ? app->GetActiveDoc() : nullptr) {
    // Transparency is set back to 1 on both the document and the view, then RestoreViewAfterRun
    // gets its turn before the final update.
    doc->SetModelTransparency(1.0f);
    doc->ResetDisplayLists();
  }
  if (CTarvixView* view = Active3DView()) {
    view->SetModelTransparency(1.0f);
    RestoreViewAfterRun(view);
  }
  UpdateViews();
}
