/*
 * Rewrites the old layout as the new one, walking forward over the input apart from a jump to the
 * mesh offset and a step back within each body. Run drives it: header, analysis block chosen by
 * tool name, record-size table, then parts, bodies, faces and section results. Input goes through
 * Take, which checks the bytes left and moves m_pos; output is appended to m_out by the Put
 * methods. A false from a reader travels up to Run, which answers 3, and the vector may then hold
 * a partial result that must not be used.
 */
#include "convWriter20To21.h"

#include <cstring>
#include <strings.h>

namespace {
int32_t GetInt(const unsigned char* p) {
  // Built byte by byte, so neither the host's byte order nor the alignment of p matters: bytes 01
  // 02 00 00 give 1 + 2 * 256 = 513.
  const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(bits);
}

double GetDouble(const unsigned char* p) {
  uint64_t bits = 0;
  // Starts at the last byte so that p[0] ends in the lowest eight bits; memcpy then takes over the
  // bit pattern without converting the number.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Copies the text to its terminator (at most size - 1 characters); the rest of the field is zero.
void CopyText(unsigned char* out, const unsigned char* in, size_t size) {
  size_t n = 0;
  while (n + 1 < size && in[n] != 0) ++n;
  // Only the text itself is written, so the zero tail depends on the caller having cleared the
  // target. Bytes behind the terminator in the old field are dropped.
  std::memcpy(out, in, n);
}

// The index becomes m_kind, so this order must agree with the tests for 0, 1 and 2 below.
const char* const kToolNames[3] = {"ThicknessChecker", "Section2D", "SectionThickness"};
constexpr size_t kTag = 15;
}  // namespace

// ---- input ----

bool convWriter20To21::Take(size_t count, const unsigned char** bytes) {
  // Compares with the bytes left instead of adding to m_pos, so a huge count cannot wrap around.
  // This needs m_pos <= m_size, which Run also keeps when it jumps. A refused call leaves the
  // position unchanged.
  if (count > m_size - m_pos) return false;
  *bytes = m_in + m_pos;
  m_pos += count;
  return true;
}

bool convWriter20To21::Int(int32_t* value) {
  const unsigned char* p;
  if (!Take(4, &p)) return false;
  *value = GetInt(p);
  return true;
}

bool convWriter20To21::Double(double* value) {
  const unsigned char* p;
  if (!Take(8, &p)) return false;
  *value = GetDouble(p);
  return true;
}

bool convWriter20To21::Count(int32_t count, size_t recordSize) {
  // Dividing avoids an overflowing product: with 100 bytes left and 40-byte records, 100 / 40 = 2,
  // so a count of 2 passes and 3 fails. Callers check here before they allocate or loop, which
  // bounds both by the input's size.
  return count >= 0 && static_cast<uint64_t>(count) <= (m_size - m_pos) / (recordSize ? recordSize : 1);
}

// ---- output ----

void convWriter20To21::PutInt(int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) m_out->push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

void convWriter20To21::PutDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) m_out->push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

void convWriter20To21::PutBytes(const void* bytes, size_t count) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  m_out->insert(m_out->end(), p, p + count);
}

// ---- conversion ----

int convWriter20To21::Run(std::vector<unsigned char>* output) {
  m_out = output;
  m_out->clear();
  m_pos = 0;
  const unsigned char* p;
  if (!Take(8, &p)) return 3;
  const int64_t meshOffset = static_cast<int64_t>(static_cast<uint64_t>(GetInt(p)) |
                                                  (static_cast<uint64_t>(static_cast<uint32_t>(GetInt(p + 4))) << 32));
  if (!Take(30, &p)) return 3;
  std::memcpy(m_data.version, p, 15);
  PutBytes(p, 30);  // version and marker, unchanged
  if (!ConvertHeader()) return 3;
  // Needs the m_kind that ConvertHeader has just set; the result blocks depend on it later too.
  if (!(m_kind == 0 ? ConvertThicknessBlock() : ConvertSectionBlock())) return 3;
  WriteRecordSizes();
  // The mesh section may start after a gap but not inside what has already been read, nor past the
  // end of the input.
  if (meshOffset < static_cast<int64_t>(m_pos) || static_cast<uint64_t>(meshOffset) > m_size) return 3;
  m_pos = static_cast<size_t>(meshOffset);
  if (!ConvertSections()) return 3;
  if (!Take(15, &p)) return 3;
  PutBytes(p, 15);  // end marker
  return 0;
}

