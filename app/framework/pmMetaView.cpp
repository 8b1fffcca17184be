/*
 * Gives the per-view operations their inert defaults and forwards the few that act on the 3-D view
 * to the host. Those forwarding methods first fetch the host through part and tool, and do nothing
 * (Pick answers false) when the host or the view is missing. The clip plane is the only state that
 * changes after construction: SaveClipPlane fills it and RestoreClipPlane sends it back.
 */
#include "framework/pmMetaView.h"

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaHost.h"

// The normal starts as a unit vector along z, so RestoreClipPlane has a usable direction even
// before the first save.
pmMetaView::pmMetaView(pmMetaDoc* doc, CTarvixView* view)
    : m_doc(doc), m_view(view), m_clipOrigin{0.0, 0.0, 0.0}, m_clipNormal{0.0, 0.0, 1.0} {}

pmMetaView::~pmMetaView() = default;

void pmMetaView::DrawOverlay() {}
void pmMetaView::OnProbe(const QPoint&) {}
// The call is virtual, so overriding the plain form serves both. An override of this form must
// forward the point itself if the plain form is still to run.
void pmMetaView::OnProbe(unsigned, int x, int y) { OnProbe(QPoint(x, y)); }
void pmMetaView::DrawLabels() {}
void pmMetaView::OnLButtonDown(const QPoint&) {}
void pmMetaView::OnLButtonDown(unsigned, const QPoint& point) { OnLButtonDown(point); }
void pmMetaView::OnPointPicked(const QPoint&) {}
int pmMetaView::OnAreaSelected(const QPoint&, const QPoint&) { return 0; }

bool pmMetaView::Pick(const QPoint& point) {
  pmMetaHost* app = GetApp();
  if (!app || !m_view) return false;
  return app->CenterCameraAt(m_view, point.x(), point.y());
}

void pmMetaView::DrawScene() {}
void pmMetaView::SetDeviationRange(float, float) {}
void pmMetaView::SetSurfaceOpacity(float, float) {}
void pmMetaView::SetTransparency(float) {}
void pmMetaView::DrawTransparentModel() {}

void pmMetaView::ResetView() {
  pmMetaHost* app = GetApp();
  if (app && m_view) app->ResetViewCamera(m_view);
}

bool pmMetaView::HasSelection() { return false; }
bool pmMetaView::GetSelectionPlane(rwtklVector*, rwtklVector*) { return false; }
void pmMetaView::SetCurrentRegion(rwtklFacet*) {}
void pmMetaView::SetCurrentSectionRegion(vdCriticalRegion*) {}
void pmMetaView::UseSelectedRegion() {}
void pmMetaView::GetSelectionBox(double*) {}
bool pmMetaView::GetRegionValues(rwtklVector*, double*, double*) { return false; }
bool pmMetaView::GetProbeSpheres(vdDoubleArray*, vdDoubleArray*, vdDoubleArray*, vdDoubleArray*,
                                 vdDoubleArray*) {
  return false;
}
void pmMetaView::ToggleAlternateDisplay() {}

void pmMetaView::SaveClipPlane() {
  pmMetaHost* app = GetApp();
  if (!app || !m_view) return;
  // The query works on copies, so the stored plane changes only after the host has answered true,
  // and then origin and normal change together.
  double origin[3] = {m_clipOrigin[0], m_clipOrigin[1], m_clipOrigin[2]};
  double normal[3] = {m_clipNormal[0], m_clipNormal[1], m_clipNormal[2]};
  // A view without a manipulator keeps the stored plane as it was.
  if (!app->GetPlaneWidget(m_view, origin, normal)) return;
  for (int k = 0; k < 3; ++k) {
    m_clipOrigin[k] = origin[k];
    m_clipNormal[k] = normal[k];
  }
}

void pmMetaView::RestoreClipPlane() {
  pmMetaHost* app = GetApp();
  // Nothing records whether a save took place; without one, this moves the manipulator to the
  // initial plane.
  if (app && m_view) app->SetPlaneWidget(m_view, m_clipOrigin, m_clipNormal);
}

void pmMetaView::SetResultsShown(int) {}
void pmMetaView::ShowRegion(rwtklFacet*, const double*) {}
void pmMetaView::ClearRayRecords() {}
void pmMetaView::DrawRayRecords() {}
void pmMetaView::DrawProbe() {}

pmMetaHost* pmMetaView::GetApp() const { return m_doc ? m_doc->GetApp() : nullptr; }

void pmMetaView::ShowResultScene() {
  pmMetaHost* app = GetApp();
  if (app && m_view) app->ShowScene(m_view, true);
}

void pmMetaView::ShowModelScene() {
  pmMetaHost* app = GetApp();
  if (app && m_view) app->ShowScene(m_view, false);
}

void pmMetaView::SaveCamera(double* record) {
  pmMetaHost* app = GetApp();
  // The host's answer is dropped: without a camera the record keeps its earlier contents, and
  // RestoreCamera would apply those.
  if (app && m_view && record) app->GetCameraOrientation(m_view, record);
}

void pmMetaView::RestoreCamera(const double* record) {
  pmMetaHost* app = GetApp();
  // The record must hold 16 readable doubles; only a null pointer is filtered out here.
  if (app && m_view && record) app->SetCameraOrientation(m_view, record);
}

void pmMetaView::Redraw() {
  pmMetaHost* app = GetApp();
  if (app && m_view) app->RedrawView(m_view);
}
