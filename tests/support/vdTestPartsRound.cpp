// Fixtures with round walls: rod and tube of regular polygons, spherical shell; and the part-wide
// transforms.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "vdTestFaceBuilder.h"
#include "vdTestParts.h"

namespace vdtest {
namespace {

int Divisions(double length, double cell) {
  return std::max(1, static_cast<int>(std::ceil(length / cell - 1e-9)));
}

// Point i of a regular polygon of `sides` corners on the circle of radius r, with `per` points
// per side (corners at i = 0, per, 2 per, ...), at height z. i wraps around, so the closing point
// of a loop is bit-identical to its first.
Point PolygonPoint(double r, int sides, int per, int i, double z) {
  i %= sides * per;
  const int s = i / per, t = i % per;
  const double a0 = 2.0 * std::numbers::pi * s / sides;
  const double a1 = 2.0 * std::numbers::pi * (s + 1) / sides;
  double x = std::cos(a0), y = std::sin(a0);
  if (t != 0) {
    const double f = static_cast<double>(t) / per;
    x = (1.0 - f) * x + f * std::cos(a1);
    y = (1.0 - f) * y + f * std::sin(a1);
  }
  return {r * x, r * y, z};
}

// Point j of `rings` between a and b (j = 0 is a, j = rings is b, both exactly).
Point Between(const Point& a, const Point& b, int j, int rings) {
  if (j == 0) return a;
  if (j == rings) return b;
  const double f = static_cast<double>(j) / rings;
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

SurfaceRecord Cylinder(double radius, int surfaceId, int convexity) {
  SurfaceRecord s;
  s.axis[0] = 0.0, s.axis[1] = 0.0, s.axis[2] = 1.0;
  s.origin[0] = 0.0, s.origin[1] = 0.0, s.origin[2] = 0.0;
  s.radius = radius;
  s.secondRadius = -1.0;
  s.type = 2;
  s.surfaceId = surfaceId;
  s.convexity = convexity;
  return s;
}

std::vector<double> Heights(double length, double cell) {
  const int n = Divisions(length, cell);
  std::vector<double> z(n + 1);
  for (int k = 0; k <= n; ++k) z[k] = length * k / n;
  z[n] = length;
  return z;
}

// The mantle of a polygon prism as two faces (a CAD system splits a full cylinder in two halves
// that share one surface), facing away from the axis (outside = +1) or towards it (-1).
void AddMantle(Body& body, double r, int sides, int per, const std::vector<double>& z,
               const SurfaceRecord& surface, int outside) {
  const int around = sides * per;
  const int half = around / 2;
  for (int piece = 0; piece < 2; ++piece) {
    FaceBuilder fb(surface);
    const int from = piece == 0 ? 0 : half, to = piece == 0 ? half : around;
    for (int i = from; i < to; ++i)
      for (std::size_t k = 0; k + 1 < z.size(); ++k) {
        const Point p00 = PolygonPoint(r, sides, per, i, z[k]);
        const Point p10 = PolygonPoint(r, sides, per, i + 1, z[k]);
        const Point p11 = PolygonPoint(r, sides, per, i + 1, z[k + 1]);
        const Point p01 = PolygonPoint(r, sides, per, i, z[k + 1]);
        const Point out{outside * (p00.x + p10.x), outside * (p00.y + p10.y), 0.0};
        fb.AddQuad(p00, p10, p11, p01, out);
      }
    body.faces.push_back(fb.Take());
  }
}

// A flat end at height z between the polygon of radius rIn (0: the centre) and that of rOut,
// in `rings` rings, facing +z (up = true) or -z.
Face AnnulusFace(double rIn, double rOut, int sides, int per, int rings, double z, bool up) {
  FaceBuilder fb{SurfaceRecord{}};
  const Point out{0.0, 0.0, up ? 1.0 : -1.0};
  const int around = sides * per;
  for (int i = 0; i < around; ++i) {
    const Point in0 = rIn > 0.0 ? PolygonPoint(rIn, sides, per, i, z) : Point{0.0, 0.0, z};
    const Point in1 = rIn > 0.0 ? PolygonPoint(rIn, sides, per, i + 1, z) : Point{0.0, 0.0, z};
    const Point out0 = PolygonPoint(rOut, sides, per, i, z);
    const Point out1 = PolygonPoint(rOut, sides, per, i + 1, z);
    for (int j = 0; j < rings; ++j)
      fb.AddQuad(Between(in0, out0, j, rings), Between(in1, out1, j, rings), Between(in1, out1, j + 1, rings),
                 Between(in0, out0, j + 1, rings), out);
  }
  return fb.Take();
}

double Chord(double r, int sides) { return 2.0 * r * std::sin(std::numbers::pi / sides); }

// Unit-cube coordinate of grid line k of n on [-1, 1], spaced by equal angles so the projected
// quads are nearly equal; the ends are exact so neighbouring cube sides share their edges.
double CubeLine(int k, int n) {
  if (k == 0) return -1.0;
  if (k == n) return 1.0;
  return std::tan(std::numbers::pi / 4.0 * (-1.0 + 2.0 * k / n));
}

Point SpherePoint(int axis, int sign, int i, int j, int n, double r) {
  double c[3];
  c[axis] = sign;
  c[(axis + 1) % 3] = CubeLine(i, n);
  c[(axis + 2) % 3] = CubeLine(j, n);
  const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  return {r * c[0] / len, r * c[1] / len, r * c[2] / len};
}

void AddSphere(Body& body, double r, int n, int outside, double* minPlaneDistance) {
  SurfaceRecord s;
  s.type = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      FaceBuilder fb(s);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const Point p00 = SpherePoint(axis, sign, i, j, n, r);
          const Point p10 = SpherePoint(axis, sign, i + 1, j, n, r);
          const Point p11 = SpherePoint(axis, sign, i + 1, j + 1, n, r);
          const Point p01 = SpherePoint(axis, sign, i, j + 1, n, r);
          const Point out{outside * (p00.x + p11.x), outside * (p00.y + p11.y), outside * (p00.z + p11.z)};
          fb.AddQuad(p00, p10, p11, p01, out);
        }
      Face f = fb.Take();
      if (minPlaneDistance) {
        // Distance of each triangle's plane from the centre, relative to r: the chord height.
        for (const Triangle& t : f.triangles) {
          const Point& a = f.points[t.a];
          const Point& b = f.points[t.b];
          const Point& c = f.points[t.c];
          const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
          const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
          const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
          const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
          const double d = std::abs(nx * a.x + ny * a.y + nz * a.z) / nl / r;
          *minPlaneDistance = std::min(*minPlaneDistance, d);
        }
      }
      body.faces.push_back(std::move(f));
    }
}

}  // namespace

