// Per-facet thickness operations: the short-lived operation objects behind the entries
// rwtklOp1Ray, rwtklOp5Ray, rwtklOpSphere and rwtklOpClearance (rwtklInterface.h), and the
// section-thickness measurement the gap run uses.
//
// Each object lives for one facet as a local of its entry and holds no state; it reads the
// facet's body's current search grid and writes only the facet it computes (the entries then
// preset neighbours). Distances are in the units of the grid and facets (the session's scaled
// units during a computation). Objects are not shared between threads; several threads may run
// their own objects over one grid at once (grid queries only read).
#pragma once

#include "api/rwtklInterface.h"
#include "core/rwtklVector.h"

class rwtklGrid;

// Ray directions of one facet, on the stack: the ray operations fire at most five rays.
struct rwtklRayDirections {
  rwtklVector m_dir[5];
  int m_count = 0;
  void Clear() { m_count = 0; }
  void Add(const rwtklVector& v) {
    if (m_count < 5) m_dir[m_count++] = v;
  }
};

class rwtklOperation {
public:
  virtual ~rwtklOperation() = default;
  virtual int Compute(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) = 0;
  // The point rays start from: the facet's ray origin.
  virtual void GetRayOrigin(rwtklLibFacet* facet, double* out);
  // Discards the facet's ray record.
  virtual int ResetFacet(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet);
  virtual void BuildRays(rwtklLibFacet* facet, rwtklRayDirections* directions) = 0;
  virtual int AcceptHit(rwtklLibFacet* facet, rwtklLibFacet* hit, rwtklOperationParams* params) = 0;
  virtual int ComputeSection(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet);

protected:
  rwtklOperation() = default;
};

// The ray-firing computation: the nearest hit over the rays the subclass builds.
class rwtklRayFiring : public rwtklOperation {
public:
  int Compute(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) override;
  // The hit facet's normal lies within the maximum angle of the direction opposite the facet's.
  int AcceptHit(rwtklLibFacet* facet, rwtklLibFacet* hit, rwtklOperationParams* params) override;
};

// One ray along the facet normal.
class rwtkl1RayThickness : public rwtklRayFiring {
public:
  void BuildRays(rwtklLibFacet* facet, rwtklRayDirections* directions) override;
};

// The normal and four rays tilted 45 degrees from it.
class rwtkl5RayThickness : public rwtklRayFiring {
public:
  void BuildRays(rwtklLibFacet* facet, rwtklRayDirections* directions) override;
};

// The largest inscribed sphere touching the facet at its ray origin (diameter = value).
class rwtklSphereThickness : public rwtkl1RayThickness {
public:
  int Compute(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) override;
};

// Whether a sphere of the params' diameter fits against the facet outside the material:
// value 0 when it does, the diameter when it does not.
class rwtklSphereClearance : public rwtklSphereThickness {
public:
  int Compute(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) override;
};

// Distance from the facet's centre to the nearest facet of the grid (section and gap values).
class rwtklSectionThickness : public rwtkl1RayThickness {
public:
  void GetRayOrigin(rwtklLibFacet* facet, double* out) override;
  int ComputeSection(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) override;

private:
  int BoxSearch(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet,
                double* radius);
};

// Concave-corner pass after the sphere operation: retries the facet from the corners of the
// edges it shares with neighbours it can see, keeping a retry only when it is smaller.
int rwtklConcaveCornerPass(rwtklHandle h, rwtklLibFacet* facet, rwtklOperationParams* params);

// The grid type and cell factor (times the mean facet size) an operation needs.
int rwtklGridType(rwtklFacetOperation op);
double rwtklGridFactor(rwtklFacetOperation op);

// True for the operations whose value depends only on the facet itself and the grid (not on
// values preset by neighbours): their facets may be computed in any order.
bool rwtklIsOrderIndependent(rwtklFacetOperation op);
