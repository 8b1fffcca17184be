// rwtklUniformGrid (grid type 0): a regular lattice of cubic cells over a body's box, each cell
// holding the facets whose triangles overlap it. It answers the single-ray and five-ray
// operations (FirstHit), picking (CollectCellsAt) and the sampled sphere test.
//
// Units: cell size, origin and every query point are in the grid's units (those of the facets
// when they were inserted, i.e. scaled units during a computation; see rwtklGrid.h).
// Ownership: the grid owns its cells (one contiguous block, cell (i, j, k) at (i ny + j) nz + k);
// the cells never own their facets. To keep memory compact the grid files facets as int32
// numbers: Insert keeps each facet once in a table with its plane (unit normal and offset) and
// notes the cells it overlaps; Finalize sorts the notes into one block of facet numbers, cell by
// cell in insertion order, which the cells then read. The ray walk reads the planes and touches a
// facet only when the ray meets its plane inside the cell. Facets inserted after Finalize are
// filed by the next Finalize, which also refreshes the planes (after the facets moved, e.g. a body
// scaled back and up again between two computations that reuse the grid).
// Cell counts: at most about 200000 cells, or a quarter of the facet count for bodies of more than
// 800000 facets (so that the facets per cell grow more slowly with very large bodies; the answers
// do not depend on the cell size). A box flat on an axis
// gets one cell on that axis, and a long thin box a larger cell size, so the count can neither
// overflow nor explode.
// Thread-safety: built on one thread; after Finalize FirstHit, IsSphereEmpty and CollectCellsAt
// only read the grid (their scratch is on the caller's stack), so threads may query at once.
#pragma once

#include <vector>

#include "rwtklCell.h"
#include "rwtklGrid.h"

class rwtklUniformGrid : public rwtklGrid {
public:
  // Over the body's box with the requested cell size; empty (invalid) for a null body or a size
  // not above 0.
  rwtklUniformGrid(rwtklLibBody* body, double cellSize);
  // Over the given box (six doubles) with the requested cell size; facetCount, when known, raises
  // the cell cap for very large bodies (see PlanCells).
  rwtklUniformGrid(const double* box, double cellSize, int facetCount = 0);
  ~rwtklUniformGrid() override;

  int GetType() override { return 0; }
  void Finalize(rwtklProgressCallback* progressHolder) override;
  int IsValid() override;
  bool Insert(rwtklLibFacet* facet) override;
  rwtklLibFacet* FirstHit(const double* origin, const double* direction,
                          rwtklOperationParams* params, double* outSquaredDistance,
                          rwtklLibFacet* skip) override;
  bool IsSphereEmpty(rwtklLibFacet* facet, const double* origin, const double* centre,
                     double radius) override;
  double GetCellSize() override { return m_size; }
  void CollectCellsAt(const double* point, vdPtrArray* cells) override;

  int GetCountX() const { return m_nx; }
  int GetCountY() const { return m_ny; }
  int GetCountZ() const { return m_nz; }
  const double* GetOrigin() const { return m_origin; }
  // Cell (i, j, k); null outside the grid.
  rwtklCell* GetCell(int i, int j, int k);
  // The statistics text Finalize formatted (cell counts), empty before.
  const char* GetStatistics() const { return m_statistics; }

  // Cell size and counts for a box and a requested size: the size grows to the cube root of the
  // box volume over 200000 when more cells would be needed; an axis of zero extent gets one cell;
  // when a thin box would still need far more cells the size grows until the count is bounded.
  // Returns false (counts 0) for a size not above 0 or a non-finite box.
  static bool PlanCells(const double* box, double requestedSize, double maxCells, double* outSize,
                        int* outCounts);

  // Candidate index range on one axis for a facet box from b0 to b1: one cell of margin on each
  // side, clamped to 0..n-1 (lo > hi when there is none).
  static void CandidateRange(double b0, double b1, double o, double s, int n, int* lo, int* hi);
  // Indices on one axis for a point at u cell units: two on an interior boundary plane (within
  // 1e-5 cell units), else one; -1 when the point lies outside by more than 1e-5.
  static int AxisIndices(double u, int n, int* out);
  // The triangle a, b, c with box facetBox overlaps the cell box.
  static bool TriangleMeetsCell(const double* facetBox, const double* cellBox, const double* a,
                                const double* b, const double* c);

  // Up to eight cells at the point (see CollectCellsAt), into a caller's fixed array.
  int CellsAt(const double* point, rwtklCell** out);

protected:
  void Build(const double* box, double cellSize, int facetCount);
  // Tests the facets of one cell against the ray; keeps the strictly nearest hit.
  void TestCell(rwtklCell* cell, const double* origin, const double* direction, rwtklLibFacet* skip,
                rwtklLibFacet** best, double* bestSquared);
  // Sphere test over one cell: true when a facet (not parallel to the normal) touches the sphere.
  bool CellTouchesSphere(rwtklCell* cell, const double* normal, const double* centre, double radius);
  void CellBox(const rwtklCell* cell, double* box) const;

  struct Plane {
    double n[3];
    double k;  // n . centroid + k = 0
  };
  void Pack();

  double m_size = 0.0;
  double m_origin[3] = {0.0, 0.0, 0.0};
  std::vector<rwtklLibFacet*> m_table;  // each inserted facet once, in insertion order
  std::vector<Plane> m_planes;          // the table's planes
  std::vector<int32_t> m_index;         // packed facet numbers, cell by cell
  struct Note {
    int32_t cell;
    int32_t item;
  };
  std::vector<Note> m_notes;  // cells overlapped by facets not yet packed
  int m_nx = 0;
  int m_ny = 0;
  int m_nz = 0;
  std::vector<rwtklCell> m_cells;
  char m_statistics[64] = {0};
};
