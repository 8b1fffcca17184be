/*
 * Builds solids in memory, saves them through one shared STEP routine and measures the same
 * in-memory shape for the returned volume, so the number does not depend on reading the file back.
 * Fillets need an edge of the very shape they round, so edges are looked up by position on the
 * current shape after the step that created them. A missing edge or a failed write throws
 * std::runtime_error, which stops a test before it works on a wrong part.
 */
#include "vdCreoTestParts.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <stdexcept>

namespace vdcreotest {

namespace {

// The default density is 1, so the mass equals the volume, here in cubic millimetres.
double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

void Write(const TopoDS_Shape& shape, const std::string& path) {
  STEPControl_Writer writer;
  // Set after the writer exists, because constructing it registers the STEP parameters, and before
  // the transfer, which uses the unit.
  Interface_Static::SetCVal("write.step.unit", "MM");
  if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone || writer.Write(path.c_str()) != IFSelect_RetDone)
    throw std::runtime_error("cannot write " + path);
}

// The vertical edge of a box-shaped solid through (x, y).
TopoDS_Edge VerticalEdgeAt(const TopoDS_Shape& shape, double x, double y) {
  // The explorer reaches an edge once through each face that uses it; the first match is enough.
  // Both ends must lie at (x, y): the horizontal edge from (0, 60) to (100, 60) fails for (100,
  // 60) because its other end has x 0.
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(e.Current());
    TopoDS_Vertex a, b;
    TopExp::Vertices(edge, a, b);
    const gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
    if (std::fabs(pa.X() - x) < 1e-6 && std::fabs(pb.X() - x) < 1e-6 && std::fabs(pa.Y() - y) < 1e-6 &&
        std::fabs(pb.Y() - y) < 1e-6)
      return edge;
  }
  throw std::runtime_error("no vertical edge");
}

// The circular edge of a solid at height z around the axis (x, y) with the radius.
TopoDS_Edge CircleEdgeAt(const TopoDS_Shape& shape, double x, double y, double z, double r) {
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(e.Current());
    TopoDS_Vertex a, b;
    TopExp::Vertices(edge, a, b);
    // A full circle starts and ends in one vertex, so its first vertex stands for it. For the boss
    // foot, a vertex at (80, 30, 10) is hypot(10, 0) = 10 from the axis, and z 10 tells it from
    // the circle at the boss top, z 25.
    const gp_Pnt p = BRep_Tool::Pnt(a);
    if (std::fabs(p.Z() - z) < 1e-6 && std::fabs(std::hypot(p.X() - x, p.Y() - y) - r) < 1e-6) return edge;
  }
  throw std::runtime_error("no circular edge");
}

}  // namespace

double WriteBoxStep(const std::string& path, double dx, double dy, double dz) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(dx, dy, dz).Shape();
  Write(box, path);
  return Volume(box);
}

double WriteBracketStep(const std::string& path) {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(100.0, 60.0, 10.0).Shape();
  BRepFilletAPI_MakeFillet edgeFillet(plate);
  edgeFillet.Add(BracketGeometry::kEdgeFillet, VerticalEdgeAt(plate, 100.0, 60.0));
  plate = edgeFillet.Shape();
  // The cylinder runs from z -1 to 11, past both plate faces, so the cut leaves no skin and has no
  // coincident end faces to resolve.
  const TopoDS_Shape hole =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(25.0, 30.0, -1.0), gp_Dir(0, 0, 1)), BracketGeometry::kHoleRadius, 12.0)
          .Shape();
  const TopoDS_Shape boss =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(70.0, 30.0, 10.0), gp_Dir(0, 0, 1)), BracketGeometry::kBossRadius, 15.0)
          .Shape();
  TopoDS_Shape shape = BRepAlgoAPI_Cut(plate, hole).Shape();
  shape = BRepAlgoAPI_Fuse(shape, boss).Shape();
  // The foot circle exists only once boss and plate are fused, so this fillet has to come last.
  BRepFilletAPI_MakeFillet footFillet(shape);
  footFillet.Add(BracketGeometry::kBossFillet, CircleEdgeAt(shape, 70.0, 30.0, 10.0, BracketGeometry::kBossRadius));
  shape = footFillet.Shape();
  Write(shape, path);
  return Volume(shape);
}

double WriteBoxWithQuiltStep(const std::string& path) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(40.0, 30.0, 20.0).Shape();
  const TopoDS_Face sheet = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(60, 0, 0), gp_Dir(0, 0, 1)), 0.0, 10.0, 0.0, 10.0);
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  builder.Add(compound, box);
  builder.Add(compound, sheet);
  Write(compound, path);
  // The sheet encloses nothing, so the box is measured alone.
  return Volume(box);
}

double WritePlateWithHolesStep(const std::string& path, int holes) {
  TopoDS_Shape shape = BRepPrimAPI_MakeBox(200.0, 100.0, 10.0).Shape();
  const int columns = 20;
  for (int i = 0; i < holes; ++i) {
    // Holes fill rows of 20, 9.5 apart on x and 18 on y. Hole 0 sits at (7.5, 9), hole 19 at (188,
    // 9) and hole 20 at (7.5, 27). With radius 3, up to 100 holes lie wholly inside the plate; the
    // next would be centred at y 99 and break through the edge at 100.
    const double x = 5.0 + (i % columns) * 9.5 + 2.5;
    const double y = 5.0 + (i / columns) * 18.0 + 4.0;
    const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -1.0), gp_Dir(0, 0, 1)), 3.0, 12.0).Shape();
    shape = BRepAlgoAPI_Cut(shape, hole).Shape();
  }
  Write(shape, path);
  return Volume(shape);
}

}  // namespace vdcreotest
