// The inscribed-sphere search of the kd-tree grid: the largest sphere touching a facet at its ray
// origin, centre along the facet's normal, holding no other facet.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "compute/rwtklSphereCalculation.h"
#include "core/rwtklGeometry.h"
#include "grids/rwtklGridFacet.h"
#include "grids/rwtklKdTreeGrid.h"
#include "grids/rwtklKdTreeGridWalk.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

// The triangle with the unit normal m through the point p (its centroid) and the box lies clear
// of the sphere (centre a + r u, radius r) by more than rounding: the sphere meets the triangle's
// plane in a disc, and the disc's box misses the triangle's box. A sphere resting on a flat wall
// meets the plane of the wall's facets in a point, which passes by all but the facets at it.
bool DiscMissesBox(const double* a, const double* u, double r, const double* m, const double* p,
                   const double* box) {
  const double c[3] = {a[0] + r * u[0], a[1] + r * u[1], a[2] + r * u[2]};
  const double d = (c[0] - p[0]) * m[0] + (c[1] - p[1]) * m[1] + (c[2] - p[2]) * m[2];
  const double slack = 1e-6 * r + 1e-9;
  if (std::fabs(d) > r + slack) return true;
  // Compared squared, without roots.
  const double rho2 = rwtklKdNonNegative(r * r * (1.0 + 2e-6) + 1e-18 - d * d);
  for (int ax = 0; ax < 3; ++ax) {
    const double q = c[ax] - d * m[ax];
    const double lateral2 = rho2 * rwtklKdNonNegative(1.0 - m[ax] * m[ax]);
    const double below = box[ax] - q - slack;
    const double above = q - box[ax + 3] - slack;
    if ((below > 0.0 && below * below > lateral2) || (above > 0.0 && above * above > lateral2)) return true;
  }
  return false;
}

// The box misses the sphere (centre a + r u, radius r) by more than rounding.
inline bool MissesSphere(const double* a, const double* u, double r, const double* box) {
  const double centre[3] = {a[0] + r * u[0], a[1] + r * u[1], a[2] + r * u[2]};
  return rwtklBoxDistanceSquared(centre, box) > r * r * (1.0 + 1e-6) + 1e-18;
}

// The same test on a stored box of floats (read as the doubles they are).
inline bool MissesSphere(const double* a, const double* u, double r, const float* stored) {
  const double box[6] = {stored[0], stored[1], stored[2], stored[3], stored[4], stored[5]};
  return MissesSphere(a, u, r, box);
}

// Both faces belong to one concave cylinder or torus: its facets take the surface's radius.
bool OnSameConcaveSurface(const rwtklLibFace* face, const rwtklLibFace* otherFace) {
  return face && otherFace && face->GetSurfaceType() == 2 && otherFace->GetSurfaceType() == 2 &&
         face->GetSurfaceId() == otherFace->GetSurfaceId() && face->GetConvexity() == 0;
}

// Searches from a facet corner kept for reuse. On a flat face the facets round a vertex on its
// border share their normal and often their value, so the concave-corner pass asks the same
// search from that vertex for each of them. The search reads the facet it is made for only in a
// few tests of each candidate (the facet itself, the side of its plane, the concave mark with
// shared corners); when those turn every candidate the search met down or let it on alike for a
// second facet, the second search would meet the same candidates with the same outcomes, so it
// gives the same radius and hit facet.
struct CornerSearch {
  uint64_t packing = 0;  // the tree's packing number; 0 while unused
  double a[3], u[3], n[3], origin[3];  // the search's start and the facet's normal and ray origin
  const rwtklLibFace* face = nullptr;
  const rwtklLibFacet* facet = nullptr;
  int concave = 0;
  double radius = -1.0;
  rwtklLibFacet* hit = nullptr;
  std::vector<rwtklLibFacet*> candidates;  // every candidate tested, in order
};

constexpr int kCornerSearches = 16;
thread_local std::array<CornerSearch, kCornerSearches> t_cornerSearches;
thread_local int t_nextCornerSearch = 0;
// The list the candidates of the search running on this thread go to, or null.
thread_local std::vector<rwtklLibFacet*>* t_candidateLog = nullptr;

bool SameBits(const double* x, const double* y, size_t count) { return std::memcmp(x, y, count * sizeof(double)) == 0; }

