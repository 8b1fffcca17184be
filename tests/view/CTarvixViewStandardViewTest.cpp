// The standard views' orientation records: each is a proper rotation that puts the named model
// axis towards the eye and the named one up.
#include "CTarvixView.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CTarvixViewStandardView, RecordsLookFromTheirSideWithTheirAxisUp) {
  struct Case {
    int kind;
    double eye[3];
    double up[3];
  };
  const Case cases[] = {
      {1, {1, 0, 0}, {0, 0, 1}},  {2, {-1, 0, 0}, {0, 0, 1}}, {3, {0, 0, 1}, {-1, 0, 0}},
      {4, {0, 0, -1}, {1, 0, 0}}, {5, {0, 1, 0}, {0, 0, 1}},  {6, {0, -1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    double m[16];
    ASSERT_TRUE(CTarvixView::GetStandardViewRecord(c.kind, m));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m[2 + 4 * i], c.eye[i]);
      EXPECT_EQ(m[1 + 4 * i], c.up[i]);
    }
    // right x up = towards the eye: a rotation, not a mirror.
    const double* r = m;
    const double cross[3] = {r[4] * m[9] - r[8] * m[5], r[8] * m[1] - r[0] * m[9], r[0] * m[5] - r[4] * m[1]};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cross[i], c.eye[i]);
    EXPECT_EQ(m[3] + m[7] + m[11] + m[12] + m[13] + m[14], 0.0);
    EXPECT_EQ(m[15], 1.0);
  }
  double untouched[16] = {7};
  EXPECT_FALSE(CTarvixView::GetStandardViewRecord(0, untouched));
  EXPECT_FALSE(CTarvixView::GetStandardViewRecord(7, untouched));
  EXPECT_EQ(untouched[0], 7);
}
