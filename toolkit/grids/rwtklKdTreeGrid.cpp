#include "grids/rwtklKdTreeGrid.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "compute/rwtklCompute.h"
#include "core/rwtklGeometry.h"
#include "core/rwtklMemory.h"
#include "grids/rwtklGridFacet.h"
#include "grids/rwtklKdTreeGridWalk.h"

rwtklKdTreeGrid::rwtklKdTreeGrid(const double* box, double meanFacetSize) { Init(box, meanFacetSize); }

rwtklKdTreeGrid::~rwtklKdTreeGrid() = default;

void rwtklKdTreeGrid::Init(const double* box, double meanFacetSize) {
  Node root;
  for (int i = 0; i < 6; ++i) root.box[i] = box ? box[i] : (i < 3 ? 1e9 : -1e9);
  m_nodes.clear();
  m_nodes.push_back(root);
  m_lists.assign(1, {});
  m_meanFacetSize = meanFacetSize;
  double extent = 0.0;
  for (int a = 0; a < 3; ++a) extent = std::fmax(extent, std::fabs(root.box[a + 3] - root.box[a]));
  // The largest extent to the power 1/13, cubed: about 4.92 for an extent of 1000. It bounds the
  // depth where many facets crowd into one spot. For finely tessellated bodies, whose facets are
  // much smaller than that, a node may go on splitting down to the volume of a cube of twice the
  // mean facet size, so that leaves keep about their capacity of facets as the body grows
  // (splitting much below the facet size would only copy the same facets into both children).
  const double v = std::pow(extent, 0.07692307692307693);
  m_minVolume = v * v * v;
  const double facetCube = 8.0 * meanFacetSize * meanFacetSize * meanFacetSize;
  if (facetCube > 0.0 && facetCube < m_minVolume) m_minVolume = facetCube;
}

int rwtklKdTreeGrid::LongestAxis(double dx, double dy, double dz) {
  dx = std::fabs(dx);
  dy = std::fabs(dy);
  dz = std::fabs(dz);
  if (dx > dy && dx > dz) return 0;
  if (dx > dy && dz >= dx) return 2;
  if (dy >= dx && dy > dz) return 1;
  return 2;
}

namespace {
float Down(double v) { return std::nextafter(static_cast<float>(v), -std::numeric_limits<float>::infinity()); }
float Up(double v) { return std::nextafter(static_cast<float>(v), std::numeric_limits<float>::infinity()); }
}  // namespace

void rwtklKdTreeGrid::StoreFacetBox(rwtklLibFacet* facet, std::array<float, 6>* out) const {
  double box[6];
  rwtklGridFacetBox(facet, box);
  for (int a = 0; a < 3; ++a) {
    (*out)[a] = Down(box[a]);
    (*out)[a + 3] = Up(box[a + 3]);
  }
}

bool rwtklKdTreeGrid::ItemOverlaps(int32_t item, const double* box) const {
  // The facet's own test overlaps its triangle with the box grown by 5e-6. A facet whose box is
  // clearly apart from that grown box cannot overlap it, one whose box lies clearly inside does;
  // only the rest need the triangle test. The 1e-6 margins are far above the rounding of either.
  if (static_cast<size_t>(item) < m_boxes.size()) {
    // The stored box is rounded outwards, so both shortcuts stay on the safe side.
    const float* fb = m_boxes[item].data();
    int outside = 0;  // axes on which the facet's box is not clearly within the grown box
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
      const double lo = box[a] - 5e-6, hi = box[a + 3] + 5e-6;
      if (fb[a] > hi + 1e-6 || fb[a + 3] < lo - 1e-6) return false;
      if (fb[a] < lo + 1e-6 || fb[a + 3] > hi - 1e-6) {
        ++outside;
        axis = a;
      }
    }
    if (outside == 0) return true;
    if (outside == 1) {
      // Within the box on two axes: the triangle takes every value of its range on the third
      // axis, at points whose other two coordinates lie in the box, so it meets the box as
      // soon as that range clearly overlaps the box's (the facet's exact box decides; a facet
      // that only grazes the box is left to the full test). This is the common case of a
      // facet across a splitting plane.
      double exact[6];
      rwtklGridFacetBox(m_facets[item], exact);
      if (exact[axis] <= box[axis + 3] + 5e-6 - 1e-6 && exact[axis + 3] >= box[axis] - 5e-6 + 1e-6) return true;
    }
  }
  return rwtklGridFacetInBox(m_facets[item], box);
}

bool rwtklKdTreeGrid::ShouldSplit(int32_t node) const {
  const Node& n = m_nodes[node];
  return ShouldSplitBox(n.box, n.depth, m_lists[node].size(), n.retryAt);
}

bool rwtklKdTreeGrid::ShouldSplitBox(const double* box, int32_t depth, size_t count, int32_t retryAt) const {
  const double volume = std::fabs((box[3] - box[0]) * (box[4] - box[1]) * (box[5] - box[2]));
  if (volume < m_minVolume) return false;
  if (depth >= kMaxDepth) return false;
  const int size = static_cast<int>(count);
  return size > m_leafCapacity && size > retryAt;
}

int rwtklKdTreeGrid::ChooseSplitAxis(int32_t node) {
  return ChooseAxis(m_nodes[node].box, m_lists[node], &m_nodes[node].retryAt);
}

