/*
 * Turns a vdTessData model into the bytes of a .vd file. The constructors and vdTessFillHeader
 * preset the fixed-size records through the Put functions, and the accessors of vdTessFace read
 * them back through GetInt32. vdTessWriteFile first counts and checks what will be written, then
 * copies each record, sets its counts in the copy and sends it through Output, which remembers a
 * failed write until the end. Kept makes the choice both when counting and when writing, so the
 * counts agree with the data that follows them.
 */
#include "vdTessData.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "Granite.h"
#include "vdTempPath.h"

namespace vdtess {

// Shifting an unsigned copy puts the low byte first whatever the host's byte order, and works for
// negative values: 300 becomes 2C 01 00 00 and -1 becomes FF FF FF FF.
void PutInt32(unsigned char* at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutDouble(unsigned char* at, double value) {
  // memcpy takes the bit pattern without breaking the aliasing rules; 1.0 is stored as 00 00 00 00
  // 00 00 F0 3F.
  uint64_t v;
  std::memcpy(&v, &value, sizeof v);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t GetInt32(const unsigned char* at) {
  uint32_t v = 0;
  // The cast comes before the shift: a byte alone promotes to signed int, and one of 0x80 or more
  // shifted by 24 would not fit it.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

double GetDouble(const unsigned char* at) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(at[i]) << (8 * i);
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

}  // namespace vdtess

using namespace vdtess;

vdTessFace::vdTessFace() {
  std::memset(record, 0, sizeof record);
  // Zero has a meaning for the radius at 56 (a sphere), for the group number (the first group) and
  // for the axis-side flag (a rod), so a new face holds -1 there and not the zeros of the memset.
  PutDouble(record + 48, -1.0);
  PutDouble(record + 56, -1.0);
  PutInt32(record + 64, 0);
  PutInt32(record + 68, -1);
  PutInt32(record + 72, 1);
  PutInt32(record + 76, -1);
}

vdTessBody::vdTessBody() { std::memset(record, 0, sizeof record); }

vdTessData::vdTessData() { std::memset(header, 0, sizeof header); }

const char* vdTessUnitName(int code) {
  static const char* const names[] = {"micron", "mm", "cm", "mil", "m", "in", "ft", "user"};
  return code >= 0 && code < 8 ? names[code] : "mm";
}

namespace {

// Copies at most `max` bytes of UTF-8 text, never cutting a character.
void PutText(unsigned char* at, const std::string& text, std::size_t max) {
  // Cut at the limit, then step back while the first byte left out is a continuation byte. With
  // max 29 and a two-byte character at bytes 28 and 29, n goes from 29 to 28 and the whole
  // character is dropped.
  std::size_t n = std::min(text.size(), max);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(at, text.data(), n);
}

}  // namespace

void vdTessFillHeader(const KModel* model, const std::string& cadName, const std::string& cadVersion,
                      double resolution, double step, double sag, unsigned char header[kHeaderSize]) {
  // The zero fill also ends the texts: they start at 0, 30 and 60 and take at most 29, 29 and 9
  // bytes, so bytes 29, 59 and 69 stay 0.
  std::memset(header, 0, kHeaderSize);
  PutText(header, cadName, 29);
  PutText(header + 30, cadVersion, 29);
  // Without a model the unit is code 1, "mm".
  PutText(header + 60, vdTessUnitName(model ? model->GetLengthUnit() : 1), 9);
  header[70] = 1;
  PutDouble(header + 72, resolution);
  PutDouble(header + 80, step);
  PutDouble(header + 88, sag);
  PutDouble(header + 120, 1.0);
  PutInt32(header + 132, 1);
}

namespace {

// After one failed write nothing more is sent to the file, so the caller can write a whole model
// and ask ok() once. The FILE is borrowed: vdTessWriteFile opens and closes it.
class Output {
 public:
  explicit Output(std::FILE* file) : m_file(file) {}
  void Bytes(const void* data, std::size_t size) {
    if (m_ok && size && std::fwrite(data, 1, size, m_file) != size) m_ok = false;
  }
  void Int32(int32_t v) {
    unsigned char b[4];
    PutInt32(b, v);
    Bytes(b, 4);
  }
  void Text(const char* text, std::size_t size) {
    // Short text is padded with zeros: "2.4" in 15 bytes is 3 characters and 12 zeros.
    std::vector<unsigned char> b(size, 0);
    std::memcpy(b.data(), text, std::min(size, std::strlen(text)));
    Bytes(b.data(), size);
  }
  bool ok() const { return m_ok; }

 private:
  std::FILE* m_file;
  bool m_ok = true;
};

bool Kept(const vdTessFace& face) { return !face.vertices.empty() && !face.triangles.empty(); }

// Returns nothing, so callers write "return Fail(...), false": the comma stores the reason and
// then yields false. A null error pointer is accepted.
void Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

bool vdTessWriteFile(const std::string& path, const vdTessData& model, std::string* error) {
  if (!model.part) return Fail(error, "no part"), false;
  constexpr long long kMax = std::numeric_limits<int32_t>::max();
  // What is written: faces with triangles, bodies with such faces.
  std::vector<const vdTessBody*> bodies;
  // Counted in 64 bits so that a sum beyond int32 is noticed below instead of wrapping.
  long long total = 0;
  for (const auto& body : model.part->bodies) {
    long long faces = 0;
    for (const auto& face : body->faces) {
      if (!Kept(*face)) continue;
      ++faces;
      if (face->vertices.size() / 3 > static_cast<std::size_t>(kMax) ||
          face->triangles.size() / 3 > static_cast<std::size_t>(kMax))
        return Fail(error, "a face too large for the file"), false;
      total += static_cast<long long>(face->triangles.size() / 3);
    }
    if (faces > kMax) return Fail(error, "a body too large for the file"), false;
    if (faces > 0) bodies.push_back(body.get());
  }
  if (bodies.empty()) return Fail(error, "no triangles to write"), false;
  if (total > kMax || static_cast<long long>(bodies.size()) > kMax)
    return Fail(error, "too many triangles for the file"), false;

  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent folder, so the temporary file goes to the current one.
  if (folder.empty()) folder = ".";
  const std::string name = std::filesystem::path(path).filename().string();
  // The temporary file shares the target's folder because rename cannot move a file between file
  // systems. A file already at the path stays as it was until then.
  const std::string temp = vdCreateTempFileIn(folder, "." + name + ".", ".part");
  if (temp.empty()) return Fail(error, "cannot create a file in " + folder), false;
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    ::unlink(temp.c_str());
    return Fail(error, "cannot write " + temp), false;
  }
  Output out(file);
  out.Text("2.4", 15);
  out.Text("STARTVD", 10);
  unsigned char header[kHeaderSize];
  // The model is const, so counts go into local copies of its records.
  std::memcpy(header, model.header, sizeof header);
  PutInt32(header + 128, static_cast<int32_t>(total));
  PutInt32(header + 132, 1);
  out.Bytes(header, sizeof header);
  out.Int32(static_cast<int32_t>(bodies.size()));
  std::vector<unsigned char> bytes;
  for (const vdTessBody* body : bodies) {
    unsigned char record[kBodyRecordSize];
    std::memcpy(record, body->record, sizeof record);
    int32_t faces = 0;
    for (const auto& face : body->faces) faces += Kept(*face) ? 1 : 0;
    PutInt32(record + 48, faces);
    out.Bytes(record, sizeof record);
    for (const auto& face : body->faces) {
      if (!Kept(*face)) continue;
      unsigned char faceRecord[kFaceRecordSize];
      std::memcpy(faceRecord, face->record, sizeof faceRecord);
      PutInt32(faceRecord + 80, static_cast<int32_t>(face->vertices.size() / 3));
      PutInt32(faceRecord + 84, static_cast<int32_t>(face->triangles.size() / 3));
      out.Bytes(faceRecord, sizeof faceRecord);
      // Four bytes for each float and each index: 3 vertices and 1 triangle need 4 * (9 + 3) = 48.
      bytes.resize(4 * (face->vertices.size() + face->triangles.size()));
      unsigned char* at = bytes.data();
      for (float v : face->vertices) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        PutInt32(at, static_cast<int32_t>(u));
        at += 4;
      }
      for (int32_t t : face->triangles) {
        PutInt32(at, t);
        at += 4;
      }
      out.Bytes(bytes.data(), bytes.size());
    }
  }
  out.Text("ENDVD", 10);
  // fwrite may only fill a buffer, so a full disk can first show in fflush or fclose. The close
  // stands apart from the test so that it also runs after a failed write.
  const bool written = out.ok() && std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return Fail(error, "cannot write " + path), false;
  }
  return true;
}
