// Plane slicing of the kd-tree grid's facets into section loops.
//
// The cut facets become short segments whose ends merge into section points (ends closer than
// 5e-4 share one, the first made wins), chains follow the points through the facets that end at
// them (falling back to the mesh vertex at a point), open chains are joined where their ends are
// adjacent, and the chains become loops that are cleaned up and nested.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/rwtklGeometry.h"
#include "core/rwtklPlaneFrame.h"
#include "grids/rwtklKdTreeGrid.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwtklLoopList.h"
#include "sections/rwtklPlaneSlice.h"
#include "sections/rwtklPointBuckets.h"

namespace {

// Serves both as the bucket size and as the strict distance limit for merging section points and
// for finding the mesh vertex at a point.
constexpr double kMerge = 5e-4;

// The facet list holds each facet whose segment ends here, twice when both ends of the segment
// merged into this point. Being used is what keeps a walk from entering a point again.
struct SectionPoint {
  double p[3];
  std::vector<rwtklLibFacet*> facets;
  int used = 0;
  int chain = -1;  // the chain that holds the point, -1 none
};

// Holds indices into the slicer's point array, in walking order. A chain emptied by a join is also
// flagged closed, so it takes no further part.
struct Chain {
  std::vector<int> points;
  int closed = 0;
};

// State of one plane cut. The calls build on each other: MakeSegment for every cut facet, then
// BuildVertexIndex, then Walk from points not yet used, then JoinPass. The plane normal and point
// are borrowed and must outlive it.
struct Slicer {
  const double* n;
  const double* q;
  std::vector<rwtklLibFacet*> cut;
  std::vector<SectionPoint> points;
  rwtklPointBuckets pointHash{kMerge};
  std::unordered_map<const rwtklLibFacet*, std::pair<int, int>> links;
  // Vertices of the cut facets in search order (facet by facet, corner by corner).
  std::vector<rwtklLibVertex*> vertexOrder;
  rwtklPointBuckets vertexHash{kMerge};
  std::vector<Chain> chains;

  // Merging compares with kept points only, so it does not creep along a row. With points arriving
  // at 0, 0.0004 and 0.0008 on a line, the second returns the first's index, while the third is
  // 0.0008 from the kept point and gets a new one.
  int PointFor(const double* e) {
    int found = pointHash.FindFirst(e, [this, e](int i) { return rwtklDistance(points[static_cast<size_t>(i)].p, e) < kMerge; });
    if (found >= 0) return found;
    SectionPoint sp;
    for (int k = 0; k < 3; ++k) sp.p[k] = e[k];
    points.push_back(sp);
    const int index = static_cast<int>(points.size()) - 1;
    pointHash.Add(e, index);
    return index;
  }

  // Collects up to two distinct ends from the three edges, then records the facet at both section
  // points and in the links. A facet that only touches the plane at one point gives a segment with
  // equal ends.
  void MakeSegment(rwtklLibFacet* f) {
    rwtklLibVertex* const* v = f->GetVertices();
    const double* P[3] = {v[0]->Position(), v[1]->Position(), v[2]->Position()};
    double e1[3] = {0, 0, 0}, e2[3] = {0, 0, 0};
    bool has1 = false, has2 = false;
    int inPlane = -1;
    for (int i = 0; i < 3 && !has2; ++i) {
      const double* a = P[i];
      const double* b = P[(i + 1) % 3];
      double x[3];
      // As used here, code 1 is a crossing at x, 2 means the start of the edge, 3 its end, and 4
      // an edge lying in the plane, which yields no single point.
      const int code = rwtklSegmentPlane(a, b, q, n, x, 1e-5);
      const double* c = nullptr;
      if (code == 1) c = x;
      else if (code == 2) c = a;
      else if (code == 3) c = b;
      else if (code == 4) inPlane = i;
      if (!c) continue;
      // A second end counts only if it differs from the first by at least 1e-5 on some axis. When
      // the plane passes through v1 and the opposite edge, the first two edges both report v1; the
      // repeat is ignored and the third edge supplies the other end.
      if (!has1) {
        for (int k = 0; k < 3; ++k) e1[k] = c[k];
        has1 = true;
      } else if (!(std::fabs(c[0] - e1[0]) < 1e-5 && std::fabs(c[1] - e1[1]) < 1e-5 &&
                   std::fabs(c[2] - e1[2]) < 1e-5)) {
        for (int k = 0; k < 3; ++k) e2[k] = c[k];
        has2 = true;
      }
    }
    // The last edge lying in the plane, when the loop above stopped before seeing it.
    for (int i = 0; i < 3 && !has2; ++i) {
      double x[3];
      if (rwtklSegmentPlane(P[i], P[(i + 1) % 3], q, n, x, 1e-5) == 4) inPlane = i;
    }
    if (!has2) {
      // With fewer than two ends found, an edge in the plane replaces whatever single end was
      // seen, since the whole edge is the section.
      if (inPlane >= 0) {
        for (int k = 0; k < 3; ++k) {
          e1[k] = P[inPlane][k];
          e2[k] = P[(inPlane + 1) % 3][k];
        }
        has1 = true;
      } else {
        // A facet with no end point at all makes no segment (never an unset point).
        if (!has1) return;
        for (int k = 0; k < 3; ++k) e2[k] = e1[k];
      }
    }
    // Points are addressed by index and looked up again after each PointFor call, because adding a
    // point can move the array.
    const int a = PointFor(e1);
    points[static_cast<size_t>(a)].facets.push_back(f);
    const int b = PointFor(e2);
    points[static_cast<size_t>(b)].facets.push_back(f);
    links[f] = {a, b};
  }

