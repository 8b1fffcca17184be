/*
 * Connects one 3-D view to the Section 2D analysis, passing drawing, probing and region requests
 * to a renderer it owns. The renderer holds the picked edge, the results-shown flag and the
 * transparency, and calls back into DrawTransparentModel for the model. A click or a selected
 * region sets the picked edge, and GetRegionValues later reads its numbers from there. Clicks and
 * view resets take effect only while the analysis runs.
 */
#include "section/SecViewDraw.h"
#include "section2d/Sec2DView.h"

#include <GL/gl.h>

#include <cmath>

#include "CTarvixView.h"
#include "core/rwtklVector.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaHost.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklEdge.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "regions/sec2dCriticalRegion.h"
#include "regions/vdICriticalRegionList.h"
#include "section2d/Sec2DDoc.h"
#include "section2d/Sec2DSectionRenderer.h"
#include "section2d/Sec2DViewMatrix.h"
#include "shell/CTarvixApp.h"

namespace {

// OnProbe picks only in this mouse mode; in other modes the earlier pick stays.
constexpr int kProbeMode = 6;

// The name is the one Sec2DTool::GetName returns. When the tool is found, it and the document part
// must both run, though a null part leaves the decision to the tool. Without the tool, the part
// alone decides.
bool ToolRuns(pmMetaDoc* doc) {
  CTarvixApp* app = vdGetApp();
  pmMetaTool* tool = app ? app->FindTool(QStringLiteral("Section 2D")) : nullptr;
  if (tool) return tool->IsRunning() && (!doc || doc->IsRunning());
  return doc && doc->IsRunning();
}

}  // namespace

Sec2DView::Sec2DView(Sec2DDoc* doc, CTarvixView* view)
    : pmMetaView(doc, view), m_renderer(std::make_unique<Sec2DSectionRenderer>(doc, this, 1.0f)) {}

// Defined here, where the renderer's type is complete, as unique_ptr needs that to delete it.
Sec2DView::~Sec2DView() = default;

void Sec2DView::DrawOverlay() { m_renderer->DrawOverlay(); }

void Sec2DView::OnProbe(const QPoint& point) {
  CTarvixView* view = GetView();
  if (view && view->GetMouseMode() == kProbeMode) m_renderer->ProbeAt(point);
  Sec2DSectionRenderer::RepaintCorner(view);
}

void Sec2DView::DrawLabels() { m_renderer->DrawLabels(); }

int Sec2DView::PickCriticalRegion(const QPoint& point) { return m_renderer->PickCriticalRegion(point); }

void Sec2DView::OnLButtonDown(const QPoint& point) {
  if (!ToolRuns(GetDoc())) return;
  m_renderer->HandleMouse(point);
  // Drawn after the click has been handled, so the overlay already shows the new pick.
  m_renderer->DrawOverlay();
}

void Sec2DView::DrawScene() { m_renderer->DrawScene(); }

void Sec2DView::SetTransparency(float transparency) { m_renderer->SetTransparency(transparency); }

void Sec2DView::DrawTransparentModel() { SecDrawTransparentModel(GetDoc()); }

void Sec2DView::ResetView() {
  if (!ToolRuns(GetDoc())) return;
  vdIPanelDlgSectionPlane* panel = GetDoc() ? GetDoc()->GetSectionPlanePanel() : nullptr;
  if (!panel) return;
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The look-along step starts from the current camera, so the camera is saved into the matrix
  // first.
  SaveCamera(matrix);
  double normal[3] = {0, 0, 1};
  panel->GetPlaneNormal(normal);
  // When no view can be derived from the normal, the camera is left as it was.
  if (!Sec2DLookAlongNormal(normal, matrix)) return;
  RestoreCamera(matrix);
}

void Sec2DView::SetCurrentSectionRegion(vdCriticalRegion* region) {
  auto* r = dynamic_cast<sec2dCriticalRegion*>(region);
  // A null region, or one of another kind, fails the cast and thereby removes the picked edge.
  m_renderer->SetPickedEdge(r ? r->GetExtremeEdge() : nullptr);
}

bool Sec2DView::GetRegionValues(rwtklVector* point, double* value, double* secondValue) {
  rwtklEdge* edge = m_renderer->GetPickedEdge();
  // Written as a negated comparison so that a NaN is refused along with negative values; 0 is
  // accepted. On false no output is touched, and on success each output pointer may be null.
  if (!edge || !(edge->GetValue() >= 0.0)) return false;
  double m[3];
  edge->GetMidpoint(m);
  if (point) *point = rwtklVector(m);
  if (value) *value = edge->GetValue();
  if (secondValue) *secondValue = edge->GetOppositeDistance();
  return true;
}

void Sec2DView::SetResultsShown(int shown) { m_renderer->SetResultsShown(shown != 0); }

bool Sec2DView::IsResultsShown() const { return m_renderer->IsResultsShown(); }

void Sec2DView::ShowRegion(rwtklFacet* item, const double* box) {
  // The region list hands over the region's extreme item; for this analysis that is a loop edge,
  // so the region is found by it rather than by the pointer's type.
  CTarvixView* view = GetView();
  pmMetaTool* tool = GetDoc() ? GetDoc()->GetTool() : nullptr;
  vdICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr;
  // A null item is turned away here because it would otherwise match any region whose extreme item
  // is null.
  if (!view || !list || !item) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    vdCriticalRegion* region = list->GetAt(i);
    // The list passed the item on as a facet pointer; entity, facet and triangle share their
    // address (single inheritance), so the addresses are compared without a cast to either.
    if (region && static_cast<const void*>(region->GetExtremeItem()) == static_cast<const void*>(item)) {
      // The first region with this extreme item is shown and the search ends; without a match
      // nothing happens.
      view->ShowSection2DRegion(region, box);
      return;
    }
  }
}

void Sec2DView::ClearPick() { m_renderer->ClearPick(); }

rwtklEdge* Sec2DView::GetPickedEdge() const { return m_renderer->GetPickedEdge(); }

void Sec2DView::SetPickedEdge(rwtklEdge* edge) { m_renderer->SetPickedEdge(edge); }
