/*
 * Turns an orientation matrix, a view volume and a viewport size into projection and model-view
 * matrices, and runs them backwards to pick. BuildMatrices is the one source: Apply loads its
 * result into GL, while projecting, unprojecting and picking use the product from Combined, so
 * they agree with the drawn frame as long as the state has not changed since. Sync resets centre,
 * volume and orientation when the scene's box differs from the one last set up from. Apply and
 * SetScene call it; the const queries do not, so they work on the state of the last Sync.
 */
#include "plxCamera.h"

#include <algorithm>
#include <cmath>

#include "IPlexaScene.h"
#include "plxGl.h"
#include "plxMatrix.h"
#include "plxSingleDataLeafNode.h"

namespace {

// Orientation looking from (1, 1, 1) towards the origin with +Z up, rotating about c. The rows
// right, up, towards-eye must form a right-handed frame (right = up x towards-eye): the other
// order mirrors the picture and turns every triangle's winding around.
void Isometric(const double* c, double* m) {
  // The divisors are the lengths of (1, 1, 1), (-1, -1, 2) and (-1, 1, 0), so the rows are unit
  // vectors and the matrix is a pure rotation.
  const double s3 = std::sqrt(3.0), s6 = std::sqrt(6.0), s2 = std::sqrt(2.0);
  const double n[3] = {1 / s3, 1 / s3, 1 / s3};
  const double u[3] = {-1 / s6, -1 / s6, 2 / s6};
  const double r[3] = {-1 / s2, 1 / s2, 0};  // u x n
  plxMatrix::Identity(m);
  for (int i = 0; i < 3; ++i) {
    m[4 * i + 0] = r[i];
    m[4 * i + 1] = u[i];
    m[4 * i + 2] = n[i];
  }
  // The translation is minus the rotated centre, which puts c at the eye-space origin.
  for (int row = 0; row < 3; ++row) m[12 + row] = -(m[row] * c[0] + m[4 + row] * c[1] + m[8 + row] * c[2]);
}

// A point projected within this many pixels of the cursor counts as under it in point mode.
constexpr double kPointPickPixels = 4.0;

}  // namespace

plxCamera::plxCamera() { Isometric(centre, orientation); }

void plxCamera::SetOrientation(bool useRecord, const double* record16) {
  if (!useRecord || !record16) {
    Isometric(centre, orientation);
    return;
  }
  // A non-finite record leaves the current orientation in place.
  if (!plxMatrix::IsFinite(record16)) return;
  plxMatrix::Copy(record16, orientation);
  // A record with an exactly zero translation is taken as rotation only, and its translation is
  // computed so that the centre lands on the eye origin. Any other translation is kept as given.
  if (record16[12] == 0.0 && record16[13] == 0.0 && record16[14] == 0.0) {
    for (int row = 0; row < 3; ++row)
      orientation[12 + row] = -(orientation[row] * centre[0] + orientation[4 + row] * centre[1] +
                                orientation[8 + row] * centre[2]);
  }
}

void plxCamera::GetOrientation(double* record16) const {
  if (record16) plxMatrix::Copy(orientation, record16);
}

// Fits the stored volume to the viewport's aspect without changing the stored values. For a volume
// of +-10 both ways in an 800 x 400 viewport the aspect is 2; 20 is less than 20 x 2, so the half
// width becomes 20 and the half height stays 10. copysign keeps a volume with left above right
// reversed.
bool plxCamera::EffectiveVolume(double* l, double* r, double* b, double* t) const {
  if (width < 1 || height < 1) return false;
  const double vw = right - left, vh = top - bottom;
  if (!std::isfinite(vw) || !std::isfinite(vh) || vw == 0.0 || vh == 0.0) return false;
  const double cx = 0.5 * (left + right), cy = 0.5 * (bottom + top);
  const double aspect = double(width) / double(height);
  double hw = 0.5 * vw, hh = 0.5 * vh;
  // Widen, never narrow, so that everything inside the stored volume stays visible.
  if (std::fabs(vw) < std::fabs(vh) * aspect)
    hw = std::copysign(std::fabs(hh) * aspect, vw);
  else
    hh = std::copysign(std::fabs(hw) / aspect, vh);
  *l = cx - hw;
  *r = cx + hw;
  *b = cy - hh;
  *t = cy + hh;
  return std::isfinite(*l) && std::isfinite(*r) && std::isfinite(*b) && std::isfinite(*t);
}

