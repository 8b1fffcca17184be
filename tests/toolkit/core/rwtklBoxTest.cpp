/*
 * Checks the box helpers against numbers worked out by hand, with a box stored as its three
 * minimum coordinates followed by its three maximum ones. The first two tests pass plain arrays to
 * the helpers. The last one goes through entities whose GetBox hands back a fixed array, so the
 * union over several entities can be compared exactly.
 */
#include <gtest/gtest.h>

#include "core/rwtklBox.h"
#include "mesh/rwtklEntity.h"

namespace {

// An entity with a fixed box.
class BoxEntity : public rwtklEntity {
 public:
  explicit BoxEntity(const double* b) {
    for (int i = 0; i < 6; ++i) m_box[i] = b[i];
  }
  bool IsCoincident(rwtklEntity*) override { return false; }
  bool IsInBox(const double*) override { return false; }
  double GetValue() override { return 0; }
  double GetDisplayValue() override { return 0; }
  void GetBox(double* box) override {
    for (int i = 0; i < 6; ++i) box[i] = m_box[i];
  }

 private:
  double m_box[6];
};

TEST(rwtklBox, PointInBoxIsStrictWithSlack) {
  const double box[6] = {0, 0, 0, 1, 2, 3};
  // The fourth number is 1 for a point that counts as inside. The slack is 1e-5: -0.9e-5 is still
  // inside, while -1e-5, right on the widened border, is not.
  const double cases[][4] = {
      {0.5, 1, 1.5, 1},      {0, 0, 0, 1},          {-0.9e-5, 0, 0, 1}, {-1e-5, 0, 0, 0},
      {1, 2, 3 + 0.9e-5, 1}, {1, 2 + 1.1e-5, 3, 0}, {0.5, -1, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rwtklPointInBox(c, box), c[3] == 1) << c[0] << "," << c[1] << "," << c[2];
}

TEST(rwtklBox, UnionAreaOverlapAndMinMax) {
  double a[6] = {0, 0, 0, 1, 1, 1};
  const double b[6] = {-1, 0.5, 0.5, 0.5, 3, 0.7};
  rwtklBoxUnion(a, b, a);  // out may be the first argument
  const double expected[6] = {-1, 0, 0, 1, 3, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], expected[i]);

  const double cube[6] = {0, 0, 0, 2, 3, 4};
  EXPECT_DOUBLE_EQ(rwtklBoxArea(cube), 2 * (6 + 12 + 8));

  const double unit[6] = {0, 0, 0, 1, 1, 1};
  const double touching[6] = {1, 0, 0, 2, 1, 1};
  const double apart[6] = {1.0001, 0, 0, 2, 1, 1};
  // Neither box has a corner inside the other here, so an overlap test that looked only at corners
  // would miss it.
  const double crossing[6] = {0.5, -5, 0.5, 0.6, 5, 0.6};
  EXPECT_TRUE(rwtklBoxesOverlap(unit, touching));
  EXPECT_FALSE(rwtklBoxesOverlap(unit, apart));
  EXPECT_TRUE(rwtklBoxesOverlap(unit, crossing));
  EXPECT_TRUE(rwtklBoxesOverlap(crossing, unit));

  const double values[5] = {3, -2, 7, 7, 0};
  double lo, hi;
  rwtklMinMax(5, values, &lo, &hi);
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 7);
  rwtklMinMax(1, values, &lo, &hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 3);
  // With a count of zero both outputs end as 3, which is values[0] and also what the call before
  // left in them.
  rwtklMinMax(0, values, &lo, &hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 3);

  const double p[3] = {1, 5, -1}, q[3] = {-2, 0, 4}, r[3] = {0, 2, 0};
  double tb[6];
  rwtklTriangleBox(p, q, r, tb);
  const double tExpected[6] = {-2, 0, -1, 1, 5, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tb[i], tExpected[i]);
}

TEST(rwtklBox, BoxOfEntitiesUnitesEveryBox) {
  const double b1[6] = {0, 0, 0, 1, 1, 1};
  const double b2[6] = {-3, 0.5, 0, 0, 0.7, 9};
  const double b3[6] = {0, -1, -1, 0.5, 0, 0};
  BoxEntity e1(b1), e2(b2), e3(b3);
  rwtklEntity* all[3] = {&e1, &e2, &e3};
  double out[6];
  rwtklBoxOfEntities(all, 3, out);
  const double expected[6] = {-3, -1, -1, 1, 1, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]);
  // out still holds the union of all three boxes, so getting exactly b2 back shows that it is
  // overwritten and not extended.
  rwtklBoxOfEntities(all + 1, 1, out);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], b2[i]);
}

}  // namespace