bool convWriter20To21::ConvertHeader() {
  const unsigned char* h;
  if (!Take(kConv20HeaderSize, &h)) return false;
  char name[31] = {};
  CopyText(reinterpret_cast<unsigned char*>(name), h, 30);
  m_kind = -1;
  for (int k = 0; k < 3; ++k)
    if (strcasecmp(name, kToolNames[k]) == 0) m_kind = k;
  if (m_kind < 0) return false;
  unsigned char* out = m_data.header;
  // Clearing first matters: CopyText writes no padding, and bytes 218 to 223 are not set by any
  // line below.
  std::memset(out, 0, kConvHeaderSize);
  // The reader picks the thickness block by the exact name: write it as the program spells it.
  std::memcpy(out, kToolNames[m_kind], std::strlen(kToolNames[m_kind]));
  CopyText(out + 30, h + 30, 30);
  CopyText(out + 60, h + 60, 30);
  CopyText(out + 90, h + 90, 30);
  CopyText(out + 120, h + 120, 60);
  CopyText(out + 180, h + 180, 12);
  // These two 8-byte fields swap places between the layouts.
  std::memcpy(out + 200, h + 192, 8);
  std::memcpy(out + 192, h + 200, 8);
  std::memcpy(out + 208, h + 208, 8);
  out[216] = h[216];
  std::memcpy(out + 224, h + 224, 24);
  // Old byte 256 lies beyond the new 248-byte header, so it moves into the free place after byte
  // 216.
  out[217] = h[256];
  PutInt(kConvHeaderSize);
  PutBytes(out, kConvHeaderSize);
  return true;
}

namespace {
// The colour band in its default state: zeros but byte 5.
void DefaultColorBand(unsigned char* band) {
  std::memset(band, 0, 312);
  band[5] = 1;
}
}  // namespace

bool convWriter20To21::ConvertThicknessBlock() {
  const unsigned char* r;
  if (!Take(kConv20ThicknessRecord, &r)) return false;
  std::memcpy(m_data.thicknessRecord, r, sizeof m_data.thicknessRecord);
  unsigned char partA[20] = {};
  // The 20 bytes are four zeros, this flag reduced to 0 or 1, and the 15-byte text field from the
  // start of the old record.
  partA[4] = GetInt(r + 16) != 0 ? 1 : 0;
  CopyText(partA + 5, r, 15);
  PutInt(20);
  PutBytes(partA, sizeof partA);
  unsigned char band[312];
  DefaultColorBand(band);
  PutInt(312);
  PutBytes(band, sizeof band);

  const unsigned char* h;
  if (!Take(kConv20RegionListHeader, &h)) return false;
  m_data.regionListHeader.assign(h, h + kConv20RegionListHeader);
  PutInt(kConv20RegionListHeader);
  PutBytes(h, kConv20RegionListHeader);
  const int32_t regions = GetInt(h + 52);
  if (!Count(regions, kConv20RegionRecord)) return false;
  for (int32_t i = 0; i < regions; ++i) {
    const unsigned char* region;
    if (!Take(kConv20RegionRecord, &region)) return false;
    PutInt(kConv20RegionRecord);
    PutBytes(region, kConv20RegionRecord);
    // Each region carries its own point count in its last four bytes, and its points follow it
    // directly, before the next region.
    const int32_t points = GetInt(region + 444);
    if (!Count(points, kConv20RegionPoint)) return false;
    for (int32_t k = 0; k < points; ++k) {
      const unsigned char* point;
      if (!Take(kConv20RegionPoint, &point)) return false;
      PutInt(kConv20RegionPoint);
      PutBytes(point, kConv20RegionPoint);
    }
  }
  return true;
}

bool convWriter20To21::ConvertSectionBlock() {
  const unsigned char* r;
  if (!Take(kConv20SectionRecord, &r)) return false;
  std::memcpy(m_data.sectionRecord, r, kConv20SectionRecord);
  PutInt(kConv20SectionRecord);
  PutBytes(r, kConv20SectionRecord);
  // The old section record has no source for this 20-byte block, so it is written as zeros, length
  // prefix included.
  PutInt(20);
  PutZeros(20);
  unsigned char band[312];
  DefaultColorBand(band);
  PutInt(312);
  PutBytes(band, sizeof band);
  return true;
}

void convWriter20To21::WriteRecordSizes() {
  // The length prefix of the table: twelve 4-byte sizes. They must agree with what the methods
  // below write, for example 64 for WriteFacet and 48 for a Section2D edge record.
  PutInt(48);
  // Facets are 64 bytes: the old files have no flags.
  for (int32_t s : {4, 4, 96, 4, 12, 12, 12, 48, 32, 64, 24, 80}) PutInt(s);
}