bool IsCornerOf(const rwtklLibFacet* facet, const double* p) {
  for (int i = 0; i < 3; ++i) {
    const double* v = facet->Vertex(i)->Position();
    if (SameBits(v, p, 3)) return true;
  }
  return false;
}

// The tests of SphereCandidate that read the facet, in its order: true when they turn the
// candidate down (a sliver is turned down for every facet).
bool TurnedDownFor(const rwtklLibFacet* facet, int concave, const rwtklLibFacet* other) {
  if (other == facet) return true;
  if (rwtklSideOfPlane(facet->Centroid(), facet->Normal(), other->Centroid()) == -1) return true;
  if (other->IsBad()) return true;
  if (OnSameConcaveSurface(facet->GetFace(), other->GetFace())) return false;
  return concave && (facet->GetSharedEdge(other) || facet->GetSharedVertex(other)) &&
         !rwtklPointsApproach(facet->Centroid(), facet->Normal(), other->Centroid(), other->Normal());
}

// Where those tests let a candidate on, it still gives nothing when the calculation finds no
// sphere of the family touching it (the same for every facet with this ray origin and normal),
// and a facet of the same concave cylinder or torus gives its surface's radius.
bool GivesNoSphere(rwtklLibFacet* facet, rwtklLibFacet* other) {
  if (OnSameConcaveSurface(facet->GetFace(), other->GetFace())) return false;
  rwtklSphereCalculation calculation(facet, other);
  double c = 0.0;
  return !calculation.Compute(&c, other);
}

}  // namespace

// In this file, beside the search that calls it for every node it meets, so that it can be had
// inline.
bool rwtklKdTreeGrid::MissesSlab(int32_t node, const double* a, const double* u, double r) const {
  if (static_cast<size_t>(node) >= m_slabs.size()) return false;
  const Slab& slab = m_slabs[static_cast<size_t>(node)];
  const double n[3] = {slab.n[0], slab.n[1], slab.n[2]};
  if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) return false;
  // n is a unit vector rounded to floats (length within 1e-7 of 1), and lo and hi are measured
  // along it; the slack, a few millionths of the radius as in the box test of the search, covers
  // that rounding and the rounding of the projections.
  const double lo = slab.lo, hi = slab.hi;
  const double c[3] = {a[0] + r * u[0], a[1] + r * u[1], a[2] + r * u[2]};
  const double s = n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
  const double slack = 4e-6 * r + 1e-9;
  double d = 0.0, near = 0.0, far = 0.0;
  if (s > hi) {
    d = s - hi;
    near = hi;
    far = std::fmax(lo, s - r);
  } else if (s < lo) {
    d = lo - s;
    near = lo;
    far = std::fmin(hi, s + r);
  } else {
    return false;  // the centre lies in the slab
  }
  if (d > r + slack) return true;
  // The part of the sphere inside the slab lies in a disc of radius rho about the axis through
  // the centre along n, between the levels near and far; unless the box of that piece of
  // cylinder meets the node's item box, no facet of the node reaches into the sphere. On a
  // flat or gently curved wall the sphere only touches the slab, so rho is small and the nodes
  // beside the point of contact are passed by. Compared squared, without roots.
  const double rho2 = rwtklKdNonNegative(r * r * (1.0 + 8e-6) + 1e-18 - d * d);
  const double middle = (near + far) / 2.0;
  const double half = std::fabs(near - far) / 2.0;
  const Node& box = m_nodes[static_cast<size_t>(node)];
  for (int ax = 0; ax < 3; ++ax) {
    const double q = c[ax] - (s - middle) * n[ax];
    const double fixed = half * std::fabs(n[ax]) + slack;
    const double lateral2 = rho2 * rwtklKdNonNegative(1.0 - n[ax] * n[ax]);
    const double below = box.itemBox[ax] - q - fixed;
    const double above = q - box.itemBox[ax + 3] - fixed;
    if ((below > 0.0 && below * below > lateral2) || (above > 0.0 && above * above > lateral2)) return true;
  }
  return false;
}