int rwtklKdTreeGrid::ChooseAxis(const double* box, const std::vector<int32_t>& items, int32_t* retryAt) const {
  const int longest = LongestAxis(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
  if (m_boxes.size() < m_facets.size()) return longest;  // no boxes to judge by
  // Items that would land in both halves of a split along the axis. Long thin facets (slivers,
  // the triangles of a fan) cross a leaf from side to side: split across them they stay in both
  // children, and splitting on would only copy them into ever more leaves.
  // Judged by the facets' stored boxes (cheap, and on the safe side for slanted facets): an item
  // whose box reaches across the middle plane would be copied into both children.
  auto shared = [&](int axis) {
    if (!(box[axis + 3] - box[axis] > 0.0)) return items.size();
    const double middle = (box[axis] + box[axis + 3]) / 2.0;
    size_t both = 0;
    for (int32_t item : items) {
      const float* fb = m_boxes[static_cast<size_t>(item)].data();
      if (fb[axis] < middle && fb[axis + 3] > middle) ++both;
    }
    return both;
  };
  const size_t half = items.size() / 2;
  size_t best = shared(longest);
  if (best <= half) return longest;
  int bestAxis = longest;
  for (int axis = 0; axis < 3; ++axis) {
    if (axis == longest) continue;
    const size_t s = shared(axis);
    if (s < best) {
      best = s;
      bestAxis = axis;
    }
  }
  if (best <= half) return bestAxis;
  // No split separates the items: the leaf stays whole until it holds twice as many.
  *retryAt = static_cast<int32_t>(std::min<size_t>(2 * items.size(), INT32_MAX / 2));
  return -1;
}

void rwtklKdTreeGrid::SplitLeaf(int32_t node) {
  const int axis = ChooseSplitAxis(node);
  if (axis < 0) return;
  const int32_t lower = static_cast<int32_t>(m_nodes.size());
  const int32_t upper = lower + 1;
  Node lo, up;
  const Node& n = m_nodes[node];
  for (int i = 0; i < 6; ++i) lo.box[i] = up.box[i] = n.box[i];
  const double middle = (n.box[axis] + n.box[axis + 3]) / 2.0;
  lo.box[axis + 3] = middle;
  up.box[axis] = middle;
  lo.parent = up.parent = node;
  lo.depth = up.depth = n.depth + 1;
  m_nodes.push_back(lo);
  m_nodes.push_back(up);
  m_nodes[node].lower = lower;
  m_nodes[node].upper = upper;
  m_lists.emplace_back();
  m_lists.emplace_back();
  std::vector<int32_t> items;
  items.swap(m_lists[node]);
  for (int32_t item : items) {
    // An item may land in both children; one that overlaps neither is dropped.
    if (ItemOverlaps(item, m_nodes[lower].box)) InsertAt(lower, item);
    if (ItemOverlaps(item, m_nodes[upper].box)) InsertAt(upper, item);
  }
}

bool rwtklKdTreeGrid::InsertAt(int32_t node, int32_t item) {
  if (m_nodes[node].lower >= 0) {
    bool filed = false;
    const int32_t lower = m_nodes[node].lower;
    const int32_t upper = m_nodes[node].upper;
    if (ItemOverlaps(item, m_nodes[lower].box)) filed = InsertAt(lower, item) || filed;
    if (ItemOverlaps(item, m_nodes[upper].box)) filed = InsertAt(upper, item) || filed;
    return filed;
  }
  // A leaf takes any item without a box test.
  m_lists[node].push_back(item);
  if (ShouldSplit(node)) SplitLeaf(node);
  return true;
}

void rwtklKdTreeGrid::Thaw() {
  if (!m_listsPacked) return;
  m_boxes.resize(m_facets.size());
  for (size_t i = 0; i < m_facets.size(); ++i) StoreFacetBox(m_facets[i], &m_boxes[i]);
  m_lists.assign(m_nodes.size(), {});
  for (size_t n = 0; n < m_nodes.size(); ++n) {
    const Node& node = m_nodes[n];
    if (node.lower < 0) m_lists[n].assign(m_items.begin() + node.first, m_items.begin() + node.first + node.count);
  }
  m_items.clear();
  m_items.shrink_to_fit();
  m_packed = false;
  m_listsPacked = false;
}

bool rwtklKdTreeGrid::Insert(rwtklLibFacet* facet) {
  if (!facet) return false;
  Thaw();
  const int32_t item = static_cast<int32_t>(m_facets.size());
  m_facets.push_back(facet);
  std::array<float, 6> box;
  StoreFacetBox(facet, &box);
  m_boxes.push_back(box);
  if (InsertAt(0, item)) return true;
  m_facets.pop_back();
  m_boxes.pop_back();
  return false;
}

// A node of the top-down build; numbered into m_nodes when the tree is complete. Its box is
// not kept: it follows from the root's box and the split axes on the way down, and the numbering
// works it out again the same way (a large tree has hundreds of thousands of nodes).
struct rwtklKdTreeGrid::BuildNode {
  int16_t depth = 0;    // at most kMaxDepth
  int16_t axis = -1;    // the split axis of a node with children
  int32_t retryAt = 0;
  int32_t size = 1;     // nodes in the subtree
  int32_t entries = 0;  // list entries of the leaves in the subtree (packed at int32 places)
  BuildNode* lower = nullptr;
  BuildNode* upper = nullptr;
  std::vector<int32_t> items;  // a leaf's list
  ~BuildNode() {
    delete lower;
    delete upper;
  }
};

// The node as Insert would see the sequence arrive: a leaf taking items until a split rule
// splits it; then every item so far and every later one goes to each child it overlaps, in
// sequence order, and each child sees its own sequence the same way. An item that arrives while
// the node is a leaf is kept in the tree (filed) whatever later splits do with it.
namespace {
// Trees of at least this many items hand the memory of their build back to the system.
constexpr size_t kReturnMemoryItems = size_t(1) << 16;

// The boxes of the two children of a node split on the axis at the middle of its box.
void SplitBox(const std::array<double, 6>& box, int axis, std::array<double, 6>* lower, std::array<double, 6>* upper) {
  *lower = box;
  *upper = box;
  const double middle = (box[axis] + box[axis + 3]) / 2.0;
  (*lower)[axis + 3] = middle;
  (*upper)[axis] = middle;
}
}  // namespace

void rwtklKdTreeGrid::BuildSubtree(BuildNode* node, const std::array<double, 6>& box, std::vector<int32_t> sequence,
                                   unsigned char* filed, bool parallel) {
  // Hundreds of thousands are alive at the peak of the build: 56 bytes fill a 64-byte heap block.
  static_assert(sizeof(BuildNode) <= 56);
  std::vector<int32_t>& list = node->items;
  // Room for a full leaf at once: a node grown entry by entry costs several small blocks, and
  // hundreds of thousands of nodes leave their freed blocks scattered over the heap.
  list.reserve(std::min(sequence.size(), static_cast<size_t>(m_leafCapacity) + 1));
  size_t split = sequence.size();
  int axis = -1;
  for (size_t p = 0; p < sequence.size(); ++p) {
    list.push_back(sequence[p]);
    if (!ShouldSplitBox(box.data(), node->depth, list.size(), node->retryAt)) continue;
    axis = ChooseAxis(box.data(), list, &node->retryAt);
    if (axis < 0) continue;
    split = p;
    break;
  }
  const size_t kept = split < sequence.size() ? split + 1 : sequence.size();
  // Distinct items only reach one node once, but several subtrees may mark the same item.
  for (size_t p = 0; p < kept; ++p) {
    unsigned char& f = filed[static_cast<size_t>(sequence[p])];
#pragma omp atomic write
    f = 1;
  }
  if (axis < 0) {
    node->entries = static_cast<int32_t>(list.size());
    return;
  }

  BuildNode* lower = new BuildNode;
  BuildNode* upper = new BuildNode;
  std::array<double, 6> lowerBox, upperBox;
  SplitBox(box, axis, &lowerBox, &upperBox);
  node->axis = static_cast<int16_t>(axis);
  lower->depth = upper->depth = static_cast<int16_t>(node->depth + 1);
  node->lower = lower;
  node->upper = upper;
  std::vector<int32_t>().swap(list);
  std::vector<int32_t> lowerItems, upperItems;
  // An item may go to both children; one that overlaps neither goes nowhere. Near the root,
  // where a node holds most items, the overlap tests are shared among the workers first.
  constexpr size_t kSharedTests = size_t(1) << 15;
  if (parallel && sequence.size() > kSharedTests) {
    std::vector<unsigned char> where(sequence.size());
    const long count = static_cast<long>(sequence.size());
    const double* lowerCorners = lowerBox.data();
    const double* upperCorners = upperBox.data();
#pragma omp taskloop grainsize(4096) shared(where, sequence)
    for (long i = 0; i < count; ++i) {
      const int32_t item = sequence[static_cast<size_t>(i)];
      where[static_cast<size_t>(i)] = static_cast<unsigned char>((ItemOverlaps(item, lowerCorners) ? 1 : 0) |
                                                                 (ItemOverlaps(item, upperCorners) ? 2 : 0));
    }
    // The children's sizes are known here: each list in one block of its own size.
    size_t toLower = 0, toUpper = 0;
    for (const unsigned char w : where) {
      toLower += w & 1;
      toUpper += (w >> 1) & 1;
    }
    lowerItems.reserve(toLower);
    upperItems.reserve(toUpper);
    for (size_t i = 0; i < sequence.size(); ++i) {
      if (where[i] & 1) lowerItems.push_back(sequence[i]);
      if (where[i] & 2) upperItems.push_back(sequence[i]);
    }
  } else {
    lowerItems.reserve(sequence.size() / 2 + 16);
    upperItems.reserve(sequence.size() / 2 + 16);
    for (int32_t item : sequence) {
      if (ItemOverlaps(item, lowerBox.data())) lowerItems.push_back(item);
      if (ItemOverlaps(item, upperBox.data())) upperItems.push_back(item);
    }
  }
  std::vector<int32_t>().swap(sequence);
  constexpr size_t kTaskItems = 4096;
  if (parallel && lowerItems.size() + upperItems.size() > kTaskItems) {
#pragma omp task firstprivate(lower, filed, parallel) shared(lowerItems, lowerBox)
    BuildSubtree(lower, lowerBox, std::move(lowerItems), filed, parallel);
#pragma omp task firstprivate(upper, filed, parallel) shared(upperItems, upperBox)
    BuildSubtree(upper, upperBox, std::move(upperItems), filed, parallel);
#pragma omp taskwait
  } else {
    BuildSubtree(lower, lowerBox, std::move(lowerItems), filed, parallel);
    BuildSubtree(upper, upperBox, std::move(upperItems), filed, parallel);
  }
  node->size = 1 + lower->size + upper->size;
  node->entries = lower->entries + upper->entries;
}

// Numbers: the root 0, each node's two children together, lower first, depth first. So the
// children of the node numbered id get next and next + 1, and the subtrees below them the
// numbers after, the lower child's first: each subtree is numbered on its own, and the large ones
// as tasks. The leaf lists are packed in number order, as Finalize packs them: the lists of the
// two children (those that are leaves) come first, then those of the lower child's subtree, then
// those of the upper's. Each build node goes once numbered and its list packed (the root is not
// on the heap), so that no list is held twice; InsertMany then hands the build's memory back.
void rwtklKdTreeGrid::NumberSubtree(BuildNode* node, int32_t id, const std::array<double, 6>& box, int32_t next,
                                    size_t first, size_t at, const std::vector<int32_t>& renumber, bool parallel) {
  Node& record = m_nodes[static_cast<size_t>(id)];
  for (int i = 0; i < 6; ++i) record.box[i] = box[static_cast<size_t>(i)];
  record.depth = node->depth;
  record.retryAt = node->retryAt;
  const bool heap = id != 0;
  if (!node->lower) {
    const std::vector<int32_t>& list = node->items;
    record.first = static_cast<int32_t>(first);
    record.count = static_cast<int32_t>(list.size());
    int32_t* out = m_items.data() + first;
    if (renumber.empty()) {
      std::copy(list.begin(), list.end(), out);
    } else {
      for (const int32_t item : list) *out++ = renumber[static_cast<size_t>(item)];
    }
    if (heap) {
      delete node;
    } else {
      std::vector<int32_t>().swap(node->items);
    }
    return;
  }
  const int32_t lower = next;
  const int32_t upper = next + 1;
  record.lower = lower;
  record.upper = upper;
  m_nodes[static_cast<size_t>(lower)].parent = id;
  m_nodes[static_cast<size_t>(upper)].parent = id;
  std::array<double, 6> lowerBox, upperBox;
  SplitBox(box, node->axis, &lowerBox, &upperBox);
  BuildNode* lo = node->lower;
  BuildNode* up = node->upper;
  node->lower = node->upper = nullptr;
  if (heap) delete node;
  const int32_t lowerNext = next + 2;
  const int32_t upperNext = lowerNext + lo->size - 1;
  // A child's own list when it is a leaf, else the lists of its subtree.
  const size_t lowerFirst = at;
  const size_t upperFirst = lowerFirst + static_cast<size_t>(lo->lower ? 0 : lo->entries);
  const size_t lowerAt = upperFirst + static_cast<size_t>(up->lower ? 0 : up->entries);
  const size_t upperAt = lowerAt + static_cast<size_t>(lo->lower ? lo->entries : 0);
  constexpr int32_t kTaskNodes = 2048;
  if (parallel && lo->size + up->size > kTaskNodes) {
#pragma omp task firstprivate(lo, lower, lowerNext, lowerFirst, lowerAt, parallel) shared(lowerBox, renumber)
    NumberSubtree(lo, lower, lowerBox, lowerNext, lowerFirst, lowerAt, renumber, parallel);
#pragma omp task firstprivate(up, upper, upperNext, upperFirst, upperAt, parallel) shared(upperBox, renumber)
    NumberSubtree(up, upper, upperBox, upperNext, upperFirst, upperAt, renumber, parallel);
#pragma omp taskwait
  } else {
    NumberSubtree(lo, lower, lowerBox, lowerNext, lowerFirst, lowerAt, renumber, parallel);
    NumberSubtree(up, upper, upperBox, upperNext, upperFirst, upperAt, renumber, parallel);
  }
}

bool rwtklKdTreeGrid::CanBuildFresh(rwtklLibFacet* const* facets, size_t count) const {
  const bool fresh = !m_packed && !m_listsPacked && m_facets.empty() && m_nodes.size() == 1 &&
                     m_lists.size() == 1 && m_lists[0].empty() && m_nodes[0].lower < 0 && m_nodes[0].retryAt == 0;
  if (!fresh || count >= static_cast<size_t>(INT32_MAX)) return false;
  for (size_t i = 0; i < count; ++i)
    if (!facets[i]) return false;
  return true;
}

size_t rwtklKdTreeGrid::InsertMany(rwtklLibFacet* const* facets, size_t count, bool serial) {
  if (!CanBuildFresh(facets, count)) {
    size_t filed = 0;
    for (size_t i = 0; i < count; ++i)
      if (Insert(facets[i])) ++filed;
    return filed;
  }
  m_facets.assign(facets, facets + count);
  return BuildFresh(serial);
}

size_t rwtklKdTreeGrid::InsertMany(std::vector<rwtklLibFacet*>&& facets, bool serial) {
  size_t filed = 0;
  if (CanBuildFresh(facets.data(), facets.size())) {
    m_facets.swap(facets);
    filed = BuildFresh(serial);
  } else {
    filed = InsertMany(facets.data(), facets.size(), serial);
  }
  std::vector<rwtklLibFacet*>().swap(facets);
  return filed;
}

size_t rwtklKdTreeGrid::BuildFresh(bool serial) {
  const size_t count = m_facets.size();
  // What the caller freed before (the copy filter's work arrays) goes back to the system first:
  // the build would not reuse it.
  if (count >= kReturnMemoryItems) rwtklReturnFreeMemory();
  // Every facet numbered in order with its box; the numbers of those left out close up at the end.
  m_boxes.resize(count);
  const long n = static_cast<long>(count);
  std::vector<int32_t> sequence(count);
  std::vector<unsigned char> filed(count, 0);
  BuildNode root;
  std::array<double, 6> rootBox;
  for (int i = 0; i < 6; ++i) rootBox[static_cast<size_t>(i)] = m_nodes[0].box[i];
  root.depth = static_cast<int16_t>(m_nodes[0].depth);
  // The boxes and the root's sequence, then the tree and its numbers, in one team of workers.
  std::vector<int32_t> renumber;
  int32_t kept = static_cast<int32_t>(count);
  const Node rootRecord = m_nodes[0];
#pragma omp parallel if (!serial)
  {
#pragma omp for schedule(static)
    for (long i = 0; i < n; ++i) {
      StoreFacetBox(m_facets[static_cast<size_t>(i)], &m_boxes[static_cast<size_t>(i)]);
      sequence[static_cast<size_t>(i)] = static_cast<int32_t>(i);
    }
#pragma omp single
    {
      BuildSubtree(&root, rootBox, std::move(sequence), filed.data(), !serial);
      // The sequences split at every node are free now: their pages go back before the node
      // array is made (it is too large to reuse them).
      if (count >= kReturnMemoryItems) rwtklReturnFreeMemory();
      // Facets left out (none, mostly) close up the numbers of the others.
      size_t filedCount = 0;
      for (const unsigned char f : filed) filedCount += f;
      if (filedCount < count) {
        renumber.assign(count, -1);
        kept = 0;
        for (size_t i = 0; i < count; ++i)
          if (filed[i]) {
            renumber[i] = kept;
            m_facets[static_cast<size_t>(kept)] = m_facets[i];
            m_boxes[static_cast<size_t>(kept)] = m_boxes[i];
            ++kept;
          }
        m_facets.resize(static_cast<size_t>(kept));
        m_boxes.resize(static_cast<size_t>(kept));
      }
      // The node and item arrays are made once, at their size, then filled subtree by subtree.
      const size_t nodes = static_cast<size_t>(root.size);
      m_nodes.assign(nodes, Node());
      std::vector<std::vector<int32_t>>().swap(m_lists);
      m_items.resize(static_cast<size_t>(root.entries));  // every place written below
      m_nodes[0] = rootRecord;
      NumberSubtree(&root, 0, rootBox, 1, 0, 0, renumber, !serial);
    }
  }
  m_listsPacked = true;
  // The build's nodes and lists were many small blocks, all free now: their pages go back before
  // Finalize makes its arrays, which would not reuse them.
  if (count >= kReturnMemoryItems) rwtklReturnFreeMemory();
  return static_cast<size_t>(kept);
}

const int32_t* rwtklKdTreeGrid::LeafItems(int32_t node, int32_t* count) const {
  if (m_listsPacked) {
    *count = m_nodes[node].count;
    return m_items.data() + m_nodes[node].first;
  }
  *count = static_cast<int32_t>(m_lists[node].size());
  return m_lists[node].data();
}

int rwtklKdTreeGrid::GetLeafItemCount(int node) const {
  if (node < 0 || node >= GetNodeCount() || m_nodes[node].lower >= 0) return 0;
  int32_t count = 0;
  LeafItems(node, &count);
  return count;
}

rwtklLibFacet* rwtklKdTreeGrid::GetLeafItem(int node, int index) const {
  if (node < 0 || node >= GetNodeCount() || m_nodes[node].lower >= 0) return nullptr;
  int32_t count = 0;
  const int32_t* items = LeafItems(node, &count);
  return (index >= 0 && index < count) ? m_facets[items[index]] : nullptr;
}

void rwtklKdTreeGrid::Finalize(rwtklProgressCallback* progressHolder) {
  if (m_packed) Thaw();
  // Pack the lists (unless the top-down build packed them already), shrink the leaf boxes that
  // hold items to their facets, and gather the item boxes bottom-up (children always follow
  // their parent in the array). Each leaf's place in the packed array comes first; then the
  // leaves are packed and shrunk on several threads (each writes only its own node and range).
  const bool pack = !m_listsPacked;
  if (pack) {
    size_t total = 0;
    for (size_t n = 0; n < m_nodes.size(); ++n) {
      Node& node = m_nodes[n];
      if (node.lower >= 0) continue;
      node.first = static_cast<int32_t>(total);
      node.count = static_cast<int32_t>(m_lists[n].size());
      total += m_lists[n].size();
    }
    m_items.resize(total);  // every place written below
  }
  const long nodeCount = static_cast<long>(m_nodes.size());
#pragma omp parallel for schedule(dynamic, 256) if (!rwtklSerialRequested())
  for (long k = 0; k < nodeCount; ++k) {
    const size_t n = static_cast<size_t>(k);
    Node& node = m_nodes[n];
    for (int i = 0; i < 6; ++i) node.itemBox[i] = i < 3 ? 3e38f : -3e38f;
    if (node.lower >= 0) continue;
    if (pack) {
      std::copy(m_lists[n].begin(), m_lists[n].end(), m_items.data() + node.first);
      // The leaf's list is in the packed array now; freeing it at once keeps the peak memory of
      // the packing near that of the lists alone.
      std::vector<int32_t>().swap(m_lists[n]);
    }
    double facets[6] = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    const int32_t* items = m_items.data() + node.first;
    for (int32_t i = 0; i < node.count; ++i) {
      const int32_t item = items[i];
      double fb[6];
      rwtklGridFacetBox(m_facets[item], fb);
      for (int a = 0; a < 3; ++a) {
        facets[a] = std::fmin(facets[a], fb[a]);
        facets[a + 3] = std::fmax(facets[a + 3], fb[a + 3]);
      }
    }
    if (node.count > 0) {
      for (int a = 0; a < 3; ++a) {
        if (facets[a] > node.box[a]) node.box[a] = facets[a];
        if (facets[a + 3] < node.box[a + 3]) node.box[a + 3] = facets[a + 3];
        // Every hit point lies in its facet's box widened by 1e-5 (the inside test's box test);
        // 2e-5 keeps the pruning of the ray walk safely outside that.
        node.itemBox[a] = Down(facets[a] - 2e-5);
        node.itemBox[a + 3] = Up(facets[a + 3] + 2e-5);
      }
    }
  }
  // Item boxes are never NaN, and rounding one float step outwards leaves a zero minimum only as
  // +0 and a zero maximum only as -0, so the plain comparisons give what fmin and fmax give.
  for (size_t n = m_nodes.size(); n-- > 1;) {
    const Node& child = m_nodes[n];
    Node& parent = m_nodes[child.parent];
    for (int a = 0; a < 3; ++a) {
      parent.itemBox[a] = std::min(parent.itemBox[a], child.itemBox[a]);
      parent.itemBox[a + 3] = std::max(parent.itemBox[a + 3], child.itemBox[a + 3]);
    }
  }
  // Preorder numbers (lower child first): the order in which a walk down a subtree meets leaves.
  int32_t stack[kMaxDepth + 8];
  int top = 0;
  int32_t next = 0;
  stack[top++] = 0;
  while (top > 0) {
    const int32_t n = stack[--top];
    m_nodes[n].preorder = next++;
    if (m_nodes[n].lower >= 0) {
      stack[top++] = m_nodes[n].upper;
      stack[top++] = m_nodes[n].lower;
    }
  }
  if (m_slabsWanted) {
    BuildSlabs();
  } else {
    std::vector<Slab>().swap(m_slabs);
  }
  m_lists.clear();
  m_lists.shrink_to_fit();
  // The facet boxes stay: the sphere search turns candidates down with them.
  m_boxes.shrink_to_fit();
  m_packed = true;
  m_listsPacked = true;
  static std::atomic<uint64_t> packings{0};
  m_packing = packings.fetch_add(1, std::memory_order_relaxed) + 1;
  // The leaf lists were many small blocks.
  if (m_facets.size() >= kReturnMemoryItems) rwtklReturnFreeMemory();
  if (progressHolder) *progressHolder = nullptr;
}

// --- ray queries -----------------------------------------------------------------------------

namespace {

// Entry parameter (t >= 0) of the ray into the box; false when the ray misses it.
bool RayEntry(const double* o, const double* u, const double* box, double* entry) {
  double t0 = 0.0, t1 = 1e300;
  for (int a = 0; a < 3; ++a) {
    if (u[a] == 0.0) {
      if (o[a] < box[a] || o[a] > box[a + 3]) return false;
      continue;
    }
    const double inv = 1.0 / u[a];
    double ta = (box[a] - o[a]) * inv;
    double tb = (box[a + 3] - o[a]) * inv;
    if (ta > tb) {
      const double s = ta;
      ta = tb;
      tb = s;
    }
    if (ta > t0) t0 = ta;
    if (tb < t1) t1 = tb;
    if (t0 > t1) return false;
  }
  *entry = t0;
  return true;
}

// Position of a facet occurrence in the order in which the plain walk meets it: start leaf,
// level of the sibling subtree (root level first; -1 for the start leaf itself), preorder number
// of the leaf, position in the leaf's list.
struct HitKey {
  int start;
  int level;
  int preorder;
  int item;
  bool operator<(const HitKey& o) const {
    if (start != o.start) return start < o.start;
    if (level != o.level) return level < o.level;
    if (preorder != o.preorder) return preorder < o.preorder;
    return item < o.item;
  }
};

}  // namespace

// The walk from a start leaf climbs to the root and descends into every sibling subtree whose
// box the ray meets; of equally near hits the one met first wins. Here the subtrees are visited
// nearest first and pruned by the boxes of their facets (a subtree whose facets all lie beyond
// the best hit cannot improve it), while ties are settled by the position the plain walk would
// have met them at; so the answer is that of the full walk.
rwtklLibFacet* rwtklKdTreeGrid::RayQuery(const double* o, const double* u, rwtklLibFacet* skip,
                                         bool farthest, double* outSquaredDistance) {
  double best = farthest ? -1e9 : 1e9;
  rwtklLibFacet* bestFacet = nullptr;
  HitKey bestKey = {0, 0, 0, 0};
  if (outSquaredDistance) *outSquaredDistance = best;
  if (!o || !u || m_nodes.empty()) return nullptr;
  const double speed = std::sqrt(rwtklDot(u, u));

  auto testLeaf = [&](int32_t leaf, int start, int level) {
    int32_t count = 0;
    const int32_t* items = LeafItems(leaf, &count);
    for (int32_t i = 0; i < count; ++i) {
      rwtklLibFacet* facet = m_facets[items[i]];
      if (!farthest && facet == skip) continue;
      const double *a, *b, *c;
      rwtklGridFacetCorners(facet, &a, &b, &c);
      double squared = 0.0;
      if (!rwtklRayTriangle(o, u, a, b, c, facet->Normal(), &squared)) continue;
      const HitKey key = {start, level, m_nodes[leaf].preorder, i};
      const bool better = farthest ? squared > best : squared < best;
      if (better || (squared == best && bestFacet && key < bestKey)) {
        best = squared;
        bestFacet = facet;
        bestKey = key;
      }
    }
  };
  // True when the subtree cannot hold a hit that would change the answer.
  auto pruned = [&](int32_t node, double* entry) {
    if (!m_packed) return false;
    double box[6];
    ItemBox(node, box);
    if (!RayEntry(o, u, box, entry)) return true;
    if (farthest || !bestFacet || speed == 0.0) return false;
    return *entry > (std::sqrt(best) / speed) * (1.0 + 1e-9);
  };

  rwtklKdTreeGridWalk walk(*this);
  int start = 0;
  for (int32_t leaf = walk.NextStartLeaf(o); leaf >= 0; leaf = walk.NextStartLeaf(o), ++start) {
    int32_t path[kMaxDepth + 2];
    int depth = 0;
    for (int32_t n = leaf; n >= 0; n = m_nodes[n].parent) path[depth++] = n;
    // path[0] is the leaf, path[depth - 1] the root.
    if (m_nodes[leaf].lower < 0) testLeaf(leaf, start, -1);
    for (int step = 1; step < depth; ++step) {
      const int32_t parent = path[step];
      const int32_t from = path[step - 1];
      const int32_t sibling = m_nodes[parent].lower == from ? m_nodes[parent].upper : m_nodes[parent].lower;
      const int level = depth - 1 - step;  // 0 at the root
      if (!rwtklRayHitsBox(o, u, m_nodes[sibling].box)) continue;
      int32_t stack[kMaxDepth + 8];
      int top = 0;
      stack[top++] = sibling;
      while (top > 0) {
        const int32_t n = stack[--top];
        double entry = 0.0;
        if (pruned(n, &entry)) continue;
        const Node& node = m_nodes[n];
        if (node.lower < 0) {
          if (node.count > 0 || !m_packed) testLeaf(n, start, level);
          continue;
        }
        const bool lowerHit = rwtklRayHitsBox(o, u, m_nodes[node.lower].box);
        const bool upperHit = rwtklRayHitsBox(o, u, m_nodes[node.upper].box);
        double el = 0.0, eu = 0.0;
        bool lowerFirst = true;
        if (lowerHit && upperHit && m_packed) {
          double bl[6], bu[6];
          ItemBox(node.lower, bl);
          ItemBox(node.upper, bu);
          const bool hl = RayEntry(o, u, bl, &el);
          const bool hu = RayEntry(o, u, bu, &eu);
          lowerFirst = hl && (!hu || el <= eu);
        }
        // Pushed last is visited first.
        if (lowerFirst) {
          if (upperHit) stack[top++] = node.upper;
          if (lowerHit) stack[top++] = node.lower;
        } else {
          if (lowerHit) stack[top++] = node.lower;
          if (upperHit) stack[top++] = node.upper;
        }
      }
    }
  }
  if (outSquaredDistance) *outSquaredDistance = best;
  return bestFacet;
}

rwtklLibFacet* rwtklKdTreeGrid::FirstHit(const double* origin, const double* direction,
                                         rwtklOperationParams*, double* outSquaredDistance,
                                         rwtklLibFacet* skip) {
  return RayQuery(origin, direction, skip, false, outSquaredDistance);
}

rwtklLibFacet* rwtklKdTreeGrid::LastHit(const double* origin, const double* direction,
                                        double* outSquaredDistance) {
  return RayQuery(origin, direction, nullptr, true, outSquaredDistance);
}

// --- radius queries --------------------------------------------------------------------------

namespace {
// rwtklBoxDistanceSquared for a box of floats (an item box or a facet box).
double BoxDistanceSquared(const double* p, const float* box) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double lo = box[i], hi = box[i + 3];
    const double e = p[i] < lo ? lo - p[i] : (p[i] > hi ? p[i] - hi : 0.0);
    sum += e * e;
  }
  return sum;
}

