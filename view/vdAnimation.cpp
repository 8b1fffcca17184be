/*
 * Moves a camera by rewriting its matrix or its view volume frame by frame and redrawing after the
 * frames. Turn and TurnToRegion work out a half angle and leave the rotation to TurnBy, which
 * accumulates it in a quaternion kept between calls. Pan changes the matrix's translation and Zoom
 * the four edges of the view volume. The frame counts come from two values that the constructor
 * derives from the facet count, and m_lastSteps records how many frames were drawn.
 */
#include "vdAnimation.h"

#include "IPlexaCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double Length(const double* v) { return std::sqrt(Dot(v, v)); }

bool Finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A frame count from a double: never negative, never above the cap, never a huge or non-finite
// value converted to int.
int ClampCount(double count) {
  if (!std::isfinite(count) || count < 0.0) return 0;
  if (count > vdAnimation::kMaxSteps) return vdAnimation::kMaxSteps;
  return static_cast<int>(count);
}

// The model point that the camera shows in the middle of the view (eye-space origin).
void MiddlePoint(const double* m, double* p) {
  // The matrix is column-major with its translation in elements 12 to 14, so this is minus the
  // transposed rotation times the translation. The transpose serves as the inverse only while the
  // rotation part has no scale.
  for (int j = 0; j < 3; ++j) p[j] = -(m[4 * j] * m[12] + m[4 * j + 1] * m[13] + m[4 * j + 2] * m[14]);
}

// Translation that puts model point p at the middle of the view under rotation m.
void KeepInMiddle(double* m, const double* p) {
  // Inverse of MiddlePoint for the same rotation: the translation is minus the rotated point.
  for (int i = 0; i < 3; ++i) m[12 + i] = -(m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2]);
}

}  // namespace

vdAnimation::vdAnimation(int facetCount) : m_facetCount(facetCount) {
  if (facetCount > 0) {
    // 3n as a 64-bit integer: 3 x 2^31 does not fit an int.
    const int64_t three = 3 * static_cast<int64_t>(facetCount);
    // 1,000 facets give 300 / ln 3000 = 37 frames, a million give 20; a single facet would give
    // 273 and is capped at 250.
    m_steps = ClampCount(0.3 / std::log(static_cast<double>(three)) * 1000.0);
    if (m_steps < 1) m_steps = 1;
    // The turn granularity grows with the model, so turns take fewer frames: about 0.029 for 1,000
    // facets, 0.053 for a million.
    m_step = std::log(3.5 * facetCount) * 0.0035;
  }
}

vdAnimation::~vdAnimation() = default;

void vdAnimation::SetDirection(double x, double y, double z) {
  m_direction[0] = x;
  m_direction[1] = y;
  m_direction[2] = z;
}

bool vdAnimation::CanMove(const IPlexaCamera* c) {
  if (!c || c->width < 1 || c->height < 1) return false;
  const double w = c->right - c->left, h = c->top - c->bottom;
  // Elements 12 to 14 are the translation, which MiddlePoint and Pan start from. The half size
  // must be positive because Zoom divides by it.
  return std::isfinite(w) && std::isfinite(h) && w > 0.0 && h > 0.0 && std::isfinite(c->halfSize) &&
         c->halfSize > 0.0 && Finite3(c->orientation + 12);
}

long long vdAnimation::FacetCount() const { return m_facets ? m_facets() : m_facetCount; }

void vdAnimation::Redraw() {
  if (m_redraw) m_redraw();
}

