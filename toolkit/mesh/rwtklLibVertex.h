// rwtklLibVertex: a merged vertex of a body (or of a face's own point set).
//
// Holds its index (the owner's vertex count when it was made), its position in model units, an
// opaque user value, the facets that use it (filled by the body's topology pass) and the edges
// that end at it. It owns neither facets nor edges; the body or face that made it owns it.
// The facet and edge lists are plain arrays rather than cursor lists: the parallel face pass reads
// the facet lists of shared vertices from several threads, and a read must not move a shared
// cursor. They are compact lists whose entries the body's bulk passes keep in blocks of the body. GetFacet keeps the clamping of a cursor list (negative index: first, past the end:
// last). Writes are for the loading thread only; const operations may run concurrently.
#pragma once

#include <cstddef>

#include "core/rwtklCompactList.h"
#include "mesh/rwtklVertex.h"

// The coordinates a vertex may have: finite and within +-1e12 on every axis. The vertex hash and
// the search grids index this range; bodies and faces refuse points outside it (AddVertex gives
// null) and the mesh-file readers refuse a file that holds one.
constexpr double rwtklCoordinateLimit = 1e12;
inline bool rwtklIsUsableCoordinate(double c) { return c >= -rwtklCoordinateLimit && c <= rwtklCoordinateLimit; }
inline bool rwtklIsUsablePoint(double x, double y, double z) {
  return rwtklIsUsableCoordinate(x) && rwtklIsUsableCoordinate(y) && rwtklIsUsableCoordinate(z);
}

class rwtklLibVertex : public rwtklVertex {
public:
  rwtklLibVertex(double x, double y, double z, int index, intptr_t userValue);
  // Empties both lists; the facets and edges themselves stay.
  ~rwtklLibVertex() override;
  rwtklLibVertex(const rwtklLibVertex&) = delete;
  rwtklLibVertex& operator=(const rwtklLibVertex&) = delete;

  // rwtklEntity
  // Same vertex, or every coordinate strictly within 1e-5 of the other vertex's.
  bool IsCoincident(rwtklEntity* other) override;
  // The position lies strictly inside the box widened by 1e-5.
  bool IsInBox(const double* box) override;
  double GetValue() override { return m_value; }
  double GetDisplayValue() override { return m_value; }
  // The position as both corners.
  void GetBox(double* box) override;

  // rwtklVertex
  int GetIndex() const override { return m_index; }
  void GetPosition(double* out) const override;
  intptr_t GetUserValue() const override { return m_userValue; }
  void SetUserValue(intptr_t value) override { m_userValue = value; }
  int GetFacetCount() const override { return static_cast<int>(m_facets.size()); }
  rwtklLibFacet* GetFacet(int index) const override;
  // Mean of the facets' normals, normalised; a zero sum stays zero (also without facets).
  void GetNormal(double* out) const override;
  // Area-weighted mean over the facets whose value is above 1e-5; 0 when there is none.
  double GetMeanValue() const override;
  void SetValue(double value) override { m_value = value; }
  // The edge to the other vertex; made (A = this, B = other) and listed at both ends when it
  // does not exist yet. existed (may be null) gets 1 for a found edge, 0 for a new one.
  rwtkl3DEdge* GetEdge(rwtklLibVertex* other, int* existed) override;
  // Deletes the first edge joining this vertex and the other, after unlisting it at both ends
  // (an edge of the body's edge blocks is only unlisted; the body frees it).
  void RemoveEdge(rwtklLibVertex* other) override;
  // False when any facet of the list is bad (degenerate or too thin).
  bool HasOnlyGoodFacets() const override;

  // Direct read of the position for the hot paths (hash, facet geometry); three doubles.
  const double* Position() const { return m_position; }
  // Copies the point (nothing for null); used by scaling.
  void SetPosition(const double* point);
  // Subtracts the vector from the position (body alignment).
  void Translate(const double* vector);

  // List maintenance for the topology pass and for facet destruction.
  void AddFacet(rwtklLibFacet* facet);
  // Removes the entry that is this very facet object. Two facets on the same three points
  // (duplicate triangles) are different entries, so removing one never unlists the other.
  void RemoveFacet(rwtklLibFacet* facet);
  void ClearFacets() { m_facets.clear(); }
  // The list becomes the count facets from first on (the topology pass fills every list at once).
  void SetFacets(rwtklLibFacet* const* first, size_t count) { m_facets.assign(first, count); }
  // The same, the entries kept in the caller's storage (room for count), which must live as
  // long as the vertex: a slice of a block of the body.
  void SetFacetsIn(rwtklLibFacet** storage, rwtklLibFacet* const* first, size_t count) {
    m_facets.Adopt(storage, first, count);
  }
  size_t GetFacetCapacity() const { return m_facets.capacity(); }
  // True when the facet stands in the list (compared by object).
  bool HasFacet(const rwtklLibFacet* facet) const;
  const rwtklCompactList<rwtklLibFacet*>& Facets() const { return m_facets; }
  void AddEdgeEntry(rwtkl3DEdge* edge);
  // Appends count edges at once (the bulk facet road), growing the list once. With storage
  // (room for count, living as long as the vertex) an empty list without room of its own keeps
  // its entries there.
  void AddEdgeEntries(rwtkl3DEdge* const* edges, size_t count, rwtkl3DEdge** storage = nullptr);
  void RemoveEdgeEntry(rwtkl3DEdge* edge);
  void ClearEdges() { m_edges.clear(); }
  const rwtklCompactList<rwtkl3DEdge*>& Edges() const { return m_edges; }
  int GetEdgeCount() const { return static_cast<int>(m_edges.size()); }

private:
  int m_index;
  double m_position[3];
  intptr_t m_userValue;
  rwtklCompactList<rwtklLibFacet*> m_facets;  // not owned
  rwtklCompactList<rwtkl3DEdge*> m_edges;     // not owned
  double m_value;                             // -1 at creation and after each facet reset
};
