// The gap run on two plates of known gap, without a window: the values on the reference facets
// facing the compare plate, the range, the average, the band areas, a cancel half way and the
// three surfaces filled from the results.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "api/rwtklInterface.h"
#include "core/rwtklColorMap.h"
#include "display/vdBandAreaRows.h"
#include "gap/gaColorBand.h"
#include "gap/gaResults.h"
#include "gap/gaSurfaces.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace {

// Plate 10 x 8 x 1 from z = 0 (reference) and the same plate g above it (compare): the reference's
// +z face faces the compare's -z face at distance g.
class GapPlates {
 public:
  explicit GapPlates(double gap, double cell = 0.5) {
    vdtest::Part a = vdtest::MakePlate(10.0, 8.0, 1.0, cell);
    vdtest::Part b = vdtest::MakePlate(10.0, 8.0, 1.0, cell);
    // The lower plate ends at z = 1, so a gap of 1.5 moves the upper one to start at z = 2.5.
    vdtest::Translate(b, 0.0, 0.0, 1.0 + gap);
    vdtest::Part both = a;
    // Both plates go into one session, and the order of appending fixes their indices: body 0 is
    // the reference, body 1 the compare plate.
    both.bodies.push_back(b.bodies[0]);
    h = rwtklCreateSession(&session);
    EXPECT_GT(vdtest::FillSession(h, both), 0);
    reference = {rwtklGetBody(h, 0)};
    compare = {rwtklGetBody(h, 1)};
  }
  ~GapPlates() { rwtklDestroySession(h); }
  int Run() { return rwtklRunGap(h, reference.data(), 1, compare.data(), 1, 0.01); }
  // The reference's +z face (index 5 of the box).
  rwtklLibFace* Top() const { return reference[0]->GetFace(5); }

  rwtklSession* session = nullptr;
  rwtklHandle h = nullptr;
  gaBodyList reference, compare;
};

TEST(gaRun, FacingFacetsCarryTheGapExactly) {
  for (double g : {1.5, 0.25, 2.0, 0.0}) {
    SCOPED_TRACE(g);
    GapPlates plates(g);
    ASSERT_EQ(plates.Run(), rwtklErrDone);
    rwtklLibFace* top = plates.Top();
    // Guards the loop below, which would pass without checking anything on an empty face.
    ASSERT_GT(top->GetFacetCount(), 10);
    for (int j = 0; j < top->GetFacetCount(); ++j) {
      rwtklLibFacet* f = top->GetFacet(j);
      EXPECT_NEAR(f->GetValue(), g, 1e-6) << "facet " << j;
      // At gap 0 the plates touch; the value must still be 0, but no hit facet is demanded.
      if (g > 0.0) {
        ASSERT_NE(f->GetHitFacet(), nullptr);
      }
    }
    double lo = 0.0, hi = 0.0;
    gaComputeRange(plates.reference, &lo, &hi);
    EXPECT_NEAR(lo, g, 1e-6);  // the facing facets are the nearest ones
    // The range covers the whole reference body, and the facets off the facing face push its upper
    // end above the gap.
    EXPECT_GT(hi, g);
  }
}

TEST(gaRun, RangeAndAverageCountZeroButNoNegatives) {
  GapPlates plates(1.5);
  ASSERT_EQ(plates.Run(), rwtklErrDone);
  // Make a known pattern: one facet 0, one without value, the rest as computed.
  rwtklLibFace* top = plates.Top();
  top->GetFacet(0)->SetValue(0.0);
  top->GetFacet(1)->SetValue(-1.0);
  // Both start at 5.0 so that an output left unwritten would show. The lower end must come from
  // the facet set to 0; if the facet at -1 counted, it would be -1.
  double lo = 5.0, hi = 5.0;
  gaComputeRange(plates.reference, &lo, &hi);
  EXPECT_EQ(lo, 0.0);
  // Works out the expected average independently, weighted by area: values 0 and 2 on areas 1 and
  // 3 would give 6 / 4 = 1.5. A facet of value 0 adds nothing to the sum but its area still
  // counts.
  double sum = 0.0, area = 0.0, largest = -1e9;
  gaForEachFacet(plates.reference, [&](rwtklLibFacet* f) {
    if (f->GetValue() < 0.0) return;
    sum += f->GetValue() * f->GetArea();
    area += f->GetArea();
    largest = std::max(largest, f->GetValue());
  });
  EXPECT_DOUBLE_EQ(hi, largest);
  EXPECT_NEAR(gaAverageValue(plates.reference, 1e-4), sum / area, 1e-12);
  // An empty body list answers 0 instead of dividing by a zero area.
  EXPECT_EQ(gaAverageValue(gaBodyList(), 1e-4), 0.0);

  // Display values are copied from the computed ones, and the mark -1 for "no value" has to
  // survive the copy.
  gaApplyDisplayValues(plates.reference);
  EXPECT_EQ(top->GetFacet(1)->GetDisplayValue(), -1.0);
  EXPECT_EQ(top->GetFacet(2)->GetDisplayValue(), top->GetFacet(2)->GetValue());

  rwtklLibFacet* f = top->GetFacet(3);
  EXPECT_EQ(gaFindFacet(plates.reference, f->GetId()), f);
  // An id that no facet has answers null.
  EXPECT_EQ(gaFindFacet(plates.reference, 1 << 30), nullptr);
}

