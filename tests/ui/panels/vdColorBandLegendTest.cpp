// The 312-byte colour-band record: field offsets, a byte-for-byte round trip, and which records
// the panel may take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "panels/vdColorBandLegend.h"

namespace {
double ReadDouble(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}
uint32_t ReadU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

TEST(vdColorBandLegendTest, FieldsSitAtTheirOffsetsLittleEndian) {
  vdColorBandLegend l;
  l.count = 4;
  l.outsideRange = 1;
  l.discrete = 0;
  for (int i = 0; i <= 4; ++i) l.values[static_cast<size_t>(i)] = 3.0 + i;
  for (int i = 0; i < 4; ++i) l.percentages[static_cast<size_t>(i)] = 25.0;
  l.colors[0] = vdMakeColorRef(255, 0, 0);
  l.colors[3] = vdMakeColorRef(0, 0, 255);
  std::vector<uint8_t> rec(vdColorBandLegend::kRecordSize, 0xEE);
  l.Write(rec.data());
  EXPECT_EQ(ReadU32(&rec[0]), 4u);
  EXPECT_EQ(rec[4], 1);
  EXPECT_EQ(rec[5], 0);
  EXPECT_EQ(rec[6], 0);
  EXPECT_EQ(rec[7], 0);
  EXPECT_EQ(ReadDouble(&rec[8]), 3.0);
  EXPECT_EQ(ReadDouble(&rec[8 + 4 * 8]), 7.0);
  EXPECT_EQ(ReadDouble(&rec[128]), 25.0);
  EXPECT_EQ(ReadU32(&rec[248]), 0x0000FFu);  // red in the low byte
  EXPECT_EQ(ReadU32(&rec[248 + 12]), 0xFF0000u);
  EXPECT_EQ(rec[311], 0);  // the last colour slot is written too: nothing of 0xEE is left
}

TEST(vdColorBandLegendTest, ARecordReadAndWrittenAgainIsTheSameByteForByte) {
  std::mt19937 random(12);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<uint8_t> in(vdColorBandLegend::kRecordSize);
    for (uint8_t& b : in) b = static_cast<uint8_t>(random());
    // NaN payloads survive too: doubles travel as their bits.
    const vdColorBandLegend l = vdColorBandLegend::Read(in.data());
    std::vector<uint8_t> out(vdColorBandLegend::kRecordSize, 0);
    l.Write(out.data());
    EXPECT_EQ(in, out) << "trial " << trial;
  }
}

TEST(vdColorBandLegendTest, OnlyCountsOneToTenWithAscendingBoundariesAreUsable) {
  auto legend = [](int count, std::vector<double> values) {
    vdColorBandLegend l;
    l.count = count;
    for (size_t i = 0; i < values.size(); ++i) l.values[i] = values[i];
    return l;
  };
  EXPECT_TRUE(legend(4, {3, 4, 5, 6, 7}).IsUsable());
  EXPECT_TRUE(legend(1, {2, 2}).IsUsable());  // a collapsed band
  EXPECT_TRUE(legend(10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}).IsUsable());
  EXPECT_FALSE(legend(0, {0}).IsUsable());
  EXPECT_FALSE(legend(11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}).IsUsable());
  EXPECT_FALSE(legend(-3, {}).IsUsable());
  EXPECT_FALSE(legend(14, {}).IsUsable());  // fits the record, but not the panel
  EXPECT_FALSE(legend(4, {3, 5, 4, 6, 7}).IsUsable());
  EXPECT_FALSE(legend(2, {0, std::numeric_limits<double>::quiet_NaN(), 2}).IsUsable());
  EXPECT_FALSE(legend(2, {0, 1, std::numeric_limits<double>::infinity()}).IsUsable());
}
