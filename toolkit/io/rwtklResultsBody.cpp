// The body and face records of the exported-results file.
#include <climits>
#include <cstring>
#include <vector>

#include "io/rwtklResultsStream.h"
#include "io/rwtklSectionRecords.h"
#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "sections/rwtklSectionFace.h"

namespace {
// Four 4-byte fields, six box doubles, three normal doubles and the section value: 16 + 48 + 24 +
// 8 = 96.
constexpr int kBodyRecord = 96;
constexpr int kFacetRecord = 72;
constexpr int kVertexRecord = 24;

// A hit can lie in a face that has not been read yet, so ReadRecord keeps its numbers here and
// resolves them once all faces exist.
struct HitLink {
  rwtklLibFacet* facet;
  int32_t face;
  int32_t facetId;
};
}  // namespace

// Writes the facet count, the facets in index order, then one surface record. The byte offsets
// must match those ReadRecord decodes.
void rwtklLibFace::WriteRecord(rwtklResultsWriter& out) const {
  const int count = GetFacetCount();
  out.PutInt(count);
  // Each record is put together in place and handed over whole: a million facets are written
  // with a million copies, not thirteen million small ones.
  unsigned char b[kFacetRecord];
  double origin[3];
  for (int i = 0; i < count; ++i) {
    rwtklLibFacet* f = GetFacet(i);
    rwtklLibVertex* const* v = f->GetVertices();
    for (int k = 0; k < 3; ++k) rwtklSetInt32LE(b + 4 * k, v[k]->GetIndex());
    // Bytes 12 to 15 carry nothing, but b is uninitialised, so without this stray memory would
    // reach the file.
    rwtklSetInt32LE(b + 12, 0);
    rwtklSetDoubleLE(b + 16, f->GetValue());
    rwtklLibFacet* hit = f->GetHitFacet();
    // The reader finds the face by index and the facet by an id it assigns in file order, so these
    // ids must follow the same numbering. -1 marks no hit.
    rwtklSetInt32LE(b + 24, hit ? hit->GetId() : -1);
    rwtklSetInt32LE(b + 28, hit ? hit->GetFace()->GetId() : -1);
    rwtklSetDoubleLE(b + 32, f->GetThirdValue());
    f->GetRayOrigin(origin);
    for (int k = 0; k < 3; ++k) rwtklSetDoubleLE(b + 40 + 8 * k, origin[k]);
    rwtklSetInt32LE(b + 64, hit ? f->GetFlagA() : 0);
    rwtklSetInt32LE(b + 68, hit ? f->GetFlagB() : 0);
    out.PutBytes(b, sizeof b);
  }
  // A face without a surface still writes a default one, because the reader expects a surface
  // record after every face's facets.
  unsigned char surface[rwtklFaceSurface::kRecordSize];
  (m_surface ? *m_surface : rwtklFaceSurface()).ToBytes(surface);
  out.PutBytes(surface, sizeof surface);
}

// The order is body record, vertices, faces, section faces. Facets refer to vertices by index, so
// vertices go out in index order and before the faces.
void rwtklLibBody::WriteRecord(rwtklResultsWriter& out, int kind) {
  double box[6];
  GetBox(box);
  out.PutInt(GetFaceCount());
  out.PutInt(GetSectionFaceCount());
  out.PutInt(GetVertexCount());
  out.PutZeros(4);
  for (double c : box) out.PutDouble(c);
  // The first section face's plane normal and section value (zeros without one).
  if (rwtklSectionFace* first = GetSectionFace(0)) {
    for (int k = 0; k < 3; ++k) out.PutDouble(first->GetPlaneNormal()[k]);
    out.PutDouble(first->GetSectionValue());
  } else {
    // Normal and value take 32 bytes; the zeros keep the body record at 96.
    out.PutZeros(4 * 8);
  }
  unsigned char b[kVertexRecord];
  for (int i = 0; i < GetVertexCount(); ++i) {
    const double* p = GetVertex(i)->Position();
    for (int k = 0; k < 3; ++k) rwtklSetDoubleLE(b + 8 * k, p[k]);
    out.PutBytes(b, sizeof b);
  }
  for (int i = 0; i < GetFaceCount(); ++i) GetFace(i)->WriteRecord(out);
  for (int i = 0; i < GetSectionFaceCount(); ++i) {
    rwtklSectionFaceData data;
    GetSectionFace(i)->ToRecord(kind, &data);
    rwtklWriteSectionFaceRecord(out, data, kind);
  }
}