// Cancels once half the reference facets are done.
int g_total = 0;
int g_calls = 0;
// The callback receives nothing but a stage and a count, so the total reported at stage 2 has to
// wait in a global for the counts of stage 3. Returning 0 asks the run to stop: with a total of
// 100 that happens from count 50 on.
int CancelAtHalf(int stage, int count) {
  ++g_calls;
  if (stage == 2) g_total = count;
  if (stage == 3 && count >= g_total / 2) return 0;
  return 1;
}

TEST(gaRun, CancelKeepsComputedFacetsAndLeavesTheOthersWithoutValue) {
  GapPlates plates(1.5);
  rwtklSetProgressCallback(plates.h, CancelAtHalf);
  // The globals outlive a test, so they are reset before the run.
  g_total = g_calls = 0;
  ASSERT_EQ(plates.Run(), rwtklErrCancelled);
  rwtklSetProgressCallback(plates.h, nullptr);
  int done = 0, open = 0;
  gaForEachFacet(plates.reference, [&](rwtklLibFacet* f) {
    if (f->IsDone()) {
      ++done;
      EXPECT_GE(f->GetValue(), 0.0);
    } else {
      ++open;
      // Range, average and band areas leave out negative values alone; a positive number left on
      // an unfinished facet would be taken for a measured gap.
      EXPECT_LT(f->GetValue(), 0.0) << "an open facet keeps a neighbour's search radius";
      EXPECT_EQ(f->GetHitFacet(), nullptr);
    }
  });
  // Both kinds must occur, or the cancel did not land inside the run and one branch above checked
  // nothing.
  EXPECT_GT(done, 0);
  EXPECT_GT(open, 0);
}

// The position runs from 0 to 10000 in steps of whole percents: 1 of 3 gives 3300 and not 3333,
// and 1 of 1000 gives 0. A total of 0 gives 0 instead of a division by zero.
TEST(gaRun, ProgressPositionFollowsTheFacetsDone) {
  struct Case {
    int done, total, want;
  } cases[] = {{0, 100, 0}, {1, 3, 3300}, {50, 100, 5000}, {99, 100, 9900}, {100, 100, 10000},
               {5, 0, 0}, {7, 7, 10000}, {1, 1000, 0}};
  for (const Case& c : cases) EXPECT_EQ(gaProgressPosition(c.done, c.total), c.want) << c.done << "/" << c.total;
}

// The first argument is the minimum deviation, the second the largest gap. The outputs start at -1
// so that one left unwritten would fail.
TEST(gaRun, BandStartsAtTheMinimumDeviation) {
  double lo = -1.0, hi = -1.0;
  gaBandRange(0.0, 2.5, &lo, &hi);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 2.5);
  gaBandRange(0.5, 2.5, &lo, &hi);
  EXPECT_EQ(lo, 0.5);
  EXPECT_EQ(hi, 2.5);
  // Above the largest gap: degenerate at that value, never descending.
  gaBandRange(3.0, 2.5, &lo, &hi);
  EXPECT_EQ(lo, 3.0);
  EXPECT_EQ(hi, 3.0);
}

// A plain table for ComputeBandAreas: fixed row values, and a sum per row that grows with each
// AddArea and is not reset between calls.
class Rows : public vdBandAreaRows {
 public:
  // m_values is declared before m_areas and so is initialised first. The size is read from
  // m_values because the parameter has already been moved from.
  explicit Rows(std::vector<double> values) : m_values(std::move(values)), m_areas(m_values.size(), 0.0) {}
  int GetCount() const override { return static_cast<int>(m_values.size()); }
  double GetValue(int row) const override { return m_values[row]; }
  void AddArea(int row, double area) override { m_areas[row] += area; }
  std::vector<double> m_values, m_areas;
};

