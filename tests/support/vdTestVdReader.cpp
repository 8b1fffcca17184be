/*
 * Decodes the bytes of a .vd file into bodies, faces and header values. ReadVdFile loads the whole
 * file and hands it to DecodeVdBytes, which walks it once from front to back with a Cursor. Each
 * block is checked for length before its fields are read, so the order of the reads is the file
 * layout itself. Results gather in local objects and reach the caller only after the end marker
 * has been checked; a failure leaves *part and *header as they were.
 */
#include "vdTestVdReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace vdtest {
namespace {

// Cursor over the bytes; every read first checks that the bytes are there.
class Cursor {
 public:
  explicit Cursor(const std::string& b) : m_b(b) {}
  // Comparing with the bytes left, rather than adding n to m_at, keeps a huge n from wrapping
  // round. It relies on m_at never passing the end, which holds while callers check before they
  // read.
  bool Has(std::size_t n) const { return n <= m_b.size() - m_at; }
  std::size_t Left() const { return m_b.size() - m_at; }
  std::size_t At() const { return m_at; }
  // The comma runs Take first, so the value is read from the four bytes just passed. The other
  // readers work the same way.
  std::int32_t I32() { return Take(4), GetI32(m_b, m_at - 4); }
  float F32() { return Take(4), GetF32(m_b, m_at - 4); }
  double F64() { return Take(8), GetF64(m_b, m_at - 8); }
  std::uint8_t U8() { return Take(1), static_cast<std::uint8_t>(m_b[m_at - 1]); }
  // Always moves on by the full field width, even when the text ends at an earlier zero; a field
  // without a zero comes back whole.
  std::string Text(std::size_t size) {
    Take(size);
    const std::string field = m_b.substr(m_at - size, size);
    return field.substr(0, field.find('\0'));
  }
  bool Matches(const char* marker, std::size_t size) const {
    return Has(size) && std::memcmp(m_b.data() + m_at, marker, size) == 0;
  }
  void Skip(std::size_t n) { Take(n); }

 private:
  void Take(std::size_t n) { m_at += n; }  // callers check Has() first
  const std::string& m_b;
  std::size_t m_at = 0;
};

bool Fail(std::string* error, const std::string& what, std::size_t at) {
  if (error) *error = what + " at byte " + std::to_string(at);
  return false;
}

}  // namespace

bool DecodeVdBytes(const std::string& bytes, Part* part, VdHeader* header, std::string* error) {
  Cursor c(bytes);
  Part out;
  VdHeader h;
  // This one check covers every read down to the part count: 15 + 10 + 120 + 8 + 4 + 4 = 161
  // bytes.
  if (!c.Has(kVdFirstPartOffset)) return Fail(error, "file too short for its header", 0);
  h.version = c.Text(15);
  if (!c.Matches("STARTVD", 8)) return Fail(error, "no start marker", c.At());
  c.Skip(10);
  h.cadName = c.Text(30);
  h.cadVersion = c.Text(30);
  h.unit = c.Text(10);
  h.mode = c.U8();
  c.Skip(1);
  h.resolution = c.F64();
  h.step = c.F64();
  h.sag = c.F64();
  for (double& v : h.colour) v = c.F64();
  h.leadingDouble = c.F64();
  h.countField = c.I32();
  const std::int32_t parts = c.I32();
  if (parts < 1) return Fail(error, "part count below 1", c.At() - 4);
  // A file with a single body has the same bytes in both layouts, so it reads back as false
  // whatever the writer was given.
  h.onePartPerBody = parts > 1;
  for (std::int32_t p = 0; p < parts; ++p) {
    if (!c.Has(4)) return Fail(error, "file ends before a body count", c.At());
    const std::int32_t bodies = c.I32();
    if (bodies < 1) return Fail(error, "body count below 1", c.At() - 4);
    for (std::int32_t b = 0; b < bodies; ++b) {
      if (!c.Has(kVdBodyRecordSize)) return Fail(error, "file ends in a body record", c.At());
      c.Skip(48);
      const std::int32_t faces = c.I32();
      c.Skip(4);
      if (faces < 1) return Fail(error, "face count below 1", c.At() - 8);
      Body body;
      for (std::int32_t f = 0; f < faces; ++f) {
        if (!c.Has(kVdFaceRecordSize)) return Fail(error, "file ends in a face record", c.At());
        Face face;
        SurfaceRecord& s = face.surface;
        for (double& v : s.axis) v = c.F64();
        for (double& v : s.origin) v = c.F64();
        s.radius = c.F64();
        s.secondRadius = c.F64();
        s.type = c.I32();
        s.surfaceId = c.I32();
        s.analysisFlag = c.I32();
        s.convexity = c.I32();
        const std::int32_t nv = c.I32(), nt = c.I32();
        if (nv < 1 || nt < 1) return Fail(error, "vertex or triangle count below 1", c.At() - 8);
        // Compare with the bytes left before allocating anything of the stored size.
        const std::size_t need = 12 * (static_cast<std::size_t>(nv) + static_cast<std::size_t>(nt));
        // The two counts are widened before they are added, so their sum cannot overflow an int32.
        // With 4 vertices and 2 triangles, need is 12 * 6 = 72 bytes.
        if (c.Left() < need) return Fail(error, "file ends in a face's arrays", c.At());
        face.points.resize(static_cast<std::size_t>(nv));
        for (Point& pt : face.points) {
          pt.x = c.F32();
          pt.y = c.F32();
          pt.z = c.F32();
        }
        face.triangles.resize(static_cast<std::size_t>(nt));
        for (Triangle& t : face.triangles) {
          const std::size_t at = c.At();
          t.a = c.I32();
          t.b = c.I32();
          t.c = c.I32();
          // Indices count within this face's own vertices, so nv is the limit, not a total over
          // the body.
          for (int i : {t.a, t.b, t.c})
            if (i < 0 || i >= nv) return Fail(error, "triangle index out of range", at);
        }
        body.faces.push_back(std::move(face));
      }
      out.bodies.push_back(std::move(body));
    }
  }
  if (!c.Matches("ENDVD", 6)) return Fail(error, "no end marker", c.At());
  // Matches does not move the cursor, so exactly the 10 bytes of the marker must be left here.
  if (c.Left() != kVdEndMarkerSize) return Fail(error, "bytes after the end marker", c.At());
  if (part) *part = std::move(out);
  if (header) *header = h;
  return true;
}

bool ReadVdFile(const std::string& path, Part* part, VdHeader* header, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  return DecodeVdBytes(bytes, part, header, error);
}

}  // namespace vdtest