// What one candidate gives: false when it is passed by, else true with its radius in *c.
// Every radius the calculation gives belongs to a sphere of the family through a point of the
// candidate's triangle; the family is nested (all touch at a), so a triangle whose box stays
// outside the current sphere cannot give a smaller radius and is passed by without arithmetic.
// Same-surface candidates take the surface's radius without geometry (sameSurface reports it).
bool rwtklKdTreeGrid::SphereCandidate(rwtklLibFacet* facet, rwtklLibFacet* other, const double* a,
                                      const double* u, double radius, double* c, bool* sameSurface) {
  *sameSurface = false;
  if (t_candidateLog) t_candidateLog->push_back(other);
  if (other == facet) return false;
  // Candidates behind the facet's plane can never bound a sphere in front of it.
  if (rwtklSideOfPlane(facet->Centroid(), facet->Normal(), other->Centroid()) == -1) return false;
  if (other->IsBad()) return false;
  rwtklLibFace* face = facet->GetFace();
  if (OnSameConcaveSurface(face, other->GetFace())) {
    // Two facets of one concave cylinder or torus: the wall is the surface's own radius.
    *c = face->GetRadius();
    *sameSurface = true;
    return true;
  }
  double box[6];
  rwtklGridFacetBox(other, box);
  if (MissesSphere(a, u, radius, box)) return false;
  if (facet->IsConcave() && (facet->GetSharedEdge(other) || facet->GetSharedVertex(other)) &&
      !rwtklPointsApproach(facet->Centroid(), facet->Normal(), other->Centroid(), other->Normal()))
    return false;
  rwtklSphereCalculation calculation(facet, other);
  return calculation.Compute(c, other);
}

bool rwtklKdTreeGrid::SphereLeafSearch(int32_t leaf, rwtklLibFacet* facet, const double* a, const double* u,
                                       double* radius, bool prune) {
  int32_t count = 0;
  const int32_t* items = LeafItems(leaf, &count);
  bool found = false;
  for (int32_t i = 0; i < count; ++i) {
    // The stored box holds the facet's own box, so when it misses the sphere the candidate's
    // own box test below turns the facet down as well; the facet need not be read.
    if (prune && MissesSphere(a, u, *radius, m_boxes[static_cast<size_t>(items[i])].data())) continue;
    rwtklLibFacet* other = m_facets[items[i]];
    double c = *radius;
    bool same = false;
    if (!SphereCandidate(facet, other, a, u, *radius, &c, &same)) continue;
    if (c < *radius) {
      *radius = c;
      facet->SetHitFacet(other);
      found = true;
    }
  }
  return found;
}

// The walk of the ray queries with a sphere in place of the ray: the start leaf, then up to the
// root and down into the sibling subtrees, root level first, lower child before upper. The test
// sphere (centre a + r u, radius r) is read with the current radius at every box test; the family
// of spheres all touch at a, so a box missing the current sphere misses every smaller one.
//
// With prune set (a packed tree with its stored boxes) the walk also passes by each subtree
// whose item box misses the current sphere, and each facet whose stored box does: every facet
// below holds its box inside that item box, so each of them would fail its own box test at the
// same radius, and as none of them lowers the radius, the walk leaves the subtree with the radius
// it entered with. The radius and the facet kept are those of the plain walk. Only a facet of the
// same concave cylinder or torus takes a value without its box test (its surface's radius), so on
// such a face the shortcut holds only while that radius stays above the current one.
bool rwtklKdTreeGrid::SphereSearchFromLeaf(int32_t leaf, rwtklLibFacet* facet, const double* a,
                                           const double* u, double* radius, bool prune) {
  rwtklLibFace* face = facet->GetFace();
  const bool sameSurfaceFace = face && face->GetSurfaceType() == 2 && face->GetConvexity() == 0;
  const double surfaceRadius = sameSurfaceFace ? face->GetRadius() : 0.0;
  prune = prune && m_packed && m_boxes.size() == m_facets.size();
  auto passBy = [&](int32_t node) {
    if (!prune || (sameSurfaceFace && !(surfaceRadius > *radius))) return false;
    const float* ib = m_nodes[node].itemBox;
    return MissesSphere(a, u, *radius, ib);
  };
  auto meets = [&](int32_t node) {
    const double centre[3] = {a[0] + *radius * u[0], a[1] + *radius * u[1], a[2] + *radius * u[2]};
    return rwtklSphereBoxOverlap(centre, *radius, m_nodes[node].box);
  };
  auto scan = [&](int32_t node) {
    return SphereLeafSearch(node, facet, a, u, radius, prune && (!sameSurfaceFace || surfaceRadius > *radius));
  };
  bool found = false;
  if (m_nodes[leaf].lower < 0 && !passBy(leaf)) found = scan(leaf) || found;
  int32_t path[kMaxDepth + 2];
  int depth = 0;
  for (int32_t n = leaf; n >= 0; n = m_nodes[n].parent) path[depth++] = n;
  for (int step = depth - 1; step >= 1; --step) {
    const int32_t parent = path[step];
    const int32_t from = path[step - 1];
    const int32_t sibling = m_nodes[parent].lower == from ? m_nodes[parent].upper : m_nodes[parent].lower;
    int32_t stack[2 * kMaxDepth + 8];
    int top = 0;
    stack[top++] = sibling;
    while (top > 0) {
      const int32_t n = stack[--top];
      if (!meets(n) || passBy(n)) continue;
      if (m_nodes[n].lower < 0) {
        found = scan(n) || found;
        continue;
      }
      stack[top++] = m_nodes[n].upper;
      stack[top++] = m_nodes[n].lower;
    }
  }
  return found;
}

