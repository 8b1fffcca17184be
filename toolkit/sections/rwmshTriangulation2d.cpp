/*
 * Turns an outline with holes into a triangle mesh in the plane. Callers set the loops first, with
 * the hole count before any hole; Triangulate then cleans, subdivides and orients them, joins the
 * holes to the outline, clips ears and flips edges. RefineInterior may follow and adds centroid
 * points using the spacing that step left behind. Points and triangles belong to two shared lists,
 * while loops and corners only borrow pointers to the points.
 */
#include "sections/rwmshTriangulation2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "core/rwtklVector.h"

namespace {

constexpr double kEqual = 1e-5;
// About 0.00316: the distance below which CleanLoop drops a point, far coarser than the per-axis
// kEqual that NewPoint applies.
const double kNear = std::sqrt(1e-5);

bool Equal(const rwmshPoint2d* a, double x, double y) {
  return std::fabs(a->x - x) < kEqual && std::fabs(a->y - y) < kEqual;
}

// Twice the signed area of a, b, c: positive when c lies left of a to b. (0,0), (1,0), (0,1) gives
// 1. Ear clipping and flipping both depend on this sign.
double Cross(const rwmshPoint2d* a, const rwmshPoint2d* b, const rwmshPoint2d* c) {
  return (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
}

double Dist(const rwmshPoint2d* a, const rwmshPoint2d* b) { return std::hypot(b->x - a->x, b->y - a->y); }

// Angle at the middle argument b, in degrees; the vectors get z = 0 because the helper works in
// three dimensions.
double AngleAt(const rwmshPoint2d* a, const rwmshPoint2d* b, const rwmshPoint2d* c) {
  const double u[3] = {a->x - b->x, a->y - b->y, 0.0};
  const double w[3] = {c->x - b->x, c->y - b->y, 0.0};
  return rwtklAngleDegrees(u, w);
}

double LargestAngle(const rwmshPoint2d* a, const rwmshPoint2d* b, const rwmshPoint2d* c) {
  return std::max({AngleAt(c, a, b), AngleAt(a, b, c), AngleAt(b, c, a)});
}

// Shoelace sum, positive for a counter-clockwise loop: the square (0,0), (1,0), (1,1), (0,1) gives
// 1. Prepare orients the loops by its sign.
double SignedArea(const std::vector<rwmshPoint2d*>& loop) {
  double s = 0.0;
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const rwmshPoint2d* a = loop[i];
    const rwmshPoint2d* b = loop[(i + 1) % n];
    s += a->x * b->y - b->x * a->y;
  }
  return 0.5 * s;
}

// Proper crossing of the open segments a-b and c-d (touching ends do not count).
bool SegmentsCross(const rwmshPoint2d* a, const rwmshPoint2d* b, const rwmshPoint2d* c, const rwmshPoint2d* d) {
  const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// p strictly between a and b on their segment (relative tolerance).
bool OnSegment(const rwmshPoint2d* p, const rwmshPoint2d* a, const rwmshPoint2d* b) {
  const double len2 = (b->x - a->x) * (b->x - a->x) + (b->y - a->y) * (b->y - a->y);
  if (!(len2 > 0.0)) return false;
  const double c = Cross(a, b, p);
  // The cross product is the distance from the line times the length, so this rejects points
  // farther off than 1e-9 of the segment's length.
  if (c * c > 1e-18 * len2 * len2) return false;
  const double t = ((p->x - a->x) * (b->x - a->x) + (p->y - a->y) * (b->y - a->y)) / len2;
  return t > 0.0 && t < 1.0;
}

// Expects counter-clockwise corners. Points on an edge count as inside, so they also block an ear.
bool InTriangle(const rwmshPoint2d* p, const rwmshPoint2d* a, const rwmshPoint2d* b, const rwmshPoint2d* c) {
  return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

using Edge = std::pair<const rwmshPoint2d*, const rwmshPoint2d*>;
// Orders the two ends so that both triangles beside an edge look up the same key whichever way
// they run along it.
Edge Key(const rwmshPoint2d* a, const rwmshPoint2d* b) { return a < b ? Edge(a, b) : Edge(b, a); }

}  // namespace

rwmshTriangulation2d::~rwmshTriangulation2d() { Clear(); }

// Frees the points and triangles and empties the loops and buckets with them, since those refer to
// the deleted points. The box and the spacing keep their values.
void rwmshTriangulation2d::Clear() {
  for (rwmshTriangle2d* t : m_triangles) delete t;
  for (rwmshPoint2d* p : m_points) delete p;
  m_triangles.clear();
  m_points.clear();
  m_buckets.Clear();
  m_outer.clear();
  m_holes.clear();
}

// Returns null when a live point already lies within kEqual on both axes; callers then leave the
// point out. Points marked removed don't count, so their place can be taken again. The buckets
// store positions in m_points, so that list may only be appended to, never reordered.
rwmshPoint2d* rwmshTriangulation2d::NewPoint(double x, double y, int boundary) {
  const double q[3] = {x, y, 0.0};
  const int equal = m_buckets.FindFirst(q, [this, x, y](int n) {
    const rwmshPoint2d* p = m_points[static_cast<std::size_t>(n)];
    return !p->removed && Equal(p, x, y);
  });
  if (equal >= 0) return nullptr;
  rwmshPoint2d* p = new rwmshPoint2d;
  p->x = x;
  p->y = y;
  p->boundary = boundary;
  m_buckets.Add(q, static_cast<int>(m_points.size()));
  m_points.push_back(p);
  return p;
}

void rwmshTriangulation2d::SetLoop(Loop* loop, const double* xy, int count) {
  loop->clear();
  for (int i = 0; i < count && xy; ++i) {
    const double x = xy[2 * i], y = xy[2 * i + 1];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    m_box[0] = std::min(m_box[0], x);
    m_box[1] = std::min(m_box[1], y);
    m_box[2] = std::max(m_box[2], x);
    m_box[3] = std::max(m_box[3], y);
    // A closing point that repeats the first, or a point another loop already has, comes back null
    // and is skipped. The box has grown by then, without harm, as an equal point lies within 1e-5.
    rwmshPoint2d* p = NewPoint(x, y, 1);
    if (p) loop->push_back(p);
  }
}

void rwmshTriangulation2d::SetOuterLoop(const double* xy, int count) { SetLoop(&m_outer, xy, count); }

// Empties the hole loops and sizes the list, a negative count giving none. It has to precede
// SetHole, which ignores an index outside this range.
void rwmshTriangulation2d::SetHoleCount(int count) { m_holes.assign(static_cast<size_t>(std::max(count, 0)), Loop()); }

void rwmshTriangulation2d::SetHole(const double* xy, int count, int index) {
  if (index < 0 || index >= static_cast<int>(m_holes.size())) return;
  SetLoop(&m_holes[static_cast<size_t>(index)], xy, count);
}

void rwmshTriangulation2d::GetBox(double* out) const {
  for (int i = 0; i < 4; ++i) out[i] = m_box[i];
}

// Thins a loop of four or more points. Dropped points are only flagged and stay in m_points, which
// keeps the bucket indices valid.
void rwmshTriangulation2d::CleanLoop(Loop* loop) {
  if (loop->size() < 4) return;
  // Near points: each against the last point kept before it; then the last against the first.
  Loop kept;
  kept.push_back((*loop)[0]);
  for (size_t i = 1; i < loop->size(); ++i) {
    if (Dist(kept.back(), (*loop)[i]) < kNear) {
      (*loop)[i]->removed = 1;
      continue;
    }
    kept.push_back((*loop)[i]);
  }
  if (kept.size() > 1 && Dist(kept.back(), kept.front()) < kNear) {
    kept.back()->removed = 1;
    kept.pop_back();
  }
  // Collinear points (within 1 degree of straight), wrapping around.
  bool removed = true;
  // Removing a point changes the angles at its neighbours, so passes repeat until one removes
  // nothing or three points are left.
  while (removed && kept.size() > 3) {
    removed = false;
    for (size_t i = 0; i < kept.size() && kept.size() > 3; ++i) {
      const size_t n = kept.size();
      if (std::fabs(180.0 - AngleAt(kept[(i + n - 1) % n], kept[i], kept[(i + 1) % n])) < 1.0) {
        kept[i]->removed = 1;
        kept.erase(kept.begin() + static_cast<long>(i));
        removed = true;
        // Tests the point that moved into this slot next. At i = 0 the unsigned value wraps and
        // the loop's increment brings it back to 0.
        --i;
      }
    }
  }
  loop->swap(kept);
}

// Cuts each edge longer than two spacings into steps of about s. Each edge adds its inner points
// and then its end point, so the old first point ends up last in the loop.
void rwmshTriangulation2d::Subdivide(Loop* loop, double s) {
  const size_t n = loop->size();
  if (n < 2) return;
  Loop out;
  for (size_t i = 0; i < n; ++i) {
    rwmshPoint2d* p = (*loop)[i];
    rwmshPoint2d* q = (*loop)[(i + 1) % n];
    const double g = Dist(p, q);
    const double h = s / g;
    // Equal steps h from both ends, closed by one midpoint once the gap is below 2.7 h.
    std::vector<double> front, back;
    // h is the step as a fraction of the edge. With h = 0.3 the parameters become 0, 0.3, 0.5,
    // 0.7, 1; with h = 0.4 they become 0, 0.5, 1.
    if (g > 0.0 && 1.0 - h > h) {
      double e = 0.0, c = 1.0;
      while (c > e) {
        front.push_back(e);
        back.push_back(c);
        if ((c - h) - (e + h) < 0.7 * h) {
          front.push_back((c + e) / 2.0);
          break;
        }
        e += h;
        c -= h;
      }
    }
    std::vector<double> params(front);
    params.insert(params.end(), back.rbegin(), back.rend());
    // Skips both ends: q is appended below, and p is appended by the edge that ends in it.
    for (size_t k = 1; k + 1 < params.size(); ++k) {
      const double m = params[k];
      rwmshPoint2d* np = NewPoint((1 - m) * p->x + m * q->x, (1 - m) * p->y + m * q->y, 1);
      if (np) out.push_back(np);
    }
    out.push_back(q);
  }
  loop->swap(out);
}

// Takes the element size as a fraction of the longest cleaned edge and hands back a length, raised
// to minSpacing if smaller. A longest edge of 10 and a size of 0.1 give 1, or 2 when minSpacing is
// 2.
int rwmshTriangulation2d::Prepare(double* elementSize, double minSpacing) {
  CleanLoop(&m_outer);
  for (Loop& h : m_holes) CleanLoop(&h);
  double L = 0.0;
  auto longest = [&L](const Loop& loop) {
    for (size_t i = 0; i < loop.size() && loop.size() > 1; ++i) L = std::max(L, Dist(loop[i], loop[(i + 1) % loop.size()]));
  };
  longest(m_outer);
  for (const Loop& h : m_holes) longest(h);
  double s = L * *elementSize;
  if (minSpacing > s) s = minSpacing;
  *elementSize = s;
  m_spacing = s;
  if (s > 0.0) {
    Subdivide(&m_outer, s);
    for (Loop& h : m_holes) Subdivide(&h, s);
  }
  // The outline must run counter-clockwise and the holes clockwise, so that the bridged polygon
  // keeps the material on its left throughout.
  if (SignedArea(m_outer) < 0.0) std::reverse(m_outer.begin(), m_outer.end());
  for (Loop& h : m_holes)
    if (SignedArea(h) > 0.0) std::reverse(h.begin(), h.end());
  auto spacing = [](Loop& loop) {
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) loop[i]->spacing = 0.5 * (Dist(loop[(i + n - 1) % n], loop[i]) + Dist(loop[i], loop[(i + 1) % n]));
  };
  spacing(m_outer);
  for (Loop& h : m_holes) spacing(h);
  return 0;
}

// Returns 0 on success, -1 for unusable sizes or for fewer than four outline points after
// preparation when there is no hole, and 3001 when the outline has fewer than three points or a
// hole finds no bridge. The 3001 results clear everything; -1 leaves the points in place.
int rwmshTriangulation2d::Triangulate(double elementSize, double minSpacing) {
  // A spacing that is not positive and finite would never end the subdivision.
  if (!std::isfinite(elementSize) || !(elementSize > 0.0) || !std::isfinite(minSpacing)) return -1;
  if (m_outer.size() < 3) {
    Clear();
    return 3001;
  }
  double a = elementSize;
  Prepare(&a, minSpacing);
  bool holes = false;
  for (const Loop& h : m_holes)
    if (!h.empty()) holes = true;
  if (!holes && m_outer.size() < 4) return -1;
  if (m_outer.size() < 3) {
    Clear();
    return 3001;
  }
  const int r = Build();
  if (r != 0) Clear();
  return r;
}

bool rwmshTriangulation2d::InsidePolygon(const Loop& loop, const double* q) const {
  bool inside = false;
  const size_t n = loop.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const rwmshPoint2d* a = loop[i];
    const rwmshPoint2d* b = loop[j];
    // Even-odd count of edges crossed to the right of q. The half-open y test counts a shared
    // corner once and skips horizontal edges, so the division never meets zero.
    if ((a->y > q[1]) != (b->y > q[1]) && q[0] < (b->x - a->x) * (q[1] - a->y) / (b->y - a->y) + a->x)
      inside = !inside;
  }
  return inside;
}

