#include "mesh/rwtklKdTreeHash.h"

#include <cmath>

#include "mesh/rwtklLibVertex.h"

namespace {
// Points may lie within this distance of the origin on every axis.
constexpr double kLimit = 1e12;
// The first root cube: 64 units wide, centred on a multiple of 32.
constexpr double kFirstHalf = 32.0;

// Index of the axis to split: the longest extent, ties going to the later axis.
int LongestAxis(const double* box) {
  const double dx = std::fabs(box[3] - box[0]);
  const double dy = std::fabs(box[4] - box[1]);
  const double dz = std::fabs(box[5] - box[2]);
  if (dx > dy && dx > dz) return 0;
  if (dx > dy && dz >= dx) return 2;
  if (dy >= dx && dy > dz) return 1;
  return 2;
}

bool Coincide(const double* a, const double* b, double tolerance) {
  return std::fabs(a[0] - b[0]) < tolerance && std::fabs(a[1] - b[1]) < tolerance &&
         std::fabs(a[2] - b[2]) < tolerance;
}
}  // namespace

rwtklKdTreeHash::rwtklKdTreeHash(double tolerance)
    : m_tolerance(tolerance), m_minVolume(tolerance * tolerance * tolerance), m_leafCapacity(20) {
  Clear();
}

rwtklKdTreeHash::~rwtklKdTreeHash() = default;

void rwtklKdTreeHash::SetLeafCapacity(int capacity) { m_leafCapacity = capacity > 0 ? capacity : 1; }

void rwtklKdTreeHash::Clear() {
  m_adopted.clear();
  m_hasAdopted = false;
  m_filed.clear();
  m_overflow.clear();
  m_found.clear();
  m_foundOutside = false;
  m_hasRoot = false;
  m_half = kFirstHalf;
  m_centre[0] = m_centre[1] = m_centre[2] = 0.0;
  ResetRoot();
}

void rwtklKdTreeHash::ResetRoot() {
  m_nodes.clear();
  Node root;
  for (int i = 0; i < 3; ++i) {
    root.box[i] = std::fmax(m_centre[i] - m_half, -kLimit);
    root.box[i + 3] = std::fmin(m_centre[i] + m_half, kLimit);
  }
  m_nodes.push_back(std::move(root));
}

void rwtklKdTreeHash::Adopt(const double* first, const double* low, const double* high,
                            std::vector<rwtklLibVertex*> vertices) {
  if (!IsEmpty()) return;
  for (int a = 0; a < 3; ++a) {
    m_adoptedFirst[a] = first[a];
    m_adoptedLow[a] = low[a];
    m_adoptedHigh[a] = high[a];
  }
  m_adopted = std::move(vertices);
  m_hasAdopted = true;
}

void rwtklKdTreeHash::FileAdopted() {
  if (!m_hasAdopted) return;
  m_hasAdopted = false;
  std::vector<rwtklLibVertex*> vertices;
  vertices.swap(m_adopted);
  // The root as the Finds of the sequence placed it (at its first point) and grew it (until
  // every point lay inside): growing is monotone, so the extreme coordinates decide.
  GrowRootTo(m_adoptedFirst);
  GrowRootTo(m_adoptedLow);
  GrowRootTo(m_adoptedHigh);
  m_filed.reserve(vertices.size());
  for (rwtklLibVertex* v : vertices) {
    CollectLeaves(v->Position());
    m_filed.push_back(v);
    for (int32_t leaf : m_found) FileInto(leaf, v);
  }
  m_found.clear();
}

bool rwtklKdTreeHash::InWidenedBox(const double* box, const double* p) const {
  const double t = m_tolerance;
  return box[0] - t < p[0] && p[0] < box[3] + t && box[1] - t < p[1] && p[1] < box[4] + t &&
         box[2] - t < p[2] && p[2] < box[5] + t;
}