// The smallest radius any candidate gives below *radius, found nearest-first, subtrees whose
// facets all lie outside the current sphere passed by. *bounding is the
// facet that gives it and *tied tells whether another facet gives exactly the same radius. The
// hit facet is not written.
bool rwtklKdTreeGrid::SphereMinimum(int32_t leaf, rwtklLibFacet* facet, const double* a, const double* u,
                                    double* radius, rwtklLibFacet** bounding, bool* tied, SphereTies* ties) {
  const double start = *radius;
  *bounding = nullptr;
  *tied = false;
  if (ties) {
    ties->count = 0;
    ties->full = false;
  }
  // Every facet giving the current least radius, once each (a facet may lie in several leaves).
  auto keepTie = [ties](rwtklLibFacet* other, int32_t item) {
    if (!ties) return;
    for (int i = 0; i < ties->count; ++i)
      if (ties->items[i] == item) return;
    if (ties->count == SphereTies::kMost) {
      ties->full = true;
      return;
    }
    ties->facets[ties->count] = other;
    ties->items[ties->count++] = item;
  };
  // Most candidates of a leaf lie outside the sphere; their stored boxes (rounded outwards) turn
  // them down without touching the facets, and the nodes' slabs pass by whole subtrees beside
  // the point of contact. Only a facet of the same concave cylinder or torus could still give a
  // value without geometry (its surface's radius), so on such a face both shortcuts hold only
  // while that radius stays above the current one.
  rwtklLibFace* face = facet->GetFace();
  const bool sameSurfaceFace = face && face->GetSurfaceType() == 2 && face->GetConvexity() == 0;
  const double surfaceRadius = sameSurfaceFace ? face->GetRadius() : 0.0;
  const bool boxes = m_boxes.size() == m_facets.size();
  auto scan = [&](int32_t node) {
    int32_t count = 0;
    const int32_t* items = LeafItems(node, &count);
    for (int32_t i = 0; i < count; ++i) {
      if (boxes && (!sameSurfaceFace || surfaceRadius > *radius)) {
        const float* fb = m_boxes[static_cast<size_t>(items[i])].data();
        const double box[6] = {fb[0], fb[1], fb[2], fb[3], fb[4], fb[5]};
        if (MissesSphere(a, u, *radius, box)) continue;
        const rwtklLibFacet* near = m_facets[items[i]];
        if (DiscMissesBox(a, u, *radius, near->Normal(), near->Centroid(), box)) continue;
      }
      rwtklLibFacet* other = m_facets[items[i]];
      double c = *radius;
      bool same = false;
      if (!SphereCandidate(facet, other, a, u, *radius, &c, &same)) continue;
      if (c < *radius) {
        *radius = c;
        *bounding = other;
        *tied = false;
        if (ties) {
          ties->count = 0;
          ties->full = false;
        }
        keepTie(other, items[i]);
      } else if (c == *radius && *bounding && other != *bounding) {
        *tied = true;
        keepTie(other, items[i]);
      }
    }
  };
  // The start leaf first (it holds the facet's own surroundings), then the whole tree, the child
  // nearer the sphere's centre first: the candidates across the wall come early and lower the
  // radius at once, which prunes the rest.
  if (m_nodes[leaf].lower < 0) scan(leaf);
  // A facet is filed in every leaf whose cell, grown by 5e-6, it meets, so when the sphere lies
  // inside the cell of one of the start leaf's ancestors, every facet reaching into it is filed
  // below that node and the rest of the tree need not be looked at. The spheres only shrink, and
  // all of them lie inside the first.
  int32_t subtree = 0;
  {
    const double r = *radius;
    const double centre[3] = {a[0] + r * u[0], a[1] + r * u[1], a[2] + r * u[2]};
    const double reach = r * (1.0 + 1e-6) + 1e-9;
    for (int32_t n = m_nodes[leaf].parent; n > 0; n = m_nodes[n].parent) {
      const double* cell = m_nodes[n].box;
      bool inside = true;
      for (int ax = 0; ax < 3 && inside; ++ax)
        inside = centre[ax] - reach > cell[ax] && centre[ax] + reach < cell[ax + 3];
      if (inside) {
        subtree = n;
        break;
      }
    }
  }
  int32_t stack[2 * kMaxDepth + 8];
  int top = 0;
  stack[top++] = subtree;
  while (top > 0) {
    const int32_t n = stack[--top];
    const Node& node = m_nodes[n];
    double box[6];
    ItemBox(n, box);
    if (n == leaf || MissesSphere(a, u, *radius, box)) continue;
    if ((!sameSurfaceFace || surfaceRadius > *radius) && MissesSlab(n, a, u, *radius)) continue;
    if (node.lower < 0) {
      scan(n);
      continue;
    }
    double bl[6], bu[6];
    ItemBox(node.lower, bl);
    ItemBox(node.upper, bu);
    const double centre[3] = {a[0] + *radius * u[0], a[1] + *radius * u[1], a[2] + *radius * u[2]};
    const double dl = rwtklBoxDistanceSquared(centre, bl);
    const double du = rwtklBoxDistanceSquared(centre, bu);
    // Pushed last is visited first.
    if (dl <= du) {
      stack[top++] = node.upper;
      stack[top++] = node.lower;
    } else {
      stack[top++] = node.lower;
      stack[top++] = node.upper;
    }
  }
  return *radius < start;
}

