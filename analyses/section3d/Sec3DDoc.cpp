// Sec3DDoc: construction, the framework operations, start, resume and reset.
#include "section3d/Sec3DDoc.h"

#include "CTarvixView.h"
#include "api/rwtklInterface.h"
#include "common/vdWaitCursor.h"
#include "core/rwtklVector.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdICollapsiblePanel.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "panels/vdIPanelDlgTransparency.h"
#include "panels/vdPanelFactory.h"
#include "section3d/Sec3DView.h"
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

}  // namespace

Sec3DDoc::Sec3DDoc(pmMetaTool* tool, CTarvixDoc* doc) : pmMetaDoc(tool, doc) {
  if (pmMetaView* view = GetActiveView()) view->SetResultsShown(false);
}

Sec3DDoc::~Sec3DDoc() {
  DeletePanels();
  vdDeleteCollapsiblePanel(m_collapsiblePanel);
  if (rwtklHandle session = GetSession()) rwtklResetResults(session);
}

void Sec3DDoc::DeletePanels() {
  vdDeletePanelDlg(m_planePanel);
  vdDeletePanelDlg(m_colorBandPanel);
  vdDeletePanelDlg(m_transparencyPanel);
}

Sec3DView* Sec3DDoc::GetActiveSectionView() { return dynamic_cast<Sec3DView*>(GetActiveView()); }

void Sec3DDoc::SetHasResults(bool hasResults) {
  m_results = hasResults ? 1 : 0;
  if (pmMetaView* view = GetActiveView()) view->SetResultsShown(hasResults);
}

pmMetaView* Sec3DDoc::CreateView(CTarvixView* view) { return AddView(new Sec3DView(this, view)); }

void Sec3DDoc::AddMissingViews() {
  CTarvixApp* app = vdGetApp();
  CTarvixView* view = app ? app->GetActive3DView() : nullptr;
  if (view && view->GetDocument() == GetDocument() && !FindView(view)) CreateView(view);
}

void Sec3DDoc::GetResultRange(double* minimum, double* maximum) {
  // Without any valued triangle the range is empty (0..0), not the search's start values.
  const bool none = m_minimum > m_maximum;
  if (minimum) *minimum = none ? 0.0 : m_minimum;
  if (maximum) *maximum = none ? 0.0 : m_maximum;
}

double Sec3DDoc::GetAverageValue() {
  rwtklHandle session = GetSession();
  double sum = 0.0;
  int count = 0;
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      for (int t = 0; face && t < face->GetFacetCount(); ++t) {
        const double v = face->GetFacet(t)->GetValue();
        if (v > 0.0) {
          sum += v;
          ++count;
        }
      }
    }
  }
  return count ? sum / count : 0.0;
}

void Sec3DDoc::ComputeRange() {
  m_minimum = 1e9;
  m_maximum = -1e9;
  rwtklHandle session = GetSession();
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      for (int t = 0; face && t < face->GetFacetCount(); ++t) {
        const double v = face->GetFacet(t)->GetValue();
        if (v <= 0.0) continue;
        if (v < m_minimum) m_minimum = v;
        if (v > m_maximum) m_maximum = v;
      }
    }
  }
}

rwtklLibFacet* Sec3DDoc::FindSectionFacet(int id) {
  rwtklHandle session = GetSession();
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f)
      if (rwtklSectionFace* face = body->GetSectionFace(f))
        if (rwtklLibFacet* facet = face->FindFacet(id)) return facet;
  }
  return nullptr;
}

double Sec3DDoc::GetValueAt(const rwtklVector& point) {
  const double p[3] = {point.x, point.y, point.z};
  rwtklLibFacet* facet = rwtklFindNearestSectionFacet(GetSession(), p);
  return facet ? facet->GetValue() : -1.0;
}

void Sec3DDoc::ShowPlaneDefinition(bool show) {
  if (m_planePanel) m_planePanel->ShowPanel(show);
  if (m_colorBandPanel) m_colorBandPanel->ShowPanel(!show);
}

QString Sec3DDoc::GetResolutionLabel() { return vdLoadString(61524); }

void Sec3DDoc::ApplyTransparency() {
  if (m_transparencyPanel) m_transparencyPanel->ApplyTransparency();
}

