// The body's search grids, picking grid, nearest-facet and last-hit queries, and its mesh-file
// operations.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_set>

#include "compute/rwtklCompute.h"
#include "compute/rwtklOperation.h"
#include "core/rwtklVector.h"
#include "grids/rwtklCell.h"
#include "grids/rwtklGrid.h"
#include "grids/rwtklKdTreeGrid.h"
#include "grids/rwtklUniformGrid.h"
#include "io/rwtklMeshFile.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

rwtklLibBody::rwtklBodyGrids::~rwtklBodyGrids() {
  for (int i = 0; i < m_grids.GetCount(); ++i) delete static_cast<rwtklGrid*>(m_grids[i]);
  m_grids.RemoveAll();
  m_currentGrid = nullptr;
  delete m_pickGrid;
  m_pickGrid = nullptr;
}

namespace {

// Tells the first facet on three vertices from later copies of it (the same three vertex objects
// in any order). A search grid files only the first: copies are the same triangle, so a search
// can tell them apart neither by distance nor by direction, and filing 20,000 copies of one
// triangle in one cell would make every search through it cost 20,000 tests.
class rwtklCopyFilter {
public:
  explicit rwtklCopyFilter(size_t facets) { m_seen.reserve(facets); }
  // True the first time a facet on these vertices is offered.
  bool IsFirst(const rwtklLibFacet* facet) {
    rwtklLibVertex* const* v = facet->GetVertices();
    Key key{{reinterpret_cast<uintptr_t>(v[0]), reinterpret_cast<uintptr_t>(v[1]), reinterpret_cast<uintptr_t>(v[2])}};
    std::sort(key.v, key.v + 3);
    return m_seen.insert(key).second;
  }

private:
  struct Key {
    uintptr_t v[3];
    bool operator==(const Key& o) const { return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2]; }
  };
  struct Hash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<uintptr_t>()(k.v[0]);
      h = h * 1000003u ^ std::hash<uintptr_t>()(k.v[1]);
      h = h * 1000003u ^ std::hash<uintptr_t>()(k.v[2]);
      return h;
    }
  };
  std::unordered_set<Key, Hash> m_seen;
};

}  // namespace

int rwtklLibBody::SelectGrid(double cellSize, int type) {
  for (int i = 0; i < m_search.m_grids.GetCount(); ++i) {
    rwtklGrid* grid = static_cast<rwtklGrid*>(m_search.m_grids[i]);
    if (grid->GetType() == type) {
      m_search.m_currentGrid = grid;
      return 1;
    }
  }
  rwtklGrid* grid = rwtklCreateGrid(this, cellSize, type);
  m_search.m_currentGrid = grid;
  if (grid) m_search.m_grids.Add(grid);
  return 0;
}

void rwtklLibBody::SetUpGrid(rwtklFacetOperation op, rwtklProgressCallback callback, std::atomic<int>* cancel) {
  auto report = [&](int stage, int count) {
    if (callback && callback(stage, count) == 0 && cancel) cancel->store(1, std::memory_order_relaxed);
  };
  auto cancelled = [&]() { return cancel && cancel->load(std::memory_order_relaxed) != 0; };

  const double cellSize = rwtklGridFactor(op) * GetMeanFacetSize();
  report(0, GetFacetCount());
  // A body without facets (every triangle degenerate, or none in its file) has nothing to search:
  // it gets no grid, and the computation answers that it has no valid one.
  if (GetFacetCount() == 0) return;
  if (SelectGrid(cellSize, rwtklGridType(op))) return;
  rwtklGrid* grid = m_search.m_currentGrid;
  if (!grid) return;
  int inserted = 0;
  rwtklCopyFilter copies(static_cast<size_t>(GetFacetCount()));
  for (int i = 0; i < GetFaceCount(); ++i) {
    if (cancelled()) break;
    rwtklLibFace* face = GetFace(i);
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      if (copies.IsFirst(facet)) grid->Insert(facet);
      report(1, ++inserted);
      if (cancelled()) break;
    }
  }
  if (cancelled()) {
    DeleteCurrentGrid();
    return;
  }
  grid->Finalize(nullptr);
}

int rwtklLibBody::PrepareGrid(rwtklFacetOperation op, double extraFactor) {
  // A kept grid is reused as it is: the mean facet size (a pass over every facet) is needed only
  // for a new one.
  const int type = rwtklGridType(op);
  for (int i = 0; i < m_search.m_grids.GetCount(); ++i) {
    rwtklGrid* kept = static_cast<rwtklGrid*>(m_search.m_grids[i]);
    if (kept->GetType() != type) continue;
    // A kd-tree set up for another operation may lack what the sphere search needs.
    if (op == rwtklOpSphere && type == 2) static_cast<rwtklKdTreeGrid*>(kept)->PrepareSphereSearch();
    return SelectGrid(0.0, type) ? 0 : -1;
  }
  if (GetFacetCount() == 0) return -1;  // nothing to search (see SetUpGrid)
  // At the operation's own cell size the grid is SetUpGrid's, set up on several threads.
  if (extraFactor == 0.0) {
    std::atomic<int> cancel(0);
    rwtklSetUpSearchGrid(this, op, rwtklProgress(nullptr, &cancel));
    return m_search.m_currentGrid && m_search.m_currentGrid->GetType() == type ? 0 : -1;
  }
  const double cellSize = (rwtklGridFactor(op) + extraFactor) * GetMeanFacetSize();
  if (SelectGrid(cellSize, type)) return 0;
  rwtklGrid* grid = m_search.m_currentGrid;
  if (!grid) return -1;
  rwtklCopyFilter copies(static_cast<size_t>(GetFacetCount()));
  for (int i = 0; i < GetFaceCount(); ++i) {
    rwtklLibFace* face = GetFace(i);
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      if (copies.IsFirst(facet)) grid->Insert(facet);
    }
  }
  grid->Finalize(nullptr);
  return 0;
}