// Which facet the plain walk keeps when several give the least radius. The walk lowers its
// radius only at a smaller value, so it keeps the first of the tied facets it reaches, in its own
// order: the start leaf, then the sibling subtrees from the root down, lower child first, and
// within a leaf the stored order. What it reaches depends on its radius at each box test, which
// lies between the least radius and the start radius, so every test is judged over that range.
// A box's gap to the sphere (the distance from the centre a + R u to the box, less R) never grows
// with R, as the spheres are nested, so a box that meets the least sphere by more than rounding
// meets every larger one, and a box that misses the start sphere by more than rounding misses
// every smaller one. Anything else is unsure; a tied facet met where anything on its way was
// unsure leaves the answer to the walk. The facets giving the least radius pass every other test
// of the candidate, which does not depend on the radius, and only they can lower the walk's
// radius to that value, so the first tied facet reached for sure is the one the walk keeps.
namespace {

enum class Reach { kAlways, kNever, kUnsure };

Reach Worse(Reach x, Reach y) {
  if (x == Reach::kNever || y == Reach::kNever) return Reach::kNever;
  if (x == Reach::kUnsure || y == Reach::kUnsure) return Reach::kUnsure;
  return Reach::kAlways;
}

// How the box tests of the walk fall for every radius from least to start: a box meets every
// such sphere when it comes nearer the least sphere's centre than that radius by more than
// rounding, and misses every one when it stays farther from the start sphere's centre than that
// radius by more than rounding. Each test has its own relative allowance: none for the plain
// overlap of the node boxes, 5e-7 for the pass-by tests (squared radius times 1 + 1e-6, plus
// 1e-18). margin stands well above the rounding of the centres and the distances, which are
// compared squared.
class TieReach {
public:
  TieReach(const double* a, const double* u, double least, double start, double margin)
      : m_inner{a[0] + least * u[0], a[1] + least * u[1], a[2] + least * u[2]},
        m_outer{a[0] + start * u[0], a[1] + start * u[1], a[2] + start * u[2]} {
    auto within = [](double d) { return d > 0.0 ? d * d : -1.0; };
    constexpr double kPassBy = 5e-7;
    m_overlapAlways = within(least - margin);
    m_overlapNever = (start + 1e-9 + margin) * (start + 1e-9 + margin);
    m_passByAlways = within(least * (1.0 + 0.8 * kPassBy) - margin);
    const double beyond = start * (1.0 + 1.2 * kPassBy) + 1e-9 + margin;
    m_passByNever = beyond * beyond;
  }
  // The overlap test of a node's box (rwtklSphereBoxOverlap).
  Reach Overlap(const double* box) const { return Judge(box, m_overlapAlways, m_overlapNever); }
  // A pass-by test on an item box or a facet's box (MissesSphere).
  Reach PassBy(const double* box) const { return Judge(box, m_passByAlways, m_passByNever); }

private:
  Reach Judge(const double* box, double always, double never) const {
    if (rwtklBoxDistanceSquared(m_inner, box) <= always) return Reach::kAlways;
    if (rwtklBoxDistanceSquared(m_outer, box) >= never) return Reach::kNever;
    return Reach::kUnsure;
  }