bool rwtklKdTreeHash::InLimit(const double* p) const {
  const double limit[6] = {-kLimit, -kLimit, -kLimit, kLimit, kLimit, kLimit};
  return InWidenedBox(limit, p);
}

void rwtklKdTreeHash::GrowRootTo(const double* p) {
  if (!m_hasRoot) {
    // The first point places the root cube; multiples of 32 keep the planes at round numbers.
    for (int i = 0; i < 3; ++i) m_centre[i] = 2.0 * kFirstHalf * std::round(p[i] / (2.0 * kFirstHalf));
    m_hasRoot = true;
    ResetRoot();
    if (InWidenedBox(m_nodes[0].box, p)) return;
  }
  while (!InWidenedBox(m_nodes[0].box, p)) {
    m_half *= 2.0;
    ResetRoot();
  }
  // File everything again under the larger root, in the original order.
  for (rwtklLibVertex* v : m_filed) {
    CollectLeaves(v->Position());
    for (int32_t leaf : m_found) FileInto(leaf, v);
  }
}

void rwtklKdTreeHash::CollectLeaves(const double* p) {
  m_found.clear();
  const Node& root = m_nodes[0];
  if (!InWidenedBox(root.box, p)) return;
  const double t = m_tolerance;
  // Below a node that holds p, a child holds p when p lies within its widened bound along the
  // split axis (the other axes are the parent's).
  m_stack.clear();
  m_stack.push_back(0);
  while (!m_stack.empty()) {
    int32_t index = m_stack.back();
    m_stack.pop_back();
    for (;;) {
      const Node& node = m_nodes[static_cast<size_t>(index)];
      if (node.lower < 0) {
        m_found.push_back(index);
        break;
      }
      const double c = p[node.axis];
      const bool inLower = c < node.lowerMax + t;
      const bool inUpper = c > node.upperMin - t;
      if (inLower && inUpper) {
        m_stack.push_back(node.upper);  // visited after the lower subtree (tree order)
        index = node.lower;
      } else if (inLower) {
        index = node.lower;
      } else if (inUpper) {
        index = node.upper;
      } else {
        break;
      }
    }
  }
}

rwtklLibVertex* rwtklKdTreeHash::Find(const double* p) {
  FileAdopted();
  m_foundOutside = !InLimit(p);
  if (m_foundOutside) {
    m_found.clear();
    for (rwtklLibVertex* v : m_overflow) {
      if (Coincide(v->Position(), p, m_tolerance)) return v;
    }
    return nullptr;
  }
  if (!m_hasRoot || !InWidenedBox(m_nodes[0].box, p)) GrowRootTo(p);
  CollectLeaves(p);
  for (int32_t leaf : m_found) {
    for (rwtklLibVertex* v : m_nodes[static_cast<size_t>(leaf)].items) {
      if (Coincide(v->Position(), p, m_tolerance)) return v;
    }
  }
  return nullptr;
}

void rwtklKdTreeHash::InsertFound(rwtklLibVertex* vertex) {
  if (m_foundOutside) {
    m_overflow.push_back(vertex);
    return;
  }
  m_filed.push_back(vertex);
  // FileInto may split a leaf and so grow m_nodes; the collected indices stay valid, and the
  // leaves collected for one point are distinct, so each is still a leaf when its turn comes.
  for (int32_t leaf : m_found) FileInto(leaf, vertex);
}

void rwtklKdTreeHash::Insert(rwtklLibVertex* vertex) {
  FileAdopted();
  const double* p = vertex->Position();
  m_foundOutside = !InLimit(p);
  if (!m_foundOutside) {
    if (!m_hasRoot || !InWidenedBox(m_nodes[0].box, p)) GrowRootTo(p);
    CollectLeaves(p);
  }
  InsertFound(vertex);
}

