// rwtklKdTreeGrid (grid type 2): a tree of boxes over a body's facets, each box split in two at the
// middle of an axis (normally its longest) once it holds more than 20 facets. It answers the ray queries, the
// nearest facet within a radius, the inscribed-sphere search and a real sphere-emptiness test.
//
// Storage: the nodes are records in one flat array (node 0 is the root; a node's children are
// made together, after it), facets are kept once in a table and leaves refer to them by int32
// index. While facets are inserted one by one each leaf keeps its own index list (the top-down
// build of InsertMany packs the lists into one array as it numbers the nodes); Finalize shrinks
// the leaf boxes to their facets, packs every list into one array and, unless told not to, gives the nodes
// of up to kSlabItems items a slab along their mean facet normal (for the sphere search; built on
// several threads unless "VD_NUM_PROCESSORS" is "1", with the same result either way). The behaviour is that of a tree of
// node objects (same splits, same leaf order, same answers); only the layout is compact.
//
// Splitting: at the middle of the longest axis, unless more than half of the leaf's facets reach
// across that plane by their boxes: then at the middle of the axis that separates them best, and
// when every axis leaves more than half of them in both halves (long thin facets crossing the
// leaf, a fan's triangles meeting in it) the leaf stays whole until it holds twice as many. A node
// smaller than the minimum node volume (the largest extent to the power 3/13, or for finely
// tessellated bodies the cube of twice the mean facet size when that is smaller) never splits,
// nor one 200 levels deep.
// Queries: the ray queries visit the leaves nearest first and pass by subtrees whose facets lie
// beyond the best hit, settling equally near hits as the plain walk from the start leaf would;
// the inscribed-sphere search finds the smallest bounding sphere directly (see
// rwtklKdTreeGridSphere.cpp), tells which of several facets giving it the plain walk keeps from
// the walk's order, and keeps the plain walk where rounding could decide.
// Units: the box, the mean facet size and every query are in the grid's units (see rwtklGrid.h).
// Ownership: the tree never owns its facets.
// Thread-safety: built by one caller (InsertMany builds subtrees on several threads, with the
// tree of the one-by-one insertion); every query only reads the tree and keeps its traversal
// stack and scratch on the caller's stack (no heap), so many threads may query one tree at once;
// the sphere search also keeps its last searches from facet corners, each thread its own.
// The only write of a query is LargestFreeSegment's hit facet on the facet being measured.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "grids/rwtklDefaultInit.h"
#include "grids/rwtklGrid.h"

class rwtklKdTreeGrid : public rwtklGrid {
public:
  // Over the body's box with the body's mean facet size.
  explicit rwtklKdTreeGrid(rwtklLibBody* body);
  // Over the given box (six doubles) with the given mean facet size.
  rwtklKdTreeGrid(const double* box, double meanFacetSize);
  ~rwtklKdTreeGrid() override;

