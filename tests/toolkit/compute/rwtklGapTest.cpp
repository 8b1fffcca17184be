// The gap run between bodies: values on the reference set, the compare set's tree, cancelling.
#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "compute/rwtklComputeTestUtil.h"
#include "compute/rwtklOperation.h"
#include "grids/rwtklKdTreeGrid.h"
#include "vdTestThreads.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;

namespace {

void ExpectFaceNear(rwtklLibBody* body, int faceIndex, double expected, double tolerance) {
  rwtklLibFace* face = body->GetFace(faceIndex);
  ASSERT_GT(face->GetFacetCount(), 0);
  for (int j = 0; j < face->GetFacetCount(); ++j)
    ASSERT_NEAR(face->GetFacet(j)->GetValue(), expected, tolerance) << "face " << faceIndex << " facet " << j;
}

std::atomic<int> g_stopStage{-1};
int StopAt(int stage, int) { return stage == g_stopStage.load() ? 0 : 1; }

// The gap run measured the plain way, as the reference of the order tests: a kd-tree over set B
// filed facet by facet, then every open facet of set A in body, face and facet order, each value
// presetting the open neighbours before they are measured.
void GapFacetByFacet(const std::vector<rwtklLibBody*>& a, const std::vector<rwtklLibBody*>& b, double tolerance) {
  double box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
  double sizeSum = 0.0;
  int sizeCount = 0;
  for (rwtklLibBody* body : b) {
    double bb[6];
    body->GetBox(bb);
    for (int i = 0; i < 3; ++i) {
      box[i] = std::fmin(box[i], bb[i]);
      box[i + 3] = std::fmax(box[i + 3], bb[i + 3]);
    }
    sizeSum += body->GetMeanFacetSize() * body->GetFacetCount();
    sizeCount += body->GetFacetCount();
  }
  rwtklKdTreeGrid tree(box, sizeSum / sizeCount);
  for (rwtklLibBody* body : b)
    ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) { tree.Insert(f); });
  tree.Finalize(nullptr);
  rwtklOperationParams params;
  params.m_minThickness = tolerance;
  rwtklSectionThickness op;
  for (rwtklLibBody* body : a)
    ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
      if (f->IsDone()) return;
      op.ComputeSection(&params, &tree, f);
      f->SetDone(1);
      for (int k = 0; k < 3; ++k)
        if (rwtklLibFacet* n = f->GetNeighbour(k); n && !n->IsDone()) n->SetValue(f->GetValue());
    });
}

// What a gap run left on one reference facet: the value's bits, the done mark and the hit facet
// by its place in the compare set (-1 none).
struct GapResult {
  uint64_t bits;
  int done;
  long hit;
  bool operator==(const GapResult&) const = default;
};

void PrintTo(const GapResult& r, std::ostream* os) {
  double v;
  std::memcpy(&v, &r.bits, sizeof v);
  *os << "value " << v << " done " << r.done << " hit " << r.hit;
}

std::vector<GapResult> Results(const std::vector<rwtklLibBody*>& a, const std::vector<rwtklLibBody*>& b) {
  std::unordered_map<const rwtklLibFacet*, long> place;
  for (rwtklLibBody* body : b)
    ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) { place.emplace(f, static_cast<long>(place.size())); });
  std::vector<GapResult> out;
  for (rwtklLibBody* body : a)
    ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
      GapResult r{};
      const double v = f->GetValue();
      std::memcpy(&r.bits, &v, sizeof r.bits);
      r.done = f->IsDone();
      r.hit = f->GetHitFacet() ? place.at(f->GetHitFacet()) : -1;
      out.push_back(r);
    });
  return out;
}

std::vector<rwtklLibBody*> Bodies(Session& s, const std::vector<int>& indices) {
  std::vector<rwtklLibBody*> out;
  for (int i : indices) out.push_back(s.body(i));
  return out;
}

}  // namespace

