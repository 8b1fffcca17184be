// rwtklKdTreeHash: the vertex-merging structure of bodies and faces.
//
// A tree of boxes. A leaf holds up to its capacity of vertices (20 until the owner sets it;
// bodies and faces set 10); one more splits it at the middle of its longest axis, ties going to
// the later axis. The two children overlap by the tolerance along the split axis, and a vertex
// belongs to every leaf whose box widened by the tolerance contains it, so a point near a split
// plane is found from either side. Leaves whose volume is below the tolerance cubed, or whose
// every extent is below four tolerances (a split could not separate their points), do not split.
//
// A new vertex is filed in every leaf whose widened box contains it (not only the first): then
// any vertex within the tolerance of a later point stands in a leaf collected for that point, and
// two points closer than the tolerance on every axis always merge, whatever the split planes.
//
// The points may lie anywhere within +-1e12 on every axis. Rather than halving that box some
// forty times per axis before reaching a model's scale, the root is a cube around the first
// point (64 units wide, centred on a multiple of 32) that doubles, and the tree is filed again,
// whenever a point falls outside it; so the depth follows the model, about log2(n / capacity)
// plus the model's extent over its point spacing. Points beyond +-1e12 are kept in a plain
// overflow list and merged there, so no vertex is ever left unregistered (such points should not
// occur in a model).
//
// The tree does not own the vertices. Not thread-safe: Find remembers the leaves it collected
// for the following InsertFound.
#pragma once

#include <cstdint>
#include <vector>

class rwtklLibVertex;

class rwtklKdTreeHash {
public:
  // tolerance: coincidence tolerance per axis (strict), also the overlap of children and the
  // widening of the node boxes. The minimum node volume is tolerance cubed.
  explicit rwtklKdTreeHash(double tolerance);
  ~rwtklKdTreeHash();
  rwtklKdTreeHash(const rwtklKdTreeHash&) = delete;
  rwtklKdTreeHash& operator=(const rwtklKdTreeHash&) = delete;

  // Leaf capacity for the leaves made from now on (the root included while it is a leaf).
  void SetLeafCapacity(int capacity);
  int GetLeafCapacity() const { return m_leafCapacity; }
  double GetTolerance() const { return m_tolerance; }

  // The first filed vertex whose every coordinate lies strictly within the tolerance of p, leaves
  // in tree order (lower child first) and items in filing order; null when there is none.
  // Remembers the leaves of p for InsertFound (and may enlarge the root box to reach p).
  rwtklLibVertex* Find(const double* p);
  // Files the vertex in the leaves the last Find collected; the vertex must lie at that point.
  void InsertFound(rwtklLibVertex* vertex);
  // Files the vertex at its position, without a coincidence test.
  void Insert(rwtklLibVertex* vertex);
  // Forgets every vertex.
  void Clear();
  // True when no vertex has been filed or adopted since the last Clear.
  bool IsEmpty() const { return !m_hasRoot && !m_hasAdopted && m_filed.empty() && m_overflow.empty(); }
  // Takes over vertices merged elsewhere, as if every point of a sequence had gone through Find
  // and every new vertex through InsertFound: first is the sequence's first point, low and high
  // the smallest and largest coordinate per axis over all its points (they size the root as the
  // Finds would have), vertices the new vertices in the order they were made, each within the
  // limit. The tree is filed from them at the next Find or Insert (or inspection) and is then the
  // tree those calls would have left: a node splits once its widened box holds more than the
  // leaf capacity, whatever the order, and every leaf lists its vertices in filing order. Only
  // for an empty tree; otherwise nothing happens.
  void Adopt(const double* first, const double* low, const double* high, std::vector<rwtklLibVertex*> vertices);

  // Inspection (tests, statistics); they file adopted vertices first.
  int GetLeafCount() const;
  // Number of leaves that hold the vertex.
  int CountLeavesHolding(const rwtklLibVertex* vertex) const;
  int GetOverflowCount() const { return static_cast<int>(m_overflow.size()); }
  // Largest number of split nodes above a leaf.
  int GetDepth() const;

private:
  struct Node {
    double box[6];
    int32_t lower = -1;       // child indices into m_nodes; -1 in a leaf
    int32_t upper = -1;
    int32_t axis = 0;         // split node: the split axis
    double lowerMax = 0.0;    // split node: the lower child's maximum along the axis
    double upperMin = 0.0;    // split node: the upper child's minimum along the axis
    std::vector<rwtklLibVertex*> items;  // only leaves hold items
  };

  // Files the adopted vertices (see Adopt); nothing when there are none.
  void FileAdopted();
  bool InWidenedBox(const double* box, const double* p) const;
  bool InLimit(const double* p) const;
  void ResetRoot();
  void GrowRootTo(const double* p);
  void CollectLeaves(const double* p);
  void FileInto(int32_t node, rwtklLibVertex* vertex);
  bool ShouldSplit(const Node& node) const;
  void Split(int32_t node);

  double m_tolerance;
  double m_minVolume;
  int m_leafCapacity;
  bool m_hasRoot = false;                   // the root cube is placed at the first point
  double m_centre[3] = {0.0, 0.0, 0.0};     // root cube
  double m_half = 0.0;
  std::vector<Node> m_nodes;                // m_nodes[0] is the root
  std::vector<rwtklLibVertex*> m_filed;     // every vertex in the tree, in filing order
  std::vector<rwtklLibVertex*> m_overflow;  // vertices beyond +-1e12
  std::vector<int32_t> m_found;             // leaves collected by the last Find
  bool m_foundOutside = false;              // the last Find's point lay beyond +-1e12
  std::vector<int32_t> m_stack;             // scratch for the traversals
  bool m_hasAdopted = false;                // Adopt was called and the tree not yet filed
  std::vector<rwtklLibVertex*> m_adopted;   // adopted, not yet filed (see Adopt)
  double m_adoptedFirst[3] = {0.0, 0.0, 0.0};
  double m_adoptedLow[3] = {0.0, 0.0, 0.0};
  double m_adoptedHigh[3] = {0.0, 0.0, 0.0};
};