// Squared distance from the point to the farthest corner of the box.
double FarCornerSquared(const double* p, const float* box) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double e = std::fmax(std::fabs(p[i] - box[i]), std::fabs(p[i] - box[i + 3]));
    sum += e * e;
  }
  return sum;
}
}  // namespace

bool rwtklKdTreeGrid::NearestFacetWithin(const double* point, double* radius, rwtklLibFacet** outFacet,
                                         double slack) {
  if (!point || !radius || m_nodes.empty()) return false;
  // A facet at practically zero distance is already known.
  if (*radius < slack) return true;
  // Once packed, a subtree whose item box or a facet whose box lies beyond the radius is passed
  // by without testing its triangles: it holds nothing strictly nearer. The triangle distance is
  // a sum of terms no larger than the squared extent L^2 of the point, corner and edges involved
  // (L is at most five times the distance to the root item box's farthest corner), so rounding
  // moves it by far less than 1e-12 L^2; a box farther than the radius by that margin cannot
  // hold a nearer facet. Passing by facets and subtrees that would not have changed the radius
  // leaves the walk, its order and its answer exactly as testing every one of them.
  const bool boxes = m_packed && m_boxes.size() == m_facets.size();
  const double margin = boxes ? 25e-12 * FarCornerSquared(point, m_nodes[0].itemBox) : 0.0;
  auto beyond = [&](const float* box) {
    return BoxDistanceSquared(point, box) > (*radius * *radius + margin) * (1.0 + 1e-12);
  };
  // After PrepareNearestSearch a facet is also passed by when it lies beside the point: every
  // point x of the triangle is within `reach` of the centroid c and within `offPlane` of the
  // plane through c along the unit normal n, so with q = point - c, h = |q . n| and s the length
  // of q in the plane, |point - x|^2 >= max(0, h - offPlane)^2 + max(0, s - reach)^2. The terms
  // are shortened by far more than their rounding (1e-12 |q|, 1e-14 |q|^2).
  const bool spreads = boxes && m_spreads.size() == m_facets.size();
  auto beside = [&](const rwtklLibFacet* facet, const FacetSpread& spread) {
    if (!(spread.reach < std::numeric_limits<float>::infinity())) return false;
    const double* c = facet->Centroid();
    const double* n = facet->Normal();
    const double q[3] = {point[0] - c[0], point[1] - c[1], point[2] - c[2]};
    const double qq = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    const double h = std::fabs(q[0] * n[0] + q[1] * n[1] + q[2] * n[2]) / std::sqrt(nn);
    const double slop = 1e-12 * std::sqrt(qq);
    const double a = h - spread.offPlane - slop;
    const double b = std::sqrt(rwtklKdNonNegative(qq - h * h - 1e-14 * qq)) - spread.reach - slop;
    const double bound = (a > 0.0 ? a * a : 0.0) + (b > 0.0 ? b * b : 0.0);
    return bound > (*radius * *radius + margin) * (1.0 + 1e-9);
  };
  // A node on the stack keeps its squared distances (to its box, the sum the sphere-box test
  // forms, and to its item box); each time it is looked at they are compared with the radius as
  // it stands. A child already out of reach is not pushed: the radius only shrinks.
  struct Entry {
    int32_t node;
    double box;
    double items;
  };
  auto entryOf = [&](int32_t n) {
    return Entry{n, rwtklBoxDistanceSquared(point, m_nodes[n].box),
                 boxes ? BoxDistanceSquared(point, m_nodes[n].itemBox) : 0.0};
  };
  auto outOfReach = [&](const Entry& e) {
    const double rr = *radius * *radius;
    return !(e.box <= rr) || (boxes && e.items > (rr + margin) * (1.0 + 1e-12));
  };
  bool found = false;
  Entry stack[2 * kMaxDepth + 8];
  int top = 0;
  stack[top++] = entryOf(0);
  while (top > 0) {
    const Entry e = stack[--top];
    if (outOfReach(e)) continue;
    const int32_t n = e.node;
    const Node& node = m_nodes[n];
    if (node.lower >= 0) {
      // The nearer child is searched first, so that the radius it leaves prunes the other one.
      const Entry lower = entryOf(node.lower);
      const Entry upper = entryOf(node.upper);
      const Entry& first = lower.box <= upper.box ? lower : upper;
      const Entry& second = lower.box <= upper.box ? upper : lower;
      if (!outOfReach(second)) stack[top++] = second;
      if (!outOfReach(first)) stack[top++] = first;
      continue;
    }
    int32_t count = 0;
    const int32_t* items = LeafItems(n, &count);
    for (int32_t i = 0; i < count; ++i) {
      if (boxes && beyond(m_boxes[static_cast<size_t>(items[i])].data())) continue;
      rwtklLibFacet* facet = m_facets[items[i]];
      if (spreads && beside(facet, m_spreads[static_cast<size_t>(items[i])])) continue;
      const double *a, *b, *c;
      rwtklGridFacetCorners(facet, &a, &b, &c);
      // Every strictly nearer facet becomes the best one: the slack only decides above whether
      // a radius already counts as zero.
      if (rwtklCloserToTriangle(point, a, b, c, radius, 0.0)) {
        if (outFacet) *outFacet = facet;
        found = true;
      }
    }
  }
  return found;
}

