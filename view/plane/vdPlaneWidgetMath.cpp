/*
 * Turns mouse steps and camera sizes into handle positions, offsets and angles for the clip-plane
 * widget, keeping no state between calls. vdZoomFactor underlies the sizes and the turns:
 * vdComputeHandles and vdPixelsToAngleFor call it, and vdRingTurnAngle reaches it through the
 * latter. The turns of vectors, normals, corners and arc points all go through vdRotateVector,
 * which expects a unit axis. Drags are measured against a direction on the screen, so a direction
 * seen end-on is refused. vdChoosePickedPart stands apart and reads the GL selection buffer.
 */
#include "plane/vdPlaneWidgetMath.h"

#include "core/rwtklVector.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// On failure the vector is left as it was. The negated comparison also catches NaN.
bool Unit3(double* a) {
  const double l = std::sqrt(Dot3(a, a));
  if (!(l > 0.0) || !std::isfinite(l)) return false;
  for (int i = 0; i < 3; ++i) a[i] /= l;
  return true;
}
// The unit screen direction from p to q; false when they are at most 1e-5 apart.
bool ScreenDirection(const double* p, const double* q, double* dir, double* length) {
  const double x = q[0] - p[0], y = q[1] - p[1];
  const double c = std::hypot(x, y);
  if (!(c > 1e-5) || !std::isfinite(c)) return false;
  dir[0] = x / c;
  dir[1] = y / c;
  dir[2] = 0.0;
  if (length) *length = c;
  return true;
}
}  // namespace

double vdZoomFactor(double size, double bottom, double top) {
  const double h = top - bottom;
  if (!(h > 0.0) || !(size > 0.0) || !std::isfinite(h) || !std::isfinite(size)) return 0.0;
  // The small exponent keeps the factor close to 1: size 100 in a view 100 high gives 2 ^ 0.035,
  // about 1.025. It is exactly 1 when the size equals half the view height.
  const double k = std::pow(size / (h * 0.5), 0.035);
  return std::isfinite(k) ? k : 0.0;
}

double vdPixelsToAngleFor(double halfSize, double bottom, double top, double pixels) {
  const double k = vdZoomFactor(halfSize, bottom, top);
  if (k == 0.0) return 0.0;
  const double h = top - bottom;
  // For half size 100, view height 100 and 10 pixels: 1.025 x 50 / 100 x 10 x 0.5 is about 2.56
  // degrees, so the same mouse step turns less when zoomed in.
  return k * (std::fabs(h) * 0.5) / halfSize * pixels * 0.5 * kDegree;
}

bool vdComputeHandles(const double* o, const double* n, const double (*corners)[3], double radius, double bottom,
                      double top, vdPlaneHandles* out) {
  if (!o || !n || !corners || !out) return false;
  const double h = top - bottom;
  const double k = vdZoomFactor(radius, bottom, top);
  double d = 0.0;
  // The limit is passed once the radius exceeds about 1.014 half view heights. Then the handles
  // keep a fixed share of the view: radius 100 and height 100 give d = 17, length 17.85 and ring
  // radius 6.8. Further out they follow the model: height 400 gives d of about 34.2.
  if (k > 1.0005)
    d = std::fabs(h) * 0.17;
  else if (k > 0.0)
    d = k * 0.35 * radius;
  out->length = 1.05 * d;
  out->size = 0.2 * d;
  out->ringRadius = 0.4 * d;
  const double w = out->ringRadius;
  double a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = corners[1][i] - corners[0][i];
    b[i] = corners[2][i] - corners[1][i];
  }
  // The three sizes are already written at this point, while the points and axes keep their former
  // values.
  if (!Unit3(a) || !Unit3(b)) return false;
  for (int i = 0; i < 3; ++i) {
    out->base[i] = o[i];
    out->tip[i] = o[i] + n[i] * out->length;
    out->axisA[i] = a[i];
    out->axisB[i] = b[i];
    out->ringCentre[i] = o[i] + n[i] * w;
    out->ringAStart[i] = out->ringCentre[i] + a[i] * w;
    out->ringBStart[i] = out->ringCentre[i] + b[i] * w;
  }
  return true;
}

bool vdNormalDragOffset(const double* screenOrigin, const double* screenTip, double a, double dx, double dy,
                        double k, double* offset) {
  if (!screenOrigin || !screenTip || !offset) return false;
  double s[3], c = 0.0;
  if (!ScreenDirection(screenOrigin, screenTip, s, &c)) return false;
  if (!(k > 0.0) || !std::isfinite(k)) return false;
  const double l = std::hypot(dx, dy);
  if (!(l > 1e-5)) {
    *offset = 0.0;
    return true;
  }
  const double md[3] = {dx / l, dy / l, 0.0};
  // a / c is model units per pixel along the normal: a = 25 seen 50 pixels long and a 10 pixel
  // step give 5. The absolute cosine below drops its own sign, so the direction comes from sign
  // alone.
  const double m = a / c * l;
  const double theta = rwtklAngleDegrees(md, s);
  const double sign = theta > 150.0 ? -1.0 : 1.0;
  *offset = std::fabs(std::cos(theta * kDegree) * m) * k * sign;
  return true;
}

