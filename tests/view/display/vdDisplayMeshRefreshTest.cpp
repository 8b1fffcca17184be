// New values put into an existing display mesh: after the same colour band it must equal a mesh
// built afresh from the session, bit for bit, and keep the model transparency it had; a changed
// geometry is refused.
#include "display/vdDisplayMesh.h"
#include "display/vdDisplayMeshBuilder.h"
#include "display/vdDisplayMeshFeed.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "vdDisplayPrecision.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

const uint8_t kThree[12] = {255, 0, 0, 102, 0, 255, 0, 102, 0, 0, 255, 102};
const double kBand[4] = {0, 2, 4, 8};

// Every facet of the session, in feed order, with its running number.
void ForEachFacet(rwtklHandle h, const std::function<void(rwtklLibFacet*, int)>& fn) {
  int n = 0;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int f = 0; f < body->GetFaceCount(); ++f)
      for (int t = 0; t < body->GetFace(f)->GetFacetCount(); ++t) fn(body->GetFace(f)->GetFacet(t), n++);
  }
}

// Second results: other values, some facets suppressed (flag C), some excluded (done mark).
void NewResults(rwtklHandle h) {
  ForEachFacet(h, [](rwtklLibFacet* f, int n) {
    f->SetDisplayValue(f->GetDisplayValue() * 1.37 + 0.01 * (n % 11));
    f->SetFlagC(n % 17 == 3 ? 1 : 0);
    f->SetDone(n % 23 == 5 ? 1 : 0);
  });
}

bool SameVertex(const vdDisplayVertex& a, const vdDisplayVertex& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSameMesh(const vdDisplayMesh& a, const vdDisplayMesh& b) {
  ASSERT_EQ(a.GetChunkCount(), b.GetChunkCount());
  for (int c = 0; c < a.GetChunkCount(); ++c) {
    const vdDisplayMeshChunk& x = a.GetChunk(c);
    const vdDisplayMeshChunk& y = b.GetChunk(c);
    ASSERT_EQ(x.GetIndices(), y.GetIndices()) << "chunk " << c;
    ASSERT_EQ(x.GetVertexCount(), y.GetVertexCount()) << "chunk " << c;
    for (int v = 0; v < x.GetVertexCount(); ++v)
      ASSERT_TRUE(SameVertex(x.GetVertices()[static_cast<size_t>(v)], y.GetVertices()[static_cast<size_t>(v)]))
          << "chunk " << c << " vertex " << v;
    ASSERT_EQ(x.GetTriangleCount(), y.GetTriangleCount());
    for (int t = 0; t < x.GetTriangleCount(); ++t) {
      const float xv = x.GetValue(t);
      const float yv = y.GetValue(t);
      ASSERT_EQ(std::memcmp(&xv, &yv, sizeof(float)), 0) << "chunk " << c << " triangle " << t;
      ASSERT_EQ(x.IsNoColour(t), y.IsNoColour(t)) << "chunk " << c << " triangle " << t;
    }
  }
  EXPECT_EQ(a.GetAlpha(), b.GetAlpha());
  EXPECT_EQ(a.GetResultColors(), b.GetResultColors());
  EXPECT_EQ(a.GetTextureTexels(), b.GetTextureTexels());
  EXPECT_EQ(a.GetTexture(), b.GetTexture());
}

// A step plate fine enough for several chunks, computed with one ray, marks cleared as the
// Thickness Checker clears them.
int FillComputedPlate(rwtklHandle h) {
  const int facets = vdtest::FillSession(h, vdtest::MakeStepPlate(20.0, 20.0, 2.0, 5.0, 0.4));
  if (facets <= 0) return 0;
  rwtklOperationParams params;
  if (rwtklComputeThickness(h, &params, rwtklOp1Ray, 0, 0, nullptr, nullptr) != 0) return 0;
  rwtklApplyDisplayValues(h, &params);
  ForEachFacet(h, [](rwtklLibFacet* f, int) { f->SetDone(0); });
  return facets;
}

class vdDisplayMeshRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    vdSetDisplayPrecision(2);
    m_h = rwtklCreateSession(&m_session);
    ASSERT_GT(FillComputedPlate(m_h), 0);
  }
  void TearDown() override { rwtklDestroySession(m_h); }
  rwtklSession* m_session = nullptr;
  rwtklHandle m_h = nullptr;
};

}  // namespace

