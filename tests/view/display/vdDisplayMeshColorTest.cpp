// The colour pass of the display mesh: per-corner coordinates and the vertex split, without a GL
// context (the texture is uploaded at the first textured draw).
#include "display/vdDisplayMesh.h"
#include "display/vdDisplayMeshBuilder.h"
#include "vdDisplayPrecision.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Every corner gets the same +z normal, so corners at the same position differ in nothing and the
// builder can merge them into one vertex.
vdDisplayVertex Corner(float x, float y) {
  vdDisplayVertex v;
  const float p[3] = {x, y, 0.0f};
  const float n[3] = {0.0f, 0.0f, 1.0f};
  v.SetNormalAndPosition(n, p);
  return v;
}

// A fan of four triangles of one face around the origin with the given values; the centre
// vertex is shared by all four.
std::unique_ptr<vdDisplayMesh> Fan(const float values[4], const bool grey[4]) {
  vdDisplayMeshBuilder builder(1e-5f, 90.0f);
  builder.Reset();
  builder.NextFace();
  // The fifth point repeats the first, so triangle 3 closes the fan through ring[t + 1] without a
  // modulo. The twelve corners reduce to five vertices, with id 0 for the centre because it is the
  // first corner added.
  const float ring[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (int t = 0; t < 4; ++t)
    builder.AddTriangle(Corner(0, 0), Corner(ring[t][0], ring[t][1]), Corner(ring[t + 1][0], ring[t + 1][1]),
                        values[t], grey[t]);
  return builder.Finish();
}

// Three texels of four bytes each: red, green and blue, all with 102 as the fourth byte.
const uint8_t kThree[12] = {255, 0, 0, 102, 0, 255, 0, 102, 0, 0, 255, 102};
// Four bounds enclose three bands, one more than the colours in kThree: 0 to 1, 1 to 2 and 2 to 3.
const double kBand[4] = {0, 1, 2, 3};

class vdDisplayMeshColor : public ::testing::Test {
 protected:
  // The precision is set through a free function, not on the mesh, so each test sets it again and
  // does not depend on what ran before.
  void SetUp() override { vdSetDisplayPrecision(2); }
};

}  // namespace

TEST_F(vdDisplayMeshColor, DiscreteGivesEachFacetOneCoordinateAndSplitsSharedVertices) {
  const float values[4] = {0.5f, 1.5f, 2.5f, 1.5f};
  // Triangles 1 and 3 share the value 1.5, but the grey flag forces coordinate 0 on the last one,
  // so these two also need separate copies of the centre.
  const bool grey[4] = {false, false, false, true};
  auto mesh = Fan(values, grey);
  ASSERT_EQ(mesh->GetChunk(0).GetVertexCount(), 5);
  ASSERT_TRUE(mesh->SetColorBand(kThree, 3, kBand, 4, false, false, 0, 0));
  const vdDisplayMeshChunk& chunk = mesh->GetChunk(0);
  const vdBandTextureMap& map = mesh->GetTextureMap();
  const double tol = vdGetDisplayTolerance();
  for (int t = 0; t < 4; ++t) {
    const float expected = grey[t] ? 0.0f : map.Lookup(values[t], tol);
    // The comparison is exact because the expected coordinate comes from the mesh's own map with
    // the same tolerance. All three corners must carry the facet's coordinate.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(chunk.GetVertices()[chunk.GetIndices()[3 * t + c]].s, expected) << t;
  }
  // Centre: one copy per distinct coordinate (0.5, 1.5, 2.5 and grey), all with the centre's id.
  std::set<float> centreCoordinates;
  for (int t = 0; t < 4; ++t) {
    const vdDisplayVertex& v = chunk.GetVertices()[chunk.GetIndices()[3 * t]];
    EXPECT_EQ(v.id, 0);
    EXPECT_EQ(v.position[0], 0.0f);
    centreCoordinates.insert(v.s);
  }
  EXPECT_EQ(centreCoordinates.size(), 4u);
  // New indices run from 0 in the order the corners first meet them.
  EXPECT_EQ(chunk.GetIndices()[0], 0);
  EXPECT_EQ(chunk.GetIndices()[1], 1);
  EXPECT_EQ(chunk.GetIndices()[2], 2);
}

TEST_F(vdDisplayMeshColor, ContinuousUsesEachVertexOwnValue) {
  const float values[4] = {0.5f, 1.0f, 2.0f, 2.5f};
  const bool grey[4] = {false, false, false, false};
  auto mesh = Fan(values, grey);
  std::vector<uint8_t> many;
  // Thirty colours go with only four bounds here, so continuous mode does not need one colour per
  // band.
  for (int i = 0; i < 30; ++i) many.insert(many.end(), {static_cast<uint8_t>(i), 0, 0, 102});
  ASSERT_TRUE(mesh->SetColorBand(many.data(), 30, kBand, 4, true, false, 0, 0));
  const vdDisplayMeshChunk& chunk = mesh->GetChunk(0);
  const double tol = vdGetDisplayTolerance();
  // One coordinate per vertex, from its own (averaged) value: no split happens.
  EXPECT_EQ(chunk.GetVertexCount(), 5);
  // The centre touches all four facets, so its mean is (0.5 + 1 + 2 + 2.5) / 4 = 1.5, a value that
  // no single facet has.
  for (const vdDisplayVertex& v : chunk.GetVertices()) EXPECT_EQ(v.s, mesh->GetTextureMap().LookupBlocks(v.value, tol));
}