bool convWriter20To21::ConvertSections() {
  int32_t parts = 0;
  // The second argument is the least a part can take: two tagged ints, 2 * 15 + 8 = 38 bytes.
  if (!TagInt(&parts) || !Count(parts, 2 * kTag + 8)) return false;
  PutInt(parts);
  for (int32_t i = 0; i < parts; ++i) {
    int32_t unused = 0, bodies = 0;
    if (!TagInt(&unused) || !TagInt(&bodies) || !Count(bodies, 5 * kTag + 20 + 48)) return false;
    PutInt(bodies);
    for (int32_t j = 0; j < bodies; ++j)
      if (!ConvertBody()) return false;
  }
  return true;
}

// Turns one 40-byte facet into 64 bytes: 12 + 4 + 8 + 8 + 8 + 24. With vertices given, the last 24
// hold the centroid and the three indices must already be checked, as they are used here
// unchecked; with null they are zeros.
void convWriter20To21::WriteFacet(const unsigned char* f, const std::vector<double>* vertices) {
  const int32_t v[3] = {GetInt(f + 4), GetInt(f + 8), GetInt(f + 12)};
  for (int32_t i : v) PutInt(i);
  PutZeros(4);
  PutBytes(f + 16, 8);   // value
  PutBytes(f + 24, 8);   // hit facet, hit face
  PutBytes(f + 16, 8);   // the value again, as third value
  if (!vertices) {
    PutZeros(24);
    return;
  }
  // Each coordinate is the mean of the three corners: x values 0, 3 and 6 give 9 / 3 = 3.
  for (int k = 0; k < 3; ++k)
    PutDouble(((*vertices)[3 * static_cast<size_t>(v[0]) + k] + (*vertices)[3 * static_cast<size_t>(v[1]) + k] +
               (*vertices)[3 * static_cast<size_t>(v[2]) + k]) *
              0.3333333333333333);
}

bool convWriter20To21::ConvertBody() {
  int32_t unused = 0, faces = 0, sectionFaces = 0, vertexCount = 0;
  if (!TagInt(&unused) || !TagInt(&faces) || !TagInt(&sectionFaces)) return false;
  double box[6];
  for (double& c : box)
    if (!Double(&c)) return false;
  if (!TagInt(&vertexCount) || !Count(vertexCount, kConv20VertexRecord)) return false;
  std::vector<double> vertices(3 * static_cast<size_t>(vertexCount));
  for (int32_t i = 0; i < vertexCount; ++i) {
    const unsigned char* v;
    if (!Take(kConv20VertexRecord, &v)) return false;
    // The coordinates start at byte 8 of the 32-byte record; the first 8 bytes are not carried
    // over.
    for (int k = 0; k < 3; ++k) vertices[3 * static_cast<size_t>(i) + k] = GetDouble(v + 8 + 8 * k);
  }
  // The faces come before the section plane in the old file but after the body record here:
  // note where they start, read past them, and come back.
  const size_t facesAt = m_pos;
  // This pass also validates each facet count, which ConvertFaces relies on when it multiplies n
  // without checking it again.
  if (!Count(faces, 2 * kTag + 88)) return false;
  for (int32_t i = 0; i < faces; ++i) {
    int32_t n = 0;
    if (!TagInt(&unused) || !Skip(kConvFaceRecord) || !TagInt(&n) || !Count(n, kConv20FacetRecord) ||
        !Skip(static_cast<size_t>(n) * kConv20FacetRecord))
      return false;
  }
  double plane[4] = {0.0, 0.0, 0.0, 0.0};
  // One tag is present in either case; a second tag and the plane follow only when there are
  // section faces. Otherwise the plane is written as zeros.
  if (!Tag()) return false;
  if (sectionFaces > 0) {
    if (!Tag()) return false;
    for (double& c : plane)
      if (!Double(&c)) return false;
  }
  const size_t sectionsAt = m_pos;

  // The body record is 4 ints, 6 box doubles and 4 plane doubles, 16 + 48 + 32 = 96 bytes, as the
  // record-size table says. The vertices follow it.
  PutInt(faces);
  PutInt(sectionFaces);
  PutInt(vertexCount);
  PutZeros(4);
  for (double c : box) PutDouble(c);
  for (double c : plane) PutDouble(c);
  for (double c : vertices) PutDouble(c);
  m_pos = facesAt;
  if (!ConvertFaces(faces, vertices)) return false;
  // ConvertFaces stops at the section plane, which has been read already, so continue behind it.
  m_pos = sectionsAt;
  if (sectionFaces > 0 && !ConvertResults(sectionFaces)) return false;
  return Tag();
}

