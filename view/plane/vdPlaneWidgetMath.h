// The arithmetic of the clip-plane manipulator: handle placement, the quad drag along the normal,
// the ring and free turns, pixels to an angle, the rotating rings' arcs and the choice among
// selection hits. No GL and no widgets, so every rule is testable on its own.
//
// Units: model units for points and lengths, radians for turns, pixels for mouse steps. Screen
// positions and steps are in GL window coordinates (x to the right, y upwards); the widget turns
// client-pixel steps (y downwards) into them before it calls these. Every function refuses a
// degenerate input (a zero view volume, half size or screen length) by doing nothing and
// returning false or 0, so no caller divides by zero.
#pragma once

#include <cstddef>

// The pick names of the manipulator's parts.
enum vdPlanePart {
  vdPlanePartNone = 0,
  vdPlanePartQuad = 200,
  vdPlanePartNormalHandle = 300,
  vdPlanePartOriginSphere = 400,
  vdPlanePartRingA = 500,
  vdPlanePartRingB = 600,
  vdPlanePartCentreSphere = 700,
};

// (size / (h / 2)) ^ 0.035 with h = top - bottom: how far the view is zoomed out against the
// given size. 0 when h or size is not positive or either is not finite.
double vdZoomFactor(double size, double bottom, double top);

// k (|h| / 2) / s x pixels x 0.5 degrees in radians, k = vdZoomFactor(s, bottom, top): half a
// degree per pixel at a view volume whose half height is the half size s. 0 when the view volume
// or the half size is zero.
double vdPixelsToAngleFor(double halfSize, double bottom, double top, double pixels);

// Where the handles go for the plane (o, n) with its quad corners, the model radius and the
// camera's view volume.
struct vdPlaneHandles {
  double length = 0, size = 0, ringRadius = 0;
  double base[3] = {0, 0, 0}, tip[3] = {0, 0, 0};
  double axisA[3] = {1, 0, 0}, axisB[3] = {0, 1, 0};
  double ringCentre[3] = {0, 0, 0}, ringAStart[3] = {0, 0, 0}, ringBStart[3] = {0, 0, 0};
};
// d = |h| x 0.17 when the zoom factor exceeds 1.0005, else k x 0.35 x radius; length 1.05 d, size
// 0.2 d, ring radius 0.4 d (all 0 for a zero view volume or radius). False when the corners give
// no edge direction.
bool vdComputeHandles(const double* o, const double* n, const double (*corners)[3], double radius, double bottom,
                      double top, vdPlaneHandles* out);

// The quad drag: with the screen positions of o and of o + a n (a = radius / 4) and the mouse
// step (dx, dy), the signed offset along n: |cos t x a / c x l| x k, negative when the step points
// more than 150 degrees away from the normal's screen direction (t that angle, c the normal's
// screen length, l the step's length, k the zoom factor). False (offset untouched) when the
// normal is seen end-on (c at most 1e-5) or k is 0; a step shorter than 1e-5 gives 0.
bool vdNormalDragOffset(const double* screenOrigin, const double* screenTip, double a, double dx, double dy,
                        double k, double* offset);

// v turned by the angle about the unit axis (right-handed).
void vdRotateVector(const double* v, const double* unitAxis, double radians, double* out);

// The ring turn's angle: the mouse step's length times the cosine of its angle to the screen
// direction from the ring centre to the ring's start, as vdPixelsToAngleFor, times sign. False
// when the two screen points are less than 1e-5 apart.
bool vdRingTurnAngle(const double* screenCentre, const double* screenStart, double dx, double dy, double halfSize,
                     double bottom, double top, double sign, double* radians);

// The plane turned about a unit axis by the angle: the normal R n, and the quad's corners rotated
// by R and moved so that the quad keeps its size and is centred at o.
void vdTurnPlane(const double* o, const double* n, const double (*corners)[3], const double* unitAxis,
                 double radians, double* newNormal, double (*newCorners)[3]);

// The free turn of the normal handle: n about a1 by dy x f x 0.5 degrees, then about a2 by
// dx x f x 0.5 degrees, normalised. False (out untouched) when the result has no length.
bool vdFreeTurnNormal(const double* n, const double* a1, const double* a2, double dx, double dy, double f,
                      double* out);

// The 26 points of a ring's arc: the vector from the centre to the start turned about the unit
// axis by firstDegrees + i x stepDegrees, i = 0..25, added to the centre.
inline constexpr int vdRingArcPoints = 26;
void vdRingArc(const double* centre, const double* start, const double* unitAxis, double firstDegrees,
               double stepDegrees, double (*points)[3]);

// The part hit by a GL selection: the hit record with the smallest minimum depth (the first on
// equal depths) wins; its first name other than the root 0xffffffff and the quad decides, the quad
// only when no other name is present. vdPlanePartNone for no hit, an overflow (hits < 0) or a
// record that runs past the buffer.
int vdChoosePickedPart(const unsigned* buffer, std::size_t size, int hits);
