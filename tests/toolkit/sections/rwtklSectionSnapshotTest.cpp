// Snapshots of the section analyses: kind 1 (edge values) and kind 2 (triangulated faces)
// restore what was stored; a restore without a plane or whose cut misses fails and drops them.
#include <gtest/gtest.h>

#include <vector>

#include "sections/rwtklSectionTestUtil.h"

using rwtkltest::FaceEdges;
using rwtkltest::Session;

namespace {

// Collects two doubles per section edge of body 0 only, face by face with the outer loop before
// the inner ones. Comparing two results with == therefore also checks the number and order of the
// edges.
std::vector<double> EdgeValues(Session& s) {
  std::vector<double> v;
  for (int i = 0; i < s.body(0)->GetSectionFaceCount(); ++i)
    for (rwtklEdge* e : FaceEdges(s.body(0)->GetSectionFace(i))) {
      v.push_back(e->GetValue());
      v.push_back(e->GetOppositeDistance());
    }
  return v;
}

struct FacetRecord {
  int id;
  double value;
  // Corner c, coordinate a is stored at p[3 * c + a], so the y of the third corner is p[7].
  double p[9];
};

// Copies facet data by value over all bodies, since the save takes the section faces off the body
// and pointers kept from before it could not be relied on.
std::vector<FacetRecord> SectionFacets(Session& s) {
  std::vector<FacetRecord> out;
  for (int b = 0; b < rwtklGetBodyCount(s.h()); ++b)
    for (int i = 0; i < s.body(b)->GetSectionFaceCount(); ++i) {
      rwtklSectionFace* face = s.body(b)->GetSectionFace(i);
      for (int k = 0; k < face->GetFacetCount(); ++k) {
        rwtklLibFacet* f = face->GetFacet(k);
        FacetRecord r;
        r.id = f->GetId();
        r.value = f->GetValue();
        for (int c = 0; c < 3; ++c)
          for (int a = 0; a < 3; ++a) r.p[3 * c + a] = f->GetVertices()[c]->Position()[a];
        out.push_back(r);
      }
    }
  return out;
}

TEST(SectionSnapshot, Kind1RestoresTheEdgeValues) {
  Session s(vdtest::MakeTube(3.0, 5.0, 20.0, 12));
  const double p0[3] = {0.0, 0.0, 10.0}, n0[3] = {0.0, 0.0, 1.0};
  double p[3] = {p0[0], p0[1], p0[2]}, n[3] = {n0[0], n0[1], n0[2]};
  ASSERT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 0, nullptr), 0);
  const std::vector<double> before = EdgeValues(s);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(rwtklSaveReserve(s.h(), 1), 0);
  EXPECT_EQ(rwtklHasReserve(s.h(), 1), 1);
  // Another cut in between.
  double q[3] = {0.0, 0.0, 3.0}, m[3] = {0.0, 0.0, 1.0};
  // This cut at z = 3 displaces the values of the cut at z = 10; without it a restore that did
  // nothing could still pass the comparison below.
  ASSERT_EQ(rwtklRunSection2D(s.h(), q, m, 0.3, 1, nullptr), 0);
  // Restore writes the scaled plane back into its arguments, so it gets fresh copies of the
  // original plane.
  double rp[3] = {p0[0], p0[1], p0[2]}, rn[3] = {n0[0], n0[1], n0[2]};
  ASSERT_EQ(rwtklRestoreReserve(s.h(), 1, rp, rn, 0.1), 0);
  // A successful restore uses the snapshot up.
  EXPECT_EQ(rwtklHasReserve(s.h(), 1), 0);
  EXPECT_EQ(EdgeValues(s), before);
  // The plane comes back multiplied by the unit scale.
  EXPECT_EQ(rp[2], 10.0 * rwtklGetUnitScale(s.h()));
}

TEST(SectionSnapshot, Kind2RestoresTheFacetsWithIdsFromZero) {
  vdtest::Part part = vdtest::MakePlate(40.0, 10.0, 2.0);
  vdtest::Part other = vdtest::MakePlate(40.0, 10.0, 2.0);
  // The second plate is shifted by 20 along y, clear of the 10 wide first one, so the plane x = 20
  // cuts two separate bodies.
  vdtest::Translate(other, 0.0, 20.0, 0.0);
  part.bodies.push_back(other.bodies[0]);
  Session s(part);
  const double p0[3] = {20.0, 5.0, 1.0}, n0[3] = {1.0, 0.0, 0.0};
  double p[3] = {p0[0], p0[1], p0[2]}, n[3] = {n0[0], n0[1], n0[2]};
  ASSERT_EQ(rwtklRunSection3D(s.h(), p, n, 0.04, nullptr), 0);
  const std::vector<FacetRecord> before = SectionFacets(s);
  ASSERT_GT(before.size(), 2u);
  ASSERT_EQ(rwtklSaveReserve(s.h(), 2), 0);
  // Saving kind 2 empties the body, so the facets read later can only come from the restore.
  EXPECT_EQ(s.body(0)->GetSectionFaceCount(), 0);
  double rp[3] = {p0[0], p0[1], p0[2]}, rn[3] = {n0[0], n0[1], n0[2]};
  ASSERT_EQ(rwtklRestoreReserve(s.h(), 2, rp, rn, 0.04), 0);
  const std::vector<FacetRecord> after = SectionFacets(s);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // Ids run on across faces and bodies in walking order, from 0.
    EXPECT_EQ(after[i].id, static_cast<int>(i));
    EXPECT_EQ(after[i].value, before[i].value);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(after[i].p[k], before[i].p[k]);
  }
}

TEST(SectionSnapshot, RestoreWithoutPlaneOrWithAMissFailsAndDropsTheSnapshot) {
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  for (int kind = 1; kind <= 2; ++kind) {
    double p[3] = {20.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
    ASSERT_EQ(kind == 1 ? rwtklRunSection2D(s.h(), p, n, 0.1, 0, nullptr) : rwtklRunSection3D(s.h(), p, n, 0.04, nullptr), 0);
    ASSERT_EQ(rwtklSaveReserve(s.h(), kind), 0);
    EXPECT_NE(rwtklRestoreReserve(s.h(), kind, nullptr, nullptr, 0.1), 0);
    EXPECT_EQ(rwtklHasReserve(s.h(), kind), 0);

    // The same section is saved again without a new cut, which must still succeed after the failed
    // restore.
    ASSERT_EQ(rwtklSaveReserve(s.h(), kind), 0);
    // At x = 500 the plane is far beyond the 40 long plate, so the cut finds nothing and gives the
    // specific code 1005.
    double far[3] = {500.0, 5.0, 1.0}, fn[3] = {1.0, 0.0, 0.0};
    EXPECT_EQ(rwtklRestoreReserve(s.h(), kind, far, fn, 0.1), 1005);
    EXPECT_EQ(rwtklHasReserve(s.h(), kind), 0);
  }
}

}  // namespace
