// vdColorBandLegend: a colour band as it is kept in stored results: the interval count, the
// outside-range and discrete switches, the boundary values (lowest first), the share of the area
// in each interval (percent) and one colour per interval.
//
// The stored form is a 312-byte little-endian record, read and written field by field:
//   0 int32 count, 4 byte outside-range flag, 5 byte discrete flag, 6..7 reserved,
//   8 double values[15], 128 double percentages[15], 248 uint32 colours[16] (0x00BBGGRR).
// The reserved bytes and the entries past the count are kept as read, so a record read and
// written again is the same byte for byte.
//
// The panel offers 1..10 intervals. A record with another count, or with boundaries that are not
// ascending (or not numbers), is not usable: the panel shows its default band instead.
// A plain value type; no thread affinity.
#pragma once

#include <array>
#include <cstdint>

#include "common/vdColorRef.h"

struct vdColorBandLegend {
  static constexpr int kRecordSize = 312;
  static constexpr int kValueSlots = 15;
  static constexpr int kPercentSlots = 15;
  static constexpr int kColorSlots = 16;
  static constexpr int kMinIntervals = 1;
  static constexpr int kMaxIntervals = 10;

  int32_t count = 0;
  uint8_t outsideRange = 0;
  uint8_t discrete = 1;
  std::array<uint8_t, 2> reserved{};
  std::array<double, kValueSlots> values{};
  std::array<double, kPercentSlots> percentages{};
  std::array<vdColorRef, kColorSlots> colors{};

  // The record; out holds kRecordSize bytes.
  void Write(uint8_t* out) const;
  // From a record of kRecordSize bytes.
  static vdColorBandLegend Read(const uint8_t* in);

  // Count within 1..10 and values[0..count] finite and never decreasing.
  bool IsUsable() const;

  bool operator==(const vdColorBandLegend&) const = default;
};
