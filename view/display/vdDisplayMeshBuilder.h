// vdDisplayMeshBuilder: makes a vdDisplayMesh from facets: welds the facet corners into shared
// vertices (positions within the weld tolerance on every axis are one point), averages normals
// per face within the crease angle, and cuts the mesh into chunks addressed by 16-bit indices.
//
// A chunk is closed once a triangle's largest index reaches half the chunk limit (2048 of 4096),
// leaving the rest of the 16-bit range for the copies the colour pass splits off. Every face
// boundary and every crease gets separate vertices; a vertex's value is the mean over all facets
// at that point, of all faces.
//
// The document owns one builder (tolerance 1e-5, crease 90 degrees) for its lifetime; the mesh
// Finish returns belongs to the caller. Not thread-safe.
#pragma once

#include "display/vdDisplayMeshChunk.h"
#include "display/vdDisplayMeshRecord.h"
#include "display/vdDisplayVertex.h"
#include "vdVec3f.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class vdDisplayMesh;

// Averaged normal of one face at one weld point, and the chunk vertices that carry it.
struct vdFaceNormalEntry {
  vdVec3f normal;
  std::vector<std::pair<int, int>> vertices;  // (chunk index, vertex index)
};

// The corner normals at one weld point that lie within the crease angle of the first one.
struct vdNormalGroup {
  vdVec3f firstNormal;
  vdVec3f sum;
  int count = 0;
  int face = -1;
  std::vector<vdFaceNormalEntry> entries;
};

struct vdWeldPoint {
  int index = -1;  // in the order the points were made
  vdVec3f position;
  float valueSum = 0.0f;
  int valueCount = 0;
  std::vector<vdNormalGroup> groups;
};

class vdDisplayMeshBuilder {
 public:
  static constexpr int kChunkLimit = 4096;

  vdDisplayMeshBuilder(float tolerance, float creaseAngleDegrees);
  ~vdDisplayMeshBuilder();

  // Drops everything and starts one empty chunk.
  void Reset();
  // Called before the facets of each face.
  void NextFace() {
    ++m_face;
    m_key.NextFace();
  }
  // Three corners with position and unit normal, the facet value and its no-colour flag.
  void AddTriangle(const vdDisplayVertex& corner0, const vdDisplayVertex& corner1, const vdDisplayVertex& corner2,
                   float value, bool noColour);
  // The finished mesh (never null; without triangles it has one empty chunk), with the record
  // that lets it take new values later. The builder is left empty and ready for Reset.
  std::unique_ptr<vdDisplayMesh> Finish();

  float GetTolerance() const { return m_tolerance; }
  float GetCreaseCosine() const { return m_creaseCosine; }

 private:
  // The tolerant order of positions: x, then y, then z, each compared with the tolerance.
  struct TolerantLess {
    float tolerance;
    bool operator()(const vdVec3f& a, const vdVec3f& b) const;
  };

  int AddVertex(const vdDisplayVertex& corner, float value);
  static void CloseGroup(vdNormalGroup& group);

  float m_tolerance;
  float m_creaseCosine;
  std::vector<vdDisplayMeshChunk> m_chunks;
  int m_face = 0;
  std::map<vdVec3f, vdWeldPoint, TolerantLess> m_weld;
  int m_nextVertex = 0;
  int m_chunkLimit = kChunkLimit;
  vdDisplayGeometryKey m_key;
  int m_triangleCount = 0;
};