void rwtklKdTreeGrid::PrepareNearestSearch(bool serial) {
  const long count = static_cast<long>(m_facets.size());
  m_spreads.assign(m_facets.size(), FacetSpread());
#pragma omp parallel for schedule(static) if (!serial)
  for (long i = 0; i < count; ++i) {
    const rwtklLibFacet* facet = m_facets[static_cast<size_t>(i)];
    FacetSpread& spread = m_spreads[static_cast<size_t>(i)];
    const double* c = facet->Centroid();
    const double* n = facet->Normal();
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // A normal far from unit length (a degenerate facet's) is not trusted with the plane.
    if (!(nn > 0.25 && nn < 4.0)) {
      spread.reach = std::numeric_limits<float>::infinity();
      continue;
    }
    const double length = std::sqrt(nn);
    double reach = 0.0, offPlane = 0.0;
    const double *a, *b, *d;
    rwtklGridFacetCorners(facet, &a, &b, &d);
    for (const double* v : {a, b, d}) {
      const double e[3] = {v[0] - c[0], v[1] - c[1], v[2] - c[2]};
      reach = std::fmax(reach, std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]));
      offPlane = std::fmax(offPlane, std::fabs(e[0] * n[0] + e[1] * n[1] + e[2] * n[2]) / length);
    }
    spread.reach = Up(reach * (1.0 + 1e-12));
    spread.offPlane = Up(offPlane * (1.0 + 1e-12) + 1e-300);
    if (!std::isfinite(spread.reach) || !std::isfinite(spread.offPlane))
      spread.reach = std::numeric_limits<float>::infinity();
  }
}

