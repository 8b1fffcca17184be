/*
 * Reads a STEP or BREP file into a ProHostModel and answers geometric questions about it.
 * ReadModelFile loads the shape and passes it to BuildModel, which splits closed faces and numbers
 * surfaces and quilts; the other functions take that finished model or one of its surfaces. A
 * face's orientation flag ties them together, since it decides the sign in SurfaceData, the normal
 * in SurfaceEval and the triangle winding in TessellateModel. Surfaces and quilts hold a raw
 * pointer back to their model, so the model must stay at one address once built.
 */
#include "model/vdHostModel.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <gp_Torus.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace creohost {

namespace {

// The result keeps its dot: "Part.STEP" gives ".step", and a path without an extension gives an
// empty string, which ReadModelFile then refuses.
std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// The target must have room for three doubles.
void Put(double* to, const gp_XYZ& v) {
  to[0] = v.X();
  to[1] = v.Y();
  to[2] = v.Z();
}

// True when the material's outward side is opposite to the surface's own normal.
bool Reversed(const TopoDS_Face& face) { return face.Orientation() == TopAbs_REVERSED; }

}  // namespace

// The extension alone picks the reader. The model is written only after a shape was read, but a
// shape without faces fails after the model was filled, so a caller must drop the model on false,
// as Session::LoadModelFile does.
bool ReadModelFile(const std::string& path, ProHostModel* model, std::string* error) {
  const std::string ext = LowerExtension(path);
  TopoDS_Shape shape;
  if (ext == ".step" || ext == ".stp") {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
      if (error) *error = "cannot read the STEP file " + path;
      return false;
    }
    // ReadFile only parses the file. The roots must be transferred before OneShape has anything to
    // return; several roots come back as one compound.
    reader.TransferRoots();
    shape = reader.OneShape();
  } else if (ext == ".brep") {
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder)) {
      if (error) *error = "cannot read the BREP file " + path;
      return false;
    }
  } else {
    if (error) *error = "not a STEP or BREP file: " + path;
    return false;
  }
  if (shape.IsNull()) {
    if (error) *error = "no shape in " + path;
    return false;
  }
  const std::filesystem::path p(path);
  const std::string stem = p.stem().string();
  model->name.assign(stem.begin(), stem.end());
  model->filePath = path;
  BuildModel(shape, model);
  if (model->surfaces.empty()) {
    if (error) *error = "no face in " + path;
    return false;
  }
  return true;
}

// Surfaces and quilts are rebuilt from nothing, while layers, unit and the other states of the
// model stay. An index is the position in the vector at the time of adding. A box plus one free
// face gives surfaces 100 to 105 for the box, surface 106 for the free face, and quilt 900 with
// feature 950.
void BuildModel(const TopoDS_Shape& input, ProHostModel* model) {
  ShapeUpgrade_ShapeDivideClosed divide(input);
  // One split point cuts a closed face once more besides its seam, which makes two halves.
  divide.SetNbSplitPoints(1);
  divide.Perform();
  const TopoDS_Shape shape = divide.Result();
  // The divided shape is stored, not the input, because TessellateModel looks up these very faces
  // in a copy of it.
  model->shape = shape;
  model->surfaces.clear();
  model->quilts.clear();

  // The map holds each face once, so a face shared by two solids becomes one surface. Its indices
  // start at 1.
  TopTools_IndexedMapOfShape solidFaces;
  for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next())
    TopExp::MapShapes(solids.Current(), TopAbs_FACE, solidFaces);
  for (int i = 1; i <= solidFaces.Extent(); ++i) {
    ProHostSurface s;
    s.model = model;
    s.index = static_cast<int>(model->surfaces.size());
    s.id = 100 + s.index;
    s.face = TopoDS::Face(solidFaces(i));
    model->surfaces.push_back(s);
  }
  // Shells outside every solid are quilts; so is each free face.
  std::vector<TopoDS_Shape> free;
  for (TopExp_Explorer shells(shape, TopAbs_SHELL, TopAbs_SOLID); shells.More(); shells.Next())
    free.push_back(shells.Current());
  // Faces of a solid lie inside its shells, so leaving out shells leaves out solid faces as well.
  for (TopExp_Explorer faces(shape, TopAbs_FACE, TopAbs_SHELL); faces.More(); faces.Next())
    free.push_back(faces.Current());
  for (const TopoDS_Shape& q : free) {
    ProHostQuilt quilt;
    quilt.model = model;
    quilt.index = static_cast<int>(model->quilts.size());
    quilt.id = 900 + quilt.index;
    quilt.featureId = 950 + quilt.index;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(q, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
      ProHostSurface s;
      s.model = model;
      s.index = static_cast<int>(model->surfaces.size());
      s.id = 100 + s.index;
      // Setting the quilt index marks the surface as not solid; TessellateModel filters on it.
      s.quilt = quilt.index;
      s.face = TopoDS::Face(faces(i));
      quilt.surfaces.push_back(s.index);
      model->surfaces.push_back(s);
    }
    model->quilts.push_back(quilt);
  }
}

