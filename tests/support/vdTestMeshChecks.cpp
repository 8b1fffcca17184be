/*
 * Checks and measures the triangle mesh of a body. CheckEdges joins the faces by exact position
 * and counts how their edges are used, and IsClosedAndConsistent reduces that report to a yes or
 * no. The remaining functions read the face points directly without merging; of these,
 * SignedVolume needs a closed, consistently wound body to mean a volume.
 */
#include "vdTestMeshChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace vdtest {
namespace {

using Key = std::array<std::uint64_t, 3>;

std::uint64_t Bits(double v) {
  // Gives -0.0 the bits of 0.0, so that both make the same key.
  if (v == 0.0) v = 0.0;
  std::uint64_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::uint64_t h = k[0] * 0x9E3779B97F4A7C15ull;
    h ^= k[1] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= k[2] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

Point Sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point Cross(const Point& a, const Point& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(const Point& a) { return std::sqrt(Dot(a, a)); }

}  // namespace

EdgeReport CheckEdges(const Body& body) {
  // Body-wide vertex ids by exact position, then per undirected edge the count of uses in each
  // direction.
  std::unordered_map<Key, int, KeyHash> ids;
  auto id = [&ids](const Point& p) {
    // The map's size before the insertion is the next free id, so ids run from 0 without gaps.
    return ids.try_emplace(Key{Bits(p.x), Bits(p.y), Bits(p.z)}, static_cast<int>(ids.size())).first->second;
  };
  std::unordered_map<std::uint64_t, std::array<int, 2>> uses;
  EdgeReport r;
  for (const Face& f : body.faces) {
    // Translates the face's own indices to body-wide ids; without it, an edge shared by two faces
    // would look like two open edges.
    std::vector<int> map(f.points.size());
    for (std::size_t i = 0; i < f.points.size(); ++i) map[i] = id(f.points[i]);
    for (const Triangle& t : f.triangles) {
      const int v[3] = {map.at(t.a), map.at(t.b), map.at(t.c)};
      // Counted apart and skipped, so that an edge from a vertex to itself never enters the
      // counts.
      if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
        ++r.degenerate;
        continue;
      }
      for (int e = 0; e < 3; ++e) {
        const int a = v[e], b = v[(e + 1) % 3];
        // The smaller id fills the high half, so 3 to 7 and 7 to 3 share one key; the slot then
        // records the direction.
        const std::uint64_t key =
            (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint32_t>(std::max(a, b));
        ++uses[key][a < b ? 0 : 1];
      }
    }
  }
  r.edges = static_cast<long long>(uses.size());
  for (const auto& [key, u] : uses) {
    // A sound edge has one use each way. Two uses split 2 and 0 mean that neighbouring triangles
    // are wound against each other; any other total is an open or overfull edge.
    if (u[0] + u[1] != 2)
      ++r.notTwice;
    else if (u[0] != 1)
      ++r.sameDirection;
  }
  return r;
}

bool IsClosedAndConsistent(const Body& body) {
  const EdgeReport r = CheckEdges(body);
  // Requiring an edge keeps an empty body from passing.
  return r.edges > 0 && r.notTwice == 0 && r.sameDirection == 0 && r.degenerate == 0;
}

double SignedVolume(const Body& body) {
  // Sums six times the signed volume of the tetrahedron from the origin to each triangle. Parts
  // outside the body cancel, and outward winding gives a positive result.
  double v = 0.0;
  for (const Face& f : body.faces)
    for (const Triangle& t : f.triangles) v += Dot(f.points[t.a], Cross(f.points[t.b], f.points[t.c]));
  return v / 6.0;
}

double SurfaceArea(const Body& body) {
  double a = 0.0;
  for (const Face& f : body.faces)
    for (const Triangle& t : f.triangles)
      a += 0.5 * Len(Cross(Sub(f.points[t.b], f.points[t.a]), Sub(f.points[t.c], f.points[t.a])));
  return a;
}

long long BadTriangleCount(const Body& body, double ratio) {
  long long n = 0;
  for (const Face& f : body.faces)
    for (const Triangle& t : f.triangles) {
      const Point& a = f.points[t.a];
      const Point& b = f.points[t.b];
      const Point& c = f.points[t.c];
      const double area = 0.5 * Len(Cross(Sub(b, a), Sub(c, a)));
      // This is the squared length, so dividing by the area gives a pure number: 4 for a right
      // triangle with equal legs, about 2.31 for an equilateral one.
      const double longest =
          std::max({Dot(Sub(b, a), Sub(b, a)), Dot(Sub(c, b), Sub(c, b)), Dot(Sub(a, c), Sub(a, c))});
      // The area test also catches three coincident points, where 0 > 0 would be false.
      if (area <= 0.0 || longest > ratio * area) ++n;
    }
  return n;
}

Point TriangleNormal(const Face& f, const Triangle& t) {
  const Point n = Cross(Sub(f.points[t.b], f.points[t.a]), Sub(f.points[t.c], f.points[t.a]));
  const double l = Len(n);
  // A triangle without area has no direction; the zero vector avoids dividing by zero.
  if (l == 0.0) return {0.0, 0.0, 0.0};
  return {n.x / l, n.y / l, n.z / l};
}

}  // namespace vdtest
