// The "x, y, z" text of Thickness At Coordinates.
#include <gtest/gtest.h>

#include "regions/vdCoordinateText.h"

namespace {

// A rejected case carries zeros in x, y and z only to fill the struct; the test reads them when ok
// is true.
struct PointCase {
  const char* text;
  bool ok;
  double x, y, z;
};

class CoordinateText : public ::testing::TestWithParam<PointCase> {};

}  // namespace

TEST_P(CoordinateText, ExactlyThreeWholeNumbers) {
  const PointCase& c = GetParam();
  // No accepted case holds -7, so a value the parser failed to write shows up, and after a
  // rejected text p[0] must still be -7.
  double p[3] = {-7, -7, -7};
  EXPECT_EQ(vdParseCoordinateText(c.text, p), c.ok) << c.text;
  if (c.ok) {
    EXPECT_DOUBLE_EQ(p[0], c.x);
    EXPECT_DOUBLE_EQ(p[1], c.y);
    EXPECT_DOUBLE_EQ(p[2], c.z);
  } else {
    EXPECT_EQ(p[0], -7.0);  // no partial point
  }
}

// Adjacent commas count as one separator, so "1,,2,3" gives 1, 2, 3. The rejected texts cover a
// wrong count, stray characters inside or after a number, a lone or doubled sign, inf and nan, and
// 1e999, which is beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Points, CoordinateText,
    ::testing::Values(PointCase{"1, 2, 3", true, 1, 2, 3}, PointCase{"-1.5,0.25,+4", true, -1.5, 0.25, 4},
                      PointCase{" 10 ,20, 3e1 ", true, 10, 20, 30}, PointCase{"1,,2,3", true, 1, 2, 3},
                      PointCase{"1, 2", false, 0, 0, 0}, PointCase{"1, 2, 3, 4", false, 0, 0, 0},
                      PointCase{"", false, 0, 0, 0}, PointCase{"1-2, 3, 4", false, 0, 0, 0},
                      PointCase{"1.2.3, 4, 5", false, 0, 0, 0}, PointCase{"1, 2, 3x", false, 0, 0, 0},
                      PointCase{"1, 2 3, 4", false, 0, 0, 0}, PointCase{"1, , 3", false, 0, 0, 0},
                      PointCase{"1, 2, inf", false, 0, 0, 0}, PointCase{"1, 2, nan", false, 0, 0, 0},
                      PointCase{"1, 2, -", false, 0, 0, 0}, PointCase{"1, 2, ++3", false, 0, 0, 0},
                      PointCase{"1, 2, 1e999", false, 0, 0, 0}));