TEST_F(vdDisplayMeshColor, RecolouringRegroupsByVertexId) {
  const float values[4] = {0.5f, 1.5f, 2.5f, 0.2f};
  const bool grey[4] = {false, false, false, false};
  auto twice = Fan(values, grey);
  auto once = Fan(values, grey);
  // These bounds change which facets belong together. With kBand, 0.5 and 0.2 share the first
  // band; here 0.2 falls in 0 to 0.4 and 0.5 in 0.4 to 0.6, while 1.5 and 2.5 now share the last.
  // Copies left from the first colouring would therefore show up as a difference from the mesh
  // coloured once.
  const double other[4] = {0, 0.4, 0.6, 3};
  ASSERT_TRUE(twice->SetColorBand(kThree, 3, kBand, 4, false, false, 0, 0));
  ASSERT_TRUE(twice->SetColorBand(kThree, 3, other, 4, false, false, 0, 0));
  ASSERT_TRUE(once->SetColorBand(kThree, 3, other, 4, false, false, 0, 0));
  const vdDisplayMeshChunk& a = twice->GetChunk(0);
  const vdDisplayMeshChunk& b = once->GetChunk(0);
  ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
  EXPECT_EQ(a.GetIndices(), b.GetIndices());
  for (int i = 0; i < a.GetVertexCount(); ++i) {
    EXPECT_EQ(a.GetVertices()[i].id, b.GetVertices()[i].id);
    EXPECT_EQ(a.GetVertices()[i].s, b.GetVertices()[i].s);
  }
}

TEST_F(vdDisplayMeshColor, TwoColourShowsOutOfRangeOnly) {
  const float values[4] = {1.0f, 3.0f, 5.0f, 0.0f};
  const bool grey[4] = {false, false, false, false};
  auto mesh = Fan(values, grey);
  const double band[2] = {2.0, 4.0};
  // Two-colour mode takes no texel array; its colours are the last two arguments.
  ASSERT_TRUE(mesh->SetColorBand(nullptr, 0, band, 2, false, true, 0x0000ff, 0xff0000));
  const vdDisplayMeshChunk& chunk = mesh->GetChunk(0);
  // Against the range 2 to 4, the value 1 is below (0.35), 3 is inside (0) and 5 is above (0.65).
  // The value 0 is also below 2, yet it is expected at 0 and not at 0.35.
  const float expected[4] = {0.35f, 0.0f, 0.65f, 0.0f};
  for (int t = 0; t < 4; ++t) EXPECT_FLOAT_EQ(chunk.GetVertices()[chunk.GetIndices()[3 * t + 1]].s, expected[t]);
  EXPECT_EQ(mesh->GetTextureTexels().size(), 16u);
}

TEST_F(vdDisplayMeshColor, AFailedBandLeavesTheChunksAlone) {
  const float values[4] = {0.5f, 1.5f, 2.5f, 1.5f};
  const bool grey[4] = {false, false, false, false};
  auto mesh = Fan(values, grey);
  // A bound count of 0 makes the call fail. The values lie in three different bands, so a split
  // done before the failure would raise the vertex count above 5.
  EXPECT_FALSE(mesh->SetColorBand(kThree, 3, kBand, 0, false, false, 0, 0));
  EXPECT_EQ(mesh->GetChunk(0).GetVertexCount(), 5);
  for (const vdDisplayVertex& v : mesh->GetChunk(0).GetVertices()) EXPECT_EQ(v.s, 0.0f);
  EXPECT_EQ(mesh->GetTexture(), -1);
}

TEST_F(vdDisplayMeshColor, BuildColorTextureKeepsCoordinates) {
  const float values[4] = {0.5f, 1.5f, 2.5f, 1.5f};
  const bool grey[4] = {false, false, false, false};
  auto mesh = Fan(values, grey);
  ASSERT_TRUE(mesh->SetColorBand(kThree, 3, kBand, 4, false, false, 0, 0));
  // This has to be a copy: a reference would show the vertices after the rebuild and the
  // comparison would prove nothing.
  const std::vector<vdDisplayVertex> before = mesh->GetChunk(0).GetVertices();
  // Red and blue change places compared with kThree; the bounds stay the same, so only the texels
  // may differ.
  const uint8_t swapped[12] = {0, 0, 255, 102, 0, 255, 0, 102, 255, 0, 0, 102};
  ASSERT_TRUE(mesh->BuildColorTexture(swapped, 3, kBand, 4, false, 0, 0));
  const std::vector<vdDisplayVertex>& after = mesh->GetChunk(0).GetVertices();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].s, before[i].s);
  // Byte 10 is the third byte of texel 2, so two texels come before the first band colour.
  EXPECT_EQ(mesh->GetTextureTexels()[4 * 2 + 2], 255);  // first colour texel is now blue
}
