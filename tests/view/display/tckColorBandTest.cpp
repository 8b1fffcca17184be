// Band areas of the Thickness Checker's colour band over a filled session.
#include "display/tckColorBand.h"
#include "display/vdBandAreaRows.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdDisplayPrecision.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// n values bound n - 1 intervals: areas[i] belongs to values[i] .. values[i + 1], and the last row
// receives nothing.
struct Rows : vdBandAreaRows {
  std::vector<double> values, areas;
  // The size comes from the member, not from v, which is already moved from; this relies on values
  // being declared before areas.
  explicit Rows(std::vector<double> v) : values(std::move(v)), areas(values.size(), 0.0) {}
  int GetCount() const override { return static_cast<int>(values.size()); }
  double GetValue(int row) const override { return values[static_cast<size_t>(row)]; }
  // Adds up, so a second measurement needs fresh Rows.
  void AddArea(int row, double area) override { areas[static_cast<size_t>(row)] += area; }
};

class tckColorBandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two decimals set the tolerance the cases lean on: 2.004 still counts as 2, while 1.006 is
    // already above 1.
    vdSetDisplayPrecision(2);
    rwtklCreateSession(&m_session);
    // A 10 x 10 x 1 plate: every facet gets its value from the visitor.
    ASSERT_GT(vdtest::FillSession(h(), vdtest::MakePlate(10, 10, 1)), 0);
  }
  void TearDown() override { rwtklDestroySession(h()); }
  // The handle is the address of the session pointer, not the pointer itself, so it must not
  // outlive the fixture.
  rwtklHandle h() { return &m_session; }
  void ForEachFacet(const std::function<void(rwtklLibFacet*)>& visit) {
    for (int b = 0; b < rwtklGetBodyCount(h()); ++b)
      for (int f = 0; f < rwtklGetBody(h(), b)->GetFaceCount(); ++f)
        for (int t = 0; t < rwtklGetBody(h(), b)->GetFace(f)->GetFacetCount(); ++t)
          visit(rwtklGetBody(h(), b)->GetFace(f)->GetFacet(t));
  }
  rwtklSession* m_session = nullptr;
};

}  // namespace

TEST_F(tckColorBandTest, AreasPerIntervalAndTotal) {
  // Facets in turn: contact 0, on the inner boundary 1, just above it, outside, no result,
  // excluded, suppressed.
  const double values[] = {0.0, 1.0, 1.006, 5.0, -2.0, 0.5, 0.5};
  double expectedRows[2] = {0, 0};
  double expectedTotal = 0;
  int i = 0;
  ForEachFacet([&](rwtklLibFacet* facet) {
    // The seven kinds rotate over the facets, and the expected sums are gathered in the same pass.
    const int kind = i++ % 7;
    facet->SetDisplayValue(values[kind]);
    // Kinds 5 and 6 carry 0.5, which lies in the first interval: only these flags keep their area
    // out of row and total.
    facet->SetDone(kind == 5 ? 1 : 0);
    facet->SetFlagC(kind == 6 ? 1 : 0);
    const double a = facet->GetArea();
    // A value on an inner boundary goes to the interval below it, so 1.0 counts with 0.0 in the
    // first row.
    if (kind <= 1) expectedRows[0] += a;
    if (kind == 2) expectedRows[1] += a;
    if (kind <= 3) expectedTotal += a;
  });
  tckColorBand band(h());
  EXPECT_TRUE(band.AcceptsIntervalCount(4));
  Rows rows({0.0, 1.0, 2.0});
  band.ComputeBandAreas(rows);
  EXPECT_NEAR(rows.areas[0], expectedRows[0], 1e-9);
  EXPECT_NEAR(rows.areas[1], expectedRows[1], 1e-9);
  EXPECT_DOUBLE_EQ(rows.areas[2], 0.0);
  EXPECT_NEAR(band.GetTotalArea(), expectedTotal, 1e-9);
  // Facets outside the band count in the total only: the shares stay below 100 %.
  EXPECT_LT(rows.areas[0] + rows.areas[1], band.GetTotalArea());
}

TEST_F(tckColorBandTest, OneIntervalTakesEverythingWithinTolerance) {
  double total = 0;
  ForEachFacet([&](rwtklLibFacet* facet) {
    // Above the upper boundary 2.0 but within the tolerance, so the full area must land in the
    // only interval.
    facet->SetDisplayValue(2.004);
    total += facet->GetArea();
  });
  tckColorBand band(h());
  Rows rows({1.0, 2.0});
  band.ComputeBandAreas(rows);
  EXPECT_NEAR(rows.areas[0], total, 1e-9);
  EXPECT_NEAR(band.GetTotalArea(), total, 1e-9);
  // The base band measures nothing.
  vdColorBand plain;
  Rows other({1.0, 2.0});
  plain.ComputeBandAreas(other);
  EXPECT_FALSE(plain.AcceptsIntervalCount(4));
  EXPECT_EQ(plain.GetTotalArea(), 0.0);
  EXPECT_EQ(other.areas[0], 0.0);
}