  // False for a facet that made no segment. Walking around a mesh vertex meets such facets, since
  // not all of its facets need be cut.
  bool Link(const rwtklLibFacet* f, int* a, int* b) const {
    auto it = links.find(f);
    if (it == links.end()) return false;
    *a = it->second.first;
    *b = it->second.second;
    return true;
  }

  // A vertex shared by several cut facets is entered once for each; the repeats lead to the same
  // vertex.
  void BuildVertexIndex() {
    for (rwtklLibFacet* f : cut) {
      rwtklLibVertex* const* v = f->GetVertices();
      for (int k = 0; k < 3; ++k) {
        vertexOrder.push_back(v[k]);
        vertexHash.Add(v[k]->Position(), static_cast<int>(vertexOrder.size()) - 1);
      }
    }
  }

  // Null where no cut facet has a vertex within the merge distance, as for a point in the middle
  // of a mesh edge. The local q hides the plane point of the same name.
  rwtklLibVertex* VertexAt(int point) const {
    const double* q = points[static_cast<size_t>(point)].p;
    const int i = vertexHash.FindFirst(
        q, [this, q](int k) { return rwtklDistance(vertexOrder[static_cast<size_t>(k)]->Position(), q) < kMerge; });
    return i < 0 ? nullptr : vertexOrder[static_cast<size_t>(i)];
  }

  // Walk passes the same point twice, first as the next point and then as the current one; the
  // chain test keeps it from being stored again.
  void AddToChain(int chain, int point) {
    SectionPoint& sp = points[static_cast<size_t>(point)];
    if (sp.chain != chain) {
      chains[static_cast<size_t>(chain)].points.push_back(point);
      sp.chain = chain;
    }
    sp.used = 1;
  }

  // The next point of the chain from Q (-1 none); may close the chain.
  int NextPoint(int chain, int S, int Q) {
    Chain& K = chains[static_cast<size_t>(chain)];
    for (rwtklLibFacet* f : points[static_cast<size_t>(Q)].facets) {
      int a = 0, b = 0;
      if (!Link(f, &a, &b) || a == b) continue;
      // Three points are required before closing. With only S and Q in the chain, the segment just
      // walked also joins Q to S and would close it at once. For points 0, 1, 2, the link from 2
      // back to 0 closes the chain.
      if (K.points.size() >= 3 && ((Q == a && b == S) || (Q == b && a == S))) {
        AddToChain(chain, Q);
        chains[static_cast<size_t>(chain)].closed = 1;
        return -1;
      }
      if (Q == a && !points[static_cast<size_t>(b)].used) return b;
      if (Q == b && !points[static_cast<size_t>(a)].used) return a;
    }
    rwtklLibVertex* V = VertexAt(Q);
    if (!V) return -1;
    for (int i = 0; i < V->GetFacetCount(); ++i) {
      int a = 0, b = 0;
      if (!Link(V->GetFacet(i), &a, &b)) continue;
      if (chains[static_cast<size_t>(chain)].points.size() >= 3 && ((a == Q && b == S) || (a == S && b == Q))) {
        AddToChain(chain, Q);
        chains[static_cast<size_t>(chain)].closed = 1;
        return -1;
      }
      if (a == Q && b != Q && !points[static_cast<size_t>(b)].used) return b;
      if (b == Q && a != Q && !points[static_cast<size_t>(a)].used) return a;
    }
    return -1;
  }

