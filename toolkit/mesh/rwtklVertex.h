// rwtklVertex: interface of a merged mesh vertex (the corner shared by the facets around it).
//
// Slots 0 to 5 are rwtklEntity's; the vertex slots follow in this order. The only implementation
// is rwtklLibVertex, which the callers name in the signatures. Positions in model units.
// Not thread-safe for writing; the const operations may be called from several threads at once.
#pragma once

#include <cstdint>

#include "mesh/rwtklEntity.h"

class rwtkl3DEdge;
class rwtklLibFacet;
class rwtklLibVertex;

class rwtklVertex : public rwtklEntity {
public:
  virtual int GetIndex() const = 0;                                          // 6
  virtual void GetPosition(double* out) const = 0;                           // 7
  virtual intptr_t GetUserValue() const = 0;                                 // 8
  virtual void SetUserValue(intptr_t value) = 0;                             // 9
  virtual int GetFacetCount() const = 0;                                     // 10
  virtual rwtklLibFacet* GetFacet(int index) const = 0;                      // 11
  virtual void GetNormal(double* out) const = 0;                             // 12
  virtual double GetMeanValue() const = 0;                                   // 13
  virtual void SetValue(double value) = 0;                                   // 14
  virtual rwtkl3DEdge* GetEdge(rwtklLibVertex* other, int* existed) = 0;     // 15
  virtual void RemoveEdge(rwtklLibVertex* other) = 0;                        // 16
  virtual bool HasOnlyGoodFacets() const = 0;                                // 17

  // The name the view uses for slot 13 (a plain member; the slot order stays as listed).
  double GetSmoothedValue() const { return GetMeanValue(); }

protected:
  rwtklVertex() = default;
};
