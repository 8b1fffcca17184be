// The selection names of the Section 2D loop edges without a display: the field widths, the
// packed names and their decoding, the running numbers of sessions too big to pack, and the
// value that colours the ends of smoothly coloured edges.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "section2d/Sec2DEdgeNames.h"
#include "section2d/Sec2DSectionFaces.h"
#include "section2d/Sec2DSectionRenderer.h"
#include "sections/rwtklSectionFace.h"

namespace {

// A loop of n edges on a circle of radius 10 about (cx, 0, 0).
rwtklLoop* MakeLoop(int n, double cx = 0.0) {
  auto* loop = new rwtklLoop;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2.0 * M_PI * i / n, a1 = 2.0 * M_PI * (i + 1) / n;
    const double s[3] = {cx + 10.0 * std::cos(a0), 10.0 * std::sin(a0), 0.0};
    const double e[3] = {cx + 10.0 * std::cos(a1), 10.0 * std::sin(a1), 0.0};
    loop->AddEdge(new rwtklEdge(s, e, i));
  }
  loop->SetClosed(1);
  return loop;
}

// Section faces by hand: shape[b][f] = {outer edge count, inner loop edge counts...}.
class SessionOfLoops {
 public:
  explicit SessionOfLoops(const std::vector<std::vector<std::vector<int>>>& shape) {
    h = rwtklCreateSession(&session);
    for (size_t b = 0; b < shape.size(); ++b) {
      rwtklLibBody* body = rwtklAddBody(h, static_cast<int>(b), 0, nullptr, 1.0);
      for (const std::vector<int>& loops : shape[b]) {
        rwtklSectionFace* face = body->AddSectionFace();
        face->SetOuterLoop(MakeLoop(loops[0]));
        for (size_t l = 1; l < loops.size(); ++l) face->AddInnerLoop(MakeLoop(loops[l]));
      }
    }
  }
  ~SessionOfLoops() { rwtklDestroySession(h); }

  // Every edge with its address, in body, face, loop and edge order.
  std::vector<std::pair<Sec2DEdgeAddress, rwtklEdge*>> Edges() const {
    std::vector<std::pair<Sec2DEdgeAddress, rwtklEdge*>> out;
    for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
      rwtklLibBody* body = rwtklGetBody(h, b);
      for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
        rwtklSectionFace* face = body->GetSectionFace(f);
        for (int l = 0; l <= face->GetInnerLoopCount(); ++l) {
          rwtklLoop* loop = Sec2DGetLoop(face, l);
          for (int e = 0; e < loop->GetEdgeCount(); ++e) out.push_back({{b, f, l, e}, loop->GetEdge(e)});
        }
      }
    }
    return out;
  }

  rwtklSession* session = nullptr;
  rwtklHandle h = nullptr;
};

void ExpectRoundTrip(const SessionOfLoops& s, const Sec2DEdgeNames& names) {
  std::set<int32_t> seen;
  for (const auto& [address, edge] : s.Edges()) {
    SCOPED_TRACE(testing::Message() << address.body << "/" << address.face << "/" << address.loop << "/"
                                    << address.edge);
    const int32_t name = names.Encode(address);
    ASSERT_GE(name, 0);  // never the root name -1
    EXPECT_TRUE(seen.insert(name).second) << "name " << name << " given twice";
    Sec2DEdgeAddress back;
    ASSERT_TRUE(names.Decode(name, &back));
    EXPECT_EQ(back, address);
    EXPECT_EQ(names.DecodeEdge(s.h, name), edge);
  }
}

}  // namespace

TEST(Sec2DEdgeNames, BitWidthIsTheExactBitLengthAtLeastOne) {
  const struct {
    long long count;
    int bits;
  } cases[] = {{0, 1},
               {1, 1},
               {2, 2},
               {3, 2},
               {4, 3},
               {7, 3},
               {8, 4},
               {9, 4},
               {31, 5},
               {32, 6},
               {255, 8},
               {256, 9},
               {1023, 10},
               {1024, 11},
               {-5, 1},
               {(1ll << 30), 31},
               {(1ll << 31) - 1, 31},
               {(1ll << 31), 32}};
  for (const auto& c : cases) EXPECT_EQ(Sec2DBitLength(c.count), c.bits) << c.count;
}