// Finds the eye-space z range to draw, at least +-s around the eye origin and stretched to the
// scene's transformed box, then padded by 2s at both ends. With no scene and s = 1 this gives -3
// to 3.
void plxCamera::DepthRange(const double* mv, double* zMin, double* zMax, double* span) const {
  double s = std::max({std::fabs(halfSize), 0.5 * std::fabs(right - left), 0.5 * std::fabs(top - bottom)});
  // A zero or non-finite scale would collapse the depth range, so 1 stands in.
  if (!std::isfinite(s) || s == 0.0) s = 1.0;
  double lo = -s, hi = s;
  double box[6];
  if (m_scene && m_scene->GetBoundingBox(box)) {
    const plxBox b(box);
    plxBox eye;
    eye.AddTransformedBox(b, mv);
    if (!eye.IsEmpty()) {
      lo = std::min(lo, eye.Min()[2]);
      hi = std::max(hi, eye.Max()[2]);
    }
  }
  // Room beyond the model for what callers draw around it (plane quads, markers, triads).
  *zMin = lo - 2.0 * s;
  *zMax = hi + 2.0 * s;
  *span = s;
}

bool plxCamera::BuildMatrices(double* projection, double* modelview) const {
  double l, r, b, t;
  double inverse[16];
  if (!EffectiveVolume(&l, &r, &b, &t) || !plxMatrix::Invert(orientation, inverse)) return false;
  double zMin, zMax, span;
  DepthRange(orientation, &zMin, &zMax, &span);
  if (!m_perspective) {
    plxMatrix::Copy(orientation, modelview);
    // The eye looks down negative z, so distances are negated depths: the largest z is nearest. A
    // negative near distance is valid for an orthographic projection.
    return plxMatrix::Ortho(l, r, b, t, -zMax, -zMin, projection);
  }
  // The eye stands in front of everything; the stored volume is the section of the frustum
  // through the middle of the view (eye z = 0), so ortho and perspective frame alike.
  const double e = std::max(3.0 * span, zMax + span);
  double shift[16];
  plxMatrix::Translation(0.0, 0.0, -e, shift);
  plxMatrix::Multiply(shift, orientation, modelview);
  // The 1% floor stops the near plane from becoming tiny against the eye distance when the model
  // is deep. With span 1 and depths -3 to 3, e is 4, near is 1 and far is 7.
  const double nearZ = std::max(e - zMax, e * 0.01);
  const double farZ = e - zMin;
  // Scales the section at distance e down to the near plane by similar triangles; in the example
  // above k is 1 / 4.
  const double k = nearZ / e;
  return plxMatrix::Frustum(l * k, r * k, b * k, t * k, nearZ, farZ, projection);
}

bool plxCamera::Combined(double* pm) const {
  double p[16], m[16];
  if (!BuildMatrices(p, m)) return false;
  plxMatrix::Multiply(p, m, pm);
  return plxMatrix::IsFinite(pm);
}

// Window coordinates follow GL: y grows upwards from the bottom edge and depth runs from 0 to 1.
// Client pixels, as PickNode takes them, count y from the top.
bool plxCamera::Project(const float* model, float* window) const {
  if (!model || !window) return false;
  double pm[16];
  if (!Combined(pm)) return false;
  const double p[3] = {model[0], model[1], model[2]};
  double ndc[3];
  const double w = plxMatrix::TransformPoint(pm, p, ndc);
  if (!(w > 0.0)) return false;  // at or behind the eye
  window[0] = float((ndc[0] + 1.0) * 0.5 * width);
  window[1] = float((ndc[1] + 1.0) * 0.5 * height);
  window[2] = float((ndc[2] + 1.0) * 0.5);
  return std::isfinite(window[0]) && std::isfinite(window[1]) && std::isfinite(window[2]);
}

