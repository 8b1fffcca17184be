#include "voxel/tklVoxelComparison.h"

#include <sys/stat.h>

#include <system_error>
#include <thread>

#include "core/rwtklBox.h"
#include "io/rwtklMeshFile.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"

tklVoxelComparison::tklVoxelComparison(const std::string& currentPath, const std::string& basePath,
                                       double voxelSize)
    : m_voxelSize(voxelSize) {
  m_handle = rwtklCreateSession(&m_session);
  // Both bodies are added first (empty), then the two files are read at the same time: the
  // reader works on one body each and shares nothing between them.
  rwtklLibBody* current = Usable(currentPath) ? rwtklAddBody(m_handle, 0, 0, nullptr, 1.0) : nullptr;
  rwtklLibBody* base = Usable(basePath) ? rwtklAddBody(m_handle, 0, 0, nullptr, 1.0) : nullptr;
  bool currentRead = false;
  std::thread reader;
  auto readCurrent = [&] { currentRead = rwtklReadMeshFile(current, currentPath.c_str(), 1.0) == 1; };
  if (current && base) {
    try {
      reader = std::thread(readCurrent);
    } catch (const std::system_error&) {
      readCurrent();  // no second thread: one file after the other
    }
  } else if (current) {
    readCurrent();
  }
  const bool baseRead = base && rwtklReadMeshFile(base, basePath.c_str(), 1.0) == 1;
  if (reader.joinable()) reader.join();
  m_current = currentRead ? current : nullptr;
  m_base = baseRead ? base : nullptr;
}

tklVoxelComparison::~tklVoxelComparison() {
  if (m_handle) rwtklDestroySession(m_handle);
}

bool tklVoxelComparison::Usable(const std::string& path) {
  // Only a regular file is read: opening a named pipe or a device could wait for ever, and a
  // folder opens but reads as nothing.
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
