// Welding, normal groups and chunking of the display-mesh builder.
#include "display/vdDisplayMesh.h"
#include "display/vdDisplayMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace {

vdDisplayVertex Corner(float x, float y, float z, float nx = 0, float ny = 0, float nz = 1) {
  vdDisplayVertex v;
  const float p[3] = {x, y, z};
  const float n[3] = {nx, ny, nz};
  v.SetNormalAndPosition(n, p);
  return v;
}

vdDisplayMeshBuilder MakeBuilder() { return vdDisplayMeshBuilder(1e-5f, 90.0f); }

int TotalVertices(const vdDisplayMesh& mesh) {
  int n = 0;
  for (int c = 0; c < mesh.GetChunkCount(); ++c) n += mesh.GetChunk(c).GetVertexCount();
  return n;
}

}  // namespace

TEST(vdDisplayMeshBuilder, EmptyBuilderGivesOneEmptyChunk) {
  vdDisplayMeshBuilder builder = MakeBuilder();
  builder.Reset();
  auto mesh = builder.Finish();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetChunkCount(), 1);
  EXPECT_EQ(mesh->GetTriangleCount(), 0);
  // Finishing without a reset still gives a usable mesh.
  auto again = builder.Finish();
  EXPECT_EQ(again->GetChunkCount(), 1);
}

// Two triangles of one face whose shared corners differ by `offset` on x.
TEST(vdDisplayMeshBuilder, CornersWeldWithinTheTolerance) {
  struct Case {
    float offset;
    int vertices;
  };
  for (const Case& c : {Case{0.0f, 4}, Case{1e-5f * 0.9f, 4}, Case{2e-5f, 6}}) {
    SCOPED_TRACE(c.offset);
    vdDisplayMeshBuilder builder = MakeBuilder();
    builder.Reset();
    builder.NextFace();
    builder.AddTriangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), 1.0f, false);
    builder.AddTriangle(Corner(1 + c.offset, 0, 0), Corner(1, 1, 0), Corner(0 + c.offset, 1, 0), 1.0f, false);
    auto mesh = builder.Finish();
    EXPECT_EQ(TotalVertices(*mesh), c.vertices);
  }
}

// Two facets of one face sharing an edge, folded by the given angle between their normals.
TEST(vdDisplayMeshBuilder, CreaseAngleSplitsOrAveragesNormals) {
  for (double degrees : {80.0, 100.0}) {
    SCOPED_TRACE(degrees);
    const float a = static_cast<float>(degrees * M_PI / 180.0);
    const float n2[3] = {0.0f, -std::sin(a), std::cos(a)};
    vdDisplayMeshBuilder builder = MakeBuilder();
    builder.Reset();
    builder.NextFace();
    builder.AddTriangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), 1.0f, false);
    builder.AddTriangle(Corner(0, 0, 0, n2[0], n2[1], n2[2]), Corner(1, 0, 0, n2[0], n2[1], n2[2]),
                        Corner(0, -1, -1, n2[0], n2[1], n2[2]), 1.0f, false);
    auto mesh = builder.Finish();
    const vdDisplayMeshChunk& chunk = mesh->GetChunk(0);
    const auto& idx = chunk.GetIndices();
    if (degrees < 90.0) {
      // The edge's corners are shared, with the normalised mean of both normals.
      EXPECT_EQ(chunk.GetVertexCount(), 4);
      EXPECT_EQ(idx[0], idx[3]);
      const vdDisplayVertex& v = chunk.GetVertices()[idx[0]];
      const float mean[3] = {0.0f, n2[1] * 0.5f, (1.0f + n2[2]) * 0.5f};
      const float len = std::sqrt(mean[1] * mean[1] + mean[2] * mean[2]);
      EXPECT_NEAR(v.normal[1], mean[1] / len, 1e-5);
      EXPECT_NEAR(v.normal[2], mean[2] / len, 1e-5);
    } else {
      EXPECT_EQ(chunk.GetVertexCount(), 6);
      EXPECT_NE(idx[0], idx[3]);
    }
  }
}