TEST(Sec2DEdgeNames, WidthsComeFromTheLargestCountsOfTheSession) {
  // 3 bodies; at most 2 faces in a body; at most 2 inner loops (3 loop numbers); at most 9 edges.
  SessionOfLoops s({{{4}}, {{9, 3}, {5, 3, 3}}, {{3}}});
  const Sec2DBitWidths w = Sec2DComputeBitWidths(s.h);
  EXPECT_EQ(w.body, 2);
  EXPECT_EQ(w.face, 2);
  EXPECT_EQ(w.loop, 2);
  EXPECT_EQ(w.edge, 4);
  // Without a session or section faces every field keeps one bit.
  const Sec2DBitWidths none = Sec2DComputeBitWidths(nullptr);
  EXPECT_EQ(none.Total(), 4);
}

TEST(Sec2DEdgeNames, PackedNamesRoundTripAndTheFirstEdgeIsZero) {
  SessionOfLoops s({{{4}, {6, 3}}, {{9, 3, 5}}, {{3}, {3}, {7}}});
  const Sec2DEdgeNames names(s.h);
  ASSERT_TRUE(names.IsPacked());
  EXPECT_EQ(names.Encode(0, 0, 0, 0), 0);
  const Sec2DBitWidths& w = names.GetWidths();
  // Body 1, face 0, inner loop 1 (loop number 2), edge 4, field by field.
  EXPECT_EQ(names.Encode(1, 0, 2, 4), (((1 << w.face | 0) << w.loop | 2) << w.edge) | 4);
  ExpectRoundTrip(s, names);
}