// Fills the parameter range, the orientation sign, the type with its radii, and the local frame.
// The frame is the surface's own and isn't turned for a reversed face; only the orientation field
// tells that.
void SurfaceData(const ProHostSurface& surface, ProSurfacedata* data) {
  *data = ProSurfacedata{};
  BRepAdaptor_Surface adaptor(surface.face, Standard_True);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(surface.face, u0, u1, v0, v1);
  data->uv_min[0] = u0;
  data->uv_min[1] = v0;
  data->uv_max[0] = u1;
  data->uv_max[1] = v1;
  data->orientation = Reversed(surface.face) ? -1 : 1;
  // A default frame is the global one, so a surface of another type reports origin 0, 0, 0 and the
  // X, Y and Z axes.
  gp_Ax3 frame;
  switch (adaptor.GetType()) {
    case GeomAbs_Plane:
      data->type = PROHOST_SRF_PLANE;
      frame = adaptor.Plane().Position();
      break;
    case GeomAbs_Cylinder:
      data->type = PROHOST_SRF_CYLINDER;
      frame = adaptor.Cylinder().Position();
      data->radius = adaptor.Cylinder().Radius();
      break;
    case GeomAbs_Torus:
      data->type = PROHOST_SRF_TORUS;
      frame = adaptor.Torus().Position();
      data->radius = adaptor.Torus().MajorRadius();
      data->tube_radius = adaptor.Torus().MinorRadius();
      break;
    case GeomAbs_Cone:
      data->type = PROHOST_SRF_CONE;
      frame = adaptor.Cone().Position();
      data->radius = adaptor.Cone().RefRadius();
      break;
    case GeomAbs_Sphere:
      data->type = PROHOST_SRF_SPHERE;
      frame = adaptor.Sphere().Position();
      data->radius = adaptor.Sphere().Radius();
      break;
    default:
      data->type = PROHOST_SRF_OTHER;
      break;
  }
  Put(data->e1, frame.XDirection().XYZ());
  Put(data->e2, frame.YDirection().XYZ());
  Put(data->e3, frame.Direction().XYZ());
  Put(data->origin, frame.Location().XYZ());
}

// Null output pointers are skipped. On a reversed face only the normal is turned: du and dv stay
// as the surface has them, so their cross product then points against the returned normal.
void SurfaceEval(const ProHostSurface& surface, const double uv[2], double point[3], double du[3], double dv[3],
                 double normal[3]) {
  BRepAdaptor_Surface adaptor(surface.face, Standard_True);
  gp_Pnt p;
  gp_Vec d1u, d1v;
  adaptor.D1(uv[0], uv[1], p, d1u, d1v);
  gp_Vec n = d1u.Crossed(d1v);
  // Where the derivatives vanish or are parallel, as at a cone's apex, the cross product can be
  // zero, and normalizing it would raise an exception.
  if (n.Magnitude() > 1e-300) n.Normalize();
  if (Reversed(surface.face)) n.Reverse();
  if (point) Put(point, p.XYZ());
  if (du) Put(du, d1u.XYZ());
  if (dv) Put(dv, d1v.XYZ());
  if (normal) Put(normal, n.XYZ());
}

namespace {

// Opposite directions count as parallel. The cross product with a unit direction gives the
// distance between the lines: for a Z axis, an offset of (0, 0, 5) gives 0 and the same line,
// while (3, 0, 5) gives 3.
bool SameAxisLine(const gp_Ax1& a, const gp_Ax1& b, double tol) {
  if (!a.Direction().IsParallel(b.Direction(), 1e-9)) return false;
  const gp_Vec d(a.Location(), b.Location());
  return d.Crossed(gp_Vec(a.Direction())).Magnitude() <= tol;
}

// Faces sharing one surface object at the same location match at once. Otherwise cylinders, tori
// and planes are compared by their numbers, so two separate but equal surfaces match too; the
// remaining types match only through the shared object.
bool SameGeometry(const ProHostSurface& a, const ProHostSurface& b) {
  TopLoc_Location la, lb;
  const Handle(Geom_Surface) ga = BRep_Tool::Surface(a.face, la);
  const Handle(Geom_Surface) gb = BRep_Tool::Surface(b.face, lb);
  if (ga == gb && la.IsEqual(lb)) return true;
  BRepAdaptor_Surface sa(a.face, Standard_True), sb(b.face, Standard_True);
  if (sa.GetType() != sb.GetType()) return false;
  const double tol = 1e-7;
  switch (sa.GetType()) {
    case GeomAbs_Cylinder:
      return std::fabs(sa.Cylinder().Radius() - sb.Cylinder().Radius()) <= tol &&
             SameAxisLine(sa.Cylinder().Axis(), sb.Cylinder().Axis(), tol);
    case GeomAbs_Torus:
      return std::fabs(sa.Torus().MajorRadius() - sb.Torus().MajorRadius()) <= tol &&
             std::fabs(sa.Torus().MinorRadius() - sb.Torus().MinorRadius()) <= tol &&
             sa.Torus().Location().Distance(sb.Torus().Location()) <= tol &&
             sa.Torus().Axis().Direction().IsParallel(sb.Torus().Axis().Direction(), 1e-9);
    case GeomAbs_Plane: {
      const gp_Pln pa = sa.Plane(), pb = sb.Plane();
      // Position within the plane and the side it faces don't matter, so two coplanar faces far
      // apart count as the same surface.
      return pa.Axis().Direction().IsParallel(pb.Axis().Direction(), 1e-9) && pa.Distance(pb.Location()) <= tol;
    }
    default:
      return false;
  }
}

}  // namespace

