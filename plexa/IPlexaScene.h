// A scene: one root branch with the nodes to draw, plus boxes that only widen its bounds.
//
// Created by IPlexaApi::CreateScene; the caller owns the scene, the scene owns its root. The
// bounding box is the union of every added box and of the visible geometry under the root
// (with the branches' transforms); it is empty when both are. A scene holds no GL resources.
// Not thread-safe.
#pragma once

#include <functional>

class plxBranchNode;
class plxSingleDataLeafNode;

// One hit of a pick ray with the scene.
struct plxSceneHit {
  const plxSingleDataLeafNode* leaf = nullptr;
  int facet = -1;               // facet index within the leaf's data node
  double t = 0.0;               // ray parameter: point = origin + t * direction
  double point[3] = {0, 0, 0};  // model coordinates
};

class IPlexaScene {
 public:
  virtual ~IPlexaScene() = default;

  // Takes ownership of root (deleting the previous root); null clears the scene's geometry.
  virtual void SetRoot(plxBranchNode* root) = 0;
  virtual plxBranchNode* GetRoot() const = 0;

  // Minimum x, y, z, maximum x, y, z. A box whose minimum lies above its maximum is ignored.
  virtual void AddBoundingBox(const double* minMax) = 0;
  virtual void AddBoundingBox(double xmin, double ymin, double zmin, double xmax, double ymax,
                              double zmax) = 0;
  virtual void ClearBoundingBoxes() = 0;
  // Fills minimum x, y, z, maximum x, y, z; false (and zeros) when the scene has no extent.
  virtual bool GetBoundingBox(double* minMax) const = 0;

  // Visits every visible leaf with data, in tree order, with its model matrix (column-major).
  virtual void ForEachLeaf(
      const std::function<void(const plxSingleDataLeafNode&, const double*)>& visit) const = 0;

  // Nearest hit of the ray (model coordinates) with the visible facets, skipping points cut
  // away by the clip planes (count planes of four doubles a, b, c, d; a point is kept when
  // a x + b y + c z + d >= 0, as OpenGL clips). False when nothing is hit.
  virtual bool IntersectRay(const double* origin, const double* direction, const double* planes,
                            int planeCount, plxSceneHit* hit) const = 0;
};