bool convWriter20To21::ConvertFaces(int32_t faceCount, const std::vector<double>& vertices) {
  const int32_t vertexCount = static_cast<int32_t>(vertices.size() / 3);
  for (int32_t i = 0; i < faceCount; ++i) {
    int32_t unused = 0, n = 0;
    const unsigned char* record;
    const unsigned char* facets;
    if (!TagInt(&unused) || !Take(kConvFaceRecord, &record) || !TagInt(&n) ||
        !Take(static_cast<size_t>(n) * kConv20FacetRecord, &facets))
      return false;
    PutInt(n);
    for (int32_t k = 0; k < n; ++k) {
      const unsigned char* f = facets + static_cast<size_t>(k) * kConv20FacetRecord;
      // The indices sit at bytes 4, 8 and 12. They are checked here because WriteFacet looks the
      // vertices up directly.
      for (int m = 1; m <= 3; ++m) {
        const int32_t v = GetInt(f + 4 * m);
        if (v < 0 || v >= vertexCount) return false;
      }
      WriteFacet(f, &vertices);
    }
    // The face record precedes its facets in the old file but follows them in the new one.
    PutBytes(record, kConvFaceRecord);
  }
  return true;
}

bool convWriter20To21::ReadResultBlock(convResultBlock* block) {
  const size_t recordSize = m_kind == 1 ? 40 : 32;
  if (!TagInt(&block->count) || !Count(block->count, recordSize)) return false;
  // The block only points into the input and copies nothing, so the input must outlive it. A count
  // of 0 is valid and moves nothing.
  return Take(static_cast<size_t>(block->count) * recordSize, &block->records);
}

bool convWriter20To21::ConvertResults(int32_t sectionFaceCount) {
  if (!Count(sectionFaceCount, 4 * kTag + 20)) return false;
  const size_t recordSize = m_kind == 1 ? 40 : 32;
  for (int32_t s = 0; s < sectionFaceCount; ++s) {
    // A face is parsed completely before anything is written, because its vertices and triangles
    // come after the loops in the old file but before them in the output.
    convSectionFace face;
    int32_t unused = 0, loops = 0;
    if (!TagInt(&unused) || !TagInt(&loops) || !Count(loops, kTag + 12)) return false;
    if (!TagInt(&face.outer.a) || !Int(&face.outer.b) || !ReadResultBlock(&face.outer)) return false;
    face.inner.resize(static_cast<size_t>(loops));
    for (convResultBlock& loop : face.inner)
      if (!TagInt(&loop.a) || !Int(&loop.b) || !ReadResultBlock(&loop)) return false;
    int32_t vertexCount = 0, triangleCount = 0;
    // For Section2D both counts stay 0 and are still written, so the three leading ints are the
    // same for both tools.
    if (m_kind == 2) {
      if (!TagInt(&vertexCount) || !Count(vertexCount, kConv20VertexRecord)) return false;
      face.vertices.resize(3 * static_cast<size_t>(vertexCount));
      for (int32_t i = 0; i < vertexCount; ++i) {
        const unsigned char* v;
        if (!Take(kConv20VertexRecord, &v)) return false;
        for (int k = 0; k < 3; ++k) face.vertices[3 * static_cast<size_t>(i) + k] = GetDouble(v + 8 + 8 * k);
      }
      if (!TagInt(&triangleCount) || !Count(triangleCount, kConv20FacetRecord)) return false;
      for (int32_t i = 0; i < triangleCount; ++i) {
        const unsigned char* f;
        if (!Take(kConv20FacetRecord, &f)) return false;
        for (int m = 1; m <= 3; ++m) {
          const int32_t v = GetInt(f + 4 * m);
          if (v < 0 || v >= vertexCount) return false;
        }
        face.triangles.push_back(f);
      }
    }
    PutInt(loops);
    PutInt(vertexCount);
    PutInt(triangleCount);
    for (double c : face.vertices) PutDouble(c);
    // No vertex list is passed, so the centroid field of section triangles stays zero.
    for (const unsigned char* f : face.triangles) WriteFacet(f, nullptr);
    const auto writeBlock = [&](const convResultBlock& block) {
      PutInt(block.a);
      PutInt(block.b);
      PutInt(block.count);
      for (int32_t i = 0; i < block.count; ++i) {
        // With Section2D, 40 bytes are copied and bytes 32 to 39 appended again, giving 48; a
        // 32-byte record is copied as it is.
        const unsigned char* r = block.records + static_cast<size_t>(i) * recordSize;
        PutBytes(r, recordSize);
        // Edge records grow by the opposite distance, which the old files held as the value.
        if (m_kind == 1) PutBytes(r + 32, 8);
      }
    };
    // The outer loop goes first and is not included in the loop count written above, which covers
    // the inner ones.
    writeBlock(face.outer);
    for (const convResultBlock& loop : face.inner) writeBlock(loop);
  }
  return true;
}