void vdAnimation::TurnBy(IPlexaCamera* camera, const double* target, double half, bool animate) {
  // Reset before the checks, so that Turn can tell a refused move from a drawn one.
  m_lastSteps = 0;
  if (!CanMove(camera) || !target || !Finite3(target) || !std::isfinite(half)) return;
  double d[3] = {target[0], target[1], target[2]};
  const double dl = Length(d);
  if (!(dl > 1e-12)) return;
  for (double& v : d) v /= dl;
  const double* u = m_direction;
  double axis[3];
  Cross(u, d, axis);
  double al = Length(axis);
  // A near-zero cross product means the directions are equal or opposite, and the axis has to be
  // picked by hand. For opposite directions any axis across d will do.
  if (al > 1e-9) {
    for (double& v : axis) v /= al;
  } else {
    auto near0 = [](double v) { return std::fabs(v) <= 1e-5; };
    auto near1 = [](double v) { return std::fabs(std::fabs(v) - 1.0) <= 1e-5; };
    if (near0(d[0]) && near0(d[2]) && near1(d[1])) {
      axis[0] = 1, axis[1] = 0, axis[2] = 0;
    } else if (near0(d[1]) && near0(d[2]) && near1(d[0])) {
      axis[0] = 0, axis[1] = 1, axis[2] = 0;
    } else {
      // Any axis across d: the cross product with the coordinate axis d leans on least.
      const int k = std::fabs(d[0]) <= std::fabs(d[1]) && std::fabs(d[0]) <= std::fabs(d[2]) ? 0
                    : std::fabs(d[1]) <= std::fabs(d[2])                                    ? 1
                                                                                            : 2;
      // For d = (0, 0, 1) k is 0 and the axis becomes (0, 1, 0). The least-leaning axis keeps the
      // cross product well away from zero length.
      double e[3] = {0, 0, 0};
      e[k] = 1.0;
      Cross(d, e, axis);
      al = Length(axis);
      for (double& v : axis) v /= al;
    }
  }
  int count = 1;
  // The magnitude is used because TurnToRegion can pass a negative half angle. With a granularity
  // of 0.05 a quarter turn has half = pi/4, so 0.25 / 0.05 gives 5 frames.
  if (animate && std::fabs(half) / kPi > m_step) count = std::max(1, ClampCount(std::fabs(half) / kPi / m_step));
  const double h = half / count;
  // Quaternion of one frame's share, as x, y, z, w; it takes half the rotation angle, which is why
  // callers pass half angles.
  double q[4] = {axis[0] * std::sin(h), axis[1] * std::sin(h), axis[2] * std::sin(h), std::cos(h)};
  const double ql = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (std::fabs(ql) > 1e-5)
    for (double& v : q) v /= ql;
  // The point in the middle of the view stays there while the camera turns.
  double middle[3];
  // Read once, before the first frame overwrites the matrix.
  MiddlePoint(camera->orientation, middle);
  for (int s = 0; s < count; ++s) {
    const double* a = m_rotation;
    // Quaternion product of the step and the accumulated rotation, the step applied last. The
    // camera's own rotation elements are not read here; they are replaced from m_rotation.
    const double r[4] = {q[3] * a[0] + a[3] * q[0] + (q[1] * a[2] - q[2] * a[1]),
                         q[3] * a[1] + a[3] * q[1] + (q[2] * a[0] - q[0] * a[2]),
                         q[3] * a[2] + a[3] * q[2] + (q[0] * a[1] - q[1] * a[0]),
                         q[3] * a[3] - (q[0] * a[0] + q[1] * a[1] + q[2] * a[2])};
    std::copy(r, r + 4, m_rotation);
    const double x = r[0], y = r[1], z = r[2], w = r[3];
    double* m = camera->orientation;
    // The columns hold the transpose of the quaternion's rotation, since the model turns opposite
    // to the camera. Starting from no rotation and direction (0, 0, 1), the finished matrix
    // carries the target direction back onto +z.
    m[0] = 1 - 2 * y * y - 2 * z * z, m[1] = 2 * x * y - 2 * w * z, m[2] = 2 * x * z + 2 * w * y;
    m[4] = 2 * x * y + 2 * w * z, m[5] = 1 - 2 * x * x - 2 * z * z, m[6] = 2 * y * z - 2 * w * x;
    m[8] = 2 * x * z - 2 * w * y, m[9] = 2 * y * z + 2 * w * x, m[10] = 1 - 2 * x * x - 2 * y * y;
    m[3] = m[7] = m[11] = 0.0;
    KeepInMiddle(m, middle);
    ++m_lastSteps;
    Redraw();
  }
}

void vdAnimation::Turn(IPlexaCamera* camera, const double* d, bool animate) {
  if (!d || !Finite3(d) || !(Length(d) > 1e-12)) return;
  double unit[3] = {d[0], d[1], d[2]};
  const double l = Length(unit);
  for (double& v : unit) v /= l;
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
  // hence the clamp. It expects m_direction to be unit, and SetDirection does not normalise.
  const double half = std::acos(std::clamp(Dot(m_direction, unit), -1.0, 1.0)) * 0.5;
  TurnBy(camera, unit, half, animate);
  // Updated only after a drawn turn, so that the direction stays in step with m_rotation.
  if (m_lastSteps > 0) SetDirection(unit[0], unit[1], unit[2]);
}