TEST(gaRun, BandAreasCountEachFacetOnceInItsInterval) {
  GapPlates plates(1.5);
  ASSERT_EQ(plates.Run(), rwtklErrDone);
  // A facet without value belongs to no row, yet its area still counts in the total; the loop
  // below adds to total before it returns for such a facet.
  plates.Top()->GetFacet(0)->SetValue(-1.0);
  gaColorBand band([&] { return plates.reference; });
  // A row collects from its own value up to the next row's: 1.5 belongs to the row of 1.0, a value
  // of exactly 2.0 to the row of 2.0. The row of 100 lies beyond the gaps here and must stay
  // empty.
  Rows rows({0.0, 1.0, 2.0, 100.0});
  band.ComputeBandAreas(rows);
  double inOne = 0.0, inTwo = 0.0, inThree = 0.0, total = 0.0;
  gaForEachFacet(plates.reference, [&](rwtklLibFacet* f) {
    const double v = f->GetValue(), a = f->GetArea();
    total += a;
    if (v < 0.0) return;
    if (v < 1.0) inOne += a;
    else if (v < 2.0) inTwo += a;
    else inThree += a;
  });
  EXPECT_NEAR(rows.m_areas[0], inOne, 1e-9);
  EXPECT_NEAR(rows.m_areas[1], inTwo, 1e-9);
  EXPECT_NEAR(rows.m_areas[2], inThree, 1e-9);
  EXPECT_EQ(rows.m_areas[3], 0.0);
  EXPECT_NEAR(band.GetTotalArea(), total, 1e-9);
  // The facing face, 10 x 8 at 1.5, lies in the second interval but for its facet without value.
  EXPECT_GE(rows.m_areas[1], 80.0 - plates.Top()->GetFacet(0)->GetArea() - 1e-6);
  // A band built without a body source has no facets to add up.
  gaColorBand none;
  none.ComputeBandAreas(rows);
  EXPECT_EQ(none.GetTotalArea(), 0.0);
}

TEST(gaSurfaces, BandedSplitsInAndOutAndFillsExactlyTheReservedCounts) {
  GapPlates plates(1.5);
  ASSERT_EQ(plates.Run(), rwtklErrDone);
  plates.Top()->GetFacet(0)->SetValue(-1.0);
  gaBand band;
  band.minimum = 0.0;
  band.maximum = 2.0;
  band.colourFor = [](double v, double* rgb) {
    if (v < 0.0 || v > 2.0) return false;
    rgb[0] = 1.0;
    rgb[1] = v / 2.0;
    rgb[2] = 0.0;
    return true;
  };
  gaSurfaceSet s;
  gaBuildReferenceBanded(plates.reference, band, 0.4, 1e-4, &s);
  // Sorts the facets again with the same closed interval as colourFor, so that a value of exactly
  // 0 or 2 counts as in range on both sides.
  int in = 0, out = 0;
  gaForEachFacet(plates.reference, [&](rwtklLibFacet* f) {
    const double v = f->GetValue();
    (v >= 0.0 && v <= 2.0 ? in : out)++;
  });
  EXPECT_EQ(s.inRange.GetCount(), in);
  // Count and reservation must match: with too little reserved AddTriangle refuses triangles, with
  // too much the array keeps unused room.
  EXPECT_EQ(s.inRange.GetReserved(), in);
  EXPECT_EQ(s.outOfRange.GetCount(), out);
  EXPECT_EQ(s.outOfRange.GetReserved(), out);
  EXPECT_GT(out, 0);  // the negative one and the far faces
  // In range: the band colour and alpha 1; out: grey and the reference opacity.
  for (int t = 0; t < s.inRange.GetCount(); ++t) {
    // A triangle takes 12 colour floats, four (red, green, blue, alpha) for each of three corners.
    // Index 4 + 1 is therefore the green of the second corner; at a gap of 1.5 it is 0.75.
    const float* c = s.inRange.Colours() + t * 12;
    ASSERT_FLOAT_EQ(c[0], 1.0f);
    ASSERT_FLOAT_EQ(c[2], 0.0f);
    ASSERT_FLOAT_EQ(c[4 + 1], c[1]);  // one colour for the three corners
  }
  EXPECT_FLOAT_EQ(s.inRange.Colours()[3], 1.0f);
  EXPECT_FLOAT_EQ(s.outOfRange.Colours()[0], static_cast<float>(kGaGrey));
  EXPECT_FLOAT_EQ(s.outOfRange.Colours()[3], 0.4f);

  gaBuildCompareSurface(plates.compare, 0.7, &s.compare);
  EXPECT_EQ(s.compare.GetCount(), gaFacetCount(plates.compare));
  EXPECT_FLOAT_EQ(s.compare.Colours()[2], static_cast<float>(kGaGrey));
  EXPECT_FLOAT_EQ(s.compare.Colours()[3], 0.7f);

  // SetOpacity changes alpha only; the geometry stays as built.
  const float x0 = s.compare.Positions()[0];
  // The reference opacity comes first, the compare opacity second. The last float of the colour
  // array, at count * 12 - 1, is the alpha of the last corner, so checking it shows that the
  // change reached the end.
  gaSetOpacity(&s, 0.9, 0.3);
  EXPECT_FLOAT_EQ(s.compare.Colours()[s.compare.GetCount() * 12 - 1], 0.3f);
  EXPECT_FLOAT_EQ(s.outOfRange.Colours()[3], 0.9f);
  EXPECT_EQ(s.compare.Positions()[0], x0);
  EXPECT_EQ(s.compare.GetCount(), gaFacetCount(plates.compare));

  // The less opaque part is drawn last: at 0.9 against 0.3 the compare array comes third, and with
  // the values swapped it comes first.
  const gaTriangleArray* order[3];
  gaDrawOrder(s, 0.9, 0.3, order);
  EXPECT_EQ(order[0], &s.inRange);
  EXPECT_EQ(order[2], &s.compare);
  gaDrawOrder(s, 0.3, 0.9, order);
  EXPECT_EQ(order[0], &s.compare);
  EXPECT_EQ(order[1], &s.inRange);
}

