// Writer of tessellated-model (.vd) files from a Part.
//
// Layout, little-endian, field by field: 15-byte version text, 10-byte start marker ("STARTVD",
// zero, two reserved bytes), the 120-byte model header, a double (1.0), an int32 count field (0),
// the int32 part count, then per part an int32 body count and per body a 56-byte body record
// (face count at 48) followed by its faces: an 88-byte face record (80-byte surface record, vertex
// count, triangle count), the vertices as three float32 each, the triangles as three int32
// indices each; finally the 10-byte end marker ("ENDVD", zero, four reserved bytes).
// Triangles are written in the Part's order (counter-clockwise seen from outside).
// The header fields are settable so tests can write what each CAD integration writes.
// Stateless functions; thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vdTestByteSink.h"
#include "vdTestPart.h"

namespace vdtest {

// Offsets and sizes of the file's fixed parts, for tests that check or corrupt written bytes.
inline constexpr std::size_t kVdStartMarkerOffset = 15;
inline constexpr std::size_t kVdHeaderOffset = 25;
inline constexpr std::size_t kVdHeaderSize = 120;
inline constexpr std::size_t kVdUnitDoubleOffset = 145;
inline constexpr std::size_t kVdCountFieldOffset = 153;
inline constexpr std::size_t kVdPartCountOffset = 157;
inline constexpr std::size_t kVdFirstPartOffset = 161;
inline constexpr std::size_t kVdBodyRecordSize = 56;
inline constexpr std::size_t kVdFaceRecordSize = 88;
inline constexpr std::size_t kVdEndMarkerSize = 10;

struct VdHeader {
  std::string version = "2.5";   // "2.5" from the CAD plug-in, "2.4" from the console tessellator
  std::string cadName = "CREO";  // "PROE", "CREO", "CATIA", "CATIA V6", "NX", ...
  std::string cadVersion = "9.0";
  std::string unit = "mm";  // "micron", "mm", "cm", "mil", "m", "in", "ft", "user"
  std::uint8_t mode = 1;
  double resolution = 10.0;
  double step = 0.0;
  double sag = 0.0;
  double colour[3] = {0.0, 0.0, 0.0};
  double leadingDouble = 1.0;   // the double after the header
  std::int32_t countField = 0;  // the int32 after it
  bool onePartPerBody = false;  // false: one part holding every body
};

// Offset of the 120-byte header field `offsetInHeader` in the file.
constexpr std::size_t VdHeaderField(std::size_t offsetInHeader) { return kVdHeaderOffset + offsetInHeader; }

void EncodeVd(const Part& part, const VdHeader& header, ByteSink& sink);

// The whole file in memory (tests cut or alter it to make broken files).
std::string VdBytes(const Part& part, const VdHeader& header = VdHeader());

// Writes through a temporary file in the same folder, renamed when complete. False (and error,
// when given, says why) when the file could not be written; the target is then untouched.
bool WriteVdFile(const Part& part, const std::string& path, const VdHeader& header = VdHeader(),
                 std::string* error = nullptr);

// Offset of face `face` of body `body` (0-based, across parts in body order) in the file.
std::size_t VdFaceRecordOffset(const Part& part, const VdHeader& header, int body, int face);

}  // namespace vdtest