bool plxCamera::Unproject(const float* window, float* model) const {
  if (!window || !model) return false;
  double pm[16], inv[16];
  if (!Combined(pm) || !plxMatrix::Invert(pm, inv)) return false;
  // Combined has already refused a viewport below 1 pixel, so these divisions are defined.
  const double ndc[3] = {2.0 * window[0] / width - 1.0, 2.0 * window[1] / height - 1.0,
                         2.0 * window[2] - 1.0};
  double p[3];
  if (plxMatrix::TransformPoint(inv, ndc, p) == 0.0) return false;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(p[i])) return false;
    model[i] = float(p[i]);
  }
  return true;
}

void plxCamera::Apply() {
  Sync();
  double p[16], m[16];
  if (!BuildMatrices(p, m)) return;
  plxGl::LoadCamera(p, m, width, height);
}

void plxCamera::SetCentre(double x, double y, double z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  centre[0] = x;
  centre[1] = y;
  centre[2] = z;
  // Only the translation is rebuilt, so the viewing direction and the zoom survive.
  for (int row = 0; row < 3; ++row)
    orientation[12 + row] = -(orientation[row] * x + orientation[4 + row] * y + orientation[8 + row] * z);
}

bool plxCamera::CentreAtScreenPoint(int x, int y) {
  double p[3];
  if (!PickPoint(x, y, p)) return false;
  SetCentre(p[0], p[1], p[2]);
  return true;
}

// Unprojects the pixel at the near and far planes and joins the two points, which serves
// orthographic and perspective views alike. The direction spans the whole near-to-far distance and
// is not normalised.
bool plxCamera::PixelRay(double x, double y, double* origin, double* direction) const {
  double pm[16], inv[16];
  if (!Combined(pm) || !plxMatrix::Invert(pm, inv)) return false;
  // Client y is flipped here: y = 0 gives ny = 1, the top edge, and y = height gives -1.
  const double nx = 2.0 * x / width - 1.0, ny = 2.0 * (height - y) / height - 1.0;
  const double nearNdc[3] = {nx, ny, -1.0}, farNdc[3] = {nx, ny, 1.0};
  double a[3], b[3];
  if (plxMatrix::TransformPoint(inv, nearNdc, a) == 0.0) return false;
  if (plxMatrix::TransformPoint(inv, farNdc, b) == 0.0) return false;
  for (int i = 0; i < 3; ++i) {
    origin[i] = a[i];
    direction[i] = b[i] - a[i];
    if (!std::isfinite(origin[i]) || !std::isfinite(direction[i])) return false;
  }
  return direction[0] != 0.0 || direction[1] != 0.0 || direction[2] != 0.0;
}

bool plxCamera::PickNode(int x, int y, int drawMode, plxSceneHit* hit) const {
  if (!m_scene) return false;
  const double* planes = m_clipPlanes.empty() ? nullptr : m_clipPlanes.data();
  const int planeCount = static_cast<int>(m_clipPlanes.size() / 4);
  // Every mode but points is picked by ray against facets, wherever the facets are drawn or not.
  if (drawMode != PLX_DRAW_POINTS) {
    double o[3], d[3];
    if (!PixelRay(x, y, o, d)) return false;
    return m_scene->IntersectRay(o, d, planes, planeCount, hit);
  }
  double pm[16];
  if (!Combined(pm)) return false;
  const double wx = x, wy = height - y;
  bool found = false;
  plxSceneHit best;
  double bestDepth = 0.0;
  // Each vertex goes through the leaf's world matrix into model space, where the clip planes are
  // tested, and then through pm to the screen.
  m_scene->ForEachLeaf([&](const plxSingleDataLeafNode& leaf, const double* world) {
    const plxSmoothFacets& data = *leaf.GetData();
    const float* pos = data.Positions();
    for (int v = 0; v < data.GetFacetCount() * 3; ++v) {
      const double local[3] = {pos[3 * v], pos[3 * v + 1], pos[3 * v + 2]};
      double p[3], ndc[3];
      if (plxMatrix::TransformPoint(world, local, p) == 0.0) continue;
      if (!(plxMatrix::TransformPoint(pm, p, ndc) > 0.0)) continue;
      const double sx = (ndc[0] + 1.0) * 0.5 * width, sy = (ndc[1] + 1.0) * 0.5 * height;
      if (std::hypot(sx - wx, sy - wy) > kPointPickPixels) continue;
      // Among vertices within the pick radius the smallest depth wins, not the one closest to the
      // cursor; on equal depth the first found stays.
      if (found && ndc[2] >= bestDepth) continue;
      bool kept = true;
      for (int i = 0; i < planeCount && kept; ++i) {
        const double* e = planes + 4 * i;
        // A vertex on a plane is kept; being outside one plane is enough to drop it.
        kept = e[0] * p[0] + e[1] * p[1] + e[2] * p[2] + e[3] >= 0.0;
      }
      if (!kept) continue;
      found = true;
      bestDepth = ndc[2];
      best.leaf = &leaf;
      // Three consecutive vertices make a facet, so vertex 7 belongs to facet 2.
      best.facet = v / 3;
      best.t = 0.0;
      for (int i = 0; i < 3; ++i) best.point[i] = p[i];
    }
  });
  if (found && hit) *hit = best;
  return found;
}

