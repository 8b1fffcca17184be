#include "voxel/tklVoxelComparison.h"

#include <sys/stat.h>

#include "core/rwtklBox.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"

tklVoxelComparison::tklVoxelComparison(const std::string& currentPath, const std::string& basePath,
                                       double voxelSize)
    : m_voxelSize(voxelSize) {
  m_handle = rwtklCreateSession(&m_session);
  m_current = Load(currentPath);
  m_base = Load(basePath);
}

tklVoxelComparison::~tklVoxelComparison() {
  if (m_handle) rwtklDestroySession(m_handle);
}

rwtklLibBody* tklVoxelComparison::Load(const std::string& path) {
  // Only a regular file is read: opening a named pipe or a device could wait for ever, and a
  // folder opens but reads as nothing.
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  return rwtklAddBody(m_handle, 0, 0, path.c_str(), 1.0);
}

long long tklVoxelComparison::CountFacets(rwtklLibBody* body) {
  if (!body) return 0;
  long long n = 0;
  for (int i = 0; i < body->GetFaceCount(); ++i)
    if (rwtklLibFace* face = body->GetFace(i)) n += face->GetFacetCount();
  return n;
}

bool tklVoxelComparison::GetBox(double* box) const {
  bool any = false;
  double other[6];
  for (rwtklLibBody* body : {m_current, m_base}) {
    // A body without triangles has no box (it answers zeros, which would pull the union to the
    // origin).
    if (CountFacets(body) == 0) continue;
    if (!any) {
      body->GetBox(box);
      any = true;
    } else {
      body->GetBox(other);
      rwtklBoxUnion(box, other, box);
    }
  }
  return any;
}

int tklVoxelComparison::Compute() {
  if (!m_current || !m_base) return m_status = kNotLoaded;
  // Refused before any grid is made: without a triangle the base box is undefined, and without
  // extent the cell edge would be 0.
  if (CountFacets(m_base) == 0) return m_status = kNoGeometry;
  if (!m_grid.Build(m_current, m_base, m_voxelSize)) return m_status = kNoGeometry;
  return m_status = m_grid.GetNonEmptyCount() > 0 ? kOk : kNothingCounted;
}