void vdRotateVector(const double* v, const double* k, double angle, double* out) {
  // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
  const double c = std::cos(angle), s = std::sin(angle);
  const double kv = Dot3(k, v);
  const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
  // The result is gathered in r first, so out may be the same array as v.
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = v[i] * c + cross[i] * s + k[i] * kv * (1.0 - c);
  for (int i = 0; i < 3; ++i) out[i] = r[i];
}

bool vdRingTurnAngle(const double* screenCentre, const double* screenStart, double dx, double dy, double halfSize,
                     double bottom, double top, double sign, double* radians) {
  if (!screenCentre || !screenStart || !radians) return false;
  double t[3];
  if (!ScreenDirection(screenCentre, screenStart, t, nullptr)) return false;
  const double l = std::hypot(dx, dy);
  const double step[3] = {dx, dy, 0.0};
  // A zero step has no direction; 90 degrees stands in and the angle comes out as 0. Otherwise
  // cosine times length is the step's signed part along t: step (3, 4) against (1, 0) counts as 3
  // pixels.
  const double theta = l > 0.0 ? rwtklAngleDegrees(step, t) : 90.0;
  *radians = vdPixelsToAngleFor(halfSize, bottom, top, std::cos(theta * kDegree) * l) * sign;
  return true;
}

void vdTurnPlane(const double* o, const double* n, const double (*corners)[3], const double* axis, double angle,
                 double* newNormal, double (*newCorners)[3]) {
  vdRotateVector(n, axis, angle, newNormal);
  double turned[4][3];
  double g[3] = {0, 0, 0};
  for (int c = 0; c < 4; ++c) {
    // The corners turn about the coordinate origin, not o. The shift this causes disappears when
    // their mean g is subtracted and o added.
    vdRotateVector(corners[c], axis, angle, turned[c]);
    for (int i = 0; i < 3; ++i) g[i] += turned[c][i] * 0.25;
  }
  const double r0[3] = {turned[0][0] - g[0], turned[0][1] - g[1], turned[0][2] - g[2]};
  // Corner 0's distance serves all four corners, which relies on the quad being a square.
  const double half = std::sqrt(Dot3(r0, r0));
  for (int c = 0; c < 4; ++c) {
    double d[3] = {turned[c][0] - g[0], turned[c][1] - g[1], turned[c][2] - g[2]};
    if (!Unit3(d)) d[0] = d[1] = d[2] = 0.0;
    for (int i = 0; i < 3; ++i) newCorners[c][i] = o[i] + d[i] * half;
  }
}

bool vdFreeTurnNormal(const double* n, const double* a1, const double* a2, double dx, double dy, double f,
                      double* out) {
  if (!n || !a1 || !a2 || !out || !std::isfinite(f)) return false;
  double first[3], second[3];
  vdRotateVector(n, a1, dy * f * 0.5 * kDegree, first);
  // The second turn acts on the result of the first, so swapping them would give another normal.
  // Normalising afterwards stops rounding errors from building up over many drag steps.
  vdRotateVector(first, a2, dx * f * 0.5 * kDegree, second);
  if (!Unit3(second)) return false;
  for (int i = 0; i < 3; ++i) out[i] = second[i];
  return true;
}

void vdRingArc(const double* centre, const double* start, const double* axis, double firstDegrees,
               double stepDegrees, double (*points)[3]) {
  const double v[3] = {start[0] - centre[0], start[1] - centre[1], start[2] - centre[2]};
  for (int p = 0; p < vdRingArcPoints; ++p) {
    double r[3];
    // Each point is turned from the original vector, so errors do not add up. The start point only
    // sets radius and zero angle; with a first angle of 45 it is not on the arc.
    vdRotateVector(v, axis, (firstDegrees + p * stepDegrees) * kDegree, r);
    for (int i = 0; i < 3; ++i) points[p][i] = centre[i] + r[i];
  }
}

int vdChoosePickedPart(const unsigned* buffer, std::size_t size, int hits) {
  if (!buffer || hits <= 0) return vdPlanePartNone;
  std::size_t at = 0;
  bool found = false;
  unsigned best = 0;
  int part = vdPlanePartNone;
  for (int h = 0; h < hits; ++h) {
    // A record is the name count, minimum depth, maximum depth, then the names. A truncated record
    // ends the search but keeps the part found so far. The count is compared by subtraction so
    // that a huge value cannot wrap the sum.
    if (at + 3 > size) break;
    const unsigned count = buffer[at];
    const unsigned zmin = buffer[at + 1];
    if (count > size - at - 3) break;
    const unsigned* names = buffer + at + 3;
    at += 3 + count;
    if (found && zmin >= best) continue;
    int chosen = vdPlanePartNone;
    bool quad = false;
    for (unsigned i = 0; i < count && chosen == vdPlanePartNone; ++i) {
      if (names[i] == 0xffffffffu) continue;
      if (names[i] == static_cast<unsigned>(vdPlanePartQuad))
        quad = true;
      else
        chosen = static_cast<int>(names[i]);
    }
    if (chosen == vdPlanePartNone && quad) chosen = vdPlanePartQuad;
    // A record holding just the root name must not set best, or it would shut out real parts lying
    // deeper.
    if (chosen == vdPlanePartNone) continue;
    found = true;
    best = zmin;
    part = chosen;
  }
  return part;
}
