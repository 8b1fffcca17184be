// rwtklLibFace: one CAD face of a body: the facets that tessellate it, its surface record and
// the faces it borders.
//
// Facets are added with vertices merged by the body (or by the face's own point hash, which the
// section faces use), in the order their ids run: ids are consecutive within a face, so a facet
// is found by id as id minus the first facet's id.
// A face read from a mesh file has no surface record; its surface getters then answer those of
// an unknown surface (type 0, surface id -1, radius -1, analysis flag -1, convexity -1).
// Ownership: owns its facets, face vertices, point hash and surface record; the neighbour-face
// list and the body pointer are not owned. Made by its body (rwtklLibBody::AddFace) and deleted
// with it.
// Thread-safety: the parallel face pass hands out whole faces; one thread at a time writes the
// facets of one face, and the face itself is not changed during the pass.
#pragma once

#include <cstddef>

#include "core/rwtklBlockStore.h"
#include "core/vdPtrArray.h"
#include "mesh/rwtklFace.h"
#include "mesh/rwtklKdTreeHash.h"

class rwtkl3DEdge;
class rwtklLibFacet;
class rwtklResultsWriter;

class rwtklLibFace : public rwtklFace {
public:
  rwtklLibFace(int id, rwtklLibBody* body, intptr_t userValue);
  // Empties the neighbour list, deletes every facet, the point hash, every face vertex and the
  // surface record.
  ~rwtklLibFace() override;
  rwtklLibFace(const rwtklLibFace&) = delete;
  rwtklLibFace& operator=(const rwtklLibFace&) = delete;

  // rwtklEntity
  bool IsCoincident(rwtklEntity*) override { return false; }
  bool IsInBox(const double*) override { return false; }
  double GetValue() override { return 0.0; }
  double GetDisplayValue() override { return 0.0; }
  // Union of the facets' boxes; zeros without facets. Not cached.
  void GetBox(double* box) override;

  // rwtklFace
  // A face vertex merged through the face's own hash; null for a non-finite point.
  rwtklLibVertex* AddVertex(double x, double y, double z, intptr_t userValue) override;
  // New facet a, b, c (its vertices 0, 1, 2) with the edges a-b, b-c, c-a; null when two of the
  // vertices are the same (or null): a triangle collapsed by merging takes no facet and no id.
  rwtklLibFacet* AddFacet(rwtklLibVertex* a, rwtklLibVertex* b, rwtklLibVertex* c, int id,
                          intptr_t userValue) override;
  // AddFacet called on each triple (corners[3t], corners[3t + 1], corners[3t + 2]) in turn, ids
  // running on from firstId for the facets made; the number made. The face, its facets, edges and
  // vertex edge lists end up as the calls one by one leave them. The facets are built in one
  // block, in parallel for a large count; on the body's own vertices the edges are found from
  // sorted vertex pairs on every worker and the new ones made in one block of the body.
  int AddFacets(rwtklLibVertex* const* corners, size_t count, int firstId, intptr_t userValue);
  int GetFacetCount() const override { return m_facets.GetCount(); }
  // Null outside 0..count-1.
  rwtklLibFacet* GetFacet(int index) const override;
  int GetId() const override { return m_id; }
  rwtklLibBody* GetBody() const override { return m_body; }
  // Null for a negative id, a face without facets, or an id outside the face's run.
  rwtklLibFacet* GetFacetById(int id) const override;
  intptr_t GetUserValue() const override { return m_userValue; }
  void SetUserValue(intptr_t value) override { m_userValue = value; }
  int GetSurfaceType() const override;
  int GetSurfaceId() const override;
  double GetRadius() const override;
  bool IsNeighbourFace(const rwtklLibFace* face) const override;
  int GetAnalysisFlag() const override;
  bool IsPlanar() const override;
  int GetConvexity() const override;
  // Makes the face's own copy of the record (a second call replaces it); null is ignored.
  void SetSurface(const rwtklFaceSurface* record) override;
  // For a cylinder or torus face: the point of the axis (or of the torus's centre circle) that
  // belongs to the point, and 1; 0 with out untouched for other surfaces.
  int GetAxisPoint(const double* point, double* out) const override;
  const rwtklFaceSurface* GetSurface() const override { return m_surface; }

  // Beside the slots.
  void ClearNeighbourFaces();
  // Adds the face unless it is already listed.
  void AddNeighbourFace(rwtklLibFace* face);
  int GetNeighbourFaceCount() const { return m_neighbourFaces.GetCount(); }
  rwtklLibFace* GetNeighbourFace(int index) const;
  // Writes the work-list mark of every facet.
  void SetWorkListMarks(int flag);
  // A face vertex by index, without a bound check.
  rwtklLibVertex* GetFaceVertex(int index) const;
  int GetFaceVertexCount() const { return m_faceVertices.GetCount(); }
  // A new face vertex with the next index, appended without merging (the exported-results
  // reader keeps stored section vertices as they are). Null for a non-finite point.
  rwtklLibVertex* AppendFaceVertex(const double* p);
  // Surface record (cylinders and tori that are analysed) and facet centroids times the factor.
  void ScaleGeometry(double factor);
  // Every facet's values and ray origin times the factor.
  void ScaleValues(double factor);
  // Makes room for this many more facets (the loaders know the triangle count).
  void ReserveFacets(int count);
  // The face's part of the exported-results file: facet count, 72-byte facet records, the
  // 80-byte surface record (the defaults of a record not yet read when the face has none).
  // Defined in io/rwtklResultsBody.cpp.
  void WriteRecord(rwtklResultsWriter& out) const;

private:
  // The edges of the triples, three per triple as AddFacet asks for them; false (nothing done)
  // when a corner is not one of the body's vertices.
  bool FindEdgesInBulk(rwtklLibVertex* const* corners, size_t count, rwtkl3DEdge** edges);

  vdPtrArray m_faceVertices;   // rwtklLibVertex*, owned
  int m_id;
  vdPtrArray m_facets;         // rwtklLibFacet*, owned, in creation order
  rwtklBlockStore<rwtklLibFacet> m_facetBlocks;  // the facets made by AddFacets
  intptr_t m_userValue;
  rwtklLibBody* m_body;
  rwtklKdTreeHash m_hash;      // merges the face vertices
  rwtklFaceSurface* m_surface = nullptr;
  vdPtrArray m_neighbourFaces; // rwtklLibFace*, not owned
};