void vdAnimation::TurnToRegion(IPlexaCamera* camera, const double* d, bool animate) {
  if (!d || !Finite3(d) || !(Length(d) > 1e-12)) return;
  double unit[3] = {d[0], d[1], d[2]};
  const double l = Length(unit);
  for (double& v : unit) v /= l;
  const double a = std::acos(std::clamp(Dot(m_direction, unit), -1.0, 1.0));
  // Shifting the half angle by pi/2 changes the full turn by half a revolution, so the turn ends
  // opposite d. An angle of 60 degrees becomes a turn of 240, one of 120 becomes -60.
  const double half = a / 2 <= kPi / 4 ? a / 2 + kPi / 2 : a / 2 - kPi / 2;
  TurnBy(camera, unit, half, animate);
}

void vdAnimation::Pan(IPlexaCamera* camera, const double* c, bool animate) {
  m_lastSteps = 0;
  if (!CanMove(camera) || !c || !Finite3(c)) return;
  const int count = animate ? std::max(1, m_steps) : 1;
  double* m = camera->orientation;
  // The translation that puts c in the middle under the current rotation; the camera gets there
  // from its current translation in equal steps.
  double target[3];
  for (int i = 0; i < 3; ++i) target[i] = -(m[i] * c[0] + m[4 + i] * c[1] + m[8 + i] * c[2]);
  if (!Finite3(target)) return;
  const double start[3] = {m[12], m[13], m[14]};
  for (int s = 1; s <= count; ++s) {
    // Each frame is computed from the fixed start, so rounding does not build up, and the last
    // takes the target exactly.
    for (int i = 0; i < 3; ++i) m[12 + i] = s == count ? target[i] : start[i] + (target[i] - start[i]) * s / count;
    ++m_lastSteps;
    Redraw();
  }
}

void vdAnimation::Zoom(IPlexaCamera* camera, const double* box, double x, bool animate) {
  m_lastSteps = 0;
  if (!CanMove(camera) || !box || !std::isfinite(x)) return;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(box[i])) return;
  if (box[3] < box[0] || box[4] < box[1] || box[5] < box[2]) return;  // an empty box
  const double half[3] = {(box[3] - box[0]) * 0.5, (box[4] - box[1]) * 0.5, (box[5] - box[2]) * 0.5};
  double a = Length(half);
  if (std::fabs(a) <= 1e-5) return;
  // Lower limit on the zoom: with half size 100 and granularity 0.05, a is at least 5 however
  // small the box.
  if (m_step > a / camera->halfSize) a = m_step * camera->halfSize;
  const double m = std::max(camera->right - camera->left, camera->top - camera->bottom);
  // Change of size relative to the target, weighted by half the fraction. A view 40 wide going to
  // a = 5 with x = 1 gives 15 / 5 x 0.5 = 1.5, hence 3 frames at a granularity of 0.05.
  const double d = std::fabs(m / 2 - a) / a * (x / 2);
  if (d == 1.0) return;
  int count = ClampCount(d * 0.1 / (animate ? m_step : 0.05));
  if (count > 6 && FacetCount() > 120000) count = 6;
  if (count <= 1) {
    camera->left = -a;
    camera->right = a;
    camera->bottom = -a;
    camera->top = a;
    m_lastSteps = 1;
    Redraw();
    return;
  }
  const double from[4] = {camera->left, camera->right, camera->bottom, camera->top};
  // Blend of the present edge and +-a: with x = 0.5 and a = 5 a right edge of 20 goes to 12.5, and
  // x = 1 lands on 5.
  const double to[4] = {(1 - x) * from[0] - x * a, (1 - x) * from[1] + x * a, (1 - x) * from[2] - x * a,
                        (1 - x) * from[3] + x * a};
  double* edge[4] = {&camera->left, &camera->right, &camera->bottom, &camera->top};
  for (int s = 1; s <= count; ++s) {
    for (int i = 0; i < 4; ++i) *edge[i] = s == count ? to[i] : from[i] + (to[i] - from[i]) * s / count;
    // Without animation only the end is drawn.
    if (animate || s == count) {
      ++m_lastSteps;
      Redraw();
    }
  }
}