  void Walk(int S) {
    chains.emplace_back();
    const int chain = static_cast<int>(chains.size()) - 1;
    int next = NextPoint(chain, S, S);
    int Q = S;
    // Bounded by the point count: every step uses up an unused point.
    for (size_t guard = 0; next >= 0 && guard <= points.size(); ++guard) {
      AddToChain(chain, Q);
      Q = next;
      AddToChain(chain, Q);
      next = NextPoint(chain, S, Q);
    }
  }

  bool FacetAround(rwtklLibVertex* v, const rwtklLibFacet* f) const {
    for (int i = 0; i < v->GetFacetCount(); ++i)
      if (v->GetFacet(i) == f) return true;
    return false;
  }

  // Tries the cheap tests first: a facet ending at both points, a facet at one point that
  // surrounds the vertex of the other, then a facet around both vertices. The last resort searches
  // all cut facets for one that contains both points.
  bool Adjacent(int A, int B) const {
    const SectionPoint& pa = points[static_cast<size_t>(A)];
    const SectionPoint& pb = points[static_cast<size_t>(B)];
    for (rwtklLibFacet* f : pa.facets)
      for (rwtklLibFacet* g : pb.facets)
        if (f == g) return true;
    rwtklLibVertex* va = VertexAt(A);
    rwtklLibVertex* vb = VertexAt(B);
    if (va)
      for (rwtklLibFacet* g : pb.facets)
        if (FacetAround(va, g)) return true;
    if (vb)
      for (rwtklLibFacet* g : pa.facets)
        if (FacetAround(vb, g)) return true;
    if (va && vb)
      for (int i = 0; i < va->GetFacetCount(); ++i)
        if (FacetAround(vb, va->GetFacet(i))) return true;
    for (rwtklLibFacet* f : cut) {
      rwtklLibVertex* const* v = f->GetVertices();
      if (rwtklPointInTriangle(pa.p, v[0]->Position(), v[1]->Position(), v[2]->Position()) &&
          rwtklPointInTriangle(pb.p, v[0]->Position(), v[1]->Position(), v[2]->Position()))
        return true;
    }
    return false;
  }

  bool AnyOpen() const {
    for (const Chain& c : chains)
      if (!c.points.empty() && !c.closed) return true;
    return false;
  }

