// The loop clean-up of the plane slicing, and the bucket search that stands in for its linear
// point searches.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/rwtklVector.h"
#include "sections/rwtklPlaneSlice.h"
#include "sections/rwtklPointBuckets.h"
#include "sections/rwtklSectionTestUtil.h"

using rwtkltest::MakeLoop;
using rwtkltest::MakeSquare;

namespace {

const double kUp[3] = {0.0, 0.0, 1.0};

// Clean-up edits a loop in place: the spiked one survives as the same object, while four points
// all on y = 0 enclose no area, so that loop leaves the list.
TEST(LoopCleanUp, StraightLoopsGoSpikesLoseTheirTip) {
  rwtklLoopList loops;
  rwtklLoop* straight = MakeLoop({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  // A square whose bottom side runs out to (3, 0) and back: the tip (3, 0) goes.
  rwtklLoop* spiked = MakeLoop({{0, 10}, {1, 10}, {3, 10}, {1.5, 10}, {2, 11}, {0, 11}});
  loops.Add(straight);
  loops.Add(spiked);
  rwtklCleanUpSectionLoops(&loops, kUp);
  ASSERT_EQ(loops.GetCount(), 1);
  rwtklLoop* kept = loops.GetAt(0);
  EXPECT_EQ(kept, spiked);
  for (int i = 0; i < kept->GetPointCount(); ++i) EXPECT_FALSE(kept->GetPoint(i)->p[0] == 3.0) << i;
  loops.DeleteAll();
}

// The squares have areas 1 and 9 and meet only at (1, 1).
TEST(LoopCleanUp, OfTwoLoopsSharingAPointTheSmallerGoes) {
  rwtklLoopList loops;
  rwtklLoop* small = MakeLoop({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  rwtklLoop* large = MakeLoop({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
  loops.Add(small);
  loops.Add(large);
  rwtklCleanUpSectionLoops(&loops, kUp);
  ASSERT_EQ(loops.GetCount(), 1);
  EXPECT_EQ(loops.GetAt(0), large);
  loops.DeleteAll();
}

// The facing ends, (4, 2) with (4, 4.1) and (0, 2.1) with (0, 0), are 2.1 apart. Joining keeps all
// 4 + 4 points, even those on straight runs, and leaves the result marked open.
TEST(LoopCleanUp, OpenPiecesJoinAtTheirNearestEnds) {
  // Two halves of a square's outline, open, their ends 0.1 apart: one loop of all eight points.
  rwtklLoopList loops;
  rwtklLoop* a = MakeLoop({{0, 0}, {2, 0}, {4, 0}, {4, 2}});
  rwtklLoop* b = MakeLoop({{4, 4.1}, {2, 4.1}, {0, 4.1}, {0, 2.1}});
  a->SetClosed(0);
  b->SetClosed(0);
  loops.Add(a);
  loops.Add(b);
  rwtklCleanUpSectionLoops(&loops, kUp);
  ASSERT_EQ(loops.GetCount(), 1);
  EXPECT_EQ(loops.GetAt(0)->GetPointCount(), 8);
  EXPECT_EQ(loops.GetAt(0)->IsClosed(), 0);
  loops.DeleteAll();
}

TEST(PointBuckets, AnswerAsTheLinearSearchInNumberOrder) {
  std::mt19937 rng(99);
  for (double d : {5e-4, 1e-5}) {
    // A cube 40d wide with 3000 points gives about 0.2 points within d of a query, so hits, misses
    // and a few multiple hits all occur.
    std::uniform_real_distribution<double> coord(-20 * d, 20 * d);
    std::vector<std::vector<double>> pts;
    rwtklPointBuckets buckets(d);
    for (int i = 0; i < 3000; ++i) {
      pts.push_back({coord(rng), coord(rng), coord(rng)});
      // Growing pts moves the inner vectors but not their heap buffers, so pointers from data()
      // stay valid.
      buckets.Add(pts.back().data(), i);
    }
    for (int q = 0; q < 3000; ++q) {
      const double p[3] = {coord(rng), coord(rng), coord(rng)};
      int plain = -1;
      // Stopping at the first hit makes plain the lowest matching number, or -1 for none;
      // FindFirst must return the same, whatever order its buckets are visited in.
      for (int i = 0; i < static_cast<int>(pts.size()) && plain < 0; ++i)
        if (rwtklDistance(pts[i].data(), p) < d) plain = i;
      const int hashed = buckets.FindFirst(p, [&](int i) { return rwtklDistance(pts[i].data(), p) < d; });
      ASSERT_EQ(hashed, plain) << q;
    }
  }
}

}  // namespace
