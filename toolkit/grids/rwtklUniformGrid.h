// rwtklUniformGrid (grid type 0): a regular lattice of cubic cells over a body's box, each cell
// holding the facets whose triangles overlap it. It answers the single-ray and five-ray
// operations (FirstHit), picking (CollectCellsAt) and the sampled sphere test.
//
// Units: cell size, origin and every query point are in the grid's units (those of the facets
// when they were inserted, i.e. scaled units during a computation; see rwtklGrid.h).
// Ownership: cell (i, j, k) is number (i ny + j) nz + k; the grid never owns its facets. To keep
// memory compact a cell is no object but a range of one block of int32 facet numbers: Insert
// keeps each facet once in a table with its plane (unit normal and offset) and notes the cells it
// overlaps; Finalize sorts the notes into that block, cell by cell in insertion order, and keeps
// one int32 offset per cell (cell c holds entries start[c] to start[c + 1]), so a cell costs 4
// bytes. GetCell and CollectCellsAt hand out rwtklCell views of those ranges, made on first
// request and owned by the grid (refreshed by every Finalize); a facet added to such a view joins
// the grid's cell and is filed by the next Finalize, like an inserted one. The ray walk reads the
// planes and touches a facet only when the ray meets its plane inside the cell. Facets inserted after Finalize are
// filed by the next Finalize, which also refreshes the planes (after the facets moved, e.g. a body
// scaled back and up again between two computations that reuse the grid).
// Cell counts: at most about two cells per facet (at least 8192) when the facet count is known,
// else about 200000, so that the facets per cell stay few on large bodies while a small body's
// grid stays small (the answers do not depend on the cell size). A box flat on an axis
// gets one cell on that axis, and a long thin box a larger cell size, so the count can neither
// overflow nor explode.
// Thread-safety: built by one caller (InsertMany shares its cell tests among threads, filing in
// facet order); after Finalize FirstHit and IsSphereEmpty only read the grid
// (their scratch is on the caller's stack), so threads may query at once; GetCell and
// CollectCellsAt make their views under a lock.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "grids/rwtklCell.h"
#include "grids/rwtklDefaultInit.h"
#include "grids/rwtklGrid.h"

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
  // FirstHit among the hits whose squared distance is below bound: the facet and distance
  // FirstHit gives when that distance is below bound, else null (and 1e9); the walk stops as
  // soon as no nearer hit can come.
  rwtklLibFacet* FirstHitBelow(const double* origin, const double* direction, double bound,
                               double* outSquaredDistance, rwtklLibFacet* skip);
  double GetCellSize() override { return m_size; }
  void CollectCellsAt(const double* point, vdPtrArray* cells) override;

  int GetCountX() const { return m_nx; }
  int GetCountY() const { return m_ny; }
  int GetCountZ() const { return m_nz; }
  const double* GetOrigin() const { return m_origin; }
  // Cell (i, j, k); null outside the grid. The view stays valid as long as the grid.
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

  // Inserts the facets as Insert would one after the other (the same table, cells and order
  // within every cell); the cells each facet overlaps are found on several threads unless
  // serial. Returns the number of facets filed.
  size_t InsertMany(rwtklLibFacet* const* facets, size_t count, bool serial);

protected:
  void Build(const double* box, double cellSize, int facetCount);
  // Numbers of up to eight cells at the point (as CellsAt), into a caller's fixed array.
  int CellNumbersAt(const double* point, int32_t* out) const;
  // The same cells for the ray walk, mostly without dividing (see the definition).
  // The cells' indices on the three axes go to indices.
  int WalkCellsAt(const double* point, int32_t* out, int (*indices)[3]) const;
  // Tests the facets of cell (ijk[0], ijk[1], ijk[2]), number cell, against the ray; keeps the
  // strictly nearest hit.
  void TestCell(int32_t cell, const int* ijk, const double* origin, const double* direction, rwtklLibFacet* skip,
                rwtklLibFacet** best, double* bestSquared);
  // Sphere test over one cell: true when a facet (not parallel to the normal) touches the sphere.
  bool CellTouchesSphere(int32_t cell, const double* normal, const double* centre, double radius);
  void CellBox(int32_t cell, double* box) const;
  // Appends the numbers of the cells the facet overlaps (the cells Insert files it in, in the
  // same order) to out; only reads the grid.
  void OverlappedCells(rwtklLibFacet* facet, std::vector<int32_t>* out) const;
  // The view of a cell, made on first request.
  rwtklCell* ViewOf(int32_t cell);
  // Files the facet in the cell at the next Finalize (a view's Add).
  void FileInCell(int32_t cell, rwtklLibFacet* facet);
  void PushNote(int32_t cell, int32_t item);

  struct Plane {
    double n[3];
    double k;  // n . centroid + k = 0
  };
  static void SetPlane(rwtklLibFacet* facet, Plane* plane);
  void Pack();

  double m_size = 0.0;
  double m_inverseSize = 0.0;  // 1 / m_size
  double m_origin[3] = {0.0, 0.0, 0.0};
  // Filled by the workers: resize leaves the new elements unset.
  rwtklFillVector<rwtklLibFacet*> m_table;  // each inserted facet once, in insertion order
  rwtklFillVector<Plane> m_planes;          // the table's planes
  rwtklFillVector<int32_t> m_index;         // packed facet numbers, cell by cell
  struct Note {
    int32_t cell;
    int32_t item;
  };
  // Cells overlapped by facets not yet packed, in blocks of fixed capacity: no growth copy, so
  // the notes of a large body never need twice their size.
  std::vector<std::vector<Note>> m_notes;
  size_t m_noteCount = 0;
  std::vector<int32_t> m_scratch;  // Insert's cells of one facet
  int m_nx = 0;
  int m_ny = 0;
  int m_nz = 0;
  size_t m_cellCount = 0;
  std::vector<int32_t> m_start;  // m_cellCount + 1 offsets into m_index
  // Bit c set when cell c holds facets; made by Finalize, or by InsertMany when it packs the
  // block itself (empty before, and after a change of the packed block until the next Finalize).
  std::vector<uint64_t> m_filled;
  long m_filledCount = 0;        // the bits set
  bool m_filledCurrent = false;  // the bits are those of the packed block as it stands
  bool MayHold(int32_t cell) const {
    return m_filled.empty() || ((m_filled[static_cast<size_t>(cell) >> 6] >> (cell & 63)) & 1u) != 0;
  }
  // A cell's view: reads the cell's range of the grid's block (set by the grid at every
  // Finalize); a facet added to it is filed in the grid's cell.
  class CellView : public rwtklCell {
  public:
    CellView(int i, int j, int k, rwtklUniformGrid* grid, int32_t number)
        : rwtklCell(i, j, k), m_grid(grid), m_number(number) {}
    void Add(rwtklLibFacet* facet) override {
      if (facet) m_grid->FileInCell(m_number, facet);
    }
    rwtklUniformGrid* m_grid;
    int32_t m_number;
  };
  std::mutex m_viewLock;
  std::map<int32_t, std::unique_ptr<CellView>> m_views;
  char m_statistics[64] = {0};
};