  // Each open chain takes at most one partner per pass, because the end points read above are out
  // of date after a join. The caller repeats the pass for longer runs.
  void JoinPass() {
    for (size_t r = 0; r < chains.size(); ++r) {
      if (chains[r].closed || chains[r].points.empty()) continue;
      for (size_t t = 0; t < chains.size(); ++t) {
        if (t == r || chains[t].closed || chains[t].points.empty()) continue;
        std::vector<int>& R = chains[r].points;
        std::vector<int>& T = chains[t].points;
        const int rf = R.front(), rl = R.back(), tf = T.front(), tl = T.back();
        std::vector<int> joined;
        // The four cases put the adjacent ends next to each other in the middle. For R = 0, 1, 2
        // and T = 3, 4 with 0 adjacent to 3, R is reversed and the result is 2, 1, 0, 3, 4.
        if (Adjacent(rf, tf)) {
          joined.assign(R.rbegin(), R.rend());
          joined.insert(joined.end(), T.begin(), T.end());
        } else if (Adjacent(rf, tl)) {
          joined = T;
          joined.insert(joined.end(), R.begin(), R.end());
        } else if (Adjacent(rl, tf)) {
          joined = R;
          joined.insert(joined.end(), T.begin(), T.end());
        } else if (Adjacent(rl, tl)) {
          joined = R;
          joined.insert(joined.end(), T.rbegin(), T.rend());
        } else {
          continue;
        }
        R.swap(joined);
        T.clear();
        chains[t].closed = 1;
        // The joined chain is closed as soon as its two outer ends are adjacent; otherwise it
        // stays open for the next pass.
        if (Adjacent(R.front(), R.back())) chains[r].closed = 1;
        break;
      }
    }
  }
};

// Shoelace sum in plane coordinates, taken as an absolute value so that the loop's direction does
// not matter. Corners (0,0), (2,0), (2,1), (0,1) add 0, 2, 2, 0, which gives an area of 2. The
// modulo closes the polygon from the last point to the first.
double PlaneArea(rwtklLoop* loop, const double* n) {
  const int count = loop->GetPointCount();
  if (count < 3) return 0.0;
  const rwtklPlaneFrame frame(n, loop->GetFirstPoint()->p);
  std::vector<double> uv(2 * static_cast<size_t>(count));
  loop->ProjectToPlane(frame, uv.data());
  double sum = 0.0;
  for (int k = 0; k < count; ++k) {
    const int m = (k + 1) % count;
    sum += uv[2 * k] * uv[2 * m + 1] - uv[2 * m] * uv[2 * k + 1];
  }
  return 0.5 * std::fabs(sum);
}

// Applied to normalised directions: a proper unit vector has a component of at least 0.57, so it
// cannot pass.
bool NearZero(const double* d) {
  return std::fabs(d[0]) < 1e-5 && std::fabs(d[1]) < 1e-5 && std::fabs(d[2]) < 1e-5;
}

// Gives the unit directions into and out of point k + 1. There is no wrap-around, so k + 2 must be
// a valid point index.
void Directions(rwtklLoop* loop, int k, double* d1, double* d2) {
  const double* a = loop->GetPoint(k)->p;
  const double* b = loop->GetPoint(k + 1)->p;
  const double* c = loop->GetPoint(k + 2)->p;
  for (int i = 0; i < 3; ++i) {
    d1[i] = b[i] - a[i];
    d2[i] = c[i] - b[i];
  }
  rwtklNormalize(d1);
  rwtklNormalize(d2);
}

// An angle near 0 (straight on) and one near 180 (doubling back) both count as flat. A loop with
// one or two points has no corner to test and counts as straight, which lets the clean-up delete
// loops thinned down that far. An empty loop does not.
bool IsStraight(rwtklLoop* loop) {
  const int count = loop->GetPointCount();
  if (count == 0) return false;
  for (int k = 0; k + 2 < count; ++k) {
    double d1[3], d2[3];
    Directions(loop, k, d1, d2);
    if (NearZero(d1) || NearZero(d2)) continue;
    const double a = rwtklAngleDegrees(d1, d2);
    const bool flat = (a >= -1e-5 && a <= 1e-5) || (a >= 179.99999 && a <= 180.00001);
    if (!flat) return false;
  }
  return true;
}

// Marks first and deletes afterwards, so each corner is judged with its original neighbours. Only
// a reversal near 180 degrees or a coinciding neighbour marks a point; points on a straight run
// stay. The first and last points are not tested as corners.
void RemoveSpikes(rwtklLoop* loop) {
  const int count = loop->GetPointCount();
  std::vector<int> marked;
  for (int k = 0; k < count; ++k) loop->GetPoint(k)->mark = 0;
  for (int k = 0; k + 2 < count; ++k) {
    double d1[3], d2[3];
    Directions(loop, k, d1, d2);
    bool spike = NearZero(d1) || NearZero(d2);
    if (!spike) {
      const double a = rwtklAngleDegrees(d1, d2);
      spike = a > 179.0 && a < 181.0;
    }
    if (spike) loop->GetPoint(k + 1)->mark = 1;
  }
  rwtklList* list = loop->GetPointList();
  // Going backwards keeps the positions still to be visited valid while entries are removed.
  for (int k = list->GetCount() - 1; k >= 0; --k) {
    rwtklLoopPoint* p = static_cast<rwtklLoopPoint*>(*list->SeekTo(k));
    if (p->mark) {
      delete p;
      list->RemoveCurrent();
    }
  }
}

}  // namespace

