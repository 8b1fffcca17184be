// rwtklLibFacet: one triangle of a face and the carrier of its per-facet results.
//
// Geometry: three shared vertices (owned by the body or face), their three edges, the centroid
// and the unit normal unit((P2 - P1) x (P0 - P1)). Vertices are stored in the reverse order of
// the triangle in the model file, so this normal points into the material and the operations
// fire their rays along it. Results: the value (-1 not computed, -2 no result, -3 skipped,
// 0 contact, > 0 a distance in model units), the hit facet, the third value (distance from the
// ray origin to the contact point), the ray origin, value jumps and flags A, B, C.
// A facet is "bad" (the operations skip it) when its normal is zero or its longest edge squared
// exceeds 60 times its area.
// Ownership: made and owned by its face; owns only its ray record. Neighbours, hit facet and
// vertices are not owned.
// Thread-safety: during the parallel face pass only the thread that owns the face writes the
// facet; the value is kept atomically (relaxed) because other threads may read it meanwhile.
#pragma once

#include <atomic>

#include "mesh/rwtklFacet.h"

class rwtklLibFacet : public rwtklFacet {
public:
  // Vertices a, b, c become vertices 0, 1, 2; the edges 0 = a-b, 1 = b-c, 2 = c-a.
  rwtklLibFacet(rwtklLibVertex* a, rwtklLibVertex* b, rwtklLibVertex* c, rwtkl3DEdge* ab,
                rwtkl3DEdge* bc, rwtkl3DEdge* ca, int id, rwtklLibFace* face, intptr_t userValue);
  // Frees the ray record, unlists itself at its vertices and deletes its three edges there.
  ~rwtklLibFacet() override;
  rwtklLibFacet(const rwtklLibFacet&) = delete;
  rwtklLibFacet& operator=(const rwtklLibFacet&) = delete;

  // rwtklEntity
  // Same facet, or every vertex of the other coincides (1e-5) with some vertex of this one.
  bool IsCoincident(rwtklEntity* other) override;
  // Triangle-box overlap against the box grown by 5e-6 on every side.
  bool IsInBox(const double* box) override;
  double GetValue() override { return Value(); }
  double GetDisplayValue() override { return m_displayValue; }
  void GetBox(double* box) override;

  // rwtklFacet
  rwtklLibVertex* const* GetVertices() const override { return m_vertices; }
  void GetNormal(double* out) const override;
  // Normalises the caller's vector in place (a zero vector stays zero) and stores it.
  void SetNormal(double* vector) override;
  int GetId() const override { return m_id; }
  rwtklLibFace* GetFace() const override { return m_face; }
  void SetHitFacet(rwtklLibFacet* facet) override { m_hitFacet = facet; }
  rwtklLibFacet* GetHitFacet() const override { return m_hitFacet; }
  intptr_t GetUserValue() const override { return m_userValue; }
  void SetUserValue(intptr_t value) override { m_userValue = value; }
  rwtklFacetRayRecord* GetRayRecord() const override { return m_rayRecord; }
  double GetArea() const override;
  void GetCentroid(double* out) const override;
  // Half of (P2 - P1) x (P0 - P1); its length is the area.
  void GetAreaVector(double* out) const override;
  bool IsCutByPlane(const double* point, const double* normal) const override;
  rwtklLibFacet* GetFacetAcrossEdgeWithApex(rwtklLibVertex* a, rwtklLibVertex* b,
                                            rwtklLibVertex** apex) const override;
  // The first facet of a's list, other than this one, that also stands in b's list; null when a
  // or b is null or there is none.
  rwtklLibFacet* GetFacetAcrossEdge(rwtklLibVertex* a, rwtklLibVertex* b) const override;
  // Neighbour 0 across (vertex 1, vertex 2), 1 across (2, 0), 2 across (0, 1); null for an open
  // edge or an index outside 0..2.
  rwtklLibFacet* GetNeighbour(int index) const override;
  bool IsNeighbour(const rwtklLibFacet* facet) const override;
  bool TouchesFace(const rwtklLibFace* face) const override;
  int IsDone() const override { return m_done; }
  void SetDone(int done) override { m_done = done; }
  bool IsOnFaceBorder() const override;
  bool HasForeignNeighbour() const override;
  void SetValue(double value) override { m_value.store(value, std::memory_order_relaxed); }
  void SetDisplayValue(const double& value) override { m_displayValue = value; }
  rwtkl3DEdge* const* GetEdges() const override { return m_edges; }
  rwtkl3DEdge* GetSharedEdge(const rwtklLibFacet* facet) const override;
  rwtklLibVertex* GetSharedVertex(const rwtklLibFacet* facet) const override;
  double GetThirdValue() const override { return m_thirdValue; }
  void SetThirdValue(const double& value) override { m_thirdValue = value; }
  void GetRayOrigin(double* out) const override;
  void SetRayOriginAtVertex(const rwtklLibVertex* vertex) override;
  void SetRayOrigin(const double* point) override;
  void ResetRayOrigin() override;
  void SetConcave(int concave) override { m_concave = concave; }
  int IsConcave() const override { return m_concave; }
  bool HitsAcrossBorder() const override;
  bool CanSee(rwtklLibFacet* facet) const override;
  bool SharesHitFace(const rwtklLibFacet* facet) const override;
  bool IsRayOriginAtCentroid() const override;
  bool HitNearEdge(int mode) const override;
  rwtklLibVertex* GetRayOriginVertex() const override;
  // Mode 0: ray origin + normal x value. Mode 2: the point of the hit facet's triangle nearest to
  // ray origin + normal x value / 2 (out untouched without a hit facet). Other modes: untouched.
  void GetHitPoint(int mode, double* out) const override;
  bool IsAroundVertices(const rwtklLibFacet* facet) const override;
  bool HitsNeighbourFaceOf(const rwtklLibFace* face) const override;
  void ComputeThirdValue(int sameSurfaceFlag) override;
  int GetFlagA() const override { return m_flagA; }
  int GetFlagB() const override { return m_flagB; }
  void ClassifyHit(int mode, int sameSurfaceFlag) override;
  void SetFlagC(int flag) override { m_flagC = flag; }
  int GetFlagC() const override { return m_flagC; }
  void SetFlagA(int flag) override { m_flagA = flag; }
  void SetFlagB(int flag) override { m_flagB = flag; }
  // Value -2 when the normal points against the mean normal of the other facets around the
  // vertices (a flipped triangle); left alone when there are no such facets.
  void CheckOrientation() override;
  void SetId(int id) override { m_id = id; }
  void ComputeValueJumps() override;
  double GetValueJump() const override { return m_valueJump; }
  double GetThirdValueJump() const override { return m_thirdValueJump; }
  // Back to "not computed": the value -1 unless it is -2, results, marks and flags cleared, the
  // ray origin back at the centroid, the vertex values -1. Hit facet, display value and the bad
  // flag stay.
  void Reset() override;
  // Reset without the vertex values: for a caller that resets the vertices itself (facets share
  // vertices, so facets reset on several threads must leave them alone).
  void ResetOwnResults();