  double m_inner[3], m_outer[3];
  double m_overlapAlways, m_overlapNever, m_passByAlways, m_passByNever;
};

}  // namespace

rwtklLibFacet* rwtklKdTreeGrid::SphereTieWinner(int32_t leaf, rwtklLibFacet* facet, const double* a,
                                                const double* u, double least, double start,
                                                const SphereTies& ties) const {
  if (ties.full || ties.count == 0 || !(least < start)) return nullptr;
  // On a face of a concave cylinder or torus the walk passes by nothing while the surface's
  // radius is not above its own.
  const rwtklLibFace* face = facet->GetFace();
  if (face && face->GetSurfaceType() == 2 && face->GetConvexity() == 0 && !(face->GetRadius() > start))
    return nullptr;
  const bool prune = m_packed && m_boxes.size() == m_facets.size();
  const double margin = 1e-9 * (1.0 + start + std::fmax(std::fabs(a[0]), std::fmax(std::fabs(a[1]), std::fabs(a[2]))));
  const TieReach judge(a, u, least, start, margin);
  // A node's item box holds the box of every facet below it, so a node whose item box keeps
  // clear of the tied facets' boxes holds none of them, and where the walk goes there does not
  // matter.
  double tieBox[6] = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
  for (int i = 0; i < ties.count; ++i) {
    double box[6];
    rwtklGridFacetBox(ties.facets[i], box);
    for (int k = 0; k < 3; ++k) {
      tieBox[k] = std::fmin(tieBox[k], box[k]);
      tieBox[k + 3] = std::fmax(tieBox[k + 3], box[k + 3]);
    }
  }
  auto holdsNoTie = [&](int32_t n) {
    const float* ib = m_nodes[n].itemBox;
    for (int k = 0; k < 3; ++k)
      if (static_cast<double>(ib[k + 3]) < tieBox[k] || static_cast<double>(ib[k]) > tieBox[k + 3]) return true;
    return false;
  };
  // Facets are told by their number in the facet table, without reading them.
  auto tieOf = [&](int32_t item) -> rwtklLibFacet* {
    for (int i = 0; i < ties.count; ++i)
      if (ties.items[i] == item) return ties.facets[i];
    return nullptr;
  };
  // The node's tests on the way (the start leaf has no overlap test).
  auto nodeReach = [&](int32_t n, bool startLeaf) {
    Reach reach = startLeaf ? Reach::kAlways : judge.Overlap(m_nodes[n].box);
    if (reach != Reach::kNever && prune) {
      double box[6];
      ItemBox(n, box);
      reach = Worse(reach, judge.PassBy(box));
    }
    return reach;
  };
  // 1 with *winner set, -1 when unsure, 0 when no tied facet of the leaf is reached.
  auto scan = [&](int32_t n, bool sure, rwtklLibFacet** winner) {
    int32_t count = 0;
    const int32_t* items = LeafItems(n, &count);
    for (int32_t i = 0; i < count; ++i) {
      rwtklLibFacet* other = tieOf(items[i]);
      if (!other) continue;
      if (!sure) return -1;
      Reach reach = Reach::kAlways;
      if (prune) {
        const float* fb = m_boxes[static_cast<size_t>(items[i])].data();
        const double stored[6] = {fb[0], fb[1], fb[2], fb[3], fb[4], fb[5]};
        reach = judge.PassBy(stored);
      }
      if (reach != Reach::kNever) {
        double box[6];
        rwtklGridFacetBox(other, box);
        reach = Worse(reach, judge.PassBy(box));
      }
      if (reach == Reach::kNever) continue;
      if (reach == Reach::kUnsure) return -1;
      *winner = other;
      return 1;
    }
    return 0;
  };
  rwtklLibFacet* winner = nullptr;
  if (m_nodes[leaf].lower < 0 && !holdsNoTie(leaf)) {
    const Reach reach = nodeReach(leaf, true);
    if (reach != Reach::kNever) {
      const int found = scan(leaf, reach == Reach::kAlways, &winner);
      if (found != 0) return found > 0 ? winner : nullptr;
    }
  }
  int32_t path[kMaxDepth + 2];
  int depth = 0;
  for (int32_t n = leaf; n >= 0; n = m_nodes[n].parent) path[depth++] = n;
  for (int step = depth - 1; step >= 1; --step) {
    const int32_t parent = path[step];
    const int32_t from = path[step - 1];
    const int32_t sibling = m_nodes[parent].lower == from ? m_nodes[parent].upper : m_nodes[parent].lower;
    // Each node with whether everything above it is reached for sure.
    int32_t stack[2 * kMaxDepth + 8];
    bool sureStack[2 * kMaxDepth + 8];
    int top = 0;
    stack[top] = sibling;
    sureStack[top++] = true;
    while (top > 0) {
      --top;
      const int32_t n = stack[top];
      if (holdsNoTie(n)) continue;
      const Reach reach = nodeReach(n, false);
      if (reach == Reach::kNever) continue;
      const bool sure = sureStack[top] && reach == Reach::kAlways;
      if (m_nodes[n].lower < 0) {
        const int found = scan(n, sure, &winner);
        if (found != 0) return found > 0 ? winner : nullptr;
        continue;
      }
      stack[top] = m_nodes[n].upper;
      sureStack[top++] = sure;
      stack[top] = m_nodes[n].lower;
      sureStack[top++] = sure;
    }
  }
  // No tied facet reached: leave it to the walk.
  return nullptr;
}

