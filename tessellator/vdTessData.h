// The console tessellator's in-memory model and its .vd writer.
//
// vdTessData holds the 136-byte header record (the 120-byte model header, the double 1.0 at 120,
// the int32 triangle total at 128 and the part count 1 at 132) and one vdTessPart; a part holds
// its bodies, a body its 56-byte record (face count at 48) and faces, a face its 88-byte record
// (axis at 0, origin at 24, radii at 48 and 56, kind at 64, group at 68, selected at 72,
// axis-side flag at 76, vertex count at 80, triangle count at 84), its vertices (three float32)
// and triangles (three int32 indices from 0, counter-clockwise seen from outside the material).
// Records are byte arrays filled field by field, little-endian.
//
// vdTessWriteFile writes "2.4" (15 bytes), "STARTVD" (10 bytes), the header, the body count and
// the bodies, and "ENDVD" (10 bytes). Faces without a vertex or a triangle, and bodies left
// without a face, are not written; the counts in the records written are those of what follows
// them. The file is written to a temporary file in the target's folder and renamed when
// complete; every write is checked, and nothing is left behind on a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KModel;

namespace vdtess {
constexpr int kHeaderSize = 136;
constexpr int kModelHeaderSize = 120;
constexpr int kBodyRecordSize = 56;
constexpr int kFaceRecordSize = 88;

void PutInt32(unsigned char* at, int32_t value);
void PutDouble(unsigned char* at, double value);
int32_t GetInt32(const unsigned char* at);
double GetDouble(const unsigned char* at);
}  // namespace vdtess

class vdTessFace {
 public:
  vdTessFace();
  virtual ~vdTessFace() = default;
  unsigned char record[vdtess::kFaceRecordSize];
  std::vector<float> vertices;      // x, y, z
  std::vector<int32_t> triangles;   // i0, i1, i2

  int32_t Kind() const { return vdtess::GetInt32(record + 64); }
  int32_t Group() const { return vdtess::GetInt32(record + 68); }
  void SetGroup(int32_t group) { vdtess::PutInt32(record + 68, group); }
  int32_t AxisSide() const { return vdtess::GetInt32(record + 76); }
};

class vdTessBody {
 public:
  vdTessBody();
  virtual ~vdTessBody() = default;
  unsigned char record[vdtess::kBodyRecordSize];
  std::vector<std::unique_ptr<vdTessFace>> faces;
};

class vdTessPart {
 public:
  virtual ~vdTessPart() = default;
  std::vector<std::unique_ptr<vdTessBody>> bodies;
};

class vdTessData {
 public:
  vdTessData();
  virtual ~vdTessData() = default;
  unsigned char header[vdtess::kHeaderSize];
  std::unique_ptr<vdTessPart> part;
  long long triangleTotal = 0;  // kept triangles of all bodies
};

// The unit name of a KModel length-unit code (0 "micron" ... 7 "user", else "mm").
const char* vdTessUnitName(int code);
// Fills the header record (CAD name and version cut to 29 bytes at a character boundary).
void vdTessFillHeader(const KModel* model, const std::string& cadName, const std::string& cadVersion,
                      double resolution, double step, double sag, unsigned char header[vdtess::kHeaderSize]);
// Writes the model; false (and no file at the path) when it cannot be written, when nothing is
// left to write, or when a count does not fit an int32.
bool vdTessWriteFile(const std::string& path, const vdTessData& model, std::string* error = nullptr);