  int GetType() override { return 2; }
  // Shrinks the leaf boxes, packs the lists and clears *progressHolder.
  void Finalize(rwtklProgressCallback* progressHolder) override;
  bool Insert(rwtklLibFacet* facet) override;
  // Inserts the facets as Insert would one after the other: the same splits, the same leaves
  // holding the same facets in the same order, the same facets kept. Into a tree that holds no
  // facet yet the tree is built top-down, its subtrees on several threads unless serial (nodes
  // are then numbered in another order, children still made together after their parent);
  // otherwise Insert runs facet by facet. Returns the number of facets filed.
  size_t InsertMany(rwtklLibFacet* const* facets, size_t count, bool serial);
  // The same, taking over the caller's array as the tree's facet table where it can (a fresh
  // tree, no null facet) instead of copying it; facets is left empty either way.
  size_t InsertMany(std::vector<rwtklLibFacet*>&& facets, bool serial);
  rwtklLibFacet* FirstHit(const double* origin, const double* direction,
                          rwtklOperationParams* params, double* outSquaredDistance,
                          rwtklLibFacet* skip) override;
  rwtklLibFacet* LastHit(const double* origin, const double* direction,
                         double* outSquaredDistance) override;
  // True when no facet other than facet itself comes nearer the centre than the radius (less
  // 1e-5, so facets tangent to the sphere, such as the facet's own flat neighbours, do not count).
  bool IsSphereEmpty(rwtklLibFacet* facet, const double* origin, const double* centre,
                     double radius) override;
  bool NearestFacetWithin(const double* point, double* radius, rwtklLibFacet** outFacet,
                          double slack) override;
  // Inscribed-sphere search: radius of the largest sphere touching facet at rayOrigin, centre on
  // the line towards endPoint, holding no other facet; -1 when none. endPoint is not changed.
  double LargestFreeSegment(rwtklOperationParams* params, rwtklLibFacet* facet,
                            const double* rayOrigin, double* endPoint) override;
  rwtklLibFacet* NearestFacetAt(const double* point, double* radius) override;
  // Readies the nearest-facet search for many queries (after Finalize, before the queries, on
  // one caller; the work is spread over several threads unless serial): each facet's reach about
  // its centroid and its spread off its plane, which let the search pass by facets beside the
  // point without their triangle tests. The answers are the same with or without.
  void PrepareNearestSearch(bool serial);
  // Whether Finalize gives the nodes their slabs (the default), which only the inscribed-sphere
  // search uses: a tree for other searches (clearance, nearest facet) saves their set-up. The
  // search answers the same either way, only more slowly without them.
  void SetSphereSlabs(bool wanted) { m_slabsWanted = wanted; }
  // Readies the inscribed-sphere search on a packed tree that was finalized without its slabs:
  // builds them (on several threads unless "VD_NUM_PROCESSORS" is "1") and keeps them from then
  // on; nothing to do when they are there. On one caller, before the queries.
  void PrepareSphereSearch();
  // Section loops of the plane (sections/rwtklPlaneSlice.cpp): 0 with the nested loops appended
  // to the list (the caller owns them), 1005 when the plane cuts no facet. Every facet tested
  // leaves with its work-list mark clear; a facet marked before the call is passed over.
  int SlicePlane(const double* planePoint, const double* planeNormal, rwtklLoopList* loops) override;
  // The same search by the plain walk alone (slower when the start sphere is large); it gives
  // the same radius and hit facet and serves as the reference in tests. With passBy the walk
  // passes by what cannot lower the radius, as the search does when it walks.
  double LargestFreeSegmentByWalk(rwtklLibFacet* facet, const double* rayOrigin, const double* endPoint,
                                  bool passBy = false);

  // Sphere test for the clearance: the first facet (tree order) whose triangle comes nearer the
  // centre than radius - 1e-5, passing by the excluded facets; null when the sphere is empty.
  rwtklLibFacet* FindFacetWithin(const double* centre, double radius,
                                 rwtklLibFacet* const* exclude, int excludeCount);

  // Longest axis of the extents: 0 when dx > dy and dx > dz; 2 when dx > dy and dz >= dx; 1 when
  // dy >= dx and dy > dz; 2 otherwise (ties favour the later axis).
  static int LongestAxis(double dx, double dy, double dz);

  // Inspection (tests, slicing, statistics). Node 0 is the root.
  int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
  bool IsLeaf(int node) const { return m_nodes[node].lower < 0; }
  int GetLower(int node) const { return m_nodes[node].lower; }
  int GetUpper(int node) const { return m_nodes[node].upper; }
  int GetParent(int node) const { return m_nodes[node].parent; }
  const double* GetNodeBox(int node) const { return m_nodes[node].box; }
  int GetLeafItemCount(int node) const;
  rwtklLibFacet* GetLeafItem(int node, int index) const;
  double GetMinNodeVolume() const { return m_minVolume; }
  double GetMeanFacetSize() const { return m_meanFacetSize; }
  int GetLeafCapacity() const { return m_leafCapacity; }
  // The nodes have their slabs (see SetSphereSlabs).
  bool HasSphereSlabs() const { return m_packed && m_slabs.size() == m_nodes.size(); }
  // Facets filed (each once, in insertion order).
  int GetFacetCount() const { return static_cast<int>(m_facets.size()); }
  rwtklLibFacet* GetFacet(int index) const { return m_facets[index]; }