// Search: the radius starts at half the ray value and grows by one mean facet size per attempt,
// six attempts at most. Within an attempt the radius shrinks at every candidate that bounds a
// smaller sphere, and the facet's hit facet follows.
//
// The walk in its plain order (root level first) lowers the radius only slowly when the start
// sphere is large. Its result is the smallest radius any candidate gives (every geometric radius
// belongs to a sphere of the nested family through a point of the candidate, and the walk reaches
// every leaf holding that point while its radius is larger), so that minimum is found directly,
// nearest-first and pruned by the facets' boxes. When exactly one facet gives it, that facet is
// the one the walk keeps. When several give the same radius, the one the walk reaches first is
// told from the walk's order and box tests (SphereTieWinner); where the rounding of those tests
// could decide, or facets of the same concave cylinder could take their surface's radius below
// the start radius, the plain walk runs.
double rwtklKdTreeGrid::LargestFreeSegment(rwtklOperationParams*, rwtklLibFacet* facet,
                                           const double* a, double* b) {
  if (!facet || !a || !b || m_nodes.empty()) return -1.0;
  if (!m_packed || !IsCornerOf(facet, a)) return SphereSearch(facet, a, b);
  // From a corner: the same search made for another facet may stand for this one.
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double origin[3];
  facet->GetRayOrigin(origin);
  const rwtklLibFace* face = facet->GetFace();
  const int concave = facet->IsConcave();
  for (const CornerSearch& kept : t_cornerSearches) {
    if (kept.packing != m_packing || kept.face != face || !SameBits(kept.a, a, 3) || !SameBits(kept.u, u, 3) ||
        !SameBits(kept.n, facet->Normal(), 3) || !SameBits(kept.origin, origin, 3))
      continue;
    bool alike = true;
    for (rwtklLibFacet* other : kept.candidates) {
      if (TurnedDownFor(kept.facet, kept.concave, other) != TurnedDownFor(facet, concave, other) &&
          !GivesNoSphere(facet, other)) {
        alike = false;
        break;
      }
    }
    if (!alike) continue;
    facet->SetHitFacet(kept.hit);
    return kept.radius;
  }
  CornerSearch& entry = t_cornerSearches[static_cast<size_t>(t_nextCornerSearch)];
  entry.packing = 0;
  entry.candidates.clear();
  t_candidateLog = &entry.candidates;
  const double radius = SphereSearch(facet, a, b);
  t_candidateLog = nullptr;
  // Nothing found leaves the facet's hit facet as it was, which differs from facet to facet.
  if (radius == -1.0) return radius;
  entry.packing = m_packing;
  for (int i = 0; i < 3; ++i) {
    entry.a[i] = a[i];
    entry.u[i] = u[i];
    entry.n[i] = facet->Normal()[i];
    entry.origin[i] = origin[i];
  }
  entry.face = face;
  entry.facet = facet;
  entry.concave = concave;
  entry.radius = radius;
  entry.hit = facet->GetHitFacet();
  t_nextCornerSearch = (t_nextCornerSearch + 1) % kCornerSearches;
  return radius;
}

