// The library's scene (IPlexaScene): a root branch and a list of extra bounds.
//
// Owns the root and its subtree. Bounds, traversal and ray picking are plain arithmetic (no GL),
// so they are testable without a display. Not thread-safe.
#pragma once

#include <memory>

#include "IPlexaScene.h"
#include "plxBox.h"

class plxScene : public IPlexaScene {
 public:
  plxScene();
  ~plxScene() override;

  void SetRoot(plxBranchNode* root) override;
  plxBranchNode* GetRoot() const override { return m_root.get(); }
  void AddBoundingBox(const double* minMax) override;
  void AddBoundingBox(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax) override;
  void ClearBoundingBoxes() override { m_extraBounds.Clear(); }
  bool GetBoundingBox(double* minMax) const override;
  void ForEachLeaf(
      const std::function<void(const plxSingleDataLeafNode&, const double*)>& visit) const override;
  bool IntersectRay(const double* origin, const double* direction, const double* planes, int planeCount,
                    plxSceneHit* hit) const override;

  plxBox GetBox() const;

 private:
  std::unique_ptr<plxBranchNode> m_root;
  plxBox m_extraBounds;
};