// Returns 1 when the whole body was read. On 0 the body stays partly filled and without topology,
// so the caller must discard it. facetCounter runs on across bodies: if the first has 12 facets,
// the second starts at id 12.
int rwtklLibBody::ReadRecord(rwtklResultsReader& in, const rwtklResultsSizes& sizes, int kind, int* facetCounter,
                             rwtklBodySectionData* sections) {
  // Stored vertex and face numbers count from 0 within this body, so they would point at the wrong
  // elements if it already held some.
  if (GetFaceCount() != 0 || GetVertexCount() != 0) return in.Fail();
  unsigned char record[kBodyRecord] = {};
  if (!in.GetRecord(sizes.size[rwtklSizeBodyRecord], record, sizeof record)) return 0;
  const int32_t faceCount = rwtklGetInt32LE(record);
  const int32_t sectionCount = rwtklGetInt32LE(record + 4);
  const int32_t vertexCount = rwtklGetInt32LE(record + 8);
  double box[6];
  for (int k = 0; k < 6; ++k) box[k] = rwtklGetDoubleLE(record + 16 + 8 * k);
  SetCachedBox(box);
  for (int k = 0; k < 3; ++k) sections->planeNormal[k] = rwtklGetDoubleLE(record + 64 + 8 * k);
  sections->sectionValue = rwtklGetDoubleLE(record + 88);

  const int32_t vertexSize = sizes.size[rwtklSizeVertexRecord];
  // The count comes from the file and is checked before memory is reserved for it.
  if (!in.CanHold(vertexCount, vertexSize)) return 0;
  ReserveVertices(vertexCount);
  for (int32_t i = 0; i < vertexCount; ++i) {
    unsigned char b[kVertexRecord] = {};
    if (!in.GetRecord(vertexSize, b, sizeof b)) return 0;
    if (!AppendVertex(rwtklGetDoubleLE(b), rwtklGetDoubleLE(b + 8), rwtklGetDoubleLE(b + 16))) return in.Fail();
  }

  // Every face record holds at least its facet-count field and its surface record.
  const int32_t countSize = sizes.size[rwtklSizeFacetCount];
  const int32_t facetSize = sizes.size[rwtklSizeFacetRecord];
  const int32_t surfaceSize = sizes.size[rwtklSizeSurfaceRecord];
  // The sum is formed in 64 bits because two sizes from the file, say 2,000,000,000 each, would
  // overflow an int32.
  if (!in.CanHold(faceCount, static_cast<int64_t>(countSize) + surfaceSize)) return 0;
  std::vector<HitLink> links;
  for (int32_t i = 0; i < faceCount; ++i) {
    int32_t n = 0;
    if (!in.GetSizedInt(countSize, &n) || !in.CanHold(n, facetSize)) return 0;
    // Keeps the running id within int: at 2147483640 there is room for 7 more facets, so n = 8
    // fails.
    if (n > INT_MAX - *facetCounter) return in.Fail();
    rwtklLibFace* face = AddFace(i, 0);
    face->ReserveFacets(n);
    links.reserve(links.size() + static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      unsigned char b[kFacetRecord] = {};
      if (!in.GetRecord(facetSize, b, sizeof b)) return 0;
      rwtklLibVertex* v[3];
      for (int m = 0; m < 3; ++m) {
        v[m] = GetVertex(rwtklGetInt32LE(b + 4 * m));
        if (!v[m]) return in.Fail();
      }
      rwtklLibFacet* f = face->AddFacet(v[0], v[1], v[2], (*facetCounter)++, 0);
      if (!f) return in.Fail();
      f->SetValue(rwtklGetDoubleLE(b + 16));
      f->SetThirdValue(rwtklGetDoubleLE(b + 32));
      double origin[3];
      for (int m = 0; m < 3; ++m) origin[m] = rwtklGetDoubleLE(b + 40 + 8 * m);
      f->SetRayOrigin(origin);
      f->SetFlagA(rwtklGetInt32LE(b + 64));
      f->SetFlagB(rwtklGetInt32LE(b + 68));
      // The record stores the facet id at 24 before the face at 28, while HitLink takes the face
      // first.
      links.push_back({f, rwtklGetInt32LE(b + 28), rwtklGetInt32LE(b + 24)});
    }
    unsigned char surfaceBytes[rwtklFaceSurface::kRecordSize];
    // Prefilled with the default surface, so bytes the stored record does not supply keep default
    // values.
    rwtklFaceSurface().ToBytes(surfaceBytes);
    if (!in.GetRecord(surfaceSize, surfaceBytes, sizeof surfaceBytes)) return 0;
    const rwtklFaceSurface surface = rwtklFaceSurface::FromBytes(surfaceBytes);
    face->SetSurface(&surface);
  }

  // Hit links point into this body's faces: face by index, facet by id.
  for (const HitLink& link : links) {
    // Only the face number decides that there is no hit; the facet id is then ignored.
    if (link.face == -1) {
      link.facet->SetHitFacet(nullptr);
      continue;
    }
    rwtklLibFace* face = GetFace(link.face);
    rwtklLibFacet* hit = face ? face->GetFacetById(link.facetId) : nullptr;
    if (!hit) return in.Fail();
    link.facet->SetHitFacet(hit);
  }

  // Section faces: each needs at least its header.
  if (!in.CanHold(sectionCount, sizes.size[rwtklSizeSectionFaceHeader])) return 0;
  sections->faces.assign(static_cast<size_t>(sectionCount), rwtklSectionFaceData());
  for (rwtklSectionFaceData& face : sections->faces)
    if (!rwtklReadSectionFaceRecord(in, sizes, kind, &face)) return 0;
  // The section faces themselves, id = index, with the body record's normal and section value.
  int sectionFacetId = sections->firstFacetId;
  for (size_t j = 0; j < sections->faces.size(); ++j) {
    // The body's list gets the section face before it is filled, so a failing FromRecord does not
    // leave the pointer stray.
    rwtklSectionFace* face = new rwtklSectionFace(static_cast<int>(j), this, sections->planeNormal, 0);
    m_sectionFaces.Add(face);
    if (!face->FromRecord(sections->faces[j], kind, sections->sectionValue, &sectionFacetId)) return in.Fail();
  }
  // Section facets have their own numbering, apart from facetCounter; the caller passes this value
  // to the next body as firstFacetId.
  sections->nextFacetId = sectionFacetId;

  BuildTopology();
  return 1;
}