// The index must be a valid one, as it is used without a check. The result is in ascending order.
std::vector<int> SameSurfaces(const ProHostModel& model, int index) {
  std::vector<int> out;
  const ProHostSurface& s = model.surfaces[static_cast<std::size_t>(index)];
  for (const ProHostSurface& other : model.surfaces)
    if (other.index == index || SameGeometry(s, other)) out.push_back(other.index);
  return out;
}

// On false the list is empty. The whole shape is meshed in either case; includeQuilts only decides
// which surfaces get a record. Callers should match records by their surface field.
bool TessellateModel(const ProHostModel& model, double chordHeight, double angleControl, bool includeQuilts,
                     std::vector<FaceMesh>* meshes) {
  meshes->clear();
  // A copy keeps the model's own shape free of triangulations, so the chord height of one call
  // never decides the next.
  BRepBuilderAPI_Copy copier(model.shape, Standard_True, Standard_False);
  const TopoDS_Shape shape = copier.Shape();
  // Angle control 0 to 1: 0 leaves the chord height in charge, 1 asks for a fine angular split.
  const double a = std::clamp(angleControl, 0.0, 1.0);
  // The angle is in radians: control 0 gives 0.5, 0.5 gives 0.3 and 1 gives 0.1.
  const double angle = 0.5 - 0.4 * a;
  BRepMesh_IncrementalMesh mesher(shape, chordHeight, Standard_False, angle, Standard_False);
  if (!mesher.IsDone()) return false;
  for (const ProHostSurface& s : model.surfaces) {
    if (s.quilt >= 0 && !includeQuilts) continue;
    // The triangles are on the copied faces, so each model face is mapped to its copy first.
    const TopoDS_Face face = TopoDS::Face(copier.Modified(s.face).IsEmpty() ? s.face : copier.Modified(s.face).First());
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    FaceMesh mesh;
    mesh.surface = s.index;
    // A surface listed here still gets a record, with no points or triangles, just as a face
    // without a triangulation does.
    const bool empty = std::find(model.emptyMeshes.begin(), model.emptyMeshes.end(), s.id) != model.emptyMeshes.end();
    if (!tri.IsNull() && !empty) {
      // Nodes are stored in the face's local coordinates; without the location a moved part would
      // be meshed in the wrong place.
      const gp_Trsf trsf = loc.Transformation();
      mesh.points.reserve(static_cast<std::size_t>(tri->NbNodes()) * 3);
      for (int i = 1; i <= tri->NbNodes(); ++i) {
        const gp_Pnt p = tri->Node(i).Transformed(trsf);
        mesh.points.push_back(p.X());
        mesh.points.push_back(p.Y());
        mesh.points.push_back(p.Z());
      }
      // Poly triangles follow the surface's own normal; a reversed face turns them outward, and
      // the host hands them out facing into the material: one more turn.
      const bool outwardIsSurface = !Reversed(face);
      mesh.triangles.reserve(static_cast<std::size_t>(tri->NbTriangles()) * 3);
      for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int n1, n2, n3;
        tri->Triangle(i).Get(n1, n2, n3);
        // Triangle 1, 2, 3 of a forward face faces outward and is stored as 0, 2, 1. On a reversed
        // face it already faces into the material and is stored as 0, 1, 2.
        if (outwardIsSurface) std::swap(n2, n3);
        mesh.triangles.push_back(n1 - 1);
        mesh.triangles.push_back(n2 - 1);
        mesh.triangles.push_back(n3 - 1);
      }
    }
    meshes->push_back(std::move(mesh));
  }
  return true;
}

// Corner 0 gets the minima and corner 1 the maxima.
void ModelOutline(const ProHostModel& model, double outline[2][3]) {
  Bnd_Box box;
  // The two false flags make the box follow the exact geometry, without triangulations or shape
  // tolerances widening it.
  BRepBndLib::AddOptimal(model.shape, box, Standard_False, Standard_False);
  // Get widens the corners by the gap, so it is cleared first. Get raises an exception on an empty
  // box, so the shape must have geometry.
  box.SetGap(0.0);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  outline[0][0] = x0;
  outline[0][1] = y0;
  outline[0][2] = z0;
  outline[1][0] = x1;
  outline[1][1] = y1;
  outline[1][2] = z1;
}

}  // namespace creohost