TEST(GapRun, FacingFacetsGetTheGap) {
  const double gap = 1.5;
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, gap));
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  ExpectFaceNear(s.body(0), 5, gap, 1e-6);  // the top face of the lower plate
  ForEachFacet(s.body(0), [&](rwtklLibFace* face, rwtklLibFacet* f) {
    EXPECT_EQ(f->IsDone(), 1);
    if (face->GetId() == 5) {
      ASSERT_NE(f->GetHitFacet(), nullptr);
      EXPECT_EQ(f->GetHitFacet()->GetFace()->GetBody(), s.body(1));
    }
  });
  // The bottom face lies gap + thickness below the upper plate.
  ExpectFaceNear(s.body(0), 4, gap + 3.0, 1e-6);
  // Set B is only read.
  ForEachFacet(s.body(1), [](rwtklLibFace*, rwtklLibFacet* f) { EXPECT_EQ(f->GetValue(), -1.0); });
}

TEST(GapRun, TouchingBodiesGiveContact) {
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 0.004));
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  ExpectFaceNear(s.body(0), 5, 0.0, 0.0);
}

TEST(GapRun, FarFacetGetsHalfItsBodysDiagonal) {
  // The compare plate lies far above: nothing within half the diagonal of the reference plate.
  vdtest::Part part = vdtest::MakeParallelPlates(3.0, 4.0, 1.0, 500.0);
  Session s(part);
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  const double halfDiagonal = 0.5 * std::sqrt(3.0 * 3.0 + 4.0 * 4.0 + 1.0 * 1.0);
  rwtklLibFacet* f = s.body(0)->GetFace(4)->GetFacet(0);
  EXPECT_NEAR(f->GetValue(), halfDiagonal, 1e-9);
  EXPECT_EQ(f->GetHitFacet(), nullptr);
}

TEST(GapRun, EveryCompareBodyIsInTheTree) {
  // The first compare body is a small plate far away; the second one faces the reference plate.
  // Each compare body's facets must be found, whichever body the tree's box came from.
  const double gap = 1.5;
  // Fine tessellations: enough facets that the tree splits its root several times.
  vdtest::Part part = vdtest::MakeParallelPlates(30.0, 20.0, 3.0, gap, 2.0);
  vdtest::Part far = vdtest::MakePlate(2.0, 2.0, 1.0, 0.5);
  vdtest::Translate(far, 200.0, 200.0, 200.0);
  part.bodies.push_back(far.bodies[0]);
  Session s(part);
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(2), s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 2, 0.01), 0);
  ExpectFaceNear(s.body(0), 5, gap, 1e-6);
}

TEST(GapRun, DoneFacetsKeepTheirValues) {
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5));
  rwtklLibFacet* kept = s.body(0)->GetFace(5)->GetFacet(0);
  kept->SetValue(42.0);
  kept->SetDone(1);
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  EXPECT_EQ(kept->GetValue(), 42.0);
}

struct GapCancelCase {
  const char* name;
  int stage;
  bool referenceUntouched;
};

class GapCancel : public ::testing::TestWithParam<GapCancelCase> {};

TEST_P(GapCancel, ReturnsOne) {
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5));
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  g_stopStage = GetParam().stage;
  rwtklSetProgressCallback(s.h(), StopAt);
  EXPECT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 1);
  int open = 0;
  ForEachFacet(s.body(0), [&](rwtklLibFace*, rwtklLibFacet* f) { open += f->IsDone() ? 0 : 1; });
  if (GetParam().referenceUntouched)
    EXPECT_EQ(open, s.body(0)->GetFacetCount());
  else
    EXPECT_GT(open, 0);
}

INSTANTIATE_TEST_SUITE_P(GapRun, GapCancel,
                         ::testing::Values(GapCancelCase{"WhileTheTreeIsBuilt", 1, true},
                                           GapCancelCase{"DuringTheFacetLoop", 3, false}),
                         [](const ::testing::TestParamInfo<GapCancelCase>& info) { return info.param.name; });

