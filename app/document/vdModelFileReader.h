// vdModelFileReader: reads a tessellated-model (.vd) file into a toolkit session.
//
// The file: 15-byte version text (ignored), 10-byte start marker ("STARTVD" and a zero byte,
// then 2 reserved bytes), the 120-byte model header, a double and an int32 (both ignored), the
// int32 part count; per part an int32 body count; per body a 56-byte record (int32 face count at
// 48) and its faces; per face an 88-byte record (the 80-byte surface record, int32 vertex count
// n at 80, int32 triangle count m at 84), n vertices of three float32 and m triangles of three
// int32 indices into the face's vertices; finally the 10-byte end marker ("ENDVD" and a zero
// byte, then 4 reserved bytes) with nothing after it. Everything little-endian, read field by
// field.
//
// Each part's bodies become toolkit bodies with ids from 0 (so every part starts at 0 again),
// each face record a face with ids from 0 in its body, each triangle (i0, i1, i2) a facet with
// the body vertices i2, i1, i0 (its normal then points into the material). Facet ids run from 0
// across the whole file; a triangle whose points merge into fewer than three vertices makes no
// facet and takes no id.
//
// A broken file never makes the reader read past the file or an array: every count is checked
// against the bytes that are left before anything is allocated or created (a count that cannot
// fit is invalid data), sizes are computed in 64 bits, and every triangle index is checked
// against its face's vertex count. The steps throw the small integer codes below; the caller
// turns them into messages. Bodies and faces made before a failure stay in the session.
//
// The body's vertices are merged once per body (rwtklLibBody::AddVertices, the points in the order
// of their first use, as adding them one by one would meet them); faces are made as their records
// are read, their facets when the body is complete, stopped or broken off, so that the session
// then holds what reading facet by facet would have left.
//
// Progress: after every face the progress function (when set) gets the total "faces of this
// body x bodies of this part" (64-bit, at least 1); answering false stops the read, which then
// answers false without an error.
//
// Owns nothing but its scratch arrays; the file and the session are the caller's. Not
// thread-safe; one read per object at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "api/rwtklInterface.h"
#include "document/vdModelHeader.h"

class rwtklLibBody;
class rwtklLibFace;
class rwtklLibVertex;

class vdModelFileReader {
 public:
  // Codes thrown by the steps (as int).
  enum Code : int {
    kCodeNotLoaded = 1,    // a body or face not created; bytes after the end marker
    kCodeInvalidData = 2,  // a marker is wrong; the file ends early; a count cannot fit
    kCodeBadGeometry = 3,  // a count below 1; an index outside its face; a non-finite vertex
  };
  static constexpr int kVersionSize = 15;
  static constexpr int kMarkerSize = 10;
  static constexpr int kBodyRecordSize = 56;
  static constexpr int kFaceRecordSize = 88;
  static constexpr int kVertexSize = 12;
  static constexpr int kTriangleSize = 12;

  using ProgressFn = std::function<bool(long long total)>;

  // The file is read from its current position (the start of the .vd data) to its end.
  explicit vdModelFileReader(std::FILE* file);

  void SetProgress(ProgressFn progress) { m_progress = std::move(progress); }

  // Start marker, bodies and, when the bodies were read completely, the end marker. False when
  // the progress function stopped the read. Throws a Code.
  bool ReadModel(rwtklHandle session);

  // The steps of ReadModel (each throws a Code).
  void ReadStartMarker();
  // False when stopped by the progress function.
  bool ReadBodies(rwtklHandle session);
  void ReadEndMarker();
  // One body's record and faces (the facets queued); false when stopped by the progress function.
  bool ReadBody(rwtklLibBody* body, int32_t bodyCount);
  void ReadFaceMesh(rwtklLibFace* face, int32_t vertexCount, int32_t triangleCount);
  // Queues the face's triangles for the body: each face vertex joins the body's point sequence at
  // its first use, in triangle order i0, i1, i2. A point the body would refuse ends the queue
  // there and throws kCodeBadGeometry; completing the body then gives what adding the triangles
  // one by one gave up to that point.
  void QueueFacets(rwtklLibFace* face, int32_t vertexCount, int32_t triangleCount);
  // Merges the queued points into the body and makes the queued facets (reversed, ids running on);
  // a triangle whose points merged makes no facet. Throws kCodeInvalidData when the ids run out.
  void CompleteBody(rwtklLibBody* body);

  // The header read by ReadBodies (the default header before).
  const vdModelHeader& GetHeader() const { return m_header; }
  // Facets made so far (the next facet id).
  int GetFacetCount() const { return m_nextFacetId; }

 private:
  // Reads exactly size bytes or throws kCodeInvalidData.
  void ReadBytes(void* data, std::size_t size);
  int32_t ReadInt32();
  // Bytes between the read position and the end marker.
  long long BytesBeforeEndMarker() const;
  // Throws kCodeInvalidData unless count items of itemSize bytes fit before the end marker.
  void CheckFits(long long count, long long itemSize) const;

  std::FILE* m_file;
  long long m_size = -1;  // bytes from the start position to the end of the file
  long long m_position = 0;
  ProgressFn m_progress;
  vdModelHeader m_header;
  int m_nextFacetId = 0;
  // Scratch arrays of the face being read, kept between faces to save allocations.
  std::vector<unsigned char> m_bytes;
  std::vector<double> m_points;
  std::vector<int32_t> m_indices;
  std::vector<int32_t> m_slots;  // per face vertex: its place in the body's point sequence, or -1
  // The body being read: its point sequence, the sequence places of its triangles' corners, and
  // the faces with their triangle counts, in file order.
  std::vector<double> m_bodyPoints;
  std::vector<int32_t> m_bodyCorners;
  std::vector<std::pair<rwtklLibFace*, int32_t>> m_bodyFaces;
  std::vector<rwtklLibVertex*> m_vertices;
};
