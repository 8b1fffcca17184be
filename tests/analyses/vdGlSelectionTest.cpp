// Reading GL select buffers: records of several names, a buffer cut short, and the nearest hit
// (smallest minimum depth compared unsigned, the first of equal ones, hits without names skipped).
#include <gtest/gtest.h>

#include <vector>

#include "vdGlSelection.h"

namespace {

// The buffer holds four records of 4, 5, 3 and 5 values, 17 in all. One value less leaves the last
// record announcing two names with room for one, so it is dropped whole. A size of 2 cannot hold
// the three header values, and a hit count of -1, which OpenGL reports when the buffer overflowed,
// yields no hits.
TEST(GlSelection, RecordsAreReadWholeAndACutRecordIsDropped) {
  // count, min, max, names...
  const std::vector<uint32_t> buffer = {1, 50, 60, 7,  2, 10, 20, 3, 9,  0, 5, 5,  2, 1, 2, 4, 5};
  const struct {
    const char* name;
    std::size_t size;
    int hits;
    std::vector<std::vector<uint32_t>> names;
  } cases[] = {
      {"all four", buffer.size(), 4, {{7}, {3, 9}, {}, {4, 5}}},
      {"fewer hits than records", buffer.size(), 2, {{7}, {3, 9}}},
      {"last record cut", buffer.size() - 1, 4, {{7}, {3, 9}, {}}},
      {"header cut", 2, 1, {}},
      {"overflow", buffer.size(), -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<vdGlSelectionHit> hits = vdParseSelectionBuffer(buffer.data(), c.size, c.hits);
    // The sizes must match before the loop, because it indexes the expected names by hit.
    ASSERT_EQ(hits.size(), c.names.size());
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].names, c.names[i]) << i;
  }
  const std::vector<vdGlSelectionHit> hits = vdParseSelectionBuffer(buffer.data(), buffer.size(), 4);
  EXPECT_EQ(hits[1].minDepth, 10u);
  EXPECT_EQ(hits[1].maxDepth, 20u);
}

// An index into the hits is expected, or -1 when no hit has names. In the unsigned case 0x80000000
// would be negative as a signed number and win wrongly; unsigned it is one more than 0x7fffffff,
// so index 1 is nearest.
TEST(GlSelection, TheNearestHitHasTheSmallestUnsignedMinimumDepth) {
  auto hit = [](uint32_t minDepth, std::vector<uint32_t> names) {
    vdGlSelectionHit h;
    h.minDepth = minDepth;
    h.maxDepth = minDepth;
    h.names = std::move(names);
    return h;
  };
  const struct {
    const char* name;
    std::vector<vdGlSelectionHit> hits;
    int nearest;
  } cases[] = {
      {"none", {}, -1},
      {"only nameless", {hit(5, {})}, -1},
      {"smallest wins", {hit(900, {1}), hit(20, {2}), hit(300, {3})}, 1},
      {"first of equal", {hit(20, {1}), hit(20, {2})}, 0},
      {"unsigned, not signed", {hit(0x80000000u, {1}), hit(0x7fffffffu, {2})}, 1},
      {"nameless nearer is skipped", {hit(1, {}), hit(50, {4})}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vdNearestSelectionHit(c.hits), c.nearest);
  }
}

}  // namespace
