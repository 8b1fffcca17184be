// rwtklSectionFace: the planar region where a section plane cuts a body: an outer loop with
// holes, its 2-D measurement across the profile, its own triangulation into facets for the 3-D
// section thickness, and the plane mapping the view uses to place the section's colours.
//
// The face owns its outer loop, its inner loops (and their list) and its mapping; its facets and
// face vertices are the face part's. Made by the body's plane cut (or the exported-results
// reader) and deleted by rwtklLibBody::RemoveSectionFaces or with the body. Loops are prepared
// (simplified, densified, oriented, edged) once; later measurements reuse them. Coordinates in
// model units (scaled while a section run computes). One thread.
#pragma once

#include <utility>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibFace.h"
#include "sections/rwtklLoopList.h"

class rwtklEdge;
class rwtklLoop;
class rwtkl2DGrid;
class rwtklPlaneFrame;
struct rwtklSectionFaceData;

// The fit of plane coordinates into the unit square: (u - umin) / M, (v - vmin) / M with
// M = max(w, h); (-1, -1) when w or h is exactly 0.
struct rwtklSectionMapping {
  rwtklSectionMapping(const double* normal, const double* origin, double umin, double vmin, double umax,
                      double vmax);
  ~rwtklSectionMapping();
  rwtklSectionMapping(const rwtklSectionMapping&) = delete;
  rwtklSectionMapping& operator=(const rwtklSectionMapping&) = delete;
  void Lookup(const double* point, double* s, double* t) const;

  double w, h, umin, vmin, umax, vmax;
  rwtklPlaneFrame* frame;  // owned
};

// A circle of the plane: centre (not owned by the circle) and radius.
struct rwtklCircle {
  virtual ~rwtklCircle() = default;
  double* centre = nullptr;
  double radius = 1e9;
};

class rwtklSectionFace : public rwtklLibFace {
public:
  // No outer loop, no inner loops, no mapping, section value -1.
  rwtklSectionFace(int id, rwtklLibBody* body, const double* planeNormal, intptr_t userValue);
  ~rwtklSectionFace() override;

  void GetPlaneNormal(double* out) const;
  const double* GetPlaneNormal() const { return m_normal; }
  // Takes the loop (and frees the old one).
  void SetOuterLoop(rwtklLoop* loop);
  void AddInnerLoop(rwtklLoop* loop);
  rwtklLoop* GetOuterLoop() const { return m_outer; }
  // Null out of range.
  rwtklLoop* GetInnerLoop(int index) const { return m_inner.GetAt(index); }
  int GetInnerLoopCount() const { return m_inner.GetCount(); }
  int GetOuterLoopPointCount() const;
  // 0 out of range.
  int GetInnerLoopPointCount(int index) const;
  // Three doubles per point, in list order; out holds 3 x point count doubles.
  void CopyOuterLoopPoints(double* out) const;
  void CopyInnerLoopPoints(double* out, int index) const;
  // Rebuilds the facet lists of the face's vertices from its facets.
  void LinkVertices();
  // (-1, -1) without a mapping, else the mapping's lookup.
  void GetPlaneCoordinates(const double* point, double* s, double* t) const;
  // A new mapping fitted to the box's corners in plane coordinates, origin the box's minimum.
  void SetMappingBox(const double* box);
  bool HasMapping() const { return m_mapping != nullptr; }
  // The element size or step of the last triangulation or measurement (-1 before).
  double GetSectionValue() const { return m_sectionValue; }
  // The name the section-plane panel uses.
  double GetTriangulationSize() const { return m_sectionValue; }
  void SetSectionValue(double value) { m_sectionValue = value; }

  // The face's own facets for the 3-D section: the 2-D triangulation of its loops, refined by the
  // mesh refiner (or, when that gives nothing, by interior point insertion). Facet ids from
  // *facetCounter on (it advances). 0 done; the triangulation's code otherwise (-1 a size that is
  // not positive and finite, 3001 no outer loop of at least 3 points or a loop edge that cannot
  // be made a triangle edge) with no facet made.
  int Triangulate(int* facetCounter, double elementSize);
  // The 2-D triangulation alone, facets with ids from the body's facet count on; sets the mapping.
  int TriangulatePlain(double elementSize);
  // Every loop edge measured across: mode 0 the wall straight across (ray), mode 1 the diameter
  // of the largest circle touching the edge at its midpoint inside the material. 0 done, 1
  // cancelled by the callback (stage 3).
  int MeasureAcross(rwtklProgressCallback callback, int faceIndex, int mode, double step);
  // The mean longest edge of the facets below factor x the largest extent of the face's box.
  bool IsFinelyMeshed(double factor);
  // Simplify, densify (step x 10), orient and edge every loop not yet prepared.
  void PrepareLoops(const double* normal, double step);
  void ScaleGeometry(double factor);
  void ScaleValues(double factor);
  // Clears the edge results of every loop.
  void ClearEdgeResults();

  // The exported-results record (loops, and for kind 2 the face vertices and facets).
  void ToRecord(int kind, rwtklSectionFaceData* out);
  // Rebuilds the face from a record: loops from their blocks, for kind 2 the face vertices and
  // the facets with ids from *facetCounter on (it advances per stored facet); then the section
  // value and the vertex links. False (nothing kept) for a record that names a vertex out of range.
  bool FromRecord(const rwtklSectionFaceData& data, int kind, double sectionValue, int* facetCounter);

  // Plane-coordinate helpers of the measurement (public for the tests).
  // The wall straight across from the edge's midpoint (1e9 none), its point in *paired: over the
  // cells the ray passes through.
  static double NearestAcross(rwtkl2DGrid* grid, rwtklEdge* edge, double* paired);
  // The same over every cell of the ray's quadrant of the grid (the reference of the tests).
  static double NearestAcrossByScan(rwtkl2DGrid* grid, rwtklEdge* edge, double* paired);
  static rwtklCircle InscribedCircle(rwtkl2DGrid* grid, rwtklEdge* edge, double d, double* paired);

private:
  int MeasureEdges(rwtklProgressCallback callback, int faceIndex, int mode, rwtklLoopList* loops,
                   const rwtklRectangle& rect);
  int BuildTriangulation(const rwtklPlaneFrame& frame, double elementSize, class rwmshTriangulation2d* tri);
  void FreeLoops();

  rwtklLoop* m_outer = nullptr;
  rwtklLoopList m_inner;  // owns its loops
  double m_normal[3];
  rwtklSectionMapping* m_mapping = nullptr;
  double m_sectionValue = -1.0;
  std::vector<std::pair<int, int>> m_storedHits;  // (hit facet id, hit face id) of facets read from a file
};