rwtklLibFacet* rwtklKdTreeGrid::NearestFacetAt(const double* point, double* radius) {
  rwtklLibFacet* facet = nullptr;
  if (NearestFacetWithin(point, radius, &facet, 1e-5)) return facet;
  return nullptr;
}

namespace {
// The squared distance from the point to the box of floats narrowed by `narrowing` on every
// side; unnarrowed, the sum rwtklBoxDistanceSquared and the sphere-box test form.
inline double GapSquared(const double* p, const float* box, double narrowing) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double lo = static_cast<double>(box[i]) + narrowing;
    const double hi = static_cast<double>(box[i + 3]) - narrowing;
    const double e = p[i] < lo ? lo - p[i] : (p[i] > hi ? p[i] - hi : 0.0);
    sum += e * e;
  }
  return sum;
}
}  // namespace

rwtklLibFacet* rwtklKdTreeGrid::FindFacetWithin(const double* centre, double radius,
                                                rwtklLibFacet* const* exclude, int excludeCount) {
  return FacetWithin(centre, radius, exclude, excludeCount, false);
}

rwtklLibFacet* rwtklKdTreeGrid::FacetWithin(const double* centre, double radius, rwtklLibFacet* const* exclude,
                                            int excludeCount, bool anyFacet) const {
  if (!centre || m_nodes.empty()) return nullptr;
  // Facets tangent to the sphere (within 1e-5) do not count: a sphere resting on a flat face
  // touches that face and its coplanar neighbours without being blocked by them.
  const double reach = radius - 1e-5;
  if (!(reach > 0.0)) return nullptr;
  const double limit = reach * reach;
  // Once packed, a subtree or a facet that cannot come nearer than the limit is passed by
  // without its triangle tests, which leaves the walk, its order and its answer exactly as
  // testing them would. The triangle's squared distance is a sum of terms no larger than L^2
  // (L at most five times the distance to the root item box's farthest corner), so rounding
  // moves it by far less than 1e-12 L^2 (see NearestFacetWithin): a facet box farther than
  // the limit by that margin holds no facet the test would take. The item boxes are their facets'
  // boxes widened by 2e-5 (and rounded outwards), so their facets lie within them narrowed by
  // 1.9e-5: the remaining 1e-6 is far above the rounding of the widening while coordinates stay
  // below 1e8 (beyond that the boxes are not narrowed).
  const bool boxes = m_packed && m_boxes.size() == m_facets.size();
  const double margin = boxes ? 25e-12 * FarCornerSquared(centre, m_nodes[0].itemBox) : 0.0;
  const double clear = (limit + margin) * (1.0 + 1e-12);
  double narrowing = 0.0;
  if (boxes) {
    double extent = 0.0;
    for (int i = 0; i < 6; ++i) extent = std::fmax(extent, std::fabs(static_cast<double>(m_nodes[0].itemBox[i])));
    if (extent < 1e8) narrowing = 1.9e-5;
  }
  // When any facet will do, the walk starts at the deepest node whose box holds the sphere
  // with room to spare: a facet that comes into the sphere meets the box of a leaf below that
  // node inside the sphere, well within the slack of the filing test, so it is filed there too.
  int32_t start = 0;
  if (anyFacet) {
    const double r = reach + 1e-5;
    auto holds = [&](int32_t n) {
      const double* b = m_nodes[n].box;
      for (int a = 0; a < 3; ++a)
        if (!(b[a] <= centre[a] - r && b[a + 3] >= centre[a] + r)) return false;
      return true;
    };
    while (m_nodes[start].lower >= 0) {
      if (holds(m_nodes[start].lower)) {
        start = m_nodes[start].lower;
      } else if (holds(m_nodes[start].upper)) {
        start = m_nodes[start].upper;
      } else {
        break;
      }
    }
  }
  int32_t stack[2 * kMaxDepth + 8];
  int top = 0;
  stack[top++] = start;
  while (top > 0) {
    const int32_t n = stack[--top];
    const Node& node = m_nodes[n];
    if (m_packed) {
      // The item box against the sphere (the plain walk's test), and narrowed to its facets
      // against the limit with its margin.
      if (GapSquared(centre, node.itemBox, 0.0) > reach * reach) continue;
      if (boxes && GapSquared(centre, node.itemBox, narrowing) > clear) continue;
    } else if (!rwtklSphereBoxOverlap(centre, radius + 1e-5, node.box)) {
      // Before packing the item boxes are not known; the node boxes then bound the search (a
      // facet always overlaps the boxes of the leaves that hold it).
      continue;
    }
    if (node.lower >= 0) {
      stack[top++] = node.upper;
      stack[top++] = node.lower;
      continue;
    }
    int32_t count = 0;
    const int32_t* items = LeafItems(n, &count);
    for (int32_t i = 0; i < count; ++i) {
      if (boxes && GapSquared(centre, m_boxes[static_cast<size_t>(items[i])].data(), 0.0) > clear) continue;
      rwtklLibFacet* facet = m_facets[items[i]];
      bool excluded = false;
      for (int e = 0; e < excludeCount && !excluded; ++e) excluded = exclude[e] == facet;
      if (excluded) continue;
      const double *a, *b, *c;
      rwtklGridFacetCorners(facet, &a, &b, &c);
      double closest[3];
      if (rwtklClosestPointOnTriangle(centre, a, b, c, closest) < limit) return facet;
    }
  }
  return nullptr;
}

