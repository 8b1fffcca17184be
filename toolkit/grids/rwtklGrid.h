// rwtklGrid: abstract search structure over the facets of one body (or, in the gap run, of a set of
// bodies), and the factory that makes a grid by type.
//
// The fourteen virtual operations keep this slot order:
//   0 destructor, 1 GetType, 2 Finalize, 3 IsValid, 4 Insert, 5 FirstHit, 6 LastHit,
//   7 IsSphereEmpty, 8 NearestFacetWithin, 9 LargestFreeSegment, 10 GetCellSize, 11 SlicePlane,
//   12 NearestFacetAt, 13 CollectCellsAt.
// Types: 0 rwtklUniformGrid, 1 rwtklTwoLevelGrid, 2 rwtklKdTreeGrid, 3 rwtklMultiGrid.
//
// Units: every query point, direction and radius is in the grid's own units, i.e. the units of
// the facet positions at the time the facets were inserted. The session scales bodies by a power
// of ten before it builds grids and computes, so the per-facet operations query in those units
// directly, while a caller holding a point in model units (picking, last hit) converts it first
// with rwtklGridPointFromModel and converts distances back with rwtklGridDistanceToModel, using the
// scale the grid was built at. The ray queries report squared distances.
//
// Calling order: create, Insert every facet, Finalize once, then queries. A grid never owns the
// facets it files; it owns its cells, nodes and sub-grids.
//
// Thread-safety: building runs on one thread. After Finalize every query of every grid class here
// only reads the grid and keeps its scratch (visited cells, traversal stacks) on the caller's
// stack, so many threads may query one grid at once and no query allocates on the heap, except
// CollectCellsAt and SlicePlane, which fill the caller's arrays. The one write of a query is the
// hit facet that LargestFreeSegment sets on the facet it measures.
//
// Sphere tests: the cell grids sample the sphere's surface and pass by facets parallel to the
// measured facet; the kd-tree grid answers exactly (no facet but the measured one nearer the
// centre than the radius less 1e-5), which is what the clearance operation needs.
#pragma once

#include <vector>

#include "api/rwtklInterface.h"

class rwtklLibBody;
class rwtklLibFacet;
class rwtklLoopList;
class vdPtrArray;

class rwtklGrid {
public:
  virtual ~rwtklGrid();
  // 0 uniform, 1 two-level, 2 kd-tree, 3 multi-grid.
  virtual int GetType() = 0;
  // Called once after the last facet was inserted; progressHolder may be null.
  virtual void Finalize(rwtklProgressCallback* progressHolder) = 0;
  // Nonzero when the grid can answer queries.
  virtual int IsValid();
  // Files the facet; false when it was filed nowhere.
  virtual bool Insert(rwtklLibFacet* facet) = 0;
  // Nearest facet hit by the ray origin + t direction (t > 1e-5) other than skip; its squared
  // distance goes to outSquaredDistance (1e9 when nothing is hit). params is not read.
  virtual rwtklLibFacet* FirstHit(const double* origin, const double* direction,
                                  rwtklOperationParams* params, double* outSquaredDistance,
                                  rwtklLibFacet* skip) = 0;
  // Farthest facet hit along the ray; default: none (null).
  virtual rwtklLibFacet* LastHit(const double* origin, const double* direction,
                                 double* outSquaredDistance);
  // True when no facet (other than those the grid class ignores, see there) touches the sphere.
  virtual bool IsSphereEmpty(rwtklLibFacet* facet, const double* origin, const double* centre,
                             double radius) = 0;
  // Default: false, nothing changes.
  virtual bool NearestFacetWithin(const double* point, double* radius, rwtklLibFacet** outFacet,
                                  double slack);
  // Radius of the largest empty sphere touching facet at rayOrigin with its centre towards
  // endPoint (which may be overwritten); default: bisection with IsSphereEmpty.
  virtual double LargestFreeSegment(rwtklOperationParams* params, rwtklLibFacet* facet,
                                    const double* rayOrigin, double* endPoint);
  // Cell edge; default 0.0.
  virtual double GetCellSize();
  // Section loops of the plane through planePoint with planeNormal; default -1 (not supported).
  virtual int SlicePlane(const double* planePoint, const double* planeNormal, rwtklLoopList* loops);
  // Nearest facet within radius (in/out); default null.
  virtual rwtklLibFacet* NearestFacetAt(const double* point, double* radius);
  // Appends the cells at the point to cells; default nothing.
  virtual void CollectCellsAt(const double* point, vdPtrArray* cells);

protected:
  rwtklGrid() = default;
  rwtklGrid(const rwtklGrid&) = delete;
  rwtklGrid& operator=(const rwtklGrid&) = delete;
};

// A new empty grid of the type: 0 uniform (body, cellSize), 1 two-level (body, cellSize),
// 2 kd-tree (body; cellSize unused), 3 multi-grid (body, cellSize); null for another type.
rwtklGrid* rwtklCreateGrid(rwtklLibBody* body, double cellSize, int type);
// Deletes *grid when it is not null and sets it to null.
void rwtklDeleteGrid(rwtklGrid** grid);
// The body's mean facet size (the mean longest edge), as rwtklLibBody::GetMeanFacetSize gives it
// bit for bit (the same sum in the same order); the edges are measured on several threads unless
// "VD_NUM_PROCESSORS" is "1".
double rwtklBodyMeanFacetSize(rwtklLibBody* body);
// The same mean over the body's facets already gathered in body order.
double rwtklMeanFacetSize(const std::vector<rwtklLibFacet*>& facets);

// Unit conversion for queries: grids live in the scaled units of the computation. A point in
// model units becomes a grid point by multiplying with the unit scale (a scale of -1, not yet
// computed, counts as 1); a grid distance becomes a model distance by dividing by it.
void rwtklGridPointFromModel(const double* modelPoint, double unitScale, double* gridPoint);
double rwtklGridDistanceToModel(double gridDistance, double unitScale);
