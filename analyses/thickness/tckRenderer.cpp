// tckRenderer: the probe's state, picking and geometry (no drawing; see tckRendererDraw.cpp).
#include "thickness/tckRenderer.h"

#include <cmath>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "core/rwtklGeometry.h"
#include "core/rwtklVector.h"
#include "core/vdPtrArray.h"
#include "dialogs/vdDebugToolDlg.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "plxCamera.h"
#include "regions/vdICriticalRegionList.h"
#include "shell/CTarvixApp.h"
#include "thickness/tckComputation.h"
#include "thickness/tckDoc.h"
#include "thickness/tckFacetPick.h"
#include "thickness/tckView.h"
#include "vdDisplayPrecision.h"

namespace {

// Within about 15 degrees: the cosine limit of a sphere centred on the axis.
constexpr double kAxisCosine = 0.96592;

// Exact comparison without a tolerance. It suits centres that were computed from the same facet
// data, which repeat bit for bit.
bool SamePoint(const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

}  // namespace

tckRenderer::tckRenderer(tckDoc* doc, tckView* view) : m_doc(doc), m_view(view) {}

tckRenderer::~tckRenderer() = default;

int tckRenderer::Method() const { return m_doc ? m_doc->GetMethodDlg()->GetMethod() : 0; }

bool tckRenderer::HasComputation() const { return m_doc && m_doc->GetComputation() != nullptr; }

// Without a document the sag is 0, so SphereOf then subtracts nothing from its radius.
double tckRenderer::Sag() const {
  CTarvixDoc* doc = m_doc ? m_doc->GetDocument() : nullptr;
  return doc ? doc->GetModelHeader().GetSag() : 0.0;
}

// Forgets the probed facet but leaves the kept spheres alone; ClearSpheres drops both.
void tckRenderer::ClearProbe() {
  m_pickedId = -1;
  m_pickPoint = QPoint(0, 0);
  m_facet = nullptr;
  m_backFace = false;
}

void tckRenderer::ClearSpheres() {
  m_spheres.clear();
  SetCurrentFacet(nullptr);
}

// Keeps the facet, its id and the back-face flag in step. Null, or a facet of another class,
// clears the probe, because the cast then gives null.
void tckRenderer::SetCurrentFacet(rwtklFacet* facet) {
  m_facet = dynamic_cast<rwtklLibFacet*>(facet);
  m_pickedId = m_facet ? m_facet->GetId() : -1;
  m_backFace = false;
}

// The facet output is nulled first, so a failed pick leaves no old pointer behind. The point is
// written for back-face hits too, but stays untouched when nothing is hit. Both outputs may be
// null.
tckRenderer::PickResult tckRenderer::PickAt(int x, int y, rwtklLibFacet** facet, double* point) {
  if (facet) *facet = nullptr;
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  auto* camera = view ? dynamic_cast<plxCamera*>(view->GetCamera()) : nullptr;
  CTarvixDoc* doc = m_doc ? m_doc->GetDocument() : nullptr;
  if (!camera || !doc) return PickResult::kNothing;
  double origin[3], direction[3];
  // The pixel's centre, as GL samples it.
  if (!camera->PixelRay(x + 0.5, y + 0.5, origin, direction)) return PickResult::kNothing;
  const tckFacetPick pick =
      tckPickFacet(doc->GetSession(), origin, direction, camera->GetClipPlanes(), view->IsShowCap());
  if (point && pick.kind != tckFacetPick::kNothing)
    for (int i = 0; i < 3; ++i) point[i] = pick.point[i];
  if (pick.kind == tckFacetPick::kBackFace) return PickResult::kBackFace;
  if (pick.kind != tckFacetPick::kFacet) return PickResult::kNothing;
  if (facet) *facet = pick.facet;
  return PickResult::kFacet;
}

void tckRenderer::ProbeAt(const QPoint& point) {
  // The old probe is wiped before anything can fail, so a miss or a missing computation leaves no
  // earlier facet selected.
  m_pickPoint = point;
  m_pickedId = -1;
  m_facet = nullptr;
  m_backFace = false;
  if (!HasComputation()) return;
  rwtklLibFacet* facet = nullptr;
  const PickResult result = PickAt(point.x(), point.y(), &facet, nullptr);
  if (result == PickResult::kBackFace) {
    m_backFace = true;
    return;
  }
  if (result == PickResult::kFacet) SetCurrentFacet(facet);
}

// Reads a model point without changing the probed facet. The stored point and the output change
// only on a hit, while the pixel is remembered in any case.
bool tckRenderer::PickPoint(const QPoint& point, rwtklVector* model) {
  m_pickPoint = point;
  if (!HasComputation()) return false;
  double p[3];
  // Any hit gives its point, a back face of the cap as well.
  if (PickAt(point.x(), point.y(), nullptr, p) == PickResult::kNothing) return false;
  for (int i = 0; i < 3; ++i) m_pickedPoint[i] = p[i];
  if (model) model->Set(p[0], p[1], p[2]);
  return true;
}

// Fills an empty probe from the region list's selection; a facet that was probed directly has
// priority. A list without a selected facet leaves the probe empty.
void tckRenderer::UseSelectedRegion() {
  if (m_facet || !m_doc || !m_doc->GetTool()) return;
  vdICriticalRegionList* list = m_doc->GetTool()->GetCriticalRegionList();
  SetCurrentFacet(list ? dynamic_cast<rwtklFacet*>(list->GetSelectedFacet()) : nullptr);
}

// ---- sphere geometry ------------------------------------------------------------------------

tckDebugDrawing tckRenderer::GetDebugDrawing() const {
  vdDebugToolDlg* debug = m_doc ? vdDebugToolDlg::Find(m_doc) : nullptr;
  // A missing or hidden dialog, or one without a picked facet, gives an empty drawing.
  if (!debug || debug->isHidden() || !debug->GetPickedFacet()) return tckDebugDrawing();
  tckDebugDrawing::Switches switches;
  switches.raySphere = debug->GetShowRaySphere() != 0;
  switches.tessellation = debug->GetShowTessellation() != 0;
  switches.midSurface = debug->GetShowMidSurface() != 0;
  return tckDebugDrawing::Build(debug->GetPickedFacet(), Method(), Sag(), switches);
}

// Normally the sphere touches the ray origin: value 4, origin (0,0,0) and normal (0,0,1) give
// centre (0,0,2) and radius 2. On a type 2 face whose hit lies on the same surface, the centre
// moves onto the axis and the radius loses the sag, so 0.1 of sag leaves 1.9. Only a null facet
// gives false; callers check the value's sign themselves.
bool tckRenderer::SphereOf(const rwtklLibFacet* facet, double sag, double centre[3], double* radius) {
  if (!facet) return false;
  const double v = facet->Value();
  const double* o = facet->RayOrigin();
  const double* n = facet->Normal();
  const double r = v / 2.0;
  const rwtklLibFace* face = facet->GetFace();
  if (face && face->GetSurfaceType() == 2) {
    double a[3];
    if (face->GetAxisPoint(o, a) == 1) {
      double d[3] = {a[0] - o[0], a[1] - o[1], a[2] - o[2]};
      const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // An origin lying on the axis has no direction to it; cosine 0 then sends it to the ordinary
      // sphere below.
      const double cosine = len > 0.0 ? (d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / len : 0.0;
      const rwtklLibFacet* hit = facet->GetHitFacet();
      // The axis must lie roughly along the normal, and the upper limit leaves room for rounding.
      // The hit must be on the same surface, since otherwise the value does not span that cylinder
      // or torus.
      if (cosine >= kAxisCosine && cosine <= 1.0 + 1e-12 && hit && hit->GetFace() &&
          hit->GetFace()->GetSurfaceId() == face->GetSurfaceId()) {
        for (int i = 0; i < 3; ++i) centre[i] = a[i];
        *radius = r - sag;
        return true;
      }
    }
  }
  for (int i = 0; i < 3; ++i) centre[i] = o[i] + r * n[i];
  *radius = r;
  return true;
}

// The first point is the ray origin and the second the opposite contact. Both outputs stay
// unwritten when it returns false, which happens for a null facet, a value that is not positive,
// or method 2 without a hit facet.
bool tckRenderer::ContactPointsOf(const rwtklLibFacet* facet, int method, double first[3], double second[3]) {
  if (!facet) return false;
  const double v = facet->Value();
  if (!(v > 0.0)) return false;
  const double* o = facet->RayOrigin();
  const double* n = facet->Normal();
  if (method == 2) {
    const rwtklLibFacet* hit = facet->GetHitFacet();
    if (!hit) return false;
    // This centre always lies on the ray, even where SphereOf would move it onto the axis. The
    // second contact is the point of the hit triangle nearest to it.
    const double c[3] = {o[0] + v / 2.0 * n[0], o[1] + v / 2.0 * n[1], o[2] + v / 2.0 * n[2]};
    rwtklClosestPointOnTriangle(c, hit->Vertex(0)->Position(), hit->Vertex(1)->Position(),
                                hit->Vertex(2)->Position(), second);
  } else if (v > 1e-5) {
    for (int i = 0; i < 3; ++i) second[i] = o[i] + v * n[i];
  } else {
    // At such a small value the ray's end practically coincides with its origin, so a corner of
    // the facet stands in as the second point.
    const double* p = facet->Vertex(0)->Position();
    for (int i = 0; i < 3; ++i) second[i] = p[i];
  }
  for (int i = 0; i < 3; ++i) first[i] = o[i];
  return true;
}

double tckRenderer::ArrowLength(double viewHeight, double v) {
  // Three percent of the view height, shortened where the measured length is too small for it.
  // With height 100 the arrow is 3 long: for v = 10 it stays 3, while for v = 2 it exceeds 1.5 and
  // becomes 1.2.
  double l = 0.03 * std::fabs(viewHeight);
  if (l > 0.75 * v) l = 0.6 * v;
  return l;
}

// The moved flag compares the centre with the one RemoveLastSphere stored, which is how a removed
// sphere is told from a newly probed one. Without a facet it returns false and writes nothing.
bool tckRenderer::CurrentSphere(double centre[3], double* radius, bool* moved) const {
  if (!SphereOf(m_facet, Sag(), centre, radius)) return false;
  if (moved) *moved = !SamePoint(centre, m_storedCentre);
  return true;
}

bool tckRenderer::HasKeptCentre(const double centre[3]) const {
  for (const KeptSphere& s : m_spheres)
    if (SamePoint(s.centre, centre)) return true;
  return false;
}

// ---- kept spheres ---------------------------------------------------------------------------

void tckRenderer::AddSphere() {
  // The negated comparison also turns away a NaN value. Zero is allowed and gets its contact
  // points from the fallback below.
  if (!m_facet || Method() != 2 || !(m_facet->Value() >= 0.0)) return;
  KeptSphere s{};
  CurrentSphere(s.centre, &s.radius, &m_centreMoved);
  const bool contacts = ContactPointsOf(m_facet, 2, s.first, s.second);
  if (!contacts) {
    // Without contacts, as at value 0, both points fall on the ray origin so that the kept sphere
    // has defined ones.
    for (int i = 0; i < 3; ++i) s.first[i] = s.second[i] = m_facet->RayOrigin()[i];
  }
  // Something must be under the pointer: a Ctrl + click on the background keeps nothing.
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  if (!camera || PickAt(camera->pointer[0], camera->pointer[1], nullptr, nullptr) == PickResult::kNothing)
    return;
  // Keeping the same sphere twice would add a second number at the same place.
  if (HasKeptCentre(s.centre)) return;
  s.contactDistance = m_facet->GetThirdValue();
  m_spheres.push_back(s);
}

// Remembers the probed facet's centre before removing anything, even when the list is empty.
// GetLabelTexts then sees the centre as not moved and does not bring the removed sphere straight
// back as the live one.
void tckRenderer::RemoveLastSphere() {
  if (m_facet && m_facet->Value() >= 0.0) {
    double radius = 0.0;
    SphereOf(m_facet, Sag(), m_storedCentre, &radius);
  }
  if (m_spheres.empty()) return;
  m_spheres.pop_back();
  // Removing the last kept sphere ends the probe as well.
  if (m_spheres.empty()) SetCurrentFacet(nullptr);
}

// ---- what the other parts ask ---------------------------------------------------------------

bool tckRenderer::HasSelection() {
  if (m_facet) return true;
  CTarvixApp* app = vdGetApp();
  if (app && app->GetCriticalMode() && m_doc && m_doc->GetTool()) {
    vdICriticalRegionList* list = m_doc->GetTool()->GetCriticalRegionList();
    return list && list->IsAnySelected();
  }
  return false;
}

// Gives a plane that contains the measuring ray: the point is the ray origin and the normal is
// perpendicular to the ray and to a third point off it. The point is written early, so it may have
// changed even when the result is false.
bool tckRenderer::GetSelectionPlane(rwtklVector* point, rwtklVector* normal) {
  if (!m_facet || !(m_facet->Value() > 0.0) || !point || !normal) return false;
  const double v = m_facet->Value();
  const double* o = m_facet->RayOrigin();
  const double* n = m_facet->Normal();
  const double* p0 = m_facet->Vertex(0)->Position();
  const double* p1 = m_facet->Vertex(1)->Position();
  point->Set(o[0], o[1], o[2]);
  double out[3];
  if (Method() != 2) {
    double e[3];
    const double* third = p0;
    if (v > 1e-5) {
      for (int i = 0; i < 3; ++i) e[i] = o[i] + v * n[i];
    } else {
      for (int i = 0; i < 3; ++i) e[i] = p0[i];
      // Here the ray's end is replaced by corner 0, so corner 1 has to serve as the third point;
      // otherwise two corners of the triangle would be the same.
      third = p1;
    }
    normal->Set(n[0], n[1], n[2]);
    // With the three points in line no plane is defined; the facet normal set just before stays as
    // the answer.
    if (rwtklIsDegenerateTriangle(o, e, third)) return true;
    const double a[3] = {o[0] - e[0], o[1] - e[1], o[2] - e[2]};
    const double b[3] = {third[0] - o[0], third[1] - o[1], third[2] - o[2]};
    // For origin (0,0,0), ray end (0,0,2) and corner (1,0,0) the sides are (0,0,-2) and (1,0,0),
    // so the normal lies along the y axis.
    if (!rwtklUnitCross(a, b, out)) return false;
    normal->Set(out[0], out[1], out[2]);
    return true;
  }
  const double c[3] = {o[0] + v / 2.0 * n[0], o[1] + v / 2.0 * n[1], o[2] + v / 2.0 * n[2]};
  double first[3], third[3];
  if (!ContactPointsOf(m_facet, 2, first, third)) return false;
  // Between parallel walls the contact lies straight across from the origin, in line with the
  // centre. The first facet corner off that line then replaces it, and without such a corner there
  // is no plane.
  if (rwtklIsDegenerateTriangle(o, c, third)) {
    bool found = false;
    for (int k = 0; k < 3 && !found; ++k) {
      const double* p = m_facet->Vertex(k)->Position();
      if (!rwtklIsDegenerateTriangle(o, c, p)) {
        for (int i = 0; i < 3; ++i) third[i] = p[i];
        found = true;
      }
    }
    if (!found) return false;
  }
  const double a[3] = {o[0] - c[0], o[1] - c[1], o[2] - c[2]};
  const double b[3] = {third[0] - o[0], third[1] - o[1], third[2] - o[2]};
  if (!rwtklUnitCross(a, b, out)) return false;
  normal->Set(out[0], out[1], out[2]);
  return true;
}

void tckRenderer::GetSelectionBox(double* box) {
  if (m_facet && box) m_facet->GetBox(box);
}

// With no facet but some kept spheres it returns true and leaves the outputs untouched, so true
// alone does not mean that they were filled.
bool tckRenderer::GetProbeValues(rwtklVector* point, double* value, double* thirdValue) {
  if (m_facet) {
    const double* o = m_facet->RayOrigin();
    if (point) point->Set(o[0], o[1], o[2]);
    if (value) *value = m_facet->Value();
    if (thirdValue) *thirdValue = m_facet->GetThirdValue();
    return true;
  }
  return !m_spheres.empty();
}

bool tckRenderer::GetProbeSpheres(vdDoubleArray* diameters, vdDoubleArray* contactDistances,
                                  vdDoubleArray* centresX, vdDoubleArray* centresY, vdDoubleArray* centresZ) {
  // Each given array gets one entry per sphere, in the order kept, so equal indexes belong
  // together. The arrays are not emptied first, and any of them may be null.
  for (const KeptSphere& s : m_spheres) {
    if (diameters) diameters->Add(2.0 * s.radius);
    if (contactDistances) contactDistances->Add(s.contactDistance);
    if (centresX) centresX->Add(s.centre[0]);
    if (centresY) centresY->Add(s.centre[1]);
    if (centresZ) centresZ->Add(s.centre[2]);
  }
  return true;
}

void tckRenderer::SetResultsShown(int shown) {
  CTarvixDoc* doc = m_doc ? m_doc->GetDocument() : nullptr;
  if (!doc) return;
  if (shown) {
    doc->ShowResultColors();
  } else {
    doc->HideResultColors();
  }
  // The model is drawn again in the view's next frame, where its GL context is current.
  if (m_view) m_view->Redraw();
}

// ---- labels ---------------------------------------------------------------------------------

QString tckRenderer::ValueText(double value) const {
  // Values down to just above -1e-5 still count as zero with rounding noise; anything lower, and
  // NaN, gives an empty text. With two decimals, 1.5 becomes 1.50 followed by the unit.
  if (!(value > -1e-5)) return QString();
  return QString::asprintf("%4.*f %s", vdGetDisplayPrecision(), value,
                           vdGetModelUnitName().toLocal8Bit().constData());
}

// Texts and points are added in pairs, so index i in one belongs to index i in the other. Numbers
// start at 1 and follow the order in which spheres were kept, so removing the last one does not
// renumber the rest.
std::vector<QString> tckRenderer::GetLabelTexts(std::vector<std::array<double, 3>>* points) {
  std::vector<QString> texts;
  const int method = Method();
  // Read again on each call, so a change in the method dialog also affects spheres that are
  // already kept.
  if (method == 2) m_showContactDistance = m_doc && m_doc->GetMethodDlg()->IsContactDistance();
  if (method == 2) {
    for (size_t i = 0; i < m_spheres.size(); ++i) {
      const KeptSphere& s = m_spheres[i];
      const double value = m_showContactDistance ? s.contactDistance : 2.0 * s.radius;
      texts.push_back(ValueText(value) + QStringLiteral(" (%1)").arg(static_cast<int>(i + 1)));
      if (points) points->push_back({s.centre[0], s.centre[1], s.centre[2]});
    }
    // The live sphere of the probed facet, without a number, unless it is kept or was removed.
    double c[3], r = 0.0;
    bool moved = false;
    if (m_facet && m_facet->Value() >= 0.0 && CurrentSphere(c, &r, &moved) && moved && !HasKeptCentre(c)) {
      texts.push_back(ValueText(m_showContactDistance ? m_facet->GetThirdValue() : m_facet->Value()));
      if (points) points->push_back({c[0], c[1], c[2]});
    }
  } else if (method == 0 && m_pickedId >= 0 && m_facet) {
    texts.push_back(ValueText(m_facet->GetDisplayValue()));
    const double* o = m_facet->RayOrigin();
    if (points) points->push_back({o[0], o[1], o[2]});
  }
  return texts;
}