bool rwtklKdTreeHash::ShouldSplit(const Node& node) const {
  if (static_cast<int>(node.items.size()) <= m_leafCapacity) return false;
  const double dx = std::fabs(node.box[3] - node.box[0]);
  const double dy = std::fabs(node.box[4] - node.box[1]);
  const double dz = std::fabs(node.box[5] - node.box[2]);
  if (dx * dy * dz < m_minVolume) return false;
  // The children overlap by the tolerance, so once every extent is a few tolerances wide a split
  // no longer separates the points (each child would get them all): such a leaf stays a leaf.
  return std::fmax(dx, std::fmax(dy, dz)) >= 4.0 * m_tolerance;
}

void rwtklKdTreeHash::FileInto(int32_t index, rwtklLibVertex* vertex) {
  Node& node = m_nodes[static_cast<size_t>(index)];
  if (node.items.capacity() == 0) node.items.reserve(static_cast<size_t>(m_leafCapacity) + 1);
  node.items.push_back(vertex);
  if (ShouldSplit(node)) Split(index);
}

void rwtklKdTreeHash::Split(int32_t index) {
  double box[6];
  for (int i = 0; i < 6; ++i) box[i] = m_nodes[static_cast<size_t>(index)].box[i];
  const int axis = LongestAxis(box);
  Node lower;
  Node upper;
  for (int i = 0; i < 6; ++i) {
    lower.box[i] = box[i];
    upper.box[i] = box[i];
  }
  lower.box[axis + 3] = (box[axis] + box[axis + 3] + m_tolerance) / 2.0;
  upper.box[axis] = (box[axis] + box[axis + 3] - m_tolerance) / 2.0;
  const int32_t lowerIndex = static_cast<int32_t>(m_nodes.size());
  const int32_t upperIndex = lowerIndex + 1;
  Node& parent = m_nodes[static_cast<size_t>(index)];
  parent.axis = axis;
  parent.lowerMax = lower.box[axis + 3];
  parent.upperMin = upper.box[axis];
  std::vector<rwtklLibVertex*> items;
  items.swap(parent.items);
  parent.lower = lowerIndex;
  parent.upper = upperIndex;
  m_nodes.push_back(std::move(lower));  // may move the nodes: no references past this point
  m_nodes.push_back(std::move(upper));
  // Every item goes to each child whose widened box holds it; a child may split again.
  for (rwtklLibVertex* v : items) {
    if (InWidenedBox(m_nodes[static_cast<size_t>(lowerIndex)].box, v->Position())) FileInto(lowerIndex, v);
    if (InWidenedBox(m_nodes[static_cast<size_t>(upperIndex)].box, v->Position())) FileInto(upperIndex, v);
  }
}

int rwtklKdTreeHash::GetLeafCount() const {
  const_cast<rwtklKdTreeHash*>(this)->FileAdopted();
  int count = 0;
  for (const Node& n : m_nodes) count += n.lower < 0 ? 1 : 0;
  return count;
}

int rwtklKdTreeHash::CountLeavesHolding(const rwtklLibVertex* vertex) const {
  const_cast<rwtklKdTreeHash*>(this)->FileAdopted();
  int count = 0;
  for (const Node& n : m_nodes) {
    if (n.lower >= 0) continue;
    for (const rwtklLibVertex* v : n.items) {
      if (v == vertex) {
        ++count;
        break;
      }
    }
  }
  return count;
}

int rwtklKdTreeHash::GetDepth() const {
  const_cast<rwtklKdTreeHash*>(this)->FileAdopted();
  int deepest = 0;
  std::vector<std::pair<int32_t, int>> stack{{0, 0}};
  while (!stack.empty()) {
    const auto [index, depth] = stack.back();
    stack.pop_back();
    const Node& n = m_nodes[static_cast<size_t>(index)];
    if (n.lower < 0) {
      if (depth > deepest) deepest = depth;
      continue;
    }
    stack.push_back({n.lower, depth + 1});
    stack.push_back({n.upper, depth + 1});
  }
  return deepest;
}