int rwmshTriangulation2d::InsideDomain(const double* q) const {
  if (m_outer.size() < 3 || !InsidePolygon(m_outer, q)) return 0;
  for (const Loop& h : m_holes)
    if (h.size() >= 3 && InsidePolygon(h, q)) return 0;
  return 1;
}

int rwmshTriangulation2d::Build() {
  // One polygon: every hole bridged to the outline from its rightmost point.
  Loop poly = m_outer;
  std::vector<size_t> order;
  for (size_t h = 0; h < m_holes.size(); ++h)
    if (m_holes[h].size() >= 3) order.push_back(h);
  auto maxX = [this](size_t h) {
    double m = -1e300;
    for (const rwmshPoint2d* p : m_holes[h]) m = std::max(m, p->x);
    return m;
  };
  // The rightmost hole goes first, so holes further left can bridge to it once it is part of the
  // polygon.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return maxX(a) > maxX(b); });
  std::vector<char> merged(m_holes.size(), 0);
  for (size_t h : order) {
    const Loop& hole = m_holes[h];
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i)
      if (hole[i]->x > hole[m]->x) m = i;
    const rwmshPoint2d* M = hole[m];
    // Points to the right of M first (the hole lies wholly left of them), nearest first.
    std::vector<std::pair<double, size_t>> candidates;
    for (size_t i = 0; i < poly.size(); ++i)
      candidates.emplace_back(Dist(M, poly[i]) + (poly[i]->x > M->x ? 0.0 : 1e300), i);
    std::sort(candidates.begin(), candidates.end());
    long bridge = -1;
    for (const auto& c : candidates) {
      const rwmshPoint2d* P = poly[c.second];
      if (P == M) continue;
      const double mid[2] = {(P->x + M->x) / 2, (P->y + M->y) / 2};
      if (!InsidePolygon(m_outer, mid)) continue;
      bool blocked = false;
      auto check = [&](const Loop& loop) {
        for (size_t i = 0; i < loop.size() && !blocked; ++i) {
          const rwmshPoint2d* a = loop[i];
          const rwmshPoint2d* b = loop[(i + 1) % loop.size()];
          // Edges that end at P or M touch the bridge by nature and would otherwise block it.
          if (a == P || b == P || a == M || b == M) continue;
          if (SegmentsCross(M, P, a, b) || OnSegment(a, M, P)) blocked = true;
        }
      };
      check(poly);
      for (size_t k = 0; k < m_holes.size() && !blocked; ++k)
        if (!merged[k] && m_holes[k].size() >= 3) check(m_holes[k]);
      // A bridge may not run inside a hole either.
      for (size_t k = 0; k < m_holes.size() && !blocked; ++k)
        if (m_holes[k].size() >= 3 && InsidePolygon(m_holes[k], mid)) blocked = true;
      if (!blocked) {
        bridge = static_cast<long>(c.second);
        break;
      }
    }
    if (bridge < 0) return 3001;
    // Splices in P, the hole from M round to M again, then P once more, which adds the hole's size
    // plus two entries. A four-point outline with a four-point hole gives 10 entries and so 8
    // triangles.
    Loop next(poly.begin(), poly.begin() + bridge + 1);
    for (size_t k = 0; k <= hole.size(); ++k) next.push_back(hole[(m + k) % hole.size()]);
    next.push_back(poly[static_cast<size_t>(bridge)]);
    next.insert(next.end(), poly.begin() + bridge + 1, poly.end());
    poly.swap(next);
    merged[h] = 1;
  }

  // Ear clipping on the linked polygon.
  const size_t n = poly.size();

  // Linked indices let a clipped corner drop out without moving the entries of poly.
  std::vector<size_t> prev(n), nxt(n);
  for (size_t i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    nxt[i] = (i + 1) % n;
  }
  size_t left = n, i = 0, misses = 0;
  while (left > 3) {
    const size_t a = prev[i], c = nxt[i];
    const rwmshPoint2d* A = poly[a];
    const rwmshPoint2d* B = poly[i];
    const rwmshPoint2d* C = poly[c];
    const double turn = Cross(A, B, C);
    bool ear = turn > 0.0;
    if (ear) {
      for (size_t k = nxt[c]; k != a && ear; k = nxt[k]) {
        const rwmshPoint2d* P = poly[k];
        // Bridge ends occur twice in the polygon, so the comparison is by pointer: the second copy
        // of a corner must not block its own ear.
        if (P == A || P == B || P == C) continue;
        if (Cross(poly[prev[k]], P, poly[nxt[k]]) > 0.0) continue;  // only reflex points can block
        if (InTriangle(P, A, B, C)) ear = false;
      }
    }
    // A straight or folded point of a pass without any ear is dropped without a triangle.
    const bool stuck = misses > left;
    if (ear || stuck) {
      if (ear || turn > 0.0) {
        rwmshTriangle2d* t = new rwmshTriangle2d;
        t->corner[0] = poly[a];
        t->corner[1] = poly[i];
        t->corner[2] = poly[c];
        m_triangles.push_back(t);
      }
      nxt[a] = c;
      prev[c] = a;
      --left;
      misses = 0;
      i = c;
      continue;
    }
    ++misses;
    i = c;
  }
  if (left == 3) {
    const size_t a = prev[i], c = nxt[i];
    if (Cross(poly[a], poly[i], poly[c]) > 0.0) {
      rwmshTriangle2d* t = new rwmshTriangle2d;
      t->corner[0] = poly[a];
      t->corner[1] = poly[i];
      t->corner[2] = poly[c];
      m_triangles.push_back(t);
    }
  }
  FlipPass(102);
  return 0;
}