// The facets are searched on every worker and measured in order afterwards; the values and hit
// facets must be those of measuring them one by one, presets and all, for any number of threads.
namespace {

// A lower plate 30 x 20 x 3 and an upper one tilted along x: 0.002 above it at x = 0, about 0.032
// at x = 30. With the tolerance 0.01 a facet nearer than the tolerance (plus 1e-5) reads 0 when it
// is searched without a preset but keeps its distance above half of that when a neighbour's
// value bounds its search: the order decides.
vdtest::Part Wedge() {
  vdtest::Part part = vdtest::MakePlate(30.0, 20.0, 3.0, 1.0);
  vdtest::Part upper = vdtest::MakePlate(30.0, 20.0, 3.0, 1.0);
  const double t = 0.001;
  const double m[3][3] = {{std::cos(t), 0.0, -std::sin(t)}, {0.0, 1.0, 0.0}, {std::sin(t), 0.0, std::cos(t)}};
  vdtest::Rotate(upper, m);
  vdtest::Translate(upper, 0.0, 0.0, 3.002);
  part.bodies.push_back(upper.bodies[0]);
  return part;
}

// A tube of radii 28 and 35 inside one of radii 40 and 50, the flats of both aligned: the inner
// tube's outer mantle lies (40 - 35) cos(pi / 48) from the outer tube's bore.
constexpr int kTubeSides = 48;
vdtest::Part TubeInTube() {
  vdtest::Part part = vdtest::MakeTube(28.0, 35.0, 40.0, kTubeSides, 3.0);
  part.bodies.push_back(vdtest::MakeTube(40.0, 50.0, 40.0, kTubeSides, 3.0).bodies[0]);
  return part;
}

// Plates 1.5 apart; the compare plate's own tessellation is finer, so that hit facets tie less.
vdtest::Part Plates() { return vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5, 1.0); }

// A compare plate far above a small reference plate: nothing within half the reference's
// diagonal, so the presets grow from facet to facet and ask for ever larger searches.
vdtest::Part FarPlate() {
  vdtest::Part part = vdtest::MakePlate(3.0, 4.0, 1.0, 0.25);
  vdtest::Part far = vdtest::MakePlate(6.0, 6.0, 1.0, 0.5);
  vdtest::Translate(far, 0.0, 0.0, 9.0);
  part.bodies.push_back(far.bodies[0]);
  return part;
}

// A fine reference plate touching a coarse compare plate (0.004 apart, below the tolerance 0.01):
// many reference facets lie over one compare facet.
vdtest::Part TouchingCoarse() {
  vdtest::Part part = vdtest::MakePlate(30.0, 20.0, 3.0, 1.0);
  vdtest::Part upper = vdtest::MakePlate(30.0, 20.0, 3.0);
  vdtest::Translate(upper, 0.0, 0.0, 3.004);
  part.bodies.push_back(upper.bodies[0]);
  return part;
}

// The inner tube turned by half a side: its facets' centres face the outer tube's corners, so
// nearest points fall on shared edges, where facets tie.
vdtest::Part TubeInTubeTurned() {
  vdtest::Part part = vdtest::MakeTube(28.0, 35.0, 40.0, kTubeSides, 3.0);
  const double t = std::numbers::pi / kTubeSides;
  const double m[3][3] = {{std::cos(t), -std::sin(t), 0.0}, {std::sin(t), std::cos(t), 0.0}, {0.0, 0.0, 1.0}};
  vdtest::Rotate(part, m);
  part.bodies.push_back(vdtest::MakeTube(40.0, 50.0, 40.0, kTubeSides, 3.0).bodies[0]);
  return part;
}

// Plates 1.5 apart with the compare plate given twice (bodies 1 and 2): every compare facet has a
// copy at the same place, and the tree decides between them.
vdtest::Part PlatesWithCopies() {
  vdtest::Part part = vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5, 1.0);
  part.bodies.push_back(part.bodies[1]);
  return part;
}

