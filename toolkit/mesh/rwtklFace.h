// rwtklFace: interface of a mesh face (one CAD face of a body: its facets and its surface).
//
// Slots 0 to 5 are rwtklEntity's; the face slots follow in this order. Slot 18, slots 20 to 33
// and slot 40 belong to the section faces, which add them where the comments below say, so that
// the face slots keep their positions. The only implementation is rwtklLibFace.
// Not thread-safe for writing; the const operations may run concurrently.
#pragma once

#include <cstdint>

#include "mesh/rwtklEntity.h"

class rwtklLibBody;
class rwtklLibFace;
class rwtklLibFacet;
class rwtklLibVertex;
struct rwtklFaceSurface;

class rwtklFace : public rwtklEntity {
public:
  virtual rwtklLibVertex* AddVertex(double x, double y, double z, intptr_t userValue) = 0;   // 6
  virtual rwtklLibFacet* AddFacet(rwtklLibVertex* a, rwtklLibVertex* b, rwtklLibVertex* c, int id,
                                  intptr_t userValue) = 0;                                   // 7
  virtual int GetFacetCount() const = 0;                                                     // 8
  virtual rwtklLibFacet* GetFacet(int index) const = 0;                                      // 9
  virtual int GetId() const = 0;                                                             // 10
  virtual rwtklLibBody* GetBody() const = 0;                                                 // 11
  virtual rwtklLibFacet* GetFacetById(int id) const = 0;                                     // 12
  virtual intptr_t GetUserValue() const = 0;                                                 // 13
  virtual void SetUserValue(intptr_t value) = 0;                                             // 14
  virtual int GetSurfaceType() const = 0;                                                    // 15
  virtual int GetSurfaceId() const = 0;                                                      // 16
  virtual double GetRadius() const = 0;                                                      // 17
  // slot 18: section-face operation (plane normal), added with the section faces
  virtual bool IsNeighbourFace(const rwtklLibFace* face) const = 0;                          // 19
  // slots 20 to 33: section-face operations (loops, triangulation, plane mapping), added with
  // the section faces
  virtual int GetAnalysisFlag() const = 0;                                                   // 34
  virtual bool IsPlanar() const = 0;                                                         // 35
  virtual int GetConvexity() const = 0;                                                      // 36
  virtual void SetSurface(const rwtklFaceSurface* record) = 0;                               // 37
  virtual int GetAxisPoint(const double* point, double* out) const = 0;                      // 38
  virtual const rwtklFaceSurface* GetSurface() const = 0;                                    // 39
  // slot 40: section-face operation (section value), added with the section faces

  // Names the analyses and the view use for the operations above. They are plain members, not
  // slots, so the slot order stays as listed; each forwards to its slot.
  rwtklLibFacet* FindFacet(int id) const { return GetFacetById(id); }
  // Faces on one geometric surface share this id (-1 none).
  int GetSiblingId() const { return GetSurfaceId(); }
  // The convexity field of a cylinder or torus face (1 convex, 0 concave, -1 not classified).
  int IsConvex() const { return GetConvexity(); }
  // The CAD side marked the face for analysis (analysis flag 1).
  bool IsSelected() const { return GetAnalysisFlag() == 1; }
  bool IsAdjacentTo(const rwtklLibFace* face) const { return IsNeighbourFace(face); }
  int ProjectOntoAxis(const double* point, double* out) const { return GetAxisPoint(point, out); }

protected:
  rwtklFace() = default;
};
