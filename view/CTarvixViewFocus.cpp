// CTarvixView: bringing a critical region or a clipped selection into view: turn towards it,
// pan it to the middle, tilt by the option's view angle, clip at a plane through it and zoom in,
// each step animated when the Critical Thickness option "Animation" is on.
#include "CTarvixView.h"
#include "common/vdWaitCursor.h"

#include "IPlexaCamera.h"
#include "cad/vdICadSys.h"
#include "core/rwtklVector.h"
#include "framework/pmMetaView.h"
#include "mesh/rwtklFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "plane/vdPlaneWidget.h"
#include "settings/vdOptionsSheet.h"
#include "vdAnimation.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

// A box (minimum x, y, z, maximum x, y, z) that is finite, not inverted and not a point.
bool HasExtent(const double* box) {
  if (!box) return false;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(box[i])) return false;
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    if (box[i + 3] < box[i]) return false;
    d2 += (box[i + 3] - box[i]) * (box[i + 3] - box[i]);
  }
  return d2 > 1e-20;
}

void Centre(const double* box, double* c) {
  for (int i = 0; i < 3; ++i) c[i] = (box[i] + box[i + 3]) * 0.5;
}

// The facet's box from its three vertices; false without vertices.
bool FacetBox(const rwtklFacet* facet, double* box) {
  rwtklLibVertex* const* v = facet->GetVertices();
  if (!v) return false;
  for (int i = 0; i < 3; ++i) {
    box[i] = 1e300;
    box[i + 3] = -1e300;
  }
  for (int k = 0; k < 3; ++k) {
    if (!v[k]) return false;
    double p[3];
    v[k]->GetPosition(p);
    for (int i = 0; i < 3; ++i) {
      box[i] = std::min(box[i], p[i]);
      box[i + 3] = std::max(box[i + 3], p[i]);
    }
  }
  return true;
}

struct FocusOptions {
  bool animate = false;
  double angle = 0.0;
};

FocusOptions ReadOptions() {
  FocusOptions o;
  if (vdOptionsSheet* sheet = CTarvixView::GetOptionsSheet()) {
    o.animate = sheet->m_criticalThicknessPage.GetAnimation() != 0;
    o.angle = sheet->m_criticalThicknessPage.GetViewAngle();
  }
  return o;
}

}  // namespace

void CTarvixView::ShowRegion(rwtklFacet* facet, const double* box) {
  vdOptionsSheet* sheet = GetOptionsSheet();
  // Nothing to look at: no representative facet, or a box without extent.
  if (!sheet || !facet || !HasExtent(box)) return;
  if (sheet->m_criticalThicknessPage.GetCriticalRegionView() == 0)
    OrientToRegion(facet, box);
  else
    ClipAtRegion(facet);
}

void CTarvixView::ShowSection3DRegion(rwtklFacet* facet, const double* box) {
  if (pmMetaView* tool = ToolView()) tool->SetCurrentRegion(facet);
  FocusSectionRegion(box);
}

void CTarvixView::ShowSection2DRegion(vdCriticalRegion* region, const double* box) {
  if (pmMetaView* tool = ToolView()) tool->SetCurrentSectionRegion(region);
  FocusSectionRegion(box);
}

void CTarvixView::OrientToRegion(rwtklFacet* facet, const double* box) {
  IPlexaCamera* camera = GetCamera();
  if (!facet || !HasExtent(box) || !camera || !m_animation) return;
  vdWaitCursor wait;
  const FocusOptions o = ReadOptions();
  double c[3], p[3], n[3];
  Centre(box, c);
  facet->GetCentroid(p);
  facet->GetNormal(n);
  const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(nl > 0.0) || !std::isfinite(nl)) return;
  const double d[3] = {-n[0] / nl, -n[1] / nl, -n[2] / nl};
  m_widget->SetVisible(false, false);
  RedrawScene(0);
  if (BindAdapter()) m_adapter->ZoomToFit();
  if (pmMetaView* tool = ToolView()) tool->SetCurrentRegion(facet);
  m_animation->Turn(camera, d, o.animate);
  m_animation->Pan(camera, c, o.animate);
  if (o.angle > 0) {
    camera->Rotate(o.angle, 1, 1, 1);
    PaintNow();
  }
  if (!m_clipOn) m_clipOn = m_tckClip = true;
  m_widget->SetPlane(p, d);
  UpdateClipPlane();
  RedrawScene(0);
  m_widget->CentreQuadOnOrigin();
  m_animation->Zoom(camera, box, 0.75, o.animate);
}