// Order matters: joining comes first so that fragments are not thrown away as too small, then
// overlapping, tiny and straight loops go, and spikes are cut last. Loops are deleted along the
// way, so the caller must keep no other pointers to them.
void rwtklCleanUpSectionLoops(rwtklLoopList* loops, const double* n) {
  // Open loops (and loops too small to close) are joined end to nearest end.
  std::vector<rwtklLoop*> open;
  for (int i = 0; i < loops->GetCount(); ++i) {
    rwtklLoop* l = loops->GetAt(i);
    if (!l->IsClosed() || l->GetPointCount() < 3) {
      // A closed loop of fewer than three points is reopened so that it can be joined like the
      // others.
      l->SetClosed(0);
      open.push_back(l);
    }
  }
  for (int pass = 0; pass < 20 && !open.empty(); ++pass) {
    for (size_t x = 0; x < open.size(); ++x) {
      rwtklLoop* X = open[x];
      if (X->IsClosed() || X->GetPointCount() == 0) continue;
      const double* s = X->GetFirstPoint()->p;
      const double* t = X->GetLastPoint()->p;
      // The loop's own gap is the bar for joining. With a gap of 2, another loop's end at 0.5 is
      // joined, but one at 3 is not.
      const double e = rwtklDistance(s, t);
      double g = 1e15;
      int kind = 0;
      size_t best = 0;
      for (size_t y = 0; y < open.size(); ++y) {
        rwtklLoop* Y = open[y];
        if (y == x || Y->IsClosed() || Y->GetPointCount() == 0) continue;
        const double d[4] = {rwtklDistance(s, Y->GetFirstPoint()->p), rwtklDistance(s, Y->GetLastPoint()->p),
                             rwtklDistance(t, Y->GetFirstPoint()->p), rwtklDistance(t, Y->GetLastPoint()->p)};
        for (int k = 0; k < 4; ++k)
          if (d[k] < g - 1e-5) {
            g = d[k];
            // Kinds 2 and 3 pair the start of X with the first and last point of Y; kinds 4 and 5
            // do the same for the end of X. A later candidate must be nearer by more than 1e-5, so
            // near ties keep the earlier one.
            kind = k + 2;
            best = y;
          }
      }
      if (kind == 0 || !(e > g)) continue;
      rwtklLoop* Y = open[best];
      // After this reversal the end of Y nearest to X is its first point in all four cases, which
      // is how both joining calls receive it.
      if (kind == 3 || kind == 5) Y->Reverse();
      if (kind == 2 || kind == 3) X->PrependPoints(Y);
      else X->AppendPoints(Y);
      loops->Remove(Y);
      delete Y;
      open.erase(open.begin() + static_cast<long>(best));
      // Erasing an entry ahead of X shifts X down by one; without this step the next loop would be
      // skipped.
      if (best < x) --x;
    }
  }
  // Of two loops sharing a point the smaller goes.
  std::vector<rwtklLoop*> removal;
  // A loop can lose against several others but may be deleted only once.
  auto listed = [&removal](rwtklLoop* l) {
    for (rwtklLoop* r : removal)
      if (r == l) return true;
    return false;
  };
  // rwtklLoop::SharesPoint (a point of one within 1e-5 of a point of the other) by buckets.
  const int count = loops->GetCount();
  // These pointers refer to points inside the loops, so no loop may be deleted or changed until
  // the comparisons are done.
  std::vector<std::vector<const double*>> coords(static_cast<size_t>(count));
  std::vector<rwtklPointBuckets> buckets;
  buckets.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    rwtklLoop* l = loops->GetAt(i);
    buckets.emplace_back(1e-5);
    for (int k = 0; k < l->GetPointCount(); ++k) {
      coords[static_cast<size_t>(i)].push_back(l->GetPoint(k)->p);
      buckets.back().Add(l->GetPoint(k)->p, k);
    }
  }
  auto shares = [&](int i, int j) {
    const std::vector<const double*>& a = coords[static_cast<size_t>(i)];
    for (const double* q : coords[static_cast<size_t>(j)])
      if (buckets[static_cast<size_t>(i)].FindFirst(q, [&a, q](int k) { return rwtklDistance(a[static_cast<size_t>(k)], q) < 1e-5; }) >= 0)
        return true;
    return false;
  };
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j) {
      rwtklLoop* a = loops->GetAt(i);
      rwtklLoop* b = loops->GetAt(j);
      if (!shares(i, j)) continue;
      // On equal areas the later loop goes. A loop already due for removal is still compared: if
      // areas 9 and 4 share a point, and 4 and 1 share another, both 4 and 1 go.
      rwtklLoop* gone = PlaneArea(a, n) >= PlaneArea(b, n) ? b : a;
      if (!listed(gone)) removal.push_back(gone);
    }
  for (rwtklLoop* r : removal) {
    loops->Remove(r);
    delete r;
  }
  for (int i = loops->GetCount() - 1; i >= 0; --i)
    if (loops->GetAt(i)->GetPointCount() < 3) {
      delete loops->GetAt(i);
      loops->RemoveAt(i);
    }
  for (int i = loops->GetCount() - 1; i >= 0; --i) {
    rwtklLoop* l = loops->GetAt(i);
    // Thinning comes before the straightness test, which would otherwise have to judge directions
    // between nearly equal points.
    l->RemoveClosePoints(5e-5);
    if (IsStraight(l)) {
      delete l;
      loops->RemoveAt(i);
    }
  }
  for (int i = 0; i < loops->GetCount(); ++i) RemoveSpikes(loops->GetAt(i));
}