int rwtklLibBody::PrepareKdTreeGrid() { return PrepareGrid(rwtklOpSphere, 0.0); }

int rwtklLibBody::IsGridValid() const {
  return m_search.m_currentGrid ? m_search.m_currentGrid->IsValid() : 0;
}

void rwtklLibBody::DeleteGrids() {
  for (int i = 0; i < m_search.m_grids.GetCount(); ++i) delete static_cast<rwtklGrid*>(m_search.m_grids[i]);
  m_search.m_grids.RemoveAll();
  m_search.m_currentGrid = nullptr;
}

void rwtklLibBody::DeleteCurrentGrid() {
  rwtklGrid* current = m_search.m_currentGrid;
  if (!current) return;
  const int type = current->GetType();
  for (int i = 0; i < m_search.m_grids.GetCount(); ++i) {
    rwtklGrid* grid = static_cast<rwtklGrid*>(m_search.m_grids[i]);
    if (grid->GetType() == type) {
      m_search.m_grids.RemoveAt(i);
      delete grid;
      break;
    }
  }
  m_search.m_currentGrid = nullptr;
}

// Grid queries read the facets' present positions, so the body is brought to the size its grids
// were built at for the query (and back); the caller's point and radius are in model units.
template <typename Fn>
static auto AtGridSize(rwtklLibBody* body, double gridScale, Fn query) {
  if (gridScale == 1.0) return query(1.0);
  body->Scale(0, gridScale);
  body->SetGridScale(1.0);
  auto result = query(gridScale);
  body->Scale(0, 1.0 / gridScale);
  body->SetGridScale(gridScale);
  return result;
}

int rwtklLibBody::LastHit(const double* origin, double* direction, double* hitPoint) {
  rwtklGrid* grid = m_search.m_currentGrid;
  if (!grid || !origin || !direction) return 0;
  rwtklNormalize(direction);
  double d2 = 1e9;
  rwtklLibFacet* hit = AtGridSize(this, m_search.m_gridScale, [&](double s) {
    const double gridOrigin[3] = {origin[0] * s, origin[1] * s, origin[2] * s};
    rwtklLibFacet* found = grid->LastHit(gridOrigin, direction, &d2);
    d2 /= s * s;
    return found;
  });
  if (!hit) return 0;
  const double distance = std::sqrt(d2);
  if (hitPoint) {
    for (int a = 0; a < 3; ++a) hitPoint[a] = origin[a] + distance * direction[a];
  }
  return 1;
}

rwtklLibFacet* rwtklLibBody::NearestFacet(const double* point, double* radius) {
  rwtklGrid* grid = m_search.m_currentGrid;
  if (!grid || !point || !radius) return nullptr;
  return AtGridSize(this, m_search.m_gridScale, [&](double s) {
    const double gridPoint[3] = {point[0] * s, point[1] * s, point[2] * s};
    double gridRadius = *radius * s;
    rwtklLibFacet* facet = grid->NearestFacetAt(gridPoint, &gridRadius);
    if (facet) *radius = gridRadius / s;
    return facet;
  });
}

void rwtklLibBody::BuildPickGrid() {
  if (m_search.m_pickGrid && m_search.m_pickGridFilled) return;
  if (!m_search.m_pickGrid) m_search.m_pickGrid = new rwtklUniformGrid(this, 0.5 * GetMeanFacetSize());
  for (int i = 0; i < GetFaceCount(); ++i) {
    rwtklLibFace* face = GetFace(i);
    for (int j = 0; j < face->GetFacetCount(); ++j) m_search.m_pickGrid->Insert(face->GetFacet(j));
  }
  m_search.m_pickGrid->Finalize(nullptr);
  m_search.m_pickGridFilled = 1;
  // The pick grid is in the body's present units; remember how those relate to the units of
  // the other grids, so that queries convert correctly whether it was built scaled or not.
  m_search.m_pickGridScale = m_search.m_gridScale;
}

void rwtklLibBody::CollectPickFacets(const double* point, vdPtrArray* facets) {
  if (!m_search.m_pickGrid || !point || !facets) return;
  const double s = m_search.m_gridScale / m_search.m_pickGridScale;
  const double gridPoint[3] = {point[0] * s, point[1] * s, point[2] * s};
  vdPtrArray cells;
  m_search.m_pickGrid->CollectCellsAt(gridPoint, &cells);
  for (int i = 0; i < cells.GetCount(); ++i) {
    rwtklCell* cell = static_cast<rwtklCell*>(cells[i]);
    for (int j = 0; j < cell->Count(); ++j) facets->Add(cell->Get(j));
  }
}

int rwtklLibBody::ReadMeshFile(const char* path, double factor) { return rwtklReadMeshFile(this, path, factor); }
int rwtklLibBody::WriteFile(const char* path) { return rwtklWriteMeshFile(this, path); }
int rwtklLibBody::WriteStl(const char* path) { return rwtklWriteStlFile(this, path); }
int rwtklLibBody::WriteXml(const char* path) { return rwtklWriteXmlFile(this, path); }
int rwtklLibBody::WritePoints(const char* path) { return rwtklWritePointFile(this, path); }
int rwtklLibBody::WriteValues(const char* path) { return rwtklWriteValueFile(this, path); }
