// rwmshVertex: a point of the refiner's mesh.
//
// The edge list names the edges that meet at the vertex; it exists only while triangles are
// being inserted (it serves edge sharing there) and is deleted by
// rwmshMesh::ReleaseVertexEdgeLists. Owned by the mesh.
#pragma once

#include "mesh/rwmshBlockArray.h"
#include "mesh/rwmshElement.h"

class rwmshEdge;

class rwmshVertex : public rwmshElement {
 public:
  double m_pos[3] = {0.0, 0.0, 0.0};
  rwmshBlockArray<rwmshEdge>* m_edges = nullptr;  // null: no edge list
};
