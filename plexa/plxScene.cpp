/*
 * Walks the node tree from the root, multiplying branch transforms on the way down, and hands each
 * visible leaf that has data to a callback with its world matrix. Bounds and ray picking are both
 * built on this walk in ForEachLeaf, so a hidden branch or leaf drops out of both at once. Extra
 * bounds only enlarge the box and can never be hit by a ray.
 */
#include "plxScene.h"

#include <cmath>

#include "plxBranchNode.h"
#include "plxMatrix.h"
#include "plxSingleDataLeafNode.h"

namespace {

// Depth-first; parent maps this node's frame to the scene. An invisible branch ends the walk for
// its whole subtree. Each call keeps its own world matrix on the stack, so siblings do not affect
// one another.
void Visit(const plxNode& node, const double* parent,
           const std::function<void(const plxSingleDataLeafNode&, const double*)>& visit) {
  if (!node.IsVisible()) return;
  if (node.GetKind() == plxNode::kLeaf) {
    const auto& leaf = static_cast<const plxSingleDataLeafNode&>(node);
    // Callbacks dereference GetData() without a check and rely on this test.
    if (leaf.GetData()) visit(leaf, parent);
    return;
  }
  const auto& branch = static_cast<const plxBranchNode&>(node);
  double world[16];
  if (branch.HasTransform()) {
    double local[16];
    branch.GetTransform(local);
    plxMatrix::Multiply(parent, local, world);
  } else {
    plxMatrix::Copy(parent, world);
  }
  for (int i = 0; i < branch.GetChildCount(); ++i) Visit(*branch.GetChild(i), world, visit);
}

// True when p lies on the non-negative side of every plane (four doubles each). With the plane 1,
// 0, 0, -2, a point at x = 3 gives 1 and stays, x = 1 gives -1 and is cut; a point exactly on the
// plane stays.
bool Kept(const double* p, const double* planes, int count) {
  for (int i = 0; i < count; ++i) {
    const double* e = planes + 4 * i;
    if (e[0] * p[0] + e[1] * p[1] + e[2] * p[2] + e[3] < 0.0) return false;
  }
  return true;
}

}  // namespace

plxScene::plxScene() = default;
plxScene::~plxScene() = default;

void plxScene::SetRoot(plxBranchNode* root) { m_root.reset(root); }

void plxScene::AddBoundingBox(const double* minMax) {
  if (minMax) m_extraBounds.AddBox(plxBox(minMax));
}

void plxScene::AddBoundingBox(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax) {
  const double b[6] = {xmin, ymin, zmin, xmax, ymax, zmax};
  AddBoundingBox(b);
}

plxBox plxScene::GetBox() const {
  plxBox box = m_extraBounds;
  ForEachLeaf([&box](const plxSingleDataLeafNode& leaf, const double* world) {
    box.AddTransformedBox(leaf.GetData()->GetBox(), world);
  });
  return box;
}

// The result tells whether there are any bounds at all; minMax may be null when only that matters.
bool plxScene::GetBoundingBox(double* minMax) const {
  const plxBox box = GetBox();
  if (minMax) box.Get(minMax);
  return !box.IsEmpty();
}

void plxScene::ForEachLeaf(
    const std::function<void(const plxSingleDataLeafNode&, const double*)>& visit) const {
  if (!m_root) return;
  double identity[16];
  plxMatrix::Identity(identity);
  Visit(*m_root, identity, visit);
}

bool plxScene::IntersectRay(const double* origin, const double* direction, const double* planes,
                            int planeCount, plxSceneHit* hit) const {
  if (!origin || !direction) return false;
  if (!planes) planeCount = 0;
  bool found = false;
  plxSceneHit best;
  ForEachLeaf([&](const plxSingleDataLeafNode& leaf, const double* world) {
    // The ray goes into the leaf's own coordinates; for an affine map the ray parameter t is
    // the same in both frames, so hits of different leaves compare by t directly.
    double inv[16];
    // A world matrix without an inverse, such as one that scales an axis to 0, makes the leaf
    // unpickable.
    if (!plxMatrix::Invert(world, inv)) return;
    double o[3], d[3];
    if (plxMatrix::TransformPoint(inv, origin, o) == 0.0) return;
    plxMatrix::TransformDirection(inv, direction, d);
    const plxSmoothFacets& data = *leaf.GetData();
    if (planeCount == 0) {
      double t = 0.0;
      const int f = data.IntersectRay(o, d, &t);
      if (f >= 0 && (!found || t < best.t)) {
        found = true;
        best.leaf = &leaf;
        best.facet = f;
        best.t = t;
      }
      return;
    }
    // With clip planes the nearest facet may lie in the cut-away part: test facet by facet.
    for (int f = 0; f < data.GetFacetCount(); ++f) {
      double t = 0.0;
      if (!data.IntersectFacet(f, o, d, &t)) continue;
      // On equal t the facet found earlier wins, and the plane test is skipped for facets that
      // could not win anyway.
      if (found && t >= best.t) continue;
      // The planes are tested in scene coordinates, so the point comes from the original ray, not
      // from o and d.
      const double p[3] = {origin[0] + t * direction[0], origin[1] + t * direction[1],
                           origin[2] + t * direction[2]};
      if (!Kept(p, planes, planeCount)) continue;
      found = true;
      best.leaf = &leaf;
      best.facet = f;
      best.t = t;
    }
  });
  if (!found) return false;
  for (int i = 0; i < 3; ++i) best.point[i] = origin[i] + best.t * direction[i];
  if (hit) *hit = best;
  return true;
}
