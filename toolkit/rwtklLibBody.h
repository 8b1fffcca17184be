// rwtklLibBody: one solid of the analysed model: faces of facets on merged vertices.
//
// Filling a body (the .vd reader, the mesh-file reader, the test support) goes one way:
//
//   rwtklLibBody* body = new rwtklLibBody(bodyId, 0);  // or the session's add-body function
//   rwtklLibFace* face = body->AddFace(faceId, 0);
//   face->SetSurface(&surface);                        // from the file; mesh files have none
//   body->ReserveVertices(n);                          // optional, when the count is known
//   rwtklLibFacet* f = body->AddTriangle(face, p0, p1, p2, facetId);
//       // p0, p1, p2: the triangle as the file stores it (wound counter-clockwise seen from
//       // outside the material). The facet stores them reversed, so that its normal points into
//       // the material. Null when the points are not finite or two of them merged: such a
//       // triangle takes no facet id, so count ids only for non-null results.
//   ... more faces and triangles; facet ids run consecutively within each face ...
//   body->BuildTopology();                             // once, after the body's last facet
//   body->CheckOrientations();                         // the model loader: once after loading
//
// Points closer than 1e-5 on every axis become one vertex, across faces, so facets of
// neighbouring faces become neighbours. Vertex indices run 0..n-1 in the order of first use.
// Positions and values are in model units.
// Ownership: owns its faces, vertices and vertex hash; the session owns the body.
// Thread-safety: built, scaled and aligned on one thread; during the parallel face pass workers
// only read the body and write the facets of the faces they own.
#pragma once

#include "rwtklBody.h"
#include "rwtklKdTreeHash.h"
#include "vdPtrArray.h"

class rwtklLibFacet;

class rwtklLibBody : public rwtklBody {
public:
  rwtklLibBody(int id, intptr_t userValue);
  // Deletes every face (and so every facet and edge), the vertex hash, then every vertex.
  ~rwtklLibBody() override;
  rwtklLibBody(const rwtklLibBody&) = delete;
  rwtklLibBody& operator=(const rwtklLibBody&) = delete;

  // rwtklEntity
  bool IsCoincident(rwtklEntity*) override { return false; }
  bool IsInBox(const double*) override { return false; }
  double GetValue() override { return 0.0; }
  double GetDisplayValue() override { return 0.0; }
  // The cached box (x min, y min, z min, x max, y max, z max). Computed from the faces at the
  // first call and kept from then on (only scaling changes it); a body without faces answers
  // zeros and caches nothing.
  void GetBox(double* box) override;

  // rwtklBody
  rwtklLibFace* AddFace(int id, intptr_t userValue) override;
  // The merged vertex at the point: an existing vertex within 1e-5 on every axis, else a new one
  // with the next index. Null for a point that is not finite (NaN or infinity).
  rwtklLibVertex* AddVertex(double x, double y, double z, intptr_t userValue) override;
  int GetFaceCount() const override { return m_faces.GetCount(); }
  // Null outside 0..count-1.
  rwtklLibFace* GetFace(int index) const override;
  int GetId() const override { return m_id; }
  intptr_t GetUserValue() const override { return m_userValue; }
  void SetUserValue(intptr_t value) override { m_userValue = value; }
  // Rebuilds the vertices' facet lists, the facets' neighbours and the faces' neighbour faces.
  // Neighbour 0 of a facet lies across (vertex 1, vertex 2), 1 across (2, 0), 2 across (0, 1):
  // the first facet, in list order, sharing both vertices; where more than two facets share an
  // edge the links need not be mutual.
  void BuildTopology() override;
  // Moves every vertex by (other's vertex centroid - this one's). Facet centroids, normals and
  // the cached box are not updated. Nothing happens when either body has no vertices.
  void AlignTo(rwtklLibBody* other) override;
  int GetVertexCount() const override { return m_vertices.GetCount(); }
  // Null outside 0..count-1.
  rwtklLibVertex* GetVertex(int index) const override;

  // Beside the slots.
  // The file triangle p0, p1, p2 as a facet of the face with vertices (p2, p1, p0); see the
  // usage note at the top. Null when a point is not finite or two points merged.
  rwtklLibFacet* AddTriangle(rwtklLibFace* face, const double* p0, const double* p1, const double* p2,
                             int id, intptr_t userValue = 0);
  // Makes room for this many more vertices (the loaders know the counts).
  void ReserveVertices(int count);
  // Mean over every facet of its longest edge; 0 without facets.
  double GetMeanFacetSize() const;
  double GetTotalArea() const;
  int GetFacetCount() const;
  // The orientation check of every facet: a facet whose normal points against the mean normal
  // of the facets around its vertices gets the value -2 (no result), which resets keep.
  void CheckOrientations();
  // Resets every facet of every face.
  void ResetFacets();
  void ClearWorkListMarks();
  // Multiplies the geometry by the factor (cached box, vertices, analysed cylinder and torus
  // records, facet centroids) and, when valuesFlag is set, the facet values too (positive values
  // and third values, and the ray origins). Normals need no change.
  void Scale(int valuesFlag, double factor);
  // True once the box has been computed and cached.
  bool HasCachedBox() const { return m_hasBox; }

private:
  // Field order follows the body's record; the search grids, the current grid and the section
  // faces are added with their operations.
  int m_id;
  intptr_t m_userValue;
  vdPtrArray m_faces;      // rwtklLibFace*, owned, in creation order
  rwtklKdTreeHash m_hash;  // vertex merging, tolerance 1e-5, leaf capacity 10
  vdPtrArray m_vertices;   // rwtklLibVertex*, owned; index = position
  double m_box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  bool m_hasBox = false;
};