double rwtklKdTreeGrid::SphereSearch(rwtklLibFacet* facet, const double* a, const double* b) {
  double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double r = rwtklLength(u) / 2.0;
  if (!rwtklNormalize(u)) return -1.0;
  rwtklLibFace* face = facet->GetFace();
  const bool sameSurfaceFace = face && face->GetSurfaceType() == 2 && face->GetConvexity() == 0;
  for (int attempt = 0; attempt < 6; ++attempt) {
    r += m_meanFacetSize;
    if (m_packed && (!sameSurfaceFace || face->GetRadius() >= r)) {
      rwtklKdTreeGridWalk walk(*this);
      const int32_t leaf = walk.NextStartLeaf(a);
      if (leaf < 0) continue;
      // Set when a smaller sphere already found the least radius given by several facets.
      bool tiedBelow = false;
      SphereTies ties;
      if (attempt == 0) {
        // The start length is usually close to the wall (a neighbour's value or the ray's), and
        // the work of the search grows with how far the start sphere reaches beyond the wall.
        // So first smaller spheres are tried: a single facet giving the least radius below one
        // of them is the least below r too, the answer of the full search. No radius below it
        // leaves the decision to the next larger sphere. A tie at the least radius stays a tie
        // in every larger sphere (the same least radius, and the facets giving it lie inside
        // each of them), so it is settled at once: by the walk's order, or by the walk itself.
        const double half = r - m_meanFacetSize;
        for (const double part : {1.0 / 16.0, 1.0 / 4.0}) {
          double probe = half + part * m_meanFacetSize;
          rwtklLibFacet* probeBounding = nullptr;
          bool probeTied = false;
          if (SphereMinimum(leaf, facet, a, u, &probe, &probeBounding, &probeTied, &ties)) {
            if (!probeTied) {
              facet->SetHitFacet(probeBounding);
              return probe;
            }
            if (rwtklLibFacet* winner = SphereTieWinner(leaf, facet, a, u, probe, r, ties)) {
              facet->SetHitFacet(winner);
              return probe;
            }
            tiedBelow = true;
            break;
          }
        }
      }
      double best = r;
      rwtklLibFacet* bounding = nullptr;
      bool tied = false;
      if (tiedBelow) {
        // The plain walk below decides which of the facets it keeps.
      } else if (SphereMinimum(leaf, facet, a, u, &best, &bounding, &tied, &ties)) {
        if (!tied) {
          facet->SetHitFacet(bounding);
          return best;
        }
        if (rwtklLibFacet* winner = SphereTieWinner(leaf, facet, a, u, best, r, ties)) {
          facet->SetHitFacet(winner);
          return best;
        }
        // Several facets bound the same sphere and the walk's order alone does not tell which
        // one it keeps: the plain walk decides.
      } else {
        // Nothing below the start radius; only another start leaf's own leaf could add one.
        bool more = false;
        for (int32_t next = walk.NextStartLeaf(a); next >= 0 && !more; next = walk.NextStartLeaf(a)) {
          double again = r;
          more = SphereMinimum(next, facet, a, u, &again, &bounding, &tied);
        }
        if (!more) continue;
      }
    }
    rwtklKdTreeGridWalk walk(*this);
    for (int32_t leaf = walk.NextStartLeaf(a); leaf >= 0; leaf = walk.NextStartLeaf(a)) {
      if (SphereSearchFromLeaf(leaf, facet, a, u, &r, true)) return r;
    }
  }
  return -1.0;
}

double rwtklKdTreeGrid::LargestFreeSegmentByWalk(rwtklLibFacet* facet, const double* a, const double* b,
                                                 bool passBy) {
  if (!facet || !a || !b || m_nodes.empty()) return -1.0;
  double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double r = rwtklLength(u) / 2.0;
  if (!rwtklNormalize(u)) return -1.0;
  for (int attempt = 0; attempt < 6; ++attempt) {
    r += m_meanFacetSize;
    rwtklKdTreeGridWalk walk(*this);
    for (int32_t leaf = walk.NextStartLeaf(a); leaf >= 0; leaf = walk.NextStartLeaf(a)) {
      if (SphereSearchFromLeaf(leaf, facet, a, u, &r, passBy)) return r;
    }
  }
  return -1.0;
}