// Flips an edge shared by two triangles when that lowers the larger of their largest angles, pass
// after pass until nothing changes or maxPasses is reached. Returns 1 if anything was flipped.
// Bridge edges are not protected, so flips may replace them.
int rwmshTriangulation2d::FlipPass(int maxPasses) {
  // Loop edges are never flipped.
  std::set<Edge> constrained;
  auto addLoop = [&constrained](const Loop& loop) {
    for (size_t i = 0; i < loop.size() && loop.size() > 1; ++i) constrained.insert(Key(loop[i], loop[(i + 1) % loop.size()]));
  };
  addLoop(m_outer);
  for (const Loop& h : m_holes) addLoop(h);
  int any = 0;
  for (int pass = 0; pass < maxPasses; ++pass) {
    // Edges are visited triangle by triangle in list order (never in address order), so the
    // result does not depend on where the points were allocated.
    std::map<Edge, std::vector<std::pair<rwmshTriangle2d*, int>>> edges;
    for (rwmshTriangle2d* t : m_triangles)
      for (int k = 0; k < 3; ++k) edges[Key(t->corner[(k + 1) % 3], t->corner[(k + 2) % 3])].emplace_back(t, k);
    std::set<rwmshTriangle2d*> touched;
    int flipped = 0;
    for (rwmshTriangle2d* t1 : m_triangles) {
      for (int a = 0; a < 3; ++a) {
        // The edge map is not updated during a pass, so a triangle already changed has stale
        // entries and waits for the next pass.
        if (touched.count(t1)) break;
        const Edge key = Key(t1->corner[(a + 1) % 3], t1->corner[(a + 2) % 3]);
        auto found = edges.find(key);
        if (found == edges.end() || found->second.size() != 2 || constrained.count(key)) continue;
        const auto& side = found->second[0].first == t1 ? found->second[1] : found->second[0];
        rwmshTriangle2d* t2 = side.first;
        if (t2 == t1 || touched.count(t2)) continue;
        const int c = side.second;
        rwmshPoint2d* p = t1->corner[a];
        rwmshPoint2d* p2 = t1->corner[(a + 1) % 3];
        rwmshPoint2d* p3 = t1->corner[(a + 2) % 3];
        rwmshPoint2d* p4 = t2->corner[c];
        const double scale = std::max(Dist(p, p4), Dist(p2, p3));
        const double tiny = 1e-12 * scale * scale;
        // Both new triangles must have positive area, which holds only if the four points form a
        // strictly convex quadrilateral. The threshold grows with the squared length, as areas do.
        if (!(Cross(p, p2, p4) > tiny && Cross(p, p4, p3) > tiny)) continue;
        const double before = std::max(LargestAngle(p, p2, p3), LargestAngle(p3, p2, p4));
        const double after = std::max(LargestAngle(p, p2, p4), LargestAngle(p, p4, p3));
        // The margin stops equal shapes from flipping back and forth. A rhombus with diagonals 2
        // and 1, split along the long one, goes from 126.9 to 63.4 degrees and is flipped.
        if (!(before > after + 1e-9)) continue;
        t1->corner[0] = p;
        t1->corner[1] = p2;
        t1->corner[2] = p4;
        t2->corner[0] = p;
        t2->corner[1] = p4;
        t2->corner[2] = p3;
        touched.insert(t1);
        touched.insert(t2);
        flipped = 1;
      }
    }
    if (!flipped) break;
    any = 1;
  }
  return any;
}

