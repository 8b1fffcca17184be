// rwtklFacet: interface of a mesh facet, the triangle that carries every per-triangle result.
//
// Slots 0 to 5 are rwtklEntity's; the 59 facet slots follow in this order (6 to 64). The only
// implementation is rwtklLibFacet, which the signatures name. Values follow the toolkit's
// convention: -1 not computed, -2 no result, -3 skipped, 0 contact, > 0 a distance in model units.
// Writes come from the thread that owns the facet's face; const operations may run concurrently.
#pragma once

#include <cstdint>

#include "mesh/rwtklEntity.h"

class rwtkl3DEdge;
class rwtklLibFace;
class rwtklLibFacet;
class rwtklLibVertex;
struct rwtklFacetRayRecord;

class rwtklFacet : public rwtklEntity {
public:
  virtual rwtklLibVertex* const* GetVertices() const = 0;                                 // 6
  virtual void GetNormal(double* out) const = 0;                                          // 7
  virtual void SetNormal(double* vector) = 0;                                             // 8
  virtual int GetId() const = 0;                                                          // 9
  virtual rwtklLibFace* GetFace() const = 0;                                              // 10
  virtual void SetHitFacet(rwtklLibFacet* facet) = 0;                                     // 11
  virtual rwtklLibFacet* GetHitFacet() const = 0;                                         // 12
  virtual intptr_t GetUserValue() const = 0;                                              // 13
  virtual void SetUserValue(intptr_t value) = 0;                                          // 14
  virtual rwtklFacetRayRecord* GetRayRecord() const = 0;                                  // 15
  virtual double GetArea() const = 0;                                                     // 16
  virtual void GetCentroid(double* out) const = 0;                                        // 17
  virtual void GetAreaVector(double* out) const = 0;                                      // 18
  virtual bool IsCutByPlane(const double* point, const double* normal) const = 0;         // 19
  virtual rwtklLibFacet* GetFacetAcrossEdgeWithApex(rwtklLibVertex* a, rwtklLibVertex* b,
                                                    rwtklLibVertex** apex) const = 0;     // 20
  virtual rwtklLibFacet* GetFacetAcrossEdge(rwtklLibVertex* a, rwtklLibVertex* b) const = 0;  // 21
  virtual rwtklLibFacet* GetNeighbour(int index) const = 0;                               // 22
  virtual bool IsNeighbour(const rwtklLibFacet* facet) const = 0;                         // 23
  virtual bool TouchesFace(const rwtklLibFace* face) const = 0;                           // 24
  virtual int IsDone() const = 0;                                                         // 25
  virtual void SetDone(int done) = 0;                                                     // 26
  virtual bool IsOnFaceBorder() const = 0;                                                // 27
  virtual bool HasForeignNeighbour() const = 0;                                           // 28
  virtual void SetValue(double value) = 0;                                                // 29
  virtual void SetDisplayValue(const double& value) = 0;                                  // 30
  virtual rwtkl3DEdge* const* GetEdges() const = 0;                                       // 31
  virtual rwtkl3DEdge* GetSharedEdge(const rwtklLibFacet* facet) const = 0;               // 32
  virtual rwtklLibVertex* GetSharedVertex(const rwtklLibFacet* facet) const = 0;          // 33
  virtual double GetThirdValue() const = 0;                                               // 34
  virtual void SetThirdValue(const double& value) = 0;                                    // 35
  virtual void GetRayOrigin(double* out) const = 0;                                       // 36
  virtual void SetRayOriginAtVertex(const rwtklLibVertex* vertex) = 0;                    // 37
  virtual void SetRayOrigin(const double* point) = 0;                                     // 38
  virtual void ResetRayOrigin() = 0;                                                      // 39
  virtual void SetConcave(int concave) = 0;                                               // 40
  virtual int IsConcave() const = 0;                                                      // 41
  virtual bool HitsAcrossBorder() const = 0;                                              // 42
  virtual bool CanSee(rwtklLibFacet* facet) const = 0;                                    // 43
  virtual bool SharesHitFace(const rwtklLibFacet* facet) const = 0;                       // 44
  virtual bool IsRayOriginAtCentroid() const = 0;                                         // 45
  virtual bool HitNearEdge(int mode) const = 0;                                           // 46
  virtual rwtklLibVertex* GetRayOriginVertex() const = 0;                                 // 47
  virtual void GetHitPoint(int mode, double* out) const = 0;                              // 48
  virtual bool IsAroundVertices(const rwtklLibFacet* facet) const = 0;                    // 49
  virtual bool HitsNeighbourFaceOf(const rwtklLibFace* face) const = 0;                   // 50
  virtual void ComputeThirdValue(int sameSurfaceFlag) = 0;                                // 51
  virtual int GetFlagA() const = 0;                                                       // 52
  virtual int GetFlagB() const = 0;                                                       // 53
  virtual void ClassifyHit(int mode, int sameSurfaceFlag) = 0;                            // 54
  virtual void SetFlagC(int flag) = 0;                                                    // 55
  virtual int GetFlagC() const = 0;                                                       // 56
  virtual void SetFlagA(int flag) = 0;                                                    // 57
  virtual void SetFlagB(int flag) = 0;                                                    // 58
  virtual void CheckOrientation() = 0;                                                    // 59
  virtual void SetId(int id) = 0;                                                         // 60
  virtual void ComputeValueJumps() = 0;                                                   // 61
  virtual double GetValueJump() const = 0;                                                // 62
  virtual double GetThirdValueJump() const = 0;                                           // 63
  virtual void Reset() = 0;                                                               // 64

  // Names the analyses and the view use for some of the slots above; plain members, so the slot
  // order stays as listed.
  bool IntersectsBox(const double* box) { return IsInBox(box); }
  bool IsOnFaceBoundary() const { return IsOnFaceBorder(); }
  bool HitsSameFacesAs(const rwtklLibFacet* facet) const { return SharesHitFace(facet); }
  bool HitTouchesFace(const rwtklLibFace* face) const { return HitsNeighbourFaceOf(face); }
  // Set by the display-value pass: the hit was classified near an edge (or as a sliver hit).
  bool IsSuppressed() const { return GetFlagC() != 0; }

  // The analyses' exclusion mark (an edge filter, or a temporary mark of a region search). The
  // toolkit never reads it; a reset (also the one a computation starts with) clears it. It is
  // a field of its own: the work-list and done marks belong to the compute road.
  int IsExcluded() const { return m_excludedMark; }
  void SetExcluded(int mark) { m_excludedMark = mark; }

protected:
  rwtklFacet() = default;

  int m_excludedMark = 0;
};
