// rwtklFaceSurface: the surface record of a mesh face, as the CAD tessellator described it.
//
// 80 bytes in files (the .vd face record and the exported-results surface block), little-endian,
// field by field: axis (3 doubles) at 0, origin (3 doubles) at 24, radius at 48, second radius at
// 56, int32 type at 64, surface id at 68, analysis flag at 72, convexity at 76. Lengths in model
// units. The defaults are those of a record not yet read: every double -1.0, type 1, surface id,
// analysis flag and convexity -1. Plain value type; thread-safe to read.
#pragma once

#include <cstdint>

struct rwtklFaceSurface {
  static constexpr int kRecordSize = 80;

  double axis[3] = {-1.0, -1.0, -1.0};    // axis direction, not necessarily of unit length
  double origin[3] = {-1.0, -1.0, -1.0};
  double radius = -1.0;
  // -1.0 marks a cylinder; for a torus the radius of the circle of tube centres; 0 marks a
  // surface whose axis point is its origin.
  double secondRadius = -1.0;
  int32_t type = 1;          // 1 plane, 2 cylinder or torus, 0 any other surface
  int32_t surfaceId = -1;    // shared by the faces cut from one CAD surface; -1 none
  int32_t analysisFlag = -1; // 1 the face is to be analysed, 0 not
  int32_t convexity = -1;    // 1 or 0 as the writer classified a cylinder or torus face; -1 not

  // Reads the 80-byte little-endian record.
  static rwtklFaceSurface FromBytes(const unsigned char* bytes);
  // Writes the 80-byte little-endian record.
  void ToBytes(unsigned char* bytes) const;
};
