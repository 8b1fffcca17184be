// rwtklBody: interface of a mesh body (one solid of the analysed model).
//
// Slots 0 to 5 are rwtklEntity's; the body slots follow in this order. Slot 13 (mesh-file
// writing), slots 14 to 19 (section faces, last hit and nearest facet through the search grid)
// and slots 24 to 27 (picking grid, STL writing, plane cut) are added with the grid, section and
// mesh-file operations, where the comments below say. The only implementation is rwtklLibBody.
// Not thread-safe for writing; the const operations may run concurrently.
#pragma once

#include <cstdint>

#include "rwtklEntity.h"

class rwtklLibBody;
class rwtklLibFace;
class rwtklLibVertex;

class rwtklBody : public rwtklEntity {
public:
  virtual rwtklLibFace* AddFace(int id, intptr_t userValue) = 0;                           // 6
  virtual rwtklLibVertex* AddVertex(double x, double y, double z, intptr_t userValue) = 0; // 7
  virtual int GetFaceCount() const = 0;                                                    // 8
  virtual rwtklLibFace* GetFace(int index) const = 0;                                      // 9
  virtual int GetId() const = 0;                                                           // 10
  virtual intptr_t GetUserValue() const = 0;                                               // 11
  virtual void SetUserValue(intptr_t value) = 0;                                           // 12
  // slot 13: mesh-file writing, added with the mesh files
  // slots 14 to 17: section faces, added with the plane cut
  // slots 18 and 19: last hit and nearest facet, added with the search grids
  virtual void BuildTopology() = 0;                                                        // 20
  virtual void AlignTo(rwtklLibBody* other) = 0;                                           // 21
  virtual int GetVertexCount() const = 0;                                                  // 22
  virtual rwtklLibVertex* GetVertex(int index) const = 0;                                  // 23
  // slots 24 to 27: picking grid, STL writing and plane cut, added with the search grids

protected:
  rwtklBody() = default;
};
