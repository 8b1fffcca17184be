/*
 * Forwards the framework's view calls to the renderer, which holds the drawing and picking state,
 * while ShowRegion goes to the 3-D view itself. The renderer is made in the constructor, so the
 * forwarding methods use it without a null check.
 */
#include "gap/gaView.h"

#include "CTarvixView.h"
#include "gap/gaDoc.h"
#include "gap/gaRenderer.h"

gaView::gaView(gaDoc* doc, CTarvixView* view) : pmMetaView(doc, view), m_renderer(new gaRenderer(doc, this)) {}

gaView::~gaView() = default;

void gaView::DrawOverlay() { m_renderer->DrawOverlay(); }

void gaView::OnProbe(const QPoint& point) {
  CTarvixView* view = GetView();
  if (!view) return;
  // Probing happens in mouse mode 6 only; the other modes still ask for a redraw.
  if (view->GetMouseMode() == 6) m_renderer->ProbeAt(point);
  view->update();
}

void gaView::SetSurfaceOpacity(float referenceOpacity, float compareOpacity) {
  m_renderer->SetOpacity(referenceOpacity, compareOpacity);
}

void gaView::SetCurrentRegion(rwtklFacet* facet) { m_renderer->SetCurrentFacet(facet); }

void gaView::UseSelectedRegion() { m_renderer->UseSelectedRegion(); }

void gaView::ShowRegion(rwtklFacet* facet, const double* box) {
  if (CTarvixView* view = GetView()) view->ShowRegion(facet, box);
}

void gaView::Rebuild(bool reload) { m_renderer->Rebuild(reload); }