// Left on the reference facets before the run: nothing, a value of an earlier run on every open
// facet (it presets the first facet of the run's walk), or a few facets already done.
enum class Before { Nothing, OpenValues, SomeDone };

struct GapOrderCase {
  const char* name;
  vdtest::Part (*make)();
  std::vector<int> reference;
  std::vector<int> compare;
  double tolerance;
  Before before;
};

void PrintTo(const GapOrderCase& c, std::ostream* os) { *os << c.name; }

void Prepare(const GapOrderCase& c, Session& s) {
  for (rwtklLibBody* body : Bodies(s, c.reference)) {
    int k = 0;
    ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
      if (c.before == Before::OpenValues) f->SetValue(0.004 + 0.001 * (k % 7));
      if (c.before == Before::SomeDone && k % 11 == 3) {
        f->SetValue(42.0);
        f->SetDone(1);
      }
      ++k;
    });
  }
}

class GapOrder : public ::testing::TestWithParam<GapOrderCase> {};

TEST_P(GapOrder, EveryThreadCountGivesTheFacetByFacetResults) {
  const GapOrderCase& c = GetParam();
  const vdtest::Part part = c.make();
  Session plain(part);
  Prepare(c, plain);
  GapFacetByFacet(Bodies(plain, c.reference), Bodies(plain, c.compare), c.tolerance);
  const std::vector<GapResult> expected = Results(Bodies(plain, c.reference), Bodies(plain, c.compare));
  for (int threads : {1, 2, 7, 16}) {
    Session s(part);
    Prepare(c, s);
    std::vector<rwtklLibBody*> a = Bodies(s, c.reference), b = Bodies(s, c.compare);
    {
      // 1: on the caller's thread ("VD_NUM_PROCESSORS" = "1"); more: on that many workers.
      const vdtest::ThreadScope scope = vdtest::ThreadScope::Workers(threads);
      ASSERT_EQ(rwtklRunGap(s.h(), a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                            c.tolerance),
                0);
    }
    const std::vector<GapResult> got = Results(a, b);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], expected[i]) << threads << " threads, reference facet " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    GapRun, GapOrder,
    ::testing::Values(GapOrderCase{"Plates", Plates, {0}, {1}, 0.01, Before::Nothing},
                      GapOrderCase{"TubeInTube", TubeInTube, {0}, {1}, 0.01, Before::Nothing},
                      GapOrderCase{"Wedge", Wedge, {0}, {1}, 0.01, Before::Nothing},
                      GapOrderCase{"WedgeWithValuesLeft", Wedge, {0}, {1}, 0.01, Before::OpenValues},
                      GapOrderCase{"WedgeWithDoneFacets", Wedge, {0}, {1}, 0.01, Before::SomeDone},
                      GapOrderCase{"FarPlate", FarPlate, {0}, {1}, 0.01, Before::Nothing},
                      GapOrderCase{"TouchingCoarse", TouchingCoarse, {0}, {1}, 0.01, Before::Nothing},
                      GapOrderCase{"TubeInTubeTurned", TubeInTubeTurned, {0}, {1}, 0.01, Before::Nothing},
                      GapOrderCase{"PlatesWithCopies", PlatesWithCopies, {0}, {1, 2}, 0.01, Before::Nothing},
                      // Each plate against both: a body listed twice is measured once.
                      GapOrderCase{"BodyListedTwice", Plates, {0, 1, 0}, {1, 0}, 0.01, Before::Nothing}),
    [](const ::testing::TestParamInfo<GapOrderCase>& info) { return info.param.name; });

