/*
 * Passes the 3-D view's drawing, probing and selection calls to the renderer, which holds the
 * state. Only the picks that steer the camera do work here: they turn a window point into a model
 * point through the renderer and hand it to the view's camera. Critical-region focus goes to the
 * 3-D view instead.
 */
#include "thickness/tckView.h"

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "core/rwtklVector.h"
#include "thickness/tckDoc.h"
#include "thickness/tckRenderer.h"

tckView::tckView(tckDoc* doc, CTarvixView* view)
    : pmMetaView(doc, view), m_renderer(std::make_unique<tckRenderer>(doc, this)) {}

// Defined here because deleting the renderer needs its full type, which the header only declares.
tckView::~tckView() = default;

void tckView::DrawScene() { m_renderer->DrawScene(); }

void tckView::DrawOverlay() { m_renderer->DrawOverlay(); }

void tckView::OnProbe(const QPoint& point) {
  CTarvixView* view = GetView();
  // Outside mouse mode 6 the last probe stays as it was and nothing is repainted.
  if (!view || view->GetMouseMode() != 6) return;
  m_renderer->ProbeAt(point);
  Redraw();
}

void tckView::DrawLabels() { m_renderer->DrawLabels(); }

int tckView::PickCriticalRegion(const QPoint& point) { return m_renderer->PickCriticalRegion(point); }

int tckView::OnAreaSelected(const QPoint& first, const QPoint& second) {
  CTarvixView* view = GetView();
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  if (!camera) return 0;
  // The order of the corners does not matter: (10, 40) and (31, 20) give (20, 30), the halves
  // being cut off.
  const QPoint centre((std::min(first.x(), second.x()) + std::max(first.x(), second.x())) / 2,
                      (std::min(first.y(), second.y()) + std::max(first.y(), second.y())) / 2);
  const double window[3] = {static_cast<double>(centre.x()), static_cast<double>(centre.y()), 0.0};
  // The window point is set before the pick, so it stays set even when the pick finds no surface.
  camera->SetPickHint(0, window);
  rwtklVector point;
  if (!m_renderer->PickPoint(centre, &point)) return 0;
  const double model[3] = {point.x, point.y, point.z};
  // The hit point goes in as the second hint, and the camera's answer decides the result.
  return camera->SetPickHint(1, model) ? 1 : 0;
}

bool tckView::Pick(const QPoint& point) {
  CTarvixView* view = GetView();
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  rwtklVector model;
  // Without a camera no pick is tried; after a miss the camera keeps its centre.
  if (!camera || !m_renderer->PickPoint(point, &model)) return false;
  camera->SetCentre(model.x, model.y, model.z);
  return true;
}

bool tckView::HasSelection() { return m_renderer->HasSelection(); }

bool tckView::GetSelectionPlane(rwtklVector* point, rwtklVector* normal) {
  return m_renderer->GetSelectionPlane(point, normal);
}

void tckView::SetCurrentRegion(rwtklFacet* facet) { m_renderer->SetCurrentFacet(facet); }

void tckView::UseSelectedRegion() { m_renderer->UseSelectedRegion(); }

void tckView::GetSelectionBox(double* box) { m_renderer->GetSelectionBox(box); }

bool tckView::GetRegionValues(rwtklVector* point, double* value, double* secondValue) {
  return m_renderer->GetProbeValues(point, value, secondValue);
}

bool tckView::GetProbeSpheres(vdDoubleArray* diameters, vdDoubleArray* contactDistances,
                              vdDoubleArray* centresX, vdDoubleArray* centresY, vdDoubleArray* centresZ) {
  return m_renderer->GetProbeSpheres(diameters, contactDistances, centresX, centresY, centresZ);
}

void tckView::SetResultsShown(int shown) { m_renderer->SetResultsShown(shown); }

void tckView::ShowRegion(rwtklFacet* facet, const double* box) {
  if (CTarvixView* view = GetView()) view->ShowRegion(facet, box);
}

void tckView::ClearRayRecords() { m_renderer->ClearSpheres(); }

// Draws nothing itself: it takes back the sphere added last.
void tckView::DrawRayRecords() { m_renderer->RemoveLastSphere(); }

// Adds a sphere in the renderer, the counterpart of DrawRayRecords.
void tckView::DrawProbe() { m_renderer->AddSphere(); }

void tckView::ClearProbe() { m_renderer->ClearProbe(); }