TEST(vdDisplayMeshBuilder, FaceBoundarySplitsVerticesButValuesAverageOverAllFaces) {
  vdDisplayMeshBuilder builder = MakeBuilder();
  builder.Reset();
  builder.NextFace();
  builder.AddTriangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), 2.0f, false);
  builder.NextFace();
  builder.AddTriangle(Corner(0, 0, 0), Corner(0, -1, 0), Corner(1, 0, 0), 4.0f, true);
  auto mesh = builder.Finish();
  const vdDisplayMeshChunk& chunk = mesh->GetChunk(0);
  ASSERT_EQ(chunk.GetTriangleCount(), 2);
  EXPECT_EQ(chunk.GetVertexCount(), 6);  // same normal, but another face
  const auto& idx = chunk.GetIndices();
  EXPECT_FLOAT_EQ(chunk.GetVertices()[idx[0]].value, 3.0f);  // shared position: mean of 2 and 4
  EXPECT_FLOAT_EQ(chunk.GetVertices()[idx[2]].value, 2.0f);
  EXPECT_FLOAT_EQ(chunk.GetVertices()[idx[4]].value, 4.0f);
  EXPECT_FALSE(chunk.IsNoColour(0));
  EXPECT_TRUE(chunk.IsNoColour(1));
  EXPECT_FLOAT_EQ(chunk.GetValue(1), 4.0f);
  for (int i = 0; i < chunk.GetVertexCount(); ++i) EXPECT_EQ(chunk.GetVertices()[i].id, i);
}

// A strip of triangles, each adding one new vertex: the chunk closes after the triangle whose
// largest index reaches 2048, and the next chunk starts again at 0, with its own copies of the
// corners it shares with the closed chunk.
TEST(vdDisplayMeshBuilder, ChunkClosesAtHalfTheLimitAndRestartsIndices) {
  vdDisplayMeshBuilder builder = MakeBuilder();
  builder.Reset();
  builder.NextFace();
  auto point = [](int i) { return Corner(static_cast<float>(i / 2), static_cast<float>(i % 2), 0.0f); };
  // Triangle t uses points t, t+1, t+2: its largest index is t + 2 in the first chunk.
  const int triangles = 2046 + 10;
  for (int t = 0; t < triangles; ++t) builder.AddTriangle(point(t), point(t + 1), point(t + 2), 1.0f, false);
  auto mesh = builder.Finish();
  ASSERT_GE(mesh->GetChunkCount(), 2);
  const vdDisplayMeshChunk& first = mesh->GetChunk(0);
  EXPECT_EQ(first.GetTriangleCount(), 2047);  // triangles 0 .. 2046, the last with index 2048
  EXPECT_EQ(first.GetVertexCount(), 2049);
  const vdDisplayMeshChunk& second = mesh->GetChunk(1);
  EXPECT_EQ(second.GetIndices()[0], 0);
  EXPECT_EQ(second.GetTriangleCount(), triangles - 2047);
  // The first triangle of the second chunk (points 2047..2049) gets three fresh vertices.
  EXPECT_EQ(second.GetVertices()[0].position[0], point(2047).position[0]);
}

// Every triangle comes out of the chunks with the corners it went in with, whatever the index
// remapping, and no index leaves its chunk.
TEST(vdDisplayMeshBuilder, ChunkingKeepsEveryTriangle) {
  vdDisplayMeshBuilder builder = MakeBuilder();
  builder.Reset();
  const int n = 120;  // (n-1)^2 * 2 = 28322 triangles over a few faces
  std::vector<std::tuple<float, float, float>> expected;
  for (int face = 0; face < 3; ++face) {
    builder.NextFace();
    for (int i = 0; i + 1 < n; ++i) {
      for (int j = 0; j + 1 < n; ++j) {
        if ((i * (n - 1) + j) % 3 != face) continue;
        const float x = static_cast<float>(i), y = static_cast<float>(j);
        builder.AddTriangle(Corner(x, y, 0), Corner(x + 1, y, 0), Corner(x, y + 1, 0), x + y, false);
        builder.AddTriangle(Corner(x + 1, y, 0), Corner(x + 1, y + 1, 0), Corner(x, y + 1, 0), x - y, false);
        expected.emplace_back(x, y, x + y);
        expected.emplace_back(x + 1, y, x - y);
      }
    }
  }
  auto mesh = builder.Finish();
  EXPECT_GT(mesh->GetChunkCount(), 3);
  size_t k = 0;
  for (int c = 0; c < mesh->GetChunkCount(); ++c) {
    const vdDisplayMeshChunk& chunk = mesh->GetChunk(c);
    EXPECT_LE(chunk.GetVertexCount(), 65536);
    for (int t = 0; t < chunk.GetTriangleCount(); ++t, ++k) {
      ASSERT_LT(k, expected.size());
      for (int corner = 0; corner < 3; ++corner)
        ASSERT_LT(chunk.GetIndices()[3 * t + corner], chunk.GetVertexCount());
      const vdDisplayVertex& v0 = chunk.GetVertices()[chunk.GetIndices()[3 * t]];
      EXPECT_EQ(v0.position[0], std::get<0>(expected[k]));
      EXPECT_EQ(v0.position[1], std::get<1>(expected[k]));
      EXPECT_EQ(chunk.GetValue(t), std::get<2>(expected[k]));
    }
  }
  EXPECT_EQ(k, expected.size());
}
