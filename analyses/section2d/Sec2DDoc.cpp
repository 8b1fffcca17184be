// Sec2DDoc: construction, the framework operations, start, resume, reset and the statistics.
#include "section2d/Sec2DDoc.h"

#include "CTarvixView.h"
#include "api/rwtklInterface.h"
#include "common/vdDebugLog.h"
#include "common/vdUtils.h"
#include "common/vdWaitCursor.h"
#include "core/rwtklVector.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdICollapsiblePanel.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgCalculateMethod.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "panels/vdIPanelDlgTransparency.h"
#include "panels/vdPanelFactory.h"
#include "section2d/Sec2DView.h"
#include "sections/rwtklSectionFace.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

CTarvixView* Active3DView() {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActive3DView() : nullptr;
}

vdICriticalPanelFormView* ActiveCriticalPanel() {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActiveCriticalPanel() : nullptr;
}

constexpr int kSnapshotKind = 1;
const char* const kPanelStackName = "Section 2D";

}  // namespace

Sec2DDoc::Sec2DDoc(pmMetaTool* tool, CTarvixDoc* doc) : pmMetaDoc(tool, doc) {
  if (pmMetaView* view = GetActiveView()) view->SetResultsShown(false);
}

Sec2DDoc::~Sec2DDoc() {
  DeletePanels();
  vdDeleteCollapsiblePanel(m_collapsiblePanel);
}

void Sec2DDoc::DeletePanels() {
  vdDeletePanelDlg(m_methodPanel);
  vdDeletePanelDlg(m_planePanel);
  vdDeletePanelDlg(m_colorBandPanel);
  vdDeletePanelDlg(m_transparencyPanel);
}

vdSelectMethodDlg* Sec2DDoc::GetMethodDlg() {
  if (!m_methodDlg) m_methodDlg = std::make_unique<vdSelectMethodDlg>();
  return m_methodDlg.get();
}

Sec2DView* Sec2DDoc::GetActiveSectionView() { return dynamic_cast<Sec2DView*>(GetActiveView()); }

void Sec2DDoc::ClearActivePick() {
  if (Sec2DView* view = GetActiveSectionView()) view->ClearPick();
}

void Sec2DDoc::SetHasResults(bool hasResults) {
  m_results = hasResults ? 1 : 0;
  if (pmMetaView* view = GetActiveView()) view->SetResultsShown(hasResults);
}

void Sec2DDoc::OnPanelCommand(int commandId, intptr_t argument) {
  if (commandId == 32806 && m_methodPanel) m_methodPanel->ChangeMethod(argument);
}

pmMetaView* Sec2DDoc::CreateView(CTarvixView* view) { return AddView(new Sec2DView(this, view)); }

void Sec2DDoc::AddMissingViews() {
  CTarvixView* view = Active3DView();
  if (view && view->GetDocument() == GetDocument() && !FindView(view)) CreateView(view);
}

void Sec2DDoc::GetResultRange(double* minimum, double* maximum) {
  // Without any counted edge the range is empty (0..0), not the search's start values.
  const bool none = m_minimum > m_maximum;
  if (minimum) *minimum = none ? 0.0 : m_minimum;
  if (maximum) *maximum = none ? 0.0 : m_maximum;
}

void Sec2DDoc::ShowPlaneDefinition(bool show) {
  if (m_planePanel) m_planePanel->ShowPanel(show);
  if (m_colorBandPanel) m_colorBandPanel->ShowPanel(!show);
}

QString Sec2DDoc::GetResolutionLabel() { return vdLoadString(61525); }

void Sec2DDoc::ApplyTransparency() {
  if (m_transparencyPanel) m_transparencyPanel->ApplyTransparency();
}

int Sec2DDoc::Recompute() {
  ComputeTimed();
  return 1;
}

double Sec2DDoc::GetValueAt(const rwtklVector& point) {
  const double p[3] = {point.x, point.y, point.z};
  rwtklEdge* edge = rwtklFindNearestSectionEdge(GetSession(), p);
  return edge ? edge->GetDisplayValue() : -1.0;
}

void Sec2DDoc::StartAnalysis() {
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
  if (!m_results) ShowNewRunPanels();
}

void Sec2DDoc::ShowNewRunPanels() {
  if (m_collapsiblePanel) m_collapsiblePanel->ShowInLeftPane(QString::fromLatin1(kPanelStackName));
  if (m_panelsPending) {
    CreatePanels();
    m_panelsPending = 0;
    if (m_planePanel) m_planePanel->SetResolutionLevel(3);  // Fine
  }
  if (m_collapsiblePanel) m_collapsiblePanel->FitHeight();
  if (m_planePanel) m_planePanel->ShowPanel(true);
  if (m_colorBandPanel) m_colorBandPanel->ShowPanel(false);
  if (m_methodPanel) m_methodPanel->UpdateMethodText();
  if (m_planePanel) m_planePanel->ShowPlane(1);
}