// Reuses the triangle at index for one third and appends the other two, all in the original
// winding. The caller must already have put q into m_points, which owns it.
void rwmshTriangulation2d::SplitTriangle(size_t index, rwmshPoint2d* q) {
  rwmshTriangle2d* t = m_triangles[index];
  rwmshPoint2d* p0 = t->corner[0];
  rwmshPoint2d* p1 = t->corner[1];
  rwmshPoint2d* p2 = t->corner[2];
  t->corner[0] = q;
  t->corner[1] = p1;
  t->corner[2] = p2;
  rwmshTriangle2d* b = new rwmshTriangle2d;
  b->corner[0] = q;
  b->corner[1] = p2;
  b->corner[2] = p0;
  rwmshTriangle2d* c = new rwmshTriangle2d;
  c->corner[0] = q;
  c->corner[1] = p0;
  c->corner[2] = p1;
  m_triangles.push_back(b);
  m_triangles.push_back(c);
}

int rwmshTriangulation2d::RefineInterior() {
  if (m_outer.size() < 3 || !(m_spacing > 0.0)) return FlipPass(102);
  // Layers: every triangle clearly larger than the spacing's equilateral triangle gets a point at
  // its centroid; flips then even the shapes out. Stops when a layer adds nothing.
  const double target = m_spacing * m_spacing;
  const size_t cap = 200000;
  for (int layer = 0; layer < 60; ++layer) {
    size_t added = 0;
    // Fixed before the loop, so triangles added in this layer wait until the flips have reshaped
    // them.
    const size_t count = m_triangles.size();
    for (size_t k = 0; k < count && m_points.size() < cap; ++k) {
      rwmshTriangle2d* t = m_triangles[k];
      const double area = 0.5 * Cross(t->corner[0], t->corner[1], t->corner[2]);
      if (!(area > target)) continue;
      const double cx = (t->corner[0]->x + t->corner[1]->x + t->corner[2]->x) / 3.0;
      const double cy = (t->corner[0]->y + t->corner[1]->y + t->corner[2]->y) / 3.0;
      // Created without NewPoint, so the centroid gets no equality check and is not entered in the
      // buckets.
      rwmshPoint2d* q = new rwmshPoint2d;
      q->x = cx;
      q->y = cy;
      q->spacing = m_spacing;
      m_points.push_back(q);
      SplitTriangle(k, q);
      ++added;
    }
    if (added == 0) break;
    FlipPass(8);
  }
  // The result tells whether this last round flipped an edge, not whether points were added.
  return FlipPass(102);
}