bool rwtklKdTreeGrid::IsSphereEmpty(rwtklLibFacet* facet, const double*, const double* centre,
                                    double radius) {
  rwtklLibFacet* exclude[1] = {facet};
  return FacetWithin(centre, radius, exclude, facet ? 1 : 0, true) == nullptr;
}

void rwtklKdTreeGrid::PrepareSphereSearch() {
  m_slabsWanted = true;
  if (m_packed && !HasSphereSlabs()) BuildSlabs();
}

void rwtklKdTreeGrid::BuildSlabs() {
  // Items below each node (children follow their parent in the array, so one pass from the end).
  const size_t count = m_nodes.size();
  std::vector<int32_t> below(count, 0);
  for (size_t n = count; n-- > 0;) {
    const Node& node = m_nodes[n];
    if (node.lower < 0) below[n] = node.count;
    if (n > 0) below[static_cast<size_t>(node.parent)] += below[n];
  }
  m_slabs.assign(count, Slab());
  // Each node's slab depends only on its own subtree, so the nodes are done in any order and on
  // any number of threads with the same result.
  const long total = static_cast<long>(count);
  const bool serial = rwtklSerialRequested();
#pragma omp parallel for schedule(dynamic, 256) if (!serial)
  for (long i = 0; i < total; ++i) {
    const size_t n = static_cast<size_t>(i);
    if (below[n] == 0 || below[n] > kSlabItems) continue;
    int32_t stack[kMaxDepth + 8];
    int top = 0;
    double normal[3] = {0.0, 0.0, 0.0};
    int items = 0;
    // First the mean normal, then the extent of the vertices along it.
    for (int pass = 0; pass < 2; ++pass) {
      double lo = 1e300, hi = -1e300;
      float nf[3] = {0.0f, 0.0f, 0.0f};
      double nd[3] = {0.0, 0.0, 0.0};
      if (pass == 1) {
        const double length = std::sqrt(rwtklDot(normal, normal));
        // Normals that largely cancel (a sharp edge, a thin rod) give no useful slab.
        if (!(length > 0.5 * items)) break;
        for (int a = 0; a < 3; ++a) {
          nf[a] = static_cast<float>(normal[a] / length);
          nd[a] = nf[a];
        }
      }
      top = 0;
      stack[top++] = static_cast<int32_t>(n);
      while (top > 0) {
        const int32_t node = stack[--top];
        if (m_nodes[node].lower >= 0) {
          stack[top++] = m_nodes[node].upper;
          stack[top++] = m_nodes[node].lower;
          continue;
        }
        const Node& leaf = m_nodes[node];
        for (int32_t k = leaf.first; k < leaf.first + leaf.count; ++k) {
          const rwtklLibFacet* facet = m_facets[m_items[static_cast<size_t>(k)]];
          if (pass == 0) {
            const double* fn = facet->Normal();
            for (int a = 0; a < 3; ++a) normal[a] += fn[a];
            ++items;
            continue;
          }
          const double* corners[3];
          rwtklGridFacetCorners(facet, &corners[0], &corners[1], &corners[2]);
          for (const double* p : corners) {
            const double d = nd[0] * p[0] + nd[1] * p[1] + nd[2] * p[2];
            lo = std::fmin(lo, d);
            hi = std::fmax(hi, d);
          }
        }
      }
      if (pass == 1) {
        Slab& slab = m_slabs[n];
        for (int a = 0; a < 3; ++a) slab.n[a] = nf[a];
        slab.lo = Down(lo);
        slab.hi = Up(hi);
      }
    }
  }
}