void Sec2DDoc::CreatePanels() {
  vdCreatePanelDlgCalculateMethod(&m_methodPanel, this);
  if (m_methodPanel) m_methodPanel->AddToPanel(vdLoadString(61499), 0, 208);
  vdCreatePanelDlgSectionPlane(&m_planePanel, this);
  if (m_planePanel) m_planePanel->AddToPanel(vdLoadString(61518), 0, vdIPanelDlgSectionPlane::kTemplateId);
  vdCreatePanelDlgColorBand(&m_colorBandPanel, vdAnalysisSection2D, this);
  if (m_colorBandPanel) m_colorBandPanel->AddToPanel(vdLoadString(61519), 0, vdIPanelDlgColorBand::kTemplateId);
  vdCreatePanelDlgTransparency(&m_transparencyPanel, this);
  if (m_transparencyPanel) m_transparencyPanel->AddToPanel(vdLoadString(61520), 0, 226);
}

void Sec2DDoc::Resume() {
  if (rwtklHasReserve(GetSession(), kSnapshotKind)) {
    RestoreStoredResults();
    if (m_collapsiblePanel) {
      m_collapsiblePanel->ShowInLeftPane(QString::fromLatin1(kPanelStackName));
      m_collapsiblePanel->FitHeight();
    }
    SelectEdgeValues();
    if (m_planePanel) m_planePanel->ShowPlane(0);
  }
  if (m_colorBandPanel) m_colorBandPanel->RefreshBand();
  if (m_transparencyPanel) m_transparencyPanel->ApplyTransparency();
  if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->RefreshList();
  if (pmMetaView* view = GetActiveView()) view->RestoreClipPlane();
}

bool Sec2DDoc::RestoreStoredResults() {
  SetHasResults(false);
  ClearActivePick();
  double point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  double step = 0.0;
  if (m_planePanel) {
    m_planePanel->GetPlanePoint(point);
    m_planePanel->GetPlaneNormal(normal);
    step = m_planePanel->GetResolutionStep();
  }
  if (rwtklRestoreReserve(GetSession(), kSnapshotKind, point, normal, step) != 0) {
    vdMessageBoxId(61553);
  } else {
    ComputeBitWidths();
    SetHasResults(true);
    UpdateViews();
  }
  if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->RestoreRegionSnapshot();
  return m_results != 0;
}

void Sec2DDoc::SelectEdgeValues() {
  vdSelectMethodDlg* dlg = GetMethodDlg();
  rwtklFacetOperation op{};
  vdGetThicknessOperation(dlg->GetMethod(), &op);
  rwtklSelectSectionEdgeValues(GetSession(), dlg->IsContactDistance() ? 1 : 0, op);
}

void Sec2DDoc::ComputeStatistics() {
  m_minimum = 1e9;
  m_maximum = -1e9;
  m_average = 0.0;
  double sum = 0.0;
  int count = 0;
  // Outer-loop edges count above 0, inner-loop edges from 0.
  const auto take = [&](rwtklLoop* loop, bool inner) {
    if (!loop || !loop->GetEdges()) return;
    for (int e = 0; e < loop->GetEdgeCount(); ++e) {
      rwtklEdge* edge = loop->GetEdge(e);
      if (!edge) continue;
      const double v = edge->GetDisplayValue();
      if (inner ? !(v >= 0.0) : !(v > 0.0)) continue;
      if (v < m_minimum) m_minimum = v;
      if (v > m_maximum) m_maximum = v;
      sum += v;
      ++count;
    }
  };
  rwtklHandle session = GetSession();
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      if (!face) continue;
      take(face->GetOuterLoop(), false);
      for (int k = 0; k < face->GetInnerLoopCount(); ++k) take(face->GetInnerLoop(k), true);
    }
  }
  if (count > 0) m_average = sum / count;
  ComputeBitWidths();
}

void Sec2DDoc::ComputeBitWidths() { m_widths = Sec2DComputeBitWidths(GetSession()); }

void Sec2DDoc::LogParameters() {
  vdSelectMethodDlg* dlg = GetMethodDlg();
  const int method = dlg->GetMethodChoice();
  if (method == vdSelectMethodDlg::kRay)
    vdLogWriteText(QStringLiteral("Method"), QStringLiteral("Ray"));
  else if (method == vdSelectMethodDlg::kSphere)
    vdLogWriteText(QStringLiteral("Method"), QStringLiteral("Sphere"));
  vdLogWriteText(QStringLiteral("Display Option"),
                 dlg->IsContactDistance() ? QStringLiteral("Contact Distance") : QStringLiteral("Diameter"));
}

void Sec2DDoc::OnSectionPlaneChanged(intptr_t) {
  SetHasResults(false);
  rwtklHandle session = GetSession();
  for (int b = 0; b < rwtklGetBodyCount(session); ++b)
    if (rwtklLibBody* body = rwtklGetBody(session, b)) body->RemoveSectionFaces();
  ClearActivePick();
}

void Sec2DDoc::ResetAnalysis() {
  if (m_planePanel) m_planePanel->RefreshPlaneDlg();
  if (m_results) {
    if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->SaveRegionSnapshot();
    rwtklSaveReserve(GetSession(), kSnapshotKind);
  }
  if (Sec2DView* view = GetActiveSectionView()) {
    view->ClearPick();
    view->SaveClipPlane();
  }
  if (m_collapsiblePanel) m_collapsiblePanel->RemoveFromLeftPane();
  m_running = 0;
  CTarvixApp* app = vdGetApp();
  if (CTarvixDoc* doc = app ? app->GetActiveDoc() : nullptr) {
    doc->SetModelTransparency(1.0f);
    doc->ResetDisplayLists();
  }
  if (CTarvixView* view = Active3DView()) view->SetModelTransparency(1.0f);
  UpdateViews();
}
