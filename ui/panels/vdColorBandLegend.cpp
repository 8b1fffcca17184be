/*
 * Converts a colour band to and from its stored record and checks whether a band can be shown.
 * Write and Read walk the same offsets, so a layout change has to be made in both. Bytes are
 * placed by shifts, which makes the record independent of the machine's byte order. Read takes
 * whatever the record holds; IsUsable is the separate test to make before count is used as an
 * index.
 */
#include "panels/vdColorBandLegend.h"

#include <cmath>
#include <cstring>

namespace {
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}
// The bit pattern is moved through an integer, not converted, so the stored number keeps its full
// precision.
void PutF64(uint8_t* p, double d) {
  uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}
double GetF64(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

constexpr int kCountAt = 0;
constexpr int kOutsideAt = 4;
constexpr int kDiscreteAt = 5;
constexpr int kReservedAt = 6;
constexpr int kValuesAt = 8;
constexpr int kPercentAt = 128;
constexpr int kColorsAt = 248;
// The slot counts fix the offsets: 8 + 8 x 15 = 128, 128 + 8 x 15 = 248, 248 + 4 x 16 = 312.
// Changing one alone stops the build.
static_assert(kValuesAt + 8 * vdColorBandLegend::kValueSlots == kPercentAt);
static_assert(kPercentAt + 8 * vdColorBandLegend::kPercentSlots == kColorsAt);
static_assert(kColorsAt + 4 * vdColorBandLegend::kColorSlots == vdColorBandLegend::kRecordSize);
}  // namespace

void vdColorBandLegend::Write(uint8_t* out) const {
  PutU32(out + kCountAt, static_cast<uint32_t>(count));
  out[kOutsideAt] = outsideRange;
  out[kDiscreteAt] = discrete;
  out[kReservedAt] = reserved[0];
  out[kReservedAt + 1] = reserved[1];
  for (int i = 0; i < kValueSlots; ++i) PutF64(out + kValuesAt + 8 * i, values[static_cast<size_t>(i)]);
  for (int i = 0; i < kPercentSlots; ++i)
    PutF64(out + kPercentAt + 8 * i, percentages[static_cast<size_t>(i)]);
  for (int i = 0; i < kColorSlots; ++i) PutU32(out + kColorsAt + 4 * i, colors[static_cast<size_t>(i)]);
}

vdColorBandLegend vdColorBandLegend::Read(const uint8_t* in) {
  vdColorBandLegend l;
  // A stored 0xFFFFFFFF becomes -1 here, which IsUsable refuses.
  l.count = static_cast<int32_t>(GetU32(in + kCountAt));
  l.outsideRange = in[kOutsideAt];
  l.discrete = in[kDiscreteAt];
  l.reserved = {in[kReservedAt], in[kReservedAt + 1]};
  for (int i = 0; i < kValueSlots; ++i) l.values[static_cast<size_t>(i)] = GetF64(in + kValuesAt + 8 * i);
  for (int i = 0; i < kPercentSlots; ++i)
    l.percentages[static_cast<size_t>(i)] = GetF64(in + kPercentAt + 8 * i);
  for (int i = 0; i < kColorSlots; ++i) l.colors[static_cast<size_t>(i)] = GetU32(in + kColorsAt + 4 * i);
  return l;
}

bool vdColorBandLegend::IsUsable() const {
  // Tested first because it bounds the loop: count 10 reads values[0..10], within the 15 slots.
  if (count < kMinIntervals || count > kMaxIntervals) return false;
  for (int i = 0; i <= count; ++i) {
    const double v = values[static_cast<size_t>(i)];
    if (!std::isfinite(v)) return false;
    // Equal neighbours pass, as in 1, 2, 2, 5. NaN has to be refused before this, since comparing
    // with it is false.
    if (i > 0 && v < values[static_cast<size_t>(i - 1)]) return false;
  }
  return true;
}