// Reserve sets the limit that AddTriangle keeps to. A triangle beyond it is refused with false and
// leaves the count alone, and after Reserve(0) even the first one is refused. The three equal
// corners used here make a triangle without area, which is accepted all the same.
TEST(gaSurfaces, TriangleArrayNeverWritesPastItsReservation) {
  gaTriangleArray a;
  a.Reserve(1);
  const double p[3] = {1, 2, 3}, n[3] = {0, 0, 1}, c[4] = {1, 0, 0, 1};
  const double* ps[3] = {p, p, p};
  const double* ns[3] = {n, n, n};
  const double* cs[3] = {c, c, c};
  EXPECT_TRUE(a.AddTriangle(ps, ns, cs));
  EXPECT_FALSE(a.AddTriangle(ps, ns, cs));
  EXPECT_EQ(a.GetCount(), 1);
  a.Reserve(0);
  EXPECT_FALSE(a.AddTriangle(ps, ns, cs));
}

TEST(gaSurfaces, SmoothColoursWeightedVertexValues) {
  GapPlates plates(1.5);
  ASSERT_EQ(plates.Run(), rwtklErrDone);
  rwtklLibFacet* f = plates.Top()->GetFacet(0);
  // The weighted value of a corner: area-weighted over its facets within the range.
  for (int k = 0; k < 3; ++k) {
    const rwtklLibVertex* v = f->GetVertices()[k];
    // The expected value is worked out again from the facets that meet at the corner, leaving out
    // those below 0 or above 10.
    double sum = 0.0, area = 0.0;
    for (int i = 0; i < v->GetFacetCount(); ++i) {
      rwtklLibFacet* g = v->GetFacet(i);
      if (g->GetValue() < 0.0 || g->GetValue() > 10.0) continue;
      sum += g->GetValue() * g->GetArea();
      area += g->GetArea();
    }
    EXPECT_NEAR(gaWeightedVertexValue(f, k, 0.0, 10.0, 1e-4), sum / area, 1e-12);
  }
  // Nothing qualifies: 0.
  EXPECT_EQ(gaWeightedVertexValue(f, 0, 50.0, 60.0, 1e-4), 0.0);

  double lo, hi;
  gaSmoothRange(1.5, 1.5, 1e-4, &lo, &hi);  // zero width widened
  EXPECT_DOUBLE_EQ(lo, 1.5 - 1e-4);
  EXPECT_DOUBLE_EQ(hi, 1.5 + 1e-4);
  gaSmoothRange(0.0, 2.0, 1e-4, &lo, &hi);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 2.0);

  rwtklColorMap map;
  map.SetHueRange(0, 165, 255, 100);
  map.SetValueRange(0.0, 1.5);
  gaBand band;
  band.minimum = 0.0;
  band.maximum = 1.5;
  band.discrete = false;
  gaSurfaceSet s;
  gaBuildReferenceSmooth(plates.reference, band, 0.5, 1e-4, map, &s);
  // The smooth split also has to put each reference facet in exactly one of the two arrays.
  EXPECT_EQ(s.inRange.GetCount() + s.outOfRange.GetCount(), gaFacetCount(plates.reference));
  EXPECT_EQ(s.inRange.GetCount(), s.inRange.GetReserved());
  EXPECT_EQ(s.outOfRange.GetCount(), s.outOfRange.GetReserved());
  // The band ends at 1.5, the very gap of the facing face, so facets on the upper limit have to
  // count as in range.
  EXPECT_GE(s.inRange.GetCount(), plates.Top()->GetFacetCount());
}

}  // namespace
