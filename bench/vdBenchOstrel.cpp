// Ostrel's road on a large part: a STEP plate 400 x 200 x 10 with 400 through holes (radius 3)
// whose top and bottom rims are rounded (radius 1), tessellated to about a million triangles.
// Prints the time of each stage (generate, load, triangulate and classify, write) and the
// counts. Usage: vdBenchOstrel [folder] [step] [sag]
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <GeomAdaptor_Curve.hxx>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vdTessApi.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Builds the plate as a solid and writes it to path as STEP; false as soon as the cut, the
// rounding, the transfer or the file write fails.
bool WritePlate(const std::string& path) {
  const TopoDS_Shape plate = BRepPrimAPI_MakeBox(400.0, 200.0, 10.0).Shape();
  TopTools_ListOfShape args, tools;
  args.Append(plate);
  // Centres run from x = 10 to 390 and y = 5 to 195. Along y, holes 10 apart with radius 3 leave 4
  // between them, and the two 1 mm roundings reduce that to 2 at the surface, so a larger radius
  // or a tighter pitch soon makes the roundings meet. Each cylinder spans z = -1 to 11, past both
  // plate faces, so no cap is coplanar with them.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10.0 + 20.0 * i, 5.0 + 10.0 * j, -1.0), gp_Dir(0, 0, 1)), 3.0, 12.0)
                       .Shape());
  // One cut takes all 400 cylinders as tools, instead of 400 cuts each working on the previous
  // result.
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(args);
  cut.SetTools(tools);
  cut.Build();
  if (!cut.IsDone()) return false;
  BRepFilletAPI_MakeFillet fillet(cut.Shape());
  // The explorer reaches an edge once through each face that uses it, so a rim comes up from the
  // flat face and again from the hole wall, with the same radius both times.
  for (TopExp_Explorer e(cut.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(e.Current());
    double a, b;
    // An edge can lack a 3-D curve, hence the null test before the adaptor. The plate's outer
    // edges and the hole walls' seams are straight and stay sharp.
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, a, b);
    if (!curve.IsNull() && GeomAdaptor_Curve(curve).GetType() == GeomAbs_Circle) fillet.Add(1.0, edge);
  }
  fillet.Build();
  if (!fillet.IsDone()) return false;
  STEPControl_Writer writer;
  return writer.Transfer(fillet.Shape(), STEPControl_AsIs) == IFSelect_RetDone &&
         writer.Write(path.c_str()) == IFSelect_RetDone;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  const double step = argc > 2 ? std::atof(argv[2]) : 0.5;
  const double sag = argc > 3 ? std::atof(argv[3]) : 0.01;
  const std::string part = folder + "/bench_plate.step", vd = folder + "/bench_plate.vd";
  auto t = std::chrono::steady_clock::now();
  if (!WritePlate(part)) {
    std::fprintf(stderr, "cannot build the plate\n");
    return 1;
  }
  std::printf("generate  %.2f s\n", Seconds(t));
  t = std::chrono::steady_clock::now();
  // The total starts after generation, so building the plate and writing its STEP file are left
  // out of it.
  const auto total = t;
  vdTessApi session(part);
  if (!session.HasModel()) return 1;
  std::printf("load      %.2f s\n", Seconds(t));
  t = std::chrono::steady_clock::now();
  vdTessData data;
  if (!session.Build("CREO", "Creo 4.0", 50, step, sag, &data)) return 1;
  // The face count is that of the first body alone.
  std::printf("tessellate %.2f s (%lld triangles, %zu faces)\n", Seconds(t), data.triangleTotal,
              data.part->bodies[0]->faces.size());
  t = std::chrono::steady_clock::now();
  if (!vdTessWriteFile(vd, data)) return 1;
  std::printf("write     %.2f s\n", Seconds(t));
  std::printf("Ostrel's road (load, tessellate, write) %.2f s\n", Seconds(total));
  return 0;
}