Part MakeRod(double radius, double length, int sides, double cell) {
  if (cell <= 0.0) cell = Chord(radius, sides);
  const int per = Divisions(Chord(radius, sides), cell);
  const int rings = Divisions(radius, cell);
  const std::vector<double> z = Heights(length, cell);
  Part part;
  part.name = "rod";
  Body body;
  AddMantle(body, radius, sides, per, z, Cylinder(radius, 0, 0), +1);
  body.faces.push_back(AnnulusFace(0.0, radius, sides, per, rings, 0.0, false));
  body.faces.push_back(AnnulusFace(0.0, radius, sides, per, rings, length, true));
  part.wall = 2.0 * radius * std::cos(std::numbers::pi / sides);
  // With an odd number of sides a flat faces a corner: the ray length varies.
  body.faces[0].rayWall = body.faces[1].rayWall = sides % 2 == 0 ? part.wall : -1.0;
  body.faces[2].rayWall = body.faces[3].rayWall = length;
  part.bodies.push_back(std::move(body));
  return part;
}

Part MakeTube(double innerRadius, double outerRadius, double length, int sides, double cell) {
  if (cell <= 0.0) cell = Chord(outerRadius, sides);
  const int per = Divisions(Chord(outerRadius, sides), cell);
  const int rings = Divisions(outerRadius - innerRadius, cell);
  const std::vector<double> z = Heights(length, cell);
  Part part;
  part.name = "tube";
  Body body;
  AddMantle(body, outerRadius, sides, per, z, Cylinder(outerRadius, 0, 0), +1);
  AddMantle(body, innerRadius, sides, per, z, Cylinder(innerRadius, 1, 1), -1);
  body.faces.push_back(AnnulusFace(innerRadius, outerRadius, sides, per, rings, 0.0, false));
  body.faces.push_back(AnnulusFace(innerRadius, outerRadius, sides, per, rings, length, true));
  part.wall = (outerRadius - innerRadius) * std::cos(std::numbers::pi / sides);
  // A ray from the outer mantle misses the inner flat opposite when the bore is small: the
  // centroid of a triangle at the side of a flat lies 1 - 2 / (3 per) of its half-width out.
  const double outerRay = innerRadius >= outerRadius * (1.0 - 2.0 / (3.0 * per)) ? part.wall : -1.0;
  body.faces[0].rayWall = body.faces[1].rayWall = outerRay;
  body.faces[2].rayWall = body.faces[3].rayWall = part.wall;
  body.faces[4].rayWall = body.faces[5].rayWall = length;
  part.bodies.push_back(std::move(body));
  return part;
}