  // Beside the slots.
  double GetLongestEdge() const;
  bool IsBad() const { return m_bad != 0; }
  // Frees the previous record and takes ownership of the new one (or null).
  void SetRayRecord(rwtklFacetRayRecord* record);
  // The compute road's validity test: every facet is accepted.
  bool IsValid() const { return true; }
  // Mean of the vertex mean values above 1e-5, or the facet's value when none is.
  double GetVertexMeanValue() const;
  void ScaleCentroid(double factor);
  // Value and third value only when above 0; the ray origin always.
  void ScaleValues(double factor);
  // The topology pass sets the neighbours (index 0..2).
  void SetNeighbour(int index, rwtklLibFacet* facet);
  int GetWorkListMark() const { return m_workListMark; }
  void SetWorkListMark(int mark) { m_workListMark = mark; }

  // Direct reads for the hot paths.
  double Value() const { return m_value.load(std::memory_order_relaxed); }
  const double* Normal() const { return m_normal; }
  const double* Centroid() const { return m_centroid; }
  const double* RayOrigin() const { return m_rayOrigin; }
  rwtklLibVertex* Vertex(int i) const { return m_vertices[i]; }
  // True when the facet stands in the facet list of one of its vertices (the vertex ring).
  bool InVertexRing(const rwtklLibFacet* facet) const;

private:
  void ComputeGeometry();

  // Grouped by size, so that no padding sits between the members (a large body holds millions
  // of facets); the work-list mark fills the gap after the base's exclusion mark.
  int m_workListMark = 0;
  rwtklLibFace* m_face;
  rwtklLibFacet* m_hitFacet = nullptr;
  rwtklLibFacet* m_neighbours[3] = {nullptr, nullptr, nullptr};
  rwtklLibVertex* m_vertices[3];
  rwtkl3DEdge* m_edges[3];
  intptr_t m_userValue;
  rwtklFacetRayRecord* m_rayRecord = nullptr;
  double m_normal[3] = {0.0, 0.0, 0.0};
  std::atomic<double> m_value{-1.0};
  double m_displayValue = -1.0;
  double m_thirdValue = -1.0;
  double m_rayOrigin[3] = {0.0, 0.0, 0.0};
  double m_valueJump = -1.0;
  double m_thirdValueJump = -1.0;
  double m_centroid[3] = {0.0, 0.0, 0.0};
  int m_id;
  int m_done = 0;
  int m_bad = 0;
  int m_concave = 0;
  int m_flagA = 0;
  int m_flagB = 0;
  int m_flagC = 0;
};
