/*
 * Keeps the picked triangle and display switches of one 3-D view and passes drawing and mouse work
 * to its renderer, which reads that state back through the view. Probe and point picks are ignored
 * unless the analysis runs, and a handled click ends in a repaint. An empty pick is a null facet
 * with id -1.
 */
#include "section/SecViewDraw.h"
#include "section3d/Sec3DView.h"

#include <GL/gl.h>

#include "CTarvixView.h"
#include "core/rwtklVector.h"
#include "document/CTarvixDoc.h"
#include "mesh/rwtklLibFacet.h"
#include "section3d/Sec3DDoc.h"
#include "section3d/Sec3DSectionRenderer.h"

Sec3DView::Sec3DView(Sec3DDoc* doc, CTarvixView* view)
    : pmMetaView(doc, view), m_renderer(std::make_unique<Sec3DSectionRenderer>(this)) {}

// Defined here, where the renderer's type is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Sec3DView::~Sec3DView() = default;

void Sec3DView::SetPick(int id, rwtklLibFacet* facet, const QPoint& point) {
  m_pickedId = id;
  m_picked = facet;
  m_pickX = point.x();
  m_pickY = point.y();
}

void Sec3DView::ClearPick() {
  m_pickedId = -1;
  m_picked = nullptr;
  m_pickX = m_pickY = 0;
}

void Sec3DView::SetCurrentRegion(rwtklFacet* facet) {
  // The cast also yields null for a null argument, so passing null clears the pick just as a facet
  // of another type does.
  auto* f = dynamic_cast<rwtklLibFacet*>(facet);
  if (f) {
    m_picked = f;
    m_pickedId = f->GetId();
  } else {
    // The pick point stays.
    m_pickedId = -1;
    m_picked = nullptr;
  }
}

bool Sec3DView::GetRegionValues(rwtklVector* point, double* value, double* secondValue) {
  if (!m_picked) return false;
  double c[3];
  m_picked->GetCentroid(c);
  if (point) *point = rwtklVector(c);
  if (value) *value = m_picked->GetValue();
  // There is one value per facet here; -1.0 overwrites whatever the caller held.
  if (secondValue) *secondValue = -1.0;
  return true;
}

void Sec3DView::ShowRegion(rwtklFacet* facet, const double* box) {
  if (CTarvixView* view = GetView()) view->ShowSection3DRegion(facet, box);
}

void Sec3DView::DrawTransparentModel() { SecDrawTransparentModel(GetDoc()); }

void Sec3DView::DrawScene() { m_renderer->DrawScene(); }

void Sec3DView::DrawOverlay() { m_renderer->DrawOverlay(); }

void Sec3DView::DrawLabels() { m_renderer->DrawLabels(); }

bool Sec3DView::IsToolRunning() const { return GetDoc() && GetDoc()->IsRunning(); }

void Sec3DView::OnProbe(const QPoint& point) {
  if (!IsToolRunning()) return;
  CTarvixView* view = GetView();
  if (view && view->GetMouseMode() == 6) {
    // Dropping the old pick first means a click that hits no triangle leaves nothing picked.
    ClearPick();
    m_renderer->HandleMouse(point);
    Redraw();
  }
}

void Sec3DView::OnLButtonDown(const QPoint& point) {
  m_renderer->HandleMouse(point);
  // The overlay is drawn by the repaint, inside the view's frame.
  Redraw();
}

void Sec3DView::OnPointPicked(const QPoint& point) {
  if (!IsToolRunning()) return;
  m_renderer->HandleMouse(point);
  Redraw();
}

void Sec3DView::ResetView() {
  if (IsToolRunning()) m_renderer->LookAlongPlaneNormal();
}

int Sec3DView::PickCriticalRegion(const QPoint& point) { return m_renderer->PickCriticalRegion(point); }
