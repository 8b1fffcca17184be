/*
 * Builds plates out of triangles whose bounds and normals can be worked out by hand. A plate is
 * first listed as six quads, each cut into two triangles, and the list is then turned into a leaf
 * with computed normals; the scene builder hangs that leaf under a body branch below a root.
 * Results are raw pointers from new, so the caller or the tree they are added to must own them.
 */
#include "plxTestScenes.h"

#include <cmath>

namespace plxtest {

plxSingleDataLeafNode* MakeLeaf(const std::vector<Tri>& tris, int userData) {
  auto* leaf = new plxSingleDataLeafNode(plxNodeProperty(0.67f, 0.67f, 0.67f, 0.0f), userData);
  auto* data = new plxSmoothFacets(static_cast<int>(tris.size()));
  for (const Tri& t : tris) {
    const float e1[3] = {t[3] - t[0], t[4] - t[1], t[5] - t[2]};
    const float e2[3] = {t[6] - t[0], t[7] - t[1], t[8] - t[2]};
    // The cross product of the two edges follows the corner order. For the top of a plate of size
    // 10, (10, 0, 0) x (10, 10, 0) is (0, 0, 100), scaled below to (0, 0, 1).
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                  e1[0] * e2[1] - e1[1] * e2[0]};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& c : n) c /= len;
    const float normals[9] = {n[0], n[1], n[2], n[0], n[1], n[2], n[0], n[1], n[2]};
    data->AddData(t.data(), normals);
  }
  leaf->SetData(data);
  return leaf;
}

namespace {
// Two triangles of the quad a b c d (counter-clockwise seen from outside).
void Quad(std::vector<Tri>& out, const float* a, const float* b, const float* c, const float* d) {
  // Both triangles start at a and share the diagonal a-c, keeping the quad's direction.
  out.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
  out.push_back({a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
}
}  // namespace

plxSingleDataLeafNode* MakePlate(float x0, float y0, float size, float thickness, int userData) {
  const float x1 = x0 + size, y1 = y0 + size, t = thickness;
  const float p[8][3] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0},
                         {x0, y0, t}, {x1, y0, t}, {x1, y1, t}, {x0, y1, t}};
  std::vector<Tri> tris;
  Quad(tris, p[4], p[5], p[6], p[7]);  // top, +Z
  // Listed the other way round from the top, so that the normal points down.
  Quad(tris, p[0], p[3], p[2], p[1]);  // bottom, -Z
  Quad(tris, p[0], p[1], p[5], p[4]);  // -Y side
  Quad(tris, p[1], p[2], p[6], p[5]);  // +X side
  Quad(tris, p[2], p[3], p[7], p[6]);  // +Y side
  Quad(tris, p[3], p[0], p[4], p[7]);  // -X side
  return MakeLeaf(tris, userData);
}

plxScene* MakePlateScene(float size, float thickness, const double* transform) {
  auto* scene = new plxScene();
  auto* root = new plxBranchNode();
  auto* body = new plxBranchNode();
  if (transform) body->SetTransform(transform);
  body->AddChild(MakePlate(0, 0, size, thickness));
  root->PushChild(body);
  scene->SetRoot(root);
  return scene;
}

}  // namespace plxtest
