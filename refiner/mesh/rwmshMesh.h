// rwmshMesh: the refiner's edge-based triangle mesh for one refinement run.
//
// Holds the vertex, edge and face arrays (rwmshBlockArray, capacity and block size 1024) and owns
// every element in them: elements are made from the mesh's storage, appended once, never removed,
// and all freed with the mesh. Vertices are only ever appended, so a vertex's index is its
// position in the vertex array. Input points merge into an earlier vertex that lies within the
// coincidence tolerance (1e-6) on every axis; the first such vertex in index order wins.
// Private to one run on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "mesh/rwmshBlockArray.h"
#include "mesh/rwmshEdge.h"
#include "mesh/rwmshFace.h"
#include "mesh/rwmshVertex.h"

class rwmshMesh {
 public:
  rwmshMesh();
  ~rwmshMesh();
  rwmshMesh(const rwmshMesh&) = delete;
  rwmshMesh& operator=(const rwmshMesh&) = delete;

  // The first vertex, in index order, inside the box point +- tolerance on each axis (bounds
  // included); otherwise a new vertex.
  rwmshVertex* FindOrAddVertex(const double point[3]);
  // A new vertex at the point, appended with the next vertex index; no coincidence test.
  rwmshVertex* NewVertex(const double point[3]);

  // Storage for a new edge or face, not yet in the mesh's arrays.
  rwmshEdge* CreateEdge();
  rwmshFace* CreateFace();
  // Append with the next index of the kind; AddFace also counts a triangle.
  void AddEdge(rwmshEdge* edge);
  void AddFace(rwmshFace* face);

  // Deletes every vertex's edge list (and the index that merges input points; it is rebuilt
  // should FindOrAddVertex be called again).
  void ReleaseVertexEdgeLists();
  // The swap-candidate mark of an edge (in the mesh's array); every edge appended starts without.
  bool IsSwapCandidate(const rwmshEdge* e) const { return m_swapCandidate[e->Index()] != 0; }
  void SetSwapCandidate(const rwmshEdge* e) { m_swapCandidate[e->Index()] = 1; }
  void ClearSwapCandidate(const rwmshEdge* e) { m_swapCandidate[e->Index()] = 0; }
  // Marks every edge as a swap candidate.
  void MarkAllSwapCandidates();
  // The swap-candidate byte of edge i (the array is contiguous; for the swap passes).
  std::uint8_t& SwapCandidateByIndex(int i) { return m_swapCandidate[i]; }

  int VertexCount() const { return m_vertices.Count(); }
  int EdgeCount() const { return m_edges.Count(); }
  int FaceCount() const { return m_faces.Count(); }
  int TriangleCount() const { return m_triangleCount; }
  rwmshVertex* Vertex(int i) const { return m_vertices.At(i); }
  rwmshEdge* Edge(int i) const { return m_edges.At(i); }
  rwmshFace* Face(int i) const { return m_faces.At(i); }
  const rwmshBlockArray<rwmshVertex>& Vertices() const { return m_vertices; }
  double Tolerance() const { return m_tolerance; }

 private:
  // Elements live in chunks that never move.
  template <class T>
  struct Pool {
    std::vector<std::unique_ptr<T[]>> chunks;
    int used = kChunk;
    static constexpr int kChunk = 1024;
    T* New() {
      if (used == kChunk) {
        chunks.emplace_back(new T[kChunk]);
        used = 0;
      }
      return &chunks.back()[used++];
    }
  };

  // Index of the vertices by cells of 4 tolerances per axis; the vertices [0, m_hashed) are in it.
  struct CellKey {
    std::int64_t x, y, z;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct CellHash {
    std::size_t operator()(const CellKey& k) const;
  };
  CellKey CellOf(const double* p) const;
  std::int64_t Cell(double c) const;
  void HashVerticesUpToDate();

  rwmshBlockArray<rwmshVertex> m_vertices;
  rwmshBlockArray<rwmshEdge> m_edges;
  rwmshBlockArray<rwmshFace> m_faces;
  Pool<rwmshVertex> m_vertexPool;
  Pool<rwmshEdge> m_edgePool;
  Pool<rwmshFace> m_facePool;
  int m_nextFaceIndex = 0;
  int m_nextEdgeIndex = 0;
  int m_nextVertexIndex = 0;
  int m_triangleCount = 0;
  double m_tolerance = 1e-6;

  std::vector<std::uint8_t> m_swapCandidate;  // by edge index

  std::unordered_map<CellKey, int, CellHash> m_cellHead;  // cell -> first vertex in it
  std::vector<int> m_cellNext;                            // vertex -> next vertex in its cell, or -1
  int m_hashed = 0;
};