TEST(Sec2DEdgeNames, NamesThatNameNothingDecodeToNoEdge) {
  SessionOfLoops s({{{4}, {6, 3}}, {{5}}});
  const Sec2DEdgeNames names(s.h);
  const Sec2DBitWidths& w = names.GetWidths();
  const auto pack = [&w](int b, int f, int l, int e) {
    return (((b << w.face | f) << w.loop | l) << w.edge) | e;
  };
  const struct {
    const char* what;
    int32_t name;
  } cases[] = {
      {"the root name", -1},
      {"a body beyond the session", pack(2, 0, 0, 0)},
      {"a face beyond its body", pack(1, 1, 0, 0)},
      {"an inner loop the face lacks", pack(0, 0, 1, 0)},
      {"an edge beyond its loop", pack(0, 0, 0, 4)},
      {"an edge beyond an inner loop", pack(0, 1, 1, 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(names.DecodeEdge(s.h, c.name), nullptr) << c.what;
  EXPECT_NE(names.DecodeEdge(s.h, pack(0, 1, 1, 2)), nullptr);
}

TEST(Sec2DEdgeNames, ASessionBeyond31BitsNamesEveryEdgeApart) {
  // 3 bodies (2 bits), 300 faces in one body (9 bits), 600 inner loops in one face (10 bits) and
  // a loop of 5000 edges (13 bits): 34 bits, more than a name packs.
  std::vector<std::vector<std::vector<int>>> shape(3);
  shape[0].push_back({5000});
  shape[1].assign(300, {3});
  std::vector<int> holed(601, 3);
  shape[2].push_back(holed);
  SessionOfLoops s(shape);
  const Sec2DEdgeNames names(s.h);
  ASSERT_GT(names.GetWidths().Total(), 31);
  EXPECT_FALSE(names.IsPacked());
  EXPECT_EQ(names.Encode(0, 0, 0, 0), 0);
  ExpectRoundTrip(s, names);
  // Past the last edge nothing is named.
  EXPECT_EQ(names.DecodeEdge(s.h, 5000 + 900 + 601 * 3), nullptr);
  EXPECT_NE(names.DecodeEdge(s.h, 5000 + 900 + 601 * 3 - 1), nullptr);
}

TEST(Sec2DEdgeNames, FindEdgeGivesTheAddressOfASessionEdge) {
  SessionOfLoops s({{{4}}, {{6, 3, 5}}});
  for (const auto& [address, edge] : s.Edges()) {
    Sec2DEdgeAddress found;
    ASSERT_TRUE(Sec2DFindEdge(s.h, edge, &found));
    EXPECT_EQ(found, address);
  }
  rwtklEdge stranger;
  EXPECT_FALSE(Sec2DFindEdge(s.h, &stranger, nullptr));
}

TEST(Sec2DEdgeNames, ASmoothEndBesideAnEdgeWithoutValueKeepsItsOwnValue) {
  const struct {
    double own, neighbour, end;
  } cases[] = {
      {3.0, 5.0, 4.0},    // both measured: their mean
      {0.0, 4.0, 2.0},    // 0 is a value
      {3.0, -1.0, 3.0},   // the neighbour was not computed
      {3.0, -2.0, 3.0},   // nor here
      {-1.0, 5.0, -1.0},  // an edge without value stays without colour
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Sec2DSmoothEndValue(c.own, c.neighbour), c.end) << c.own << " " << c.neighbour;
}

TEST(Sec2DSectionRendererGeometry, LoopStyleFollowsResultsDiscreteAndOutside) {
  using S = Sec2DSectionRenderer::LoopStyle;
  const struct {
    bool shown, discrete, outside;
    S style;
  } cases[] = {
      {false, true, false, S::kPlain},  {false, false, true, S::kPlain}, {true, true, false, S::kBanded},
      {true, false, false, S::kSmooth}, {true, true, true, S::kOutside}, {true, false, true, S::kOutside},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sec2DSectionRenderer::ChooseLoopStyle(c.shown, c.discrete, c.outside), c.style)
        << c.shown << c.discrete << c.outside;
}

TEST(Sec2DSectionRendererGeometry, ArrowShaftAndHeadAddUpToTheValue) {
  const double m[3] = {1.0, 2.0, 3.0};
  const double u[3] = {0.0, 0.6, 0.8};
  const struct {
    double d, viewHeight, head;
  } cases[] = {
      {100.0, 10.0, 0.3},  // 3 percent of the view height
      {2.0, 100.0, 1.2},   // 3 would pass 0.75 d: 0.6 d
      {2.0, 50.0, 1.5},    // exactly 0.75 d stays
      {2.0, -50.0, 1.5},   // a view volume upside down has the same height
  };
  for (const auto& c : cases) {
    const Sec2DSectionRenderer::Arrow a = Sec2DSectionRenderer::ComputeArrow(m, u, c.d, c.viewHeight);
    EXPECT_NEAR(a.headLength, c.head, 1e-12) << c.d << " " << c.viewHeight;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(a.tip[i], m[i] + c.d * u[i], 1e-12);
      EXPECT_NEAR(a.shaftEnd[i] + a.headLength * u[i], a.tip[i], 1e-12);
    }
  }
}

TEST(Sec2DSectionRendererGeometry, DiscTouchesTheEdgeMidpointWithTheValueAsDiameter) {
  const double m[3] = {5.0, 0.0, 1.0};
  const double u[3] = {0.0, -1.0, 0.0};
  const double n[3] = {0.0, 0.0, 1.0};
  const Sec2DSectionRenderer::Disc d = Sec2DSectionRenderer::ComputeDisc(m, u, 6.0, n);
  EXPECT_DOUBLE_EQ(d.radius, 3.0);
  EXPECT_DOUBLE_EQ(d.centre[0], 5.0);
  EXPECT_DOUBLE_EQ(d.centre[1], -3.0);
  EXPECT_DOUBLE_EQ(d.centre[2], 1.0);
}

TEST(Sec2DSectionFaces, AnswersTheSessionsLoopsByIndexAndNothingBeyond) {
  SessionOfLoops s({{{4}}, {{6, 3, 5}, {7}}});
  const Sec2DSectionFaces faces(s.h);
  EXPECT_EQ(faces.GetBodyCount(), 2);
  EXPECT_EQ(faces.GetSectionFaceCount(0), 1);
  EXPECT_EQ(faces.GetSectionFaceCount(1), 2);
  EXPECT_EQ(faces.GetSectionFaceCount(2), 0);
  EXPECT_EQ(faces.GetInnerLoopCount(1, 0), 2);
  rwtklSectionFace* face = rwtklGetBody(s.h, 1)->GetSectionFace(0);
  EXPECT_EQ(faces.GetOuterLoop(1, 0), face->GetOuterLoop());
  EXPECT_EQ(faces.GetLoop(1, 0, -1), face->GetOuterLoop());
  EXPECT_EQ(faces.GetLoop(1, 0, 1), face->GetInnerLoop(1));
  EXPECT_EQ(faces.GetLoop(1, 0, 1)->GetEdgeCount(), 5);
  double n[3] = {0, 0, 0};
  ASSERT_TRUE(faces.GetPlaneNormal(1, 1, n));
  EXPECT_DOUBLE_EQ(n[0], 1.0);  // the normal a section face is made with
  // Nothing beyond the session.
  EXPECT_EQ(faces.GetOuterLoop(0, 1), nullptr);
  EXPECT_EQ(faces.GetInnerLoop(1, 0, 2), nullptr);
  EXPECT_EQ(faces.GetOuterLoop(5, 0), nullptr);
  EXPECT_FALSE(faces.GetPlaneNormal(0, 3, n));
  EXPECT_EQ(faces.GetFacetCount(1, 0), 0);
  EXPECT_EQ(faces.GetFacet(1, 0, 0), nullptr);
  EXPECT_EQ(faces.FindFacet(1, 0, 0), nullptr);
  const Sec2DSectionFaces none;
  EXPECT_EQ(none.GetBodyCount(), 0);
}
