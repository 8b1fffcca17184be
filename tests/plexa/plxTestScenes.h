// Small scenes of known geometry for the viewer library's tests.
#pragma once

#include <array>
#include <vector>

#include "plxBranchNode.h"
#include "plxScene.h"
#include "plxSingleDataLeafNode.h"

namespace plxtest {

using Tri = std::array<float, 9>;

// A leaf of the given triangles with one flat normal per triangle (right-hand rule).
plxSingleDataLeafNode* MakeLeaf(const std::vector<Tri>& tris, int userData = 0);

// Square plate [x0, x0 + size] x [y0, y0 + size] x [0, thickness]: its top (z = thickness,
// normal +Z), bottom (z = 0, normal -Z) and four sides, as one leaf.
plxSingleDataLeafNode* MakePlate(float x0, float y0, float size, float thickness, int userData = 0);

// A scene holding one branch (optionally transformed) with the plate.
plxScene* MakePlateScene(float size, float thickness, const double* transform = nullptr);

}  // namespace plxtest
