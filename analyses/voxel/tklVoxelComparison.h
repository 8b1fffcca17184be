// tklVoxelComparison: two meshes with a value per triangle compared cell by cell.
//
// Made from the path of the current file, the path of the base file (".xml" triangle files with
// a value each, or ".stl"/".STL", whose triangles carry no value and are never counted) and the
// voxel size in percent. The constructor creates a toolkit session of its own and loads both
// files into it as bodies (id 0, user value 0, scale 1), reading the two at the same time; a path
// that names no regular file is not opened at all (a named pipe would block the read), and a file
// the toolkit cannot read leaves its body missing (as a body that does not load, it stays in the
// session, empty or partly read, and is never used). Compute builds the grid over the base mesh's box (tklVoxelGrid) and answers
// a status:
//   kOk             cells were counted;
//   kNotLoaded      an input did not load as a mesh;
//   kNoGeometry     the base mesh has no triangle, or its box no extent, or the voxel size lies
//                   outside 0.5 to 100: no grid is made;
//   kNothingCounted the grid was made but no cell counted a triangle.
// Nothing here needs Qt or GL.
//
// Ownership: owns the session (and so both bodies) and the grid. Not thread-safe; Compute uses
// helper threads of its own and returns when they are done.
#pragma once

#include <string>

#include "api/rwtklInterface.h"
#include "voxel/tklVoxelGrid.h"

class rwtklLibBody;

class tklVoxelComparison {
 public:
  enum Status { kOk = 0, kNotLoaded = 1, kNoGeometry = 2, kNothingCounted = 3 };

  tklVoxelComparison(const std::string& currentPath, const std::string& basePath, double voxelSize);
  ~tklVoxelComparison();
  tklVoxelComparison(const tklVoxelComparison&) = delete;
  tklVoxelComparison& operator=(const tklVoxelComparison&) = delete;

  // The union of the boxes of the loaded inputs that hold triangles (the current body's box
  // widened by the base body's); false, box unchanged, when neither holds one.
  bool GetBox(double* box) const;
  int Compute();
  // The grid's non-empty cells, with their cubes and values (see tklVoxelGrid::Draw).
  void Draw(const tklVoxelGrid::CellVisitor& visit) const { m_grid.Draw(visit); }
  // The range of the non-empty cells' values; false, outputs unchanged, when there is none.
  bool GetRange(double* minimum, double* maximum) const { return m_grid.GetRange(minimum, maximum); }

  const tklVoxelGrid& GetGrid() const { return m_grid; }
  rwtklLibBody* GetCurrentBody() const { return m_current; }
  rwtklLibBody* GetBaseBody() const { return m_base; }
  double GetVoxelSize() const { return m_voxelSize; }
  int GetStatus() const { return m_status; }

  // The triangles of the body; 0 for a missing body.
  static long long CountFacets(rwtklLibBody* body);

 private:
  // A path that names a regular file (the only kind that is read).
  static bool Usable(const std::string& path);

  rwtklSession* m_session = nullptr;  // owned, through rwtklDestroySession
  rwtklHandle m_handle = nullptr;
  tklVoxelGrid m_grid;
  rwtklLibBody* m_current = nullptr;  // belongs to the session
  rwtklLibBody* m_base = nullptr;     // belongs to the session
  double m_voxelSize;
  int m_status = kOk;
};