  // Deepest level a node may reach; the minimum node volume keeps real trees far shallower.
  static constexpr int kMaxDepth = 200;

private:
  struct Node {
    double box[6];
    // Union of the boxes of the facets below, grown by 2e-5 and rounded outwards to floats (only
    // ever used to pass subtrees by, so a slightly larger box is safe).
    float itemBox[6] = {3e38f, 3e38f, 3e38f, -3e38f, -3e38f, -3e38f};
    int32_t lower = -1;
    int32_t upper = -1;
    int32_t parent = -1;
    int32_t depth = 0;
    int32_t first = 0;   // packed list: m_items[first .. first + count)
    int32_t count = 0;
    int32_t preorder = 0;
    int32_t retryAt = 0;  // a leaf whose every split shared most items: splits again only past this
  };
  friend struct rwtklKdTreeGridWalk;

  void Init(const double* box, double meanFacetSize);
  // The node's item box as doubles.
  void ItemBox(int32_t node, double* out) const {
    for (int i = 0; i < 6; ++i) out[i] = m_nodes[node].itemBox[i];
  }
  void StoreFacetBox(rwtklLibFacet* facet, std::array<float, 6>* out) const;
  bool InsertAt(int32_t node, int32_t item);
  void SplitLeaf(int32_t node);
  // The axis to split the leaf along: the longest, unless most of its items would then lie in
  // both children and another axis separates them better; -1 when none does (see Node::retryAt).
  int ChooseSplitAxis(int32_t node);
  bool ShouldSplit(int32_t node) const;
  // The split rules on a node's box, depth, item count and retry mark (see Node::retryAt).
  bool ShouldSplitBox(const double* box, int32_t depth, size_t size, int32_t retryAt) const;
  int ChooseAxis(const double* box, const std::vector<int32_t>& items, int32_t* retryAt) const;
  struct BuildNode;
  // Whether InsertMany may build the tree top-down from these facets (see InsertMany).
  bool CanBuildFresh(rwtklLibFacet* const* facets, size_t count) const;
  // The top-down build of the facets already in m_facets; returns the number filed.
  size_t BuildFresh(bool serial);
  void BuildSubtree(BuildNode* node, const std::array<double, 6>& box, std::vector<int32_t> sequence,
                    unsigned char* filed, bool parallel);
  // The records of the built subtree under the number id (see InsertMany), with the leaf lists
  // packed into m_items: the node's own list (a leaf's) at first, the lists of the leaves
  // numbered from next on at at.
  void NumberSubtree(BuildNode* node, int32_t id, const std::array<double, 6>& box, int32_t next, size_t first,
                     size_t at, const std::vector<int32_t>& renumber, bool parallel);
  bool ItemOverlaps(int32_t item, const double* box) const;
  // FindFacetWithin; with anyFacet the first facet found in a walk that may start below the
  // root, which is a facet exactly when FindFacetWithin finds one (IsSphereEmpty).
  rwtklLibFacet* FacetWithin(const double* centre, double radius, rwtklLibFacet* const* exclude, int excludeCount,
                             bool anyFacet) const;
  void Thaw();
  // Leaf items, before or after packing.
  const int32_t* LeafItems(int32_t node, int32_t* count) const;

