#include "document/vdModelFileReader.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

// The smallest records that a count promises: a face with one vertex and one triangle, a body
// with one such face, a part with one such body. A count whose minimum cannot fit in the bytes
// left is refused before anything is created, so an absurd count never makes the reader loop
// or allocate for data that is not there.
constexpr long long kMinFaceBytes =
    vdModelFileReader::kFaceRecordSize + vdModelFileReader::kVertexSize + vdModelFileReader::kTriangleSize;
constexpr long long kMinBodyBytes = vdModelFileReader::kBodyRecordSize + kMinFaceBytes;
constexpr long long kMinPartBytes = 4 + kMinBodyBytes;

int32_t LoadI32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

float LoadF32(const unsigned char* p) {
  const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

vdModelFileReader::vdModelFileReader(std::FILE* file) : m_file(file) {
  if (!m_file) return;
  const off_t start = ftello(m_file);
  if (start < 0 || fseeko(m_file, 0, SEEK_END) != 0) return;
  const off_t end = ftello(m_file);
  if (end >= start && fseeko(m_file, start, SEEK_SET) == 0) m_size = end - start;
}

bool vdModelFileReader::ReadModel(rwtklHandle session) {
  if (!m_file || m_size < 0) throw static_cast<int>(kCodeNotLoaded);
  ReadStartMarker();
  if (!ReadBodies(session)) return false;
  ReadEndMarker();
  return true;
}

void vdModelFileReader::ReadBytes(void* data, std::size_t size) {
  if (static_cast<long long>(size) > m_size - m_position) throw static_cast<int>(kCodeInvalidData);
  if (size > 0 && std::fread(data, 1, size, m_file) != size) throw static_cast<int>(kCodeInvalidData);
  m_position += static_cast<long long>(size);
}

int32_t vdModelFileReader::ReadInt32() {
  unsigned char b[4];
  ReadBytes(b, sizeof b);
  return LoadI32(b);
}

long long vdModelFileReader::BytesBeforeEndMarker() const { return m_size - m_position - kMarkerSize; }

void vdModelFileReader::CheckFits(long long count, long long itemSize) const {
  // count and itemSize are below 2^31 each: the product cannot overflow 64 bits.
  if (count * itemSize > BytesBeforeEndMarker()) throw static_cast<int>(kCodeInvalidData);
}

void vdModelFileReader::ReadStartMarker() {
  unsigned char version[kVersionSize];
  ReadBytes(version, sizeof version);
  unsigned char marker[kMarkerSize];
  ReadBytes(marker, sizeof marker);
  // "STARTVD" and its zero byte; the two bytes after them are reserved.
  if (std::memcmp(marker, "STARTVD", 8) != 0) throw static_cast<int>(kCodeInvalidData);
}

bool vdModelFileReader::ReadBodies(rwtklHandle session) {
  unsigned char header[vdModelHeader::kSize];
  ReadBytes(header, sizeof header);
  m_header = vdModelHeader::FromBytes(header);
  unsigned char ignored[12];  // the double and the count field after the header
  ReadBytes(ignored, sizeof ignored);
  const int32_t partCount = ReadInt32();
  if (partCount < 1) throw static_cast<int>(kCodeBadGeometry);
  CheckFits(partCount, kMinPartBytes);

  for (int32_t part = 0; part < partCount; ++part) {
    const int32_t bodyCount = ReadInt32();
    if (bodyCount < 1) throw static_cast<int>(kCodeBadGeometry);
    CheckFits(bodyCount, kMinBodyBytes);
    for (int32_t i = 0; i < bodyCount; ++i) {
      rwtklLibBody* body = rwtklAddBody(session, i, 0, nullptr, 1.0);
      if (!body) throw static_cast<int>(kCodeNotLoaded);
      // Whatever ends the body (its last face, a stop, a fault), its queued facets are made.
      bool going = true;
      try {
        going = ReadBody(body, bodyCount);
      } catch (...) {
        CompleteBody(body);
        throw;
      }
      CompleteBody(body);
      if (!going) return false;
    }
  }
  return true;
}

bool vdModelFileReader::ReadBody(rwtklLibBody* body, int32_t bodyCount) {
  m_bodyPoints.clear();
  m_bodyCorners.clear();
  m_bodyFaces.clear();
  unsigned char record[kBodyRecordSize];
  ReadBytes(record, sizeof record);
  const int32_t faceCount = LoadI32(record + 48);
  if (faceCount < 1) throw static_cast<int>(kCodeBadGeometry);
  CheckFits(faceCount, kMinFaceBytes);
  // Faces x bodies as the progress total: both at least 1, the product cannot wrap.
  const long long total = static_cast<long long>(faceCount) * bodyCount;

  for (int32_t j = 0; j < faceCount; ++j) {
    rwtklLibFace* face = body->AddFace(j, 0);
    if (!face) throw static_cast<int>(kCodeNotLoaded);
    unsigned char faceRecord[kFaceRecordSize];
    ReadBytes(faceRecord, sizeof faceRecord);
    const rwtklFaceSurface surface = rwtklFaceSurface::FromBytes(faceRecord);
    face->SetSurface(&surface);
    const int32_t vertexCount = LoadI32(faceRecord + 80);
    const int32_t triangleCount = LoadI32(faceRecord + 84);
    if (vertexCount < 1 || triangleCount < 1) throw static_cast<int>(kCodeBadGeometry);
    ReadFaceMesh(face, vertexCount, triangleCount);
    if (m_progress && !m_progress(total)) return false;
  }
  return true;
}

void vdModelFileReader::ReadFaceMesh(rwtklLibFace* face, int32_t vertexCount,
                                     int32_t triangleCount) {
  const long long vertexBytes = static_cast<long long>(vertexCount) * kVertexSize;
  const long long triangleBytes = static_cast<long long>(triangleCount) * kTriangleSize;
  if (vertexBytes + triangleBytes > BytesBeforeEndMarker()) throw static_cast<int>(kCodeInvalidData);

  // One block read per array, then decoded field by field.
  m_bytes.resize(static_cast<std::size_t>(vertexBytes > triangleBytes ? vertexBytes : triangleBytes));
  ReadBytes(m_bytes.data(), static_cast<std::size_t>(vertexBytes));
  m_points.resize(static_cast<std::size_t>(vertexCount) * 3);
  for (std::size_t k = 0; k < m_points.size(); ++k) {
    const double value = LoadF32(m_bytes.data() + 4 * k);
    // A NaN or infinity would make no vertex and poison boxes and grids.
    if (!std::isfinite(value)) throw static_cast<int>(kCodeBadGeometry);
    m_points[k] = value;
  }
  ReadBytes(m_bytes.data(), static_cast<std::size_t>(triangleBytes));
  m_indices.resize(static_cast<std::size_t>(triangleCount) * 3);
  for (std::size_t k = 0; k < m_indices.size(); ++k) {
    const int32_t index = LoadI32(m_bytes.data() + 4 * k);
    if (index < 0 || index >= vertexCount) throw static_cast<int>(kCodeBadGeometry);
    m_indices[k] = index;
  }
  QueueFacets(face, vertexCount, triangleCount);
}

void vdModelFileReader::QueueFacets(rwtklLibFace* face, int32_t vertexCount,
                                    int32_t triangleCount) {
  face->ReserveFacets(triangleCount);
  m_bodyFaces.emplace_back(face, 0);
  // Each face vertex goes to the body once, at its first use, in triangle order i0, i1, i2:
  // the body's vertex order is then that of adding every corner in turn, with a third of the
  // merge look-ups.
  m_slots.assign(static_cast<std::size_t>(vertexCount), -1);
  for (int32_t t = 0; t < triangleCount; ++t) {
    int32_t corner[3];
    for (int c = 0; c < 3; ++c) {
      const int32_t index = m_indices[static_cast<std::size_t>(t) * 3 + c];
      int32_t& slot = m_slots[static_cast<std::size_t>(index)];
      if (slot < 0) {
        const double* p = &m_points[static_cast<std::size_t>(index) * 3];
        if (!rwtklIsUsablePoint(p[0], p[1], p[2]) || m_bodyPoints.size() / 3 >= INT_MAX) {
          // The queue ends here: the body gets the points before this one and the triangles
          // before this one when the caller completes it.
          throw static_cast<int>(kCodeBadGeometry);
        }
        slot = static_cast<int32_t>(m_bodyPoints.size() / 3);
        m_bodyPoints.insert(m_bodyPoints.end(), p, p + 3);
      }
      corner[c] = slot;
    }
    m_bodyCorners.insert(m_bodyCorners.end(), corner, corner + 3);
    ++m_bodyFaces.back().second;
  }
}

void vdModelFileReader::CompleteBody(rwtklLibBody* body) {
  const std::size_t count = m_bodyPoints.size() / 3;
  m_vertices.assign(count, nullptr);
  body->AddVertices(m_bodyPoints.data(), count, 0, m_vertices.data());
  m_bodyPoints.clear();
  // Emptied first: a second call (after a throw below) finds nothing left to do.
  std::vector<std::pair<rwtklLibFace*, int32_t>> faces;
  faces.swap(m_bodyFaces);
  std::vector<int32_t> corners;
  corners.swap(m_bodyCorners);
  std::size_t next = 0;
  std::vector<rwtklLibVertex*> reversed;
  for (const auto& [face, triangles] : faces) {
    if (INT_MAX - m_nextFacetId > triangles) {
      // Reversed: the facet's right-hand normal then points into the material. A triangle whose
      // points merged makes no facet and uses no id.
      reversed.resize(static_cast<std::size_t>(triangles) * 3);
      for (std::size_t t = 0; t < static_cast<std::size_t>(triangles); ++t, next += 3) {
        for (int c = 0; c < 3; ++c) reversed[3 * t + c] = m_vertices[static_cast<std::size_t>(corners[next + 2 - c])];
      }
      m_nextFacetId += face->AddFacets(reversed.data(), static_cast<std::size_t>(triangles), m_nextFacetId, 0);
      continue;
    }
    for (int32_t t = 0; t < triangles; ++t, next += 3) {
      rwtklLibVertex* v[3];
      for (int c = 0; c < 3; ++c) v[c] = m_vertices[static_cast<std::size_t>(corners[next + c])];
      if (m_nextFacetId == INT_MAX) throw static_cast<int>(kCodeInvalidData);
      if (face->AddFacet(v[2], v[1], v[0], m_nextFacetId, 0)) ++m_nextFacetId;
    }
  }
}

void vdModelFileReader::ReadEndMarker() {
  unsigned char marker[kMarkerSize];
  ReadBytes(marker, sizeof marker);
  // "ENDVD" and its zero byte; the four bytes after them are reserved.
  if (std::memcmp(marker, "ENDVD", 6) != 0) throw static_cast<int>(kCodeInvalidData);
  // Nothing may follow the marker. The size was taken when reading began; a byte that a read
  // still finds counts as well (the file grew).
  if (m_position != m_size) throw static_cast<int>(kCodeNotLoaded);
  unsigned char extra;
  if (std::fread(&extra, 1, 1, m_file) == 1) throw static_cast<int>(kCodeNotLoaded);
}