void CTarvixView::ClipAtRegion(rwtklFacet* facet) {
  pmMetaView* tool = ToolView();
  IPlexaCamera* camera = GetCamera();
  if (!facet || !tool || !camera || !m_animation) return;
  double s[6];
  if (!FacetBox(facet, s)) return;
  // The plane is the one through the region's own facet, so the tool view takes the facet as
  // its current region first (asked before, the plane would be the previous region's, or none).
  tool->SetCurrentRegion(facet);
  rwtklVector point, normal;
  if (!tool->GetSelectionPlane(&point, &normal)) return;
  vdWaitCursor wait;
  const double po[3] = {point.x, point.y, point.z}, pn[3] = {normal.x, normal.y, normal.z};
  ClipThroughPlane(po, pn, s, true);
}

void CTarvixView::OnClipAtSelection() {
  pmMetaView* tool = ToolView();
  IPlexaCamera* camera = GetCamera();
  if (!tool || !camera || !m_animation) return;
  // A region selected in the list becomes the tool view's current one before its plane is asked
  // for (asked before, a list selection without a picked facet would have no plane).
  tool->UseSelectedRegion();
  rwtklVector point, normal;
  if (!tool->GetSelectionPlane(&point, &normal)) return;  // no selection: nothing changes
  vdWaitCursor wait;
  double s[6] = {0, 0, 0, 0, 0, 0};
  tool->GetSelectionBox(s);
  const double po[3] = {point.x, point.y, point.z}, pn[3] = {normal.x, normal.y, normal.z};
  ClipThroughPlane(po, pn, s, false);
}

void CTarvixView::ClipThroughPlane(const double* point, const double* normal, const double* box, bool tilt) {
  IPlexaCamera* camera = GetCamera();
  const FocusOptions o = ReadOptions();
  double c[3];
  Centre(box, c);
  m_widget->SetVisible(false, false);
  RedrawScene(0);
  if (BindAdapter()) m_adapter->ZoomToFit();
  m_widget->SetPlane(point, normal);
  double wn[3];
  m_widget->GetNormal(wn);
  const double minus[3] = {-wn[0], -wn[1], -wn[2]};
  m_animation->TurnToRegion(camera, minus, o.animate);
  m_animation->Pan(camera, c, o.animate);
  if (tilt && o.angle > 0) {
    camera->Rotate(o.angle, 1, 1, 1);
    PaintNow();
  }
  if (!m_clipOn) m_clipOn = m_tckClip = true;
  m_widget->SetPlane(point, normal);
  UpdateClipPlane();
  RedrawScene(0);
  m_animation->Zoom(camera, box, 0.75, o.animate);
  m_animation->SetDirection(wn[0], wn[1], wn[2]);
}

void CTarvixView::FocusSectionRegion(const double* box) {
  IPlexaCamera* camera = GetCamera();
  if (!HasExtent(box) || !camera || !m_animation) return;
  vdWaitCursor wait;
  const FocusOptions o = ReadOptions();
  double c[3];
  Centre(box, c);
  OnReset();
  m_animation->Pan(camera, c, o.animate);
  if (o.angle > 0) {
    camera->Rotate(o.angle, 1, 1, 1);
    PaintNow();
  }
  UpdateClipPlane();
  m_animation->Zoom(camera, box, 0.75, o.animate);
}
