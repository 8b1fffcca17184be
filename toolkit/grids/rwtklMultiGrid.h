// rwtklMultiGrid (grid type 3): uniform grids of growing cell size over one body (x, 2x, 8x,
// 64x, ...), finest first; each query goes to one of them. Offered by the factory only.
//
// Units: those of the facets (grid units, see rwtklGrid.h). Ownership: owns its uniform grids
// (a vdPtrArray of rwtklUniformGrid pointers); never the facets. Thread-safety: as the uniform
// grid's (queries only read).
#pragma once

#include "core/vdPtrArray.h"
#include "grids/rwtklGrid.h"

class rwtklUniformGrid;

class rwtklMultiGrid : public rwtklGrid {
public:
  // Sub-grids over the body's box; none for a null body or a size not above 0.
  rwtklMultiGrid(rwtklLibBody* body, double cellSize);
  rwtklMultiGrid(const double* box, double cellSize);
  ~rwtklMultiGrid() override;

  int GetType() override { return 3; }
  void Finalize(rwtklProgressCallback* progressHolder) override;
  // True for no sub-grid; false at the first null or invalid one.
  int IsValid() override;
  bool Insert(rwtklLibFacet* facet) override;
  // The finest sub-grid's answer; no hit without sub-grids.
  rwtklLibFacet* FirstHit(const double* origin, const double* direction,
                          rwtklOperationParams* params, double* outSquaredDistance,
                          rwtklLibFacet* skip) override;
  // The sub-grid whose cells are nearest a fifth of the radius answers; empty without sub-grids.
  bool IsSphereEmpty(rwtklLibFacet* facet, const double* origin, const double* centre,
                     double radius) override;

  int GetGridCount() const { return m_grids.GetCount(); }
  rwtklUniformGrid* GetGrid(int index) const;
  const char* GetStatistics() const { return m_statistics; }

private:
  void Build(const double* box, double cellSize);

  vdPtrArray m_grids;
  char m_statistics[64] = {0};
};
