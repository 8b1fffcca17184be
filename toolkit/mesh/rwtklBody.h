// rwtklBody: interface of a mesh body (one solid of the analysed model).
//
// Slots 0 to 5 are rwtklEntity's; the body slots follow in this order. Slots 14 to 17 (section
// faces) and slot 27 (plane cut) are added with the section operations, where the comments
// below say. The only implementation is rwtklLibBody. Points and radii of the search and
// picking operations are in model units. Not thread-safe for writing; the const operations may
// run concurrently.
#pragma once

#include <cstdint>

#include "mesh/rwtklEntity.h"

class rwtklLibBody;
class rwtklLibFace;
class rwtklLibFacet;
class rwtklLibVertex;
class rwtklSectionFace;
class vdPtrArray;

class rwtklBody : public rwtklEntity {
public:
  virtual rwtklLibFace* AddFace(int id, intptr_t userValue) = 0;                           // 6
  virtual rwtklLibVertex* AddVertex(double x, double y, double z, intptr_t userValue) = 0; // 7
  virtual int GetFaceCount() const = 0;                                                    // 8
  virtual rwtklLibFace* GetFace(int index) const = 0;                                      // 9
  virtual int GetId() const = 0;                                                           // 10
  virtual intptr_t GetUserValue() const = 0;                                               // 11
  virtual void SetUserValue(intptr_t value) = 0;                                           // 12
  virtual int WriteFile(const char* path) = 0;                                              // 13
  virtual rwtklSectionFace* AddSectionFace() = 0;                                          // 14
  virtual int GetSectionFaceCount() const = 0;                                             // 15
  virtual rwtklSectionFace* GetSectionFace(int index) const = 0;                           // 16
  virtual void RemoveSectionFaces() = 0;                                                   // 17
  virtual int LastHit(const double* origin, double* direction, double* hitPoint) = 0;       // 18
  virtual rwtklLibFacet* NearestFacet(const double* point, double* radius) = 0;             // 19
  virtual void BuildTopology() = 0;                                                        // 20
  virtual void AlignTo(rwtklLibBody* other) = 0;                                           // 21
  virtual int GetVertexCount() const = 0;                                                  // 22
  virtual rwtklLibVertex* GetVertex(int index) const = 0;                                  // 23
  virtual void BuildPickGrid() = 0;                                                        // 24
  virtual void CollectPickFacets(const double* point, vdPtrArray* facets) = 0;             // 25
  virtual int WriteStl(const char* path) = 0;                                              // 26
  virtual int CutWithPlane(double* origin, double* normal) = 0;                             // 27

  // The name the analyses use for slot 19 (a plain member; the slot order stays as listed).
  rwtklLibFacet* FindNearestFacet(const double* point, double* radius) { return NearestFacet(point, radius); }
  // The name the documents and panels use for slot 17.
  void ClearSectionFaces() { RemoveSectionFaces(); }

protected:
  rwtklBody() = default;
};
