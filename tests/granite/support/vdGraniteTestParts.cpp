/*
 * Builds small test shapes in memory, writes them to disk and hands back a volume to compare
 * against. WritePart is the way in: it has Make construct the shape, saves it as BREP or STEP, may
 * then edit the unit text inside the STEP file, and finally measures the shape it still holds.
 * Because the volume comes from memory and not from the written file, it does not depend on the
 * format or the unit.
 */
#include "vdGraniteTestParts.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace vdgranitetest {

namespace {

// The properties use unit density, so the mass they report is the volume in cubic model units.
double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

// Picks an edge by its first vertex, which must lie at height z and at distance r from the
// vertical axis through (x, y), both within 1e-6. In the fillet part a plate corner (0, 0, 10) has
// the right height but is 42.4 from the axis instead of 10, and the boss's top rim has the right
// radius but sits at z 25.
TopoDS_Edge CircleEdgeAt(const TopoDS_Shape& shape, double x, double y, double z, double r) {
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(e.Current());
    TopoDS_Vertex a, b;
    TopExp::Vertices(edge, a, b);
    const gp_Pnt p = BRep_Tool::Pnt(a);
    if (std::fabs(p.Z() - z) < 1e-6 && std::fabs(std::hypot(p.X() - x, p.Y() - y) - r) < 1e-6) return edge;
  }
  throw std::runtime_error("no circular edge");
}

TopoDS_Compound Compound(std::initializer_list<TopoDS_Shape> shapes) {
  TopoDS_Compound compound;
  BRep_Builder builder;
  // MakeCompound has to come first: Add needs an initialised compound to put its children in.
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& s : shapes) builder.Add(compound, s);
  return compound;
}

TopoDS_Shape Make(Part part) {
  switch (part) {
    case Part::kHoledPlate: {
      const TopoDS_Shape plate = BRepPrimAPI_MakeBox(60.0, 40.0, 10.0).Shape();
      // The drill runs from z -1 to 11, one past each face of the plate, so the cut has no
      // coincident end faces to resolve. The result is 24000 - 250 pi, about 23214.6.
      const TopoDS_Shape hole =
          BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 20, -1), gp_Dir(0, 0, 1)), kHoleRadius, 12.0).Shape();
      return BRepAlgoAPI_Cut(plate, hole).Shape();
    }
    case Part::kRod:
      return BRepPrimAPI_MakeCylinder(kRodRadius, 30.0).Shape();
    case Part::kRing:
      return BRepPrimAPI_MakeTorus(kRingR0, kRingR1).Shape();
    case Part::kBall:
      return BRepPrimAPI_MakeSphere(kBallRadius).Shape();
    case Part::kCavity: {
      const TopoDS_Shape box = BRepPrimAPI_MakeBox(40.0, 40.0, 40.0).Shape();
      // The ball spans 12 to 28 on each axis, well inside the box, so the cut leaves a closed
      // inner void and no opening.
      const TopoDS_Shape ball = BRepPrimAPI_MakeSphere(gp_Pnt(20, 20, 20), kCavityRadius).Shape();
      return BRepAlgoAPI_Cut(box, ball).Shape();
    }
    case Part::kFillet: {
      const TopoDS_Shape plate = BRepPrimAPI_MakeBox(60.0, 60.0, 10.0).Shape();
      const TopoDS_Shape boss =
          BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 30, 10), gp_Dir(0, 0, 1)), kBossRadius, 15.0).Shape();
      const TopoDS_Shape fused = BRepAlgoAPI_Fuse(plate, boss).Shape();
      BRepFilletAPI_MakeFillet fillet(fused);
      // The edge has to come from the fused shape, because that is the shape the fillet builder
      // was given.
      fillet.Add(kFilletRadius, CircleEdgeAt(fused, 30, 30, 10, kBossRadius));
      return fillet.Shape();
    }
    case Part::kBox:
      return BRepPrimAPI_MakeBox(30.0, 20.0, 10.0).Shape();
    case Part::kThreeBoxes:
      return Compound({BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape(),
                       BRepPrimAPI_MakeBox(gp_Pnt(20, 0, 0), 10, 10, 10).Shape(),
                       BRepPrimAPI_MakeBox(gp_Pnt(40, 0, 0), 10, 10, 10).Shape()});
    case Part::kShells:
      return Compound({BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.0, 10.0, 0.0, 10.0).Shape(),
                       BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), 0.0, 20.0, 0.0, 20.0).Shape()});
  }
  throw std::runtime_error("unknown part");
}

}  // namespace

double WritePart(Part part, const std::string& path, bool brep, const char* stepUnit) {
  const TopoDS_Shape shape = Make(part);
  if (brep) {
    if (!BRepTools::Write(shape, path.c_str())) throw std::runtime_error("cannot write " + path);
  } else {
    STEPControl_Writer writer;
    // Write runs only after a successful transfer. STEPControl_AsIs picks the STEP representation
    // from the shape's own type, so solids, compounds and free faces share this call.
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone || writer.Write(path.c_str()) != IFSelect_RetDone)
      throw std::runtime_error("cannot write " + path);
  }
  if (!brep && std::string(stepUnit) != "MM") {
    // The same numbers in another unit: the length unit's record is rewritten.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is closed before the same path is opened again for writing.
    in.close();
    const std::string mm = "SI_UNIT(.MILLI.,.METRE.)";
    const std::size_t at = text.find(mm);
    if (at == std::string::npos) throw std::runtime_error("no length unit in " + path);
    // With "$" the record becomes SI_UNIT($,.METRE.), so a length of 60 now reads as 60 metres;
    // the coordinates are untouched.
    text.replace(at, mm.size(), std::string("SI_UNIT(") + stepUnit + ",.METRE.)");
    std::ofstream(path, std::ios::binary) << text;
  }
  // Measured on the unscaled shape: the 30 x 20 x 10 box answers 6000 whether the file says
  // millimetres or metres.
  return Volume(shape);
}

}  // namespace vdgranitetest