Part MakeSphericalShell(double innerRadius, double outerRadius, int subdivision) {
  const int n = std::max(1, subdivision);
  Part part;
  part.name = "spherical shell";
  Body body;
  double h = 1.0;
  AddSphere(body, outerRadius, n, +1, &h);
  AddSphere(body, innerRadius, n, -1, nullptr);
  for (Face& f : body.faces) f.rayWall = outerRadius - innerRadius;
  part.bodies.push_back(std::move(body));
  part.wall = outerRadius - innerRadius;
  part.wallTolerance = (outerRadius + innerRadius) * (1.0 - h);
  return part;
}

void Translate(Part& part, double dx, double dy, double dz) {
  for (Body& b : part.bodies)
    for (Face& f : b.faces) {
      for (Point& p : f.points) p.x += dx, p.y += dy, p.z += dz;
      if (f.surface.type == 2) {
        f.surface.origin[0] += dx;
        f.surface.origin[1] += dy;
        f.surface.origin[2] += dz;
      }
    }
}

void Scale(Part& part, double factor) {
  for (Body& b : part.bodies)
    for (Face& f : b.faces) {
      for (Point& p : f.points) p.x *= factor, p.y *= factor, p.z *= factor;
      if (f.surface.type == 2) {
        for (double& o : f.surface.origin) o *= factor;
        f.surface.radius *= factor;
        if (f.surface.secondRadius > 0.0) f.surface.secondRadius *= factor;
      }
    }
  part.wall *= factor;
  part.wallTolerance *= factor;
  part.gap *= factor;
}

void Rotate(Part& part, const double m[3][3]) {
  auto apply = [m](double v[3]) {
    const double r[3] = {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
                         m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
                         m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
    v[0] = r[0], v[1] = r[1], v[2] = r[2];
  };
  for (Body& b : part.bodies)
    for (Face& f : b.faces) {
      for (Point& p : f.points) {
        double v[3] = {p.x, p.y, p.z};
        apply(v);
        p = {v[0], v[1], v[2]};
      }
      if (f.surface.type == 2) {
        apply(f.surface.axis);
        apply(f.surface.origin);
      }
    }
}

long long TriangleCount(const Part& part) {
  long long n = 0;
  for (const Body& b : part.bodies)
    for (const Face& f : b.faces) n += static_cast<long long>(f.triangles.size());
  return n;
}

}  // namespace vdtest
