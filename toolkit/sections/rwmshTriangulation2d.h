// rwmshTriangulation2d: the 2-D constrained triangulation of a section face's loops (an outer
// loop and holes, in the face's plane coordinates), with rwmshPoint2d and rwmshTriangle2d.
//
// The loops are cleaned (near and collinear points dropped) and subdivided so that no loop edge
// is much longer than the spacing (the longest loop edge times the element size, at least the
// minimum spacing); the region is then triangulated on those points so that every loop edge is a
// triangle edge, and flips reduce the largest angles. RefineInterior adds interior points layer by
// layer from the boundary inwards. Triangles come out counter-clockwise.
// The triangulation owns its points and triangles. Plain C++ on the caller's thread.
#pragma once

#include <cstddef>
#include <vector>

#include "sections/rwtklPointBuckets.h"

struct rwmshPoint2d {
  double x = 0.0;
  double y = 0.0;
  double spacing = 0.0;  // local element size
  int boundary = 0;      // 1 for loop points and points added on loop edges
  int removed = 0;       // 1 once preparation dropped it from its loop
};

struct rwmshTriangle2d {
  rwmshPoint2d* corner[3] = {nullptr, nullptr, nullptr};
};

class rwmshTriangulation2d {
public:
  rwmshTriangulation2d() = default;
  virtual ~rwmshTriangulation2d();
  rwmshTriangulation2d(const rwmshTriangulation2d&) = delete;
  rwmshTriangulation2d& operator=(const rwmshTriangulation2d&) = delete;

  // (x, y) pairs; points equal (1e-5 per coordinate) to an earlier point are dropped.
  void SetOuterLoop(const double* xy, int count);
  void SetHoleCount(int count);
  void SetHole(const double* xy, int count, int index);

  // 0 done; -1 an element size or minimum spacing that is not finite, a size not above 0, or no
  // holes and fewer than 4 outer points after preparation; 3001 an outer loop of fewer than 3
  // points or a region that cannot be triangulated (everything is cleared then).
  int Triangulate(double elementSize, double minSpacing);
  // Cleans and subdivides the loops; *elementSize becomes the spacing used.
  virtual int Prepare(double* elementSize, double minSpacing);
  // Interior points, layer by layer, then a final flip pass. Returns 1 when the last pass flipped.
  int RefineInterior();

  const std::vector<rwmshTriangle2d*>& GetTriangles() const { return m_triangles; }
  int GetTriangleCount() const { return static_cast<int>(m_triangles.size()); }
  // min x, min y, max x, max y of the input loop points (1e9, 1e9, -1e9, -1e9 before any).
  void GetBox(double* out) const;
  // 1 when q lies inside the outer loop and outside every hole.
  int InsideDomain(const double* q) const;
  void Clear();

  // Loops after preparation (tests).
  int GetOuterLoopCount() const { return static_cast<int>(m_outer.size()); }
  const rwmshPoint2d* GetOuterPoint(int i) const { return m_outer[static_cast<std::size_t>(i)]; }
  int GetHoleCount() const { return static_cast<int>(m_holes.size()); }
  int GetHolePointCount(int h) const { return static_cast<int>(m_holes[static_cast<std::size_t>(h)].size()); }
  const rwmshPoint2d* GetHolePoint(int h, int i) const { return m_holes[static_cast<std::size_t>(h)][static_cast<std::size_t>(i)]; }

private:
  using Loop = std::vector<rwmshPoint2d*>;
  rwmshPoint2d* NewPoint(double x, double y, int boundary);
  void SetLoop(Loop* loop, const double* xy, int count);
  void CleanLoop(Loop* loop);
  void Subdivide(Loop* loop, double s);
  int Build();
  // Max-angle flips of every edge that is no loop edge, in passes until none flips; 1 when any did.
  int FlipPass(int maxPasses);
  bool InsidePolygon(const Loop& loop, const double* q) const;
  void SplitTriangle(std::size_t index, rwmshPoint2d* p);

  std::vector<rwmshPoint2d*> m_points;  // owned
  rwtklPointBuckets m_buckets{1e-5};     // m_points by number, for the equal-point search
  std::vector<rwmshTriangle2d*> m_triangles;  // owned
  Loop m_outer;
  std::vector<Loop> m_holes;
  double m_box[4] = {1e9, 1e9, -1e9, -1e9};
  double m_spacing = 0.0;
};