// Picks in shaded mode whatever the view draws, so the result is a point on a facet.
bool plxCamera::PickPoint(int x, int y, double* model) {
  plxSceneHit hit;
  if (!PickNode(x, y, PLX_DRAW_SHADED, &hit)) return false;
  if (model)
    for (int i = 0; i < 3; ++i) model[i] = hit.point[i];
  return true;
}

bool plxCamera::SetPickHint(int flag, const double* point) {
  if (!point) return false;
  // Flag 0 stores a window position from two values and marks the stored model point as not valid;
  // flag 1 stores a model point from three values and marks it valid.
  if (flag == 0) {
    pickHintWindow[0] = point[0];
    pickHintWindow[1] = point[1];
    pickHintValid = false;
    return true;
  }
  if (flag == 1) {
    for (int i = 0; i < 3; ++i) pickHintPoint[i] = point[i];
    pickHintValid = true;
    return true;
  }
  return false;
}

void plxCamera::TrackPointer(int x, int y) {
  // The old position must be saved before it is overwritten, since the pair gives the pointer's
  // last movement.
  lastPointer[0] = pointer[0];
  lastPointer[1] = pointer[1];
  pointer[0] = x;
  pointer[1] = y;
}

void plxCamera::Rotate(double degrees, double ax, double ay, double az) {
  if (!std::isfinite(degrees)) return;
  double r[16];
  if (!plxMatrix::Rotation(degrees, ax, ay, az, r)) return;
  // Multiplying on the left turns about the eye's axes through the eye origin, so the axis is
  // relative to the screen. A centre placed at that origin stays still. Multiply allows its output
  // to alias an input, which this call needs.
  plxMatrix::Multiply(r, orientation, orientation);
}

void plxCamera::SetViewport(int w, int h) {
  if (w < 1 || h < 1) return;
  width = w;
  height = h;
}

void plxCamera::SetScene(const IPlexaScene* scene) {
  m_scene = scene;
  Sync();
}

void plxCamera::Sync() {
  if (!m_scene) return;
  double b[6];
  if (!m_scene->GetBoundingBox(b)) return;
  const plxBox box(b);
  // An unchanged box returns here, so rotations and zoom made since the last set-up survive
  // repeated Apply calls.
  if (box == m_setupBox) return;
  const double h = box.HalfDiagonal();
  if (!(h > 0.0) || !std::isfinite(h)) return;  // a single point gives no scale to set up with
  m_setupBox = box;
  // The centre must be set before Isometric reads it below. For a box from (0, 0, 0) to (2, 4, 4)
  // the centre is (1, 2, 2), the diagonal 6 and the volume +-3.
  box.Centre(centre);
  for (int i = 0; i < 3; ++i) {
    storedCentre[i] = centre[i];
    panOffset[i] = 0.0;
  }
  halfSize = h;
  left = bottom = -h;
  right = top = h;
  Isometric(centre, orientation);
}

void plxCamera::SetClipPlanes(const double* planes, int count) {
  m_clipPlanes.clear();
  // Null planes or a count below 1 leave the list empty, which turns clipping off for picks.
  if (!planes || count <= 0) return;
  m_clipPlanes.assign(planes, planes + 4 * count);
}
