/*
 * Converts the surface record to and from its byte form. Values are assembled with shifts, so the
 * layout does not depend on the host's byte order or struct padding.
 */
#include "mesh/rwtklFaceSurface.h"

#include <cstring>

namespace {
double ReadDouble(const unsigned char* p) {
  uint64_t bits = 0;
  // Starts at the last byte, which holds the highest bits.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

int32_t ReadInt(const unsigned char* p) {
  // Widening to unsigned first keeps the shift by 24 out of the sign bit of an int; four bytes of
  // 0xFF read as -1.
  const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(bits);
}

void WriteDouble(double value, unsigned char* p) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void WriteInt(int32_t value, unsigned char* p) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}
}  // namespace

// The caller must supply at least 80 readable bytes; field values are taken as they are, without a
// range check.
rwtklFaceSurface rwtklFaceSurface::FromBytes(const unsigned char* bytes) {
  rwtklFaceSurface s;
  for (int i = 0; i < 3; ++i) s.axis[i] = ReadDouble(bytes + 8 * i);
  for (int i = 0; i < 3; ++i) s.origin[i] = ReadDouble(bytes + 24 + 8 * i);
  s.radius = ReadDouble(bytes + 48);
  s.secondRadius = ReadDouble(bytes + 56);
  s.type = ReadInt(bytes + 64);
  s.surfaceId = ReadInt(bytes + 68);
  s.analysisFlag = ReadInt(bytes + 72);
  s.convexity = ReadInt(bytes + 76);
  return s;
}

// Offsets must match FromBytes exactly, or records no longer survive a round trip.
void rwtklFaceSurface::ToBytes(unsigned char* bytes) const {
  for (int i = 0; i < 3; ++i) WriteDouble(axis[i], bytes + 8 * i);
  for (int i = 0; i < 3; ++i) WriteDouble(origin[i], bytes + 24 + 8 * i);
  WriteDouble(radius, bytes + 48);
  WriteDouble(secondRadius, bytes + 56);
  WriteInt(type, bytes + 64);
  WriteInt(surfaceId, bytes + 68);
  WriteInt(analysisFlag, bytes + 72);
  WriteInt(convexity, bytes + 76);
}