TEST_F(vdDisplayMeshRefresh, NewValuesEqualAFreshBuildForEveryBandMode) {
  struct Case {
    bool continuous;
    bool twoColour;
  };
  for (const Case& k : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << "continuous " << k.continuous << " two-colour " << k.twoColour);
    rwtklDestroySession(m_h);
    m_h = rwtklCreateSession(&m_session);
    ASSERT_GT(FillComputedPlate(m_h), 0);
    vdDisplayMeshBuilder builder(1e-5f, 90.0f);
    std::unique_ptr<vdDisplayMesh> kept = vdBuildSessionDisplayMesh(m_h, builder);
    ASSERT_GT(kept->GetChunkCount(), 2);
    // The first results as the document shows them: banded, transparent, result colours on.
    ASSERT_TRUE(kept->SetColorBand(kThree, 3, kBand, 4, k.continuous, k.twoColour, 0xff, 0xff00));
    kept->SetAlpha(0.5f);
    kept->SetResultColors(true);

    NewResults(m_h);
    ASSERT_TRUE(vdRefreshSessionDisplayMesh(m_h, *kept));
    std::unique_ptr<vdDisplayMesh> fresh = vdBuildSessionDisplayMesh(m_h, builder);
    // Before the band the refreshed mesh keeps its split copies; their values must be the new means.
    for (int c = 0; c < fresh->GetChunkCount(); ++c) {
      for (const vdDisplayVertex& v : kept->GetChunk(c).GetVertices()) {
        const vdDisplayVertex& w = fresh->GetChunk(c).GetVertices()[static_cast<size_t>(v.id)];
        ASSERT_EQ(std::memcmp(&v.value, &w.value, sizeof(float)), 0);
        ASSERT_EQ(v.s, 0.0f);
      }
    }
    // New values on the same model keep the transparency the user chose for it.
    EXPECT_EQ(kept->GetAlpha(), 0.5f);
    EXPECT_FALSE(kept->GetResultColors());
    EXPECT_TRUE(kept->GetTextureTexels().empty());

    ASSERT_TRUE(kept->SetColorBand(kThree, 3, kBand, 4, k.continuous, k.twoColour, 0xff, 0xff00));
    ASSERT_TRUE(fresh->SetColorBand(kThree, 3, kBand, 4, k.continuous, k.twoColour, 0xff, 0xff00));
    fresh->SetAlpha(0.5f);
    ExpectSameMesh(*kept, *fresh);
    // A second refresh on the same values changes nothing after the band either.
    ASSERT_TRUE(vdRefreshSessionDisplayMesh(m_h, *kept));
    ASSERT_TRUE(kept->SetColorBand(kThree, 3, kBand, 4, k.continuous, k.twoColour, 0xff, 0xff00));
    ExpectSameMesh(*kept, *fresh);
  }
}

TEST_F(vdDisplayMeshRefresh, ChangedGeometryIsRefusedAndLeavesTheMeshAsItWas) {
  vdDisplayMeshBuilder builder(1e-5f, 90.0f);
  std::unique_ptr<vdDisplayMesh> kept = vdBuildSessionDisplayMesh(m_h, builder);
  ASSERT_TRUE(kept->SetColorBand(kThree, 3, kBand, 4, false, false, 0, 0));
  std::unique_ptr<vdDisplayMesh> before = vdBuildSessionDisplayMesh(m_h, builder);
  ASSERT_TRUE(before->SetColorBand(kThree, 3, kBand, 4, false, false, 0, 0));
  NewResults(m_h);

  // One vertex moved by a hair that survives the float conversion.
  rwtklLibVertex* v = rwtklGetBody(m_h, 0)->GetVertex(0);
  const double* p = v->Position();
  const double moved[3] = {p[0] + 1e-3, p[1], p[2]};
  const double original[3] = {p[0], p[1], p[2]};
  v->SetPosition(moved);
  EXPECT_FALSE(vdRefreshSessionDisplayMesh(m_h, *kept));
  ExpectSameMesh(*kept, *before);
  v->SetPosition(original);

  // A mesh from another source (no record) is refused as well.
  std::vector<vdDisplayMeshChunk> none(1);
  vdDisplayMesh bare(std::move(none));
  EXPECT_FALSE(vdRefreshSessionDisplayMesh(m_h, bare));

  // And with the geometry back the refresh is taken again.
  EXPECT_TRUE(vdRefreshSessionDisplayMesh(m_h, *kept));
}