// Returns 1005 for a null argument, an empty tree or a plane that cuts no facet, and 0 otherwise,
// even if clean-up leaves no loop. The new loops pass to the caller, whose normal is copied and
// left unchanged.
int rwtklKdTreeGrid::SlicePlane(const double* planePoint, const double* planeNormal, rwtklLoopList* loops) {
  if (!planePoint || !planeNormal || !loops || m_nodes.empty()) return 1005;
  double n[3] = {planeNormal[0], planeNormal[1], planeNormal[2]};
  rwtklNormalize(n);
  const double* p = planePoint;

  // Leaves the plane crosses, lower child first.
  std::vector<int> leaves;
  std::vector<int> stack;
  stack.push_back(0);
  while (!stack.empty()) {
    int node = stack.back();
    stack.pop_back();
    // Descends through lower children while the plane cuts the node's box; a negative index stands
    // for no child. A box that the plane misses drops its whole subtree.
    while (node >= 0 && rwtklPlaneCutsBox(p, n, GetNodeBox(node))) {
      if (IsLeaf(node)) {
        leaves.push_back(node);
        break;
      }
      // The upper child waits until the lower one's subtree is done.
      stack.push_back(GetUpper(node));
      node = GetLower(node);
    }
  }

  Slicer s;
  s.n = n;
  s.q = p;
  std::vector<rwtklLibFacet*> tested;
  for (int leaf : leaves) {
    const int count = GetLeafItemCount(leaf);
    for (int i = 0; i < count; ++i) {
      rwtklLibFacet* f = GetLeafItem(leaf, i);
      // A facet filed in several leaves is tested once. Marks must be clear on entry, since a
      // facet already marked would be left out of the cut.
      if (f->GetWorkListMark()) continue;
      f->SetWorkListMark(1);
      tested.push_back(f);
      if (f->IsCutByPlane(p, n)) s.cut.push_back(f);
    }
  }
  // Every facet tested gets its mark back, so a second cut without a reset misses none.
  for (rwtklLibFacet* f : tested) f->SetWorkListMark(0);
  if (s.cut.empty()) return 1005;

  // All segments must exist before the first walk, because walking relies on complete facet lists
  // and links.
  for (rwtklLibFacet* f : s.cut) s.MakeSegment(f);
  s.BuildVertexIndex();
  for (size_t i = 0; i < s.points.size(); ++i)
    if (!s.points[i].used) {
      s.Walk(static_cast<int>(i));
      if (s.chains.back().points.empty()) s.chains.pop_back();
    }
  // Stops early once no chain is open. Chains still open after five passes become open loops,
  // which the clean-up tries to join by distance.
  for (int pass = 0; pass < 5 && s.AnyOpen(); ++pass) s.JoinPass();

  for (const Chain& c : s.chains) {
    if (c.points.empty()) continue;
    rwtklLoop* loop = new rwtklLoop();
    loop->SetClosed(c.closed);
    // rwtklLoop::AddPointUnique by buckets: a point agreeing with one already added strictly
    // within 1e-5 on every axis is refused.
    rwtklPointBuckets added(1e-5);
    std::vector<const double*> positions;
    for (int idx : c.points) {
      const double* q = s.points[static_cast<size_t>(idx)].p;
      const int same = added.FindFirst(q, [&positions, q](int k) {
        const double* o = positions[static_cast<size_t>(k)];
        return std::fabs(o[0] - q[0]) < 1e-5 && std::fabs(o[1] - q[1]) < 1e-5 && std::fabs(o[2] - q[2]) < 1e-5;
      });
      if (same >= 0) continue;
      // The bucket number counts accepted points, not chain positions, so that it matches the
      // positions array after a refusal.
      added.Add(q, static_cast<int>(positions.size()));
      positions.push_back(q);
      loop->AddPoint(new rwtklLoopPoint(q, 0));
    }
    loops->Add(loop);
  }
  // Clean-up must come before nesting: it deletes loops, and links already set could then point to
  // freed ones.
  rwtklCleanUpSectionLoops(loops, n);
  loops->Nest(n, p);
  return 0;
}
