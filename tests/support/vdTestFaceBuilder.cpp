/*
 * Turns corner positions into point indices and appends oriented triangles to one face. Both Add
 * methods compare the polygon's normal with the outward direction, look up the corners through
 * Index and pass the indices to Emit, with two of them swapped when the winding must turn. The
 * index map and the face's point list grow together, so a stored index stays its point's place in
 * the list until Take ends the build.
 */
#include "vdTestFaceBuilder.h"

#include <cstring>
#include <utility>

namespace vdtest {
namespace {

Point Sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Point Cross(const Point& a, const Point& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool Same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

std::uint64_t Bits(double v) {
  if (v == 0.0) v = 0.0;  // -0.0 and 0.0 are one position
  std::uint64_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

}  // namespace

// The hash only picks a bucket; the map still compares all three coordinates, so a collision never
// merges two different points.
std::size_t FaceBuilder::KeyHash::operator()(const std::array<std::uint64_t, 3>& k) const {
  std::uint64_t h = k[0] * 0x9E3779B97F4A7C15ull;
  h ^= k[1] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= k[2] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return static_cast<std::size_t>(h);
}

FaceBuilder::FaceBuilder(const SurfaceRecord& surface) { m_face.surface = surface; }

int FaceBuilder::Index(const Point& p) {
  std::array<std::uint64_t, 3> key{Bits(p.x), Bits(p.y), Bits(p.z)};
  // The index offered is the current point count, so the fourth distinct point gets 3; a known
  // position keeps its old index.
  auto [it, inserted] = m_index.try_emplace(key, static_cast<int>(m_face.points.size()));
  if (inserted) m_face.points.push_back(p);
  return it->second;
}

void FaceBuilder::Emit(int a, int b, int c) {
  // For a quad with p00 equal to p01, this drops the second triangle and keeps the first.
  if (a == b || b == c || c == a) return;
  m_face.triangles.push_back({a, b, c});
}

void FaceBuilder::AddQuad(const Point& p00, const Point& p10, const Point& p11, const Point& p01,
                          const Point& outward) {
  // The normal of a quad from its diagonals stays meaningful when one side has collapsed.
  const Point n = Cross(Sub(p11, p00), Sub(p01, p10));
  const bool flip = Dot(n, outward) < 0.0;
  const int i00 = Index(p00), i10 = Index(p10), i11 = Index(p11), i01 = Index(p01);
  if (!flip) {
    Emit(i00, i10, i11);
    Emit(i00, i11, i01);
  } else {
    Emit(i00, i11, i10);
    Emit(i00, i01, i11);
  }
}

void FaceBuilder::AddTriangle(const Point& a, const Point& b, const Point& c, const Point& outward) {
  // Tested before Index is called, so a dropped triangle leaves no unused points in the face.
  if (Same(a, b) || Same(b, c) || Same(c, a)) return;
  const Point n = Cross(Sub(b, a), Sub(c, a));
  const int ia = Index(a), ib = Index(b), ic = Index(c);
  if (Dot(n, outward) < 0.0)
    Emit(ia, ic, ib);
  else
    Emit(ia, ib, ic);
}

Face FaceBuilder::Take() {
  m_index.clear();
  return std::move(m_face);
}

}  // namespace vdtest
