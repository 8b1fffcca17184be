// rwtklKdTreeGridWalk: the start-leaf enumeration of the kd-tree grid's queries: the leaves whose
// box, widened by 1e-5, contains a point, lower child first, one at a time.
//
// The walk keeps its stack in the object (fixed size, no heap), so a query can put one on its own
// stack; it only reads the tree. One walk serves one query on one thread.
#pragma once

#include <cstdint>

#include "core/rwtklBox.h"
#include "grids/rwtklKdTreeGrid.h"

// max(0, x) for the sphere tests' squared radii, inline (std::fmax is a library call here): 0 for
// a NaN as std::fmax(0.0, x) gives, and the sign of a zero never matters to its callers.
inline double rwtklKdNonNegative(double x) { return x > 0.0 ? x : 0.0; }

struct rwtklKdTreeGridWalk {
  explicit rwtklKdTreeGridWalk(const rwtklKdTreeGrid& tree) : m_tree(tree) {
    if (!tree.m_nodes.empty()) m_stack[m_top++] = 0;
  }

  // The next start leaf for the point, or -1 when there are no more. Pass the same point each time.
  int32_t NextStartLeaf(const double* point) {
    while (m_top > 0) {
      const int32_t n = m_stack[--m_top];
      const rwtklKdTreeGrid::Node& node = m_tree.m_nodes[n];
      if (!rwtklPointInBox(point, node.box)) continue;
      if (node.lower < 0) return n;
      m_stack[m_top++] = node.upper;
      m_stack[m_top++] = node.lower;
    }
    return -1;
  }

  const rwtklKdTreeGrid& m_tree;
  int32_t m_stack[2 * rwtklKdTreeGrid::kMaxDepth + 8];
  int m_top = 0;
};