void Sec3DDoc::HideCapForResults() {
  if (CTarvixView* view = Active3DView()) {
    m_savedCap = view->IsShowCap() ? 1 : 0;
    view->SetShowCap(false);
  }
}

void Sec3DDoc::StartAnalysis() {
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

void Sec3DDoc::ShowNewRunPanels() {
  if (m_collapsiblePanel) m_collapsiblePanel->ShowInLeftPane(QStringLiteral("Section 3D"));
  if (m_panelsPending) {
    CreatePanels();
    m_panelsPending = 0;
  }
  if (m_collapsiblePanel) m_collapsiblePanel->FitHeight();
  if (m_planePanel) m_planePanel->ShowPanel(true);
  if (m_colorBandPanel) m_colorBandPanel->ShowPanel(false);
  if (m_planePanel) m_planePanel->ShowPlane(1);
}

void Sec3DDoc::CreatePanels() {
  vdCreatePanelDlgSectionPlane(&m_planePanel, this);
  if (m_planePanel) m_planePanel->AddToPanel(vdLoadString(61518), 0, vdIPanelDlgSectionPlane::kTemplateId);
  vdCreatePanelDlgColorBand(&m_colorBandPanel, vdAnalysisSectionThickness, this);
  if (m_colorBandPanel) m_colorBandPanel->AddToPanel(vdLoadString(61519), 0, vdIPanelDlgColorBand::kTemplateId);
  vdCreatePanelDlgTransparency(&m_transparencyPanel, this);
  if (m_transparencyPanel) m_transparencyPanel->AddToPanel(vdLoadString(61520), 0, 226);
}

void Sec3DDoc::Resume() {
  if (rwtklHasReserve(GetSession(), 2)) {
    RestoreStoredResults();
    if (m_collapsiblePanel) {
      m_collapsiblePanel->ShowInLeftPane(QStringLiteral("Section 3D"));
      m_collapsiblePanel->FitHeight();
    }
    rwtklStoreSectionValues(GetSession());
    if (m_planePanel) m_planePanel->ShowPlane(0);
  }
  if (m_colorBandPanel) m_colorBandPanel->RefreshBand();
  if (m_transparencyPanel) m_transparencyPanel->ApplyTransparency();
  if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->RefreshList();
  if (pmMetaView* view = GetActiveView()) view->RestoreClipPlane();
}

bool Sec3DDoc::RestoreStoredResults() {
  SetHasResults(false);
  if (Sec3DView* view = GetActiveSectionView()) view->ClearPick();
  double point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  double size = 0.0;
  if (m_planePanel) {
    m_planePanel->GetPlanePoint(point);
    m_planePanel->GetPlaneNormal(normal);
    size = m_planePanel->GetResolutionStep();
  }
  if (rwtklRestoreReserve(GetSession(), 2, point, normal, size) != 0) {
    vdMessageBoxId(61553);
  } else {
    SetHasResults(true);
    HideCapForResults();
    UpdateViews();
  }
  if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->RestoreRegionSnapshot();
  return m_results != 0;
}

void Sec3DDoc::OnSectionPlaneChanged(intptr_t) {
  SetHasResults(false);
  if (CTarvixView* view = Active3DView()) view->SetShowCap(m_savedCap != 0);
  rwtklHandle session = GetSession();
  rwtklResetResults(session);
  for (int b = 0; b < rwtklGetBodyCount(session); ++b)
    if (rwtklLibBody* body = rwtklGetBody(session, b)) body->RemoveSectionFaces();
  if (Sec3DView* view = GetActiveSectionView()) view->ClearPick();
}

void Sec3DDoc::ResetAnalysis() {
  if (m_planePanel) m_planePanel->RefreshPlaneDlg();
  if (m_results) {
    if (vdICriticalPanelFormView* panel = ActiveCriticalPanel()) panel->SaveRegionSnapshot();
    rwtklSaveReserve(GetSession(), 2);
  }
  if (Sec3DView* view = GetActiveSectionView()) {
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
  if (CTarvixView* view = Active3DView()) {
    view->SetModelTransparency(1.0f);
    if (m_results) view->SetShowCap(m_savedCap != 0);
  }
  UpdateViews();
}