TEST(GapRun, TubeInTubeGivesTheGapBetweenTheMantles) {
  Session s(TubeInTube());
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  const double flats = std::cos(std::numbers::pi / kTubeSides);
  // Faces 0 and 1: the inner tube's outer mantle, facing the outer tube's bore (the points are
  // stored as floats).
  ExpectFaceNear(s.body(0), 0, (40.0 - 35.0) * flats, 1e-5);
  ExpectFaceNear(s.body(0), 1, (40.0 - 35.0) * flats, 1e-5);
  // Faces 2 and 3: the bore, whose nearest compare facets are the flats of the outer bore across
  // the gap and the inner tube's wall.
  ExpectFaceNear(s.body(0), 2, (40.0 - 28.0) * flats, 1e-5);
  ExpectFaceNear(s.body(0), 3, (40.0 - 28.0) * flats, 1e-5);
}

TEST(GapRun, TheWedgeShowsTheOrderMatters) {
  // The order test is only worth its name where presets change values: on the wedge some facets
  // nearer than the tolerance keep their distance (a preset bounded their search).
  Session s(Wedge());
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  int kept = 0, zero = 0;
  ForEachFacet(s.body(0), [&](rwtklLibFace* face, rwtklLibFacet* f) {
    if (face->GetId() != 5) return;
    if (f->GetValue() > 0.0 && f->GetValue() < 0.01) ++kept;
    if (f->GetValue() == 0.0) ++zero;
  });
  EXPECT_GT(kept, 0);
  EXPECT_GT(zero, 0);
}

std::atomic<int> g_reports{0};
int StopAfterTwenty(int stage, int) { return stage == 3 && g_reports.fetch_add(1) >= 20 ? 0 : 1; }

TEST(GapRun, ACancelKeepsTheValuesOfTheFacetsMeasured) {
  const vdtest::Part part = Plates();
  Session plain(part);
  GapFacetByFacet({plain.body(0)}, {plain.body(1)}, 0.01);
  const std::vector<GapResult> expected = Results({plain.body(0)}, {plain.body(1)});
  Session s(part);
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  g_reports = 0;
  rwtklSetProgressCallback(s.h(), StopAfterTwenty);
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 1);
  const std::vector<GapResult> got = Results({s.body(0)}, {s.body(1)});
  // Measured facets come first and carry the plain run's results; the rest are open, no value.
  size_t measured = 0;
  while (measured < got.size() && got[measured].done) ++measured;
  EXPECT_GT(measured, 0u);
  EXPECT_LT(measured, got.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (i < measured) {
      EXPECT_EQ(got[i], expected[i]) << "facet " << i;
    } else {
      EXPECT_EQ(got[i].done, 0) << "facet " << i;
      EXPECT_EQ(got[i].hit, -1) << "facet " << i;
      double v;
      std::memcpy(&v, &got[i].bits, sizeof v);
      EXPECT_EQ(v, -1.0) << "facet " << i;
    }
  }
}

}  // namespace

namespace {

std::atomic<int> g_total{0};
std::atomic<int> g_highest{0};
int Record(int stage, int count) {
  if (stage == 2) g_total = count;
  if (stage == 3) {
    int seen = g_highest.load();
    while (count > seen && !g_highest.compare_exchange_weak(seen, count)) {
    }
  }
  return 1;
}

TEST(GapRun, ProgressEndsAtTheTotalOnEveryWorker) {
  // Done facets and a body listed twice count as passed, so the last report is the total.
  struct Case {
    const char* name;
    std::vector<int> reference;
    bool someDone;
  } cases[] = {{"one body", {0}, false}, {"some done", {0}, true}, {"listed twice", {0, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(Plates());
    if (c.someDone) s.body(0)->GetFace(5)->GetFacet(0)->SetDone(1);
    std::vector<rwtklLibBody*> a = Bodies(s, c.reference);
    rwtklLibBody* b[] = {s.body(1)};
    g_total = -1;
    g_highest = 0;
    rwtklSetProgressCallback(s.h(), Record);
    ASSERT_EQ(rwtklRunGap(s.h(), a.data(), static_cast<int>(a.size()), b, 1, 0.01), 0);
    EXPECT_GT(g_total.load(), 0);
    EXPECT_EQ(g_highest.load(), g_total.load());
  }
}

}  // namespace
