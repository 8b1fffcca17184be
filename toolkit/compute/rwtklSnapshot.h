// rwtklReserveData and its kinds: stored result snapshots of the analyses.
//
// When an analysis tool gives the document up, its results are stored in the session as a
// snapshot of its kind and every facet is reset; when the tool comes back, the snapshot is put
// back instead of computing again. Kind 0 (rwtklReserveTck) holds, per facet of every face of
// every body in scanning order, the value, third value, ray origin, flags A and B and the hit
// facet; values are in model units (snapshots are taken and restored between computations).
// The hit facet is kept as well because a reset leaves it and a later computation or gap run
// overwrites it, while the restored values and flags describe the stored hit; facets live as
// long as the session, so the pointer stays valid.
// A snapshot owns its item block; the session owns the snapshots. Not thread-safe.
#pragma once

#include <vector>

#include "core/vdPtrArray.h"

class rwtklLibFacet;

class rwtklReserveData {
public:
  virtual ~rwtklReserveData() = default;
  // Records the results of the bodies (a copy of the session's body array; the copy is the
  // snapshot's to free, the bodies are not).
  virtual void Store(vdPtrArray* bodies) = 0;
  // Puts the recorded results back, as far as both the items and the current elements last.
  virtual void Restore(vdPtrArray* bodies) = 0;
  // Rebuilds what Restore needs; the base does nothing.
  virtual int Prepare(vdPtrArray* bodies, double* planePoint, double* planeNormal, double planeValue);
  // 1 for its own kind.
  virtual int IsKind(int kind) = 0;

protected:
  rwtklReserveData() = default;
};

class rwtklReserveTck : public rwtklReserveData {
public:
  void Store(vdPtrArray* bodies) override;
  void Restore(vdPtrArray* bodies) override;
  int IsKind(int kind) override { return kind == 0 ? 1 : 0; }

private:
  struct Item {
    double value;
    double thirdValue;
    double rayOrigin[3];
    int flagA;
    int flagB;
    rwtklLibFacet* hitFacet;
  };
  std::vector<Item> m_items;
};

// A new empty snapshot of the kind; null for a kind this toolkit cannot store.
rwtklReserveData* rwtklCreateReserve(int kind);
// The section kinds (1 section 2-D, 2 section thickness; sections/rwtklSectionSnapshots.cpp):
// Prepare cuts every body again with the plane and returns the first failing cut's code, -1
// without a plane; kind 2's Store removes the section faces it recorded.
rwtklReserveData* rwtklCreateSectionReserve(int kind);
