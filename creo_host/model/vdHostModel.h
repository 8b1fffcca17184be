// The host's part model: one shape read from a STEP or BREP file, with its faces as the host's
// surfaces, the free shells as quilts, the layers a script defines, and the unit and save state.
//
// Closed faces (a full cylinder or torus) are split in two, as a CAD host keeps them, so that the
// halves of one hole are two surfaces on one geometric surface. Surfaces carry ids 100 + their
// index in face order (solid faces first, then quilt faces); quilts ids 900 + q and features
// 950 + q; the model id is 1.
//
// The triangulation a tessellation asks for is made with BRepMesh on a copy of the shape, so a
// second tessellation with another chord height never sees the first one's triangles.
//
// Owned by the session; not thread-safe.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

#include "ProHost.h"

struct ProHostSurface {
  ProHostModel* model = nullptr;
  int index = 0;
  int id = 0;
  int quilt = -1;  // index of its quilt, -1 for a solid face
  TopoDS_Face face;
};

struct ProHostQuilt {
  ProHostModel* model = nullptr;
  int index = 0;
  int id = 0;
  int featureId = 0;
  int inactive = 0;
  int featureStatus = 0;  // 0 active
  int visible = 1;
  std::vector<int> surfaces;  // indices into the model's surfaces
};

struct ProHostLayerDef {
  std::wstring name;
  int id = 0;
  int status = PROHOST_LAYER_NORMAL;
  std::vector<ProLayerItem> items;
};

struct ProHostSelection {
  ProModelitem item{};
  int highlighted = 0;
};

struct ProHostModel {
  std::wstring name;
  std::string filePath;  // the file as read
  int id = 1;
  int type = PROHOST_MDL_PART;
  std::string unit = "mm";
  int modified = 0;
  int version = 0;
  std::wstring device;
  std::wstring networkHost;
  TopoDS_Shape shape;
  std::vector<ProHostSurface> surfaces;
  std::vector<ProHostQuilt> quilts;
  std::vector<ProHostLayerDef> layers;
  // Surface ids whose tessellation record the host hands out empty (a face it could not mesh).
  std::vector<int> emptyMeshes;
};

namespace creohost {

// Reads the file (".step", ".stp", ".brep", any case) and fills the model; false with a reason.
bool ReadModelFile(const std::string& path, ProHostModel* model, std::string* error);
// Fills the surfaces and quilts of a shape (its closed faces split first).
void BuildModel(const TopoDS_Shape& shape, ProHostModel* model);

void SurfaceData(const ProHostSurface& surface, ProSurfacedata* data);
// Point, derivatives and outward unit normal at (u, v).
void SurfaceEval(const ProHostSurface& surface, const double uv[2], double point[3], double du[3], double dv[3],
                 double normal[3]);
// Indices of the surfaces on the same geometric surface as `index` (itself included).
std::vector<int> SameSurfaces(const ProHostModel& model, int index);

// One face's triangulation: points and triangles whose right-hand normal points into the material.
struct FaceMesh {
  int surface = 0;
  std::vector<double> points;
  std::vector<int> triangles;
};
// Meshes every surface (quilts too when asked) with the chord height; false when meshing failed.
bool TessellateModel(const ProHostModel& model, double chordHeight, double angleControl, bool includeQuilts,
                     std::vector<FaceMesh>* meshes);

// Outline box corners.
void ModelOutline(const ProHostModel& model, double outline[2][3]);

}  // namespace creohost