  rwtklLibFacet* RayQuery(const double* origin, const double* direction, rwtklLibFacet* skip,
                          bool farthest, double* outSquaredDistance);
  // The plain sphere walk; prune passes by what cannot lower the radius (same result).
  bool SphereSearchFromLeaf(int32_t leaf, rwtklLibFacet* facet, const double* a, const double* u,
                            double* radius, bool prune);
  bool SphereLeafSearch(int32_t leaf, rwtklLibFacet* facet, const double* a, const double* u,
                        double* radius, bool prune);
  bool SphereCandidate(rwtklLibFacet* facet, rwtklLibFacet* other, const double* a, const double* u,
                       double radius, double* c, bool* sameSurface);
  // The inscribed-sphere search itself (LargestFreeSegment without reuse).
  double SphereSearch(rwtklLibFacet* facet, const double* a, const double* b);
  // The facets giving the least radius a sphere search found (with their numbers in the facet
  // table), the first one found first; full when there were more than it holds (they are then
  // not all known).
  struct SphereTies {
    static constexpr int kMost = 16;
    rwtklLibFacet* facets[kMost];
    int32_t items[kMost];
    int count = 0;
    bool full = false;
  };
  bool SphereMinimum(int32_t leaf, rwtklLibFacet* facet, const double* a, const double* u, double* radius,
                     rwtklLibFacet** bounding, bool* tied, SphereTies* ties = nullptr);
  // Of the facets tied at the least radius least (below the start radius start), the one the
  // plain walk from the start leaf keeps; null when its rounding could let it keep another.
  rwtklLibFacet* SphereTieWinner(int32_t leaf, rwtklLibFacet* facet, const double* a, const double* u,
                                 double least, double start, const SphereTies& ties) const;

  // A slab that holds every vertex of a node's facets: the points p with lo <= n . p <= hi for
  // the node's mean facet normal n (not of unit length; zero when the node has no slab). On a
  // curved wall it is far thinner than the node's box, which is what lets the sphere search pass
  // by the facets beside the sphere's point of contact. Made by Finalize for the nodes holding
  // at most kSlabItems items below them.
  struct Slab {
    float n[3] = {0.0f, 0.0f, 0.0f};
    float lo = 0.0f;
    float hi = 0.0f;
  };
  static constexpr int kSlabItems = 4096;
  void BuildSlabs();
  // The sphere (centre a + r u, radius r) lies clear of the node's slab by more than rounding.
  bool MissesSlab(int32_t node, const double* a, const double* u, double r) const;

  // Per facet, after PrepareNearestSearch: the largest distance of a corner from the centroid and
  // of a corner from the plane through the centroid along the unit normal, both rounded up;
  // reach +inf where the facet's normal is unusable.
  struct FacetSpread {
    float reach = 0.0f;
    float offPlane = 0.0f;
  };
  std::vector<FacetSpread> m_spreads;

  std::vector<Node> m_nodes;
  std::vector<Slab> m_slabs;  // by node, after Finalize
  std::vector<rwtklLibFacet*> m_facets;
  std::vector<std::vector<int32_t>> m_lists;  // per-node lists while inserting one by one
  // The leaf lists packed in node order (Node::first, Node::count): after Finalize, and straight
  // from the top-down build of InsertMany (m_listsPacked).
  rwtklFillVector<int32_t> m_items;
  // Facet boxes by facet number, rounded outwards: used while inserting and, after Finalize, by
  // the sphere search to pass by facets outside the sphere without reading them.
  rwtklFillVector<std::array<float, 6>> m_boxes;
  bool m_packed = false;       // finalized
  bool m_listsPacked = false;  // the leaf lists are in m_items, not in m_lists
  bool m_slabsWanted = true;
  // Names this tree as packed now (a new number at every Finalize), for the sphere searches kept
  // for reuse on each thread (rwtklKdTreeGridSphere.cpp).
  uint64_t m_packing = 0;
  int m_leafCapacity = 20;
  double m_minVolume = 0.0;
  double m_meanFacetSize = 0.0;
};
