/*
 * Reads STEP and BREP files through OpenCASCADE and hands out their bodies, faces, typed surfaces
 * and triangle meshes behind handles. OpenFileStream judges the kind of file and LoadModel turns
 * it into a model holding one body, several components or loose quilts. A body lists its faces,
 * and a face builds its surface when first asked. TriangulateBody meshes a copy of the body,
 * refines each face's mesh and pairs it with the model's own face; vertex normals wait for the
 * first query. Kernel exceptions end here as null handles, empty lists or false, and only the
 * session keeps an error text.
 */
#include "Granite.h"

#include <BRepAdaptor_Surface.hxx>
#include <ElSLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshTools_Parameters.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "api/rwmshInterface.h"

// ---------------------------------------------------------------------------------------------
// Run-time class information
// ---------------------------------------------------------------------------------------------

const KRtti* KObject::getClassRtti() {
  // The address of this static is the identity of the class: isKindOf compares pointers, not
  // names. Being local to the function, it is built on the first call, so a derived class can ask
  // for its parent's record while building its own.
  static const KRtti rtti{"KObject", nullptr};
  return &rtti;
}

bool KObject::isKindOf(const KRtti* rtti) const {
  // Climbs from the object's own class to the root, so a KAssembly answers true for KAssembly,
  // KModel and KObject. A null argument answers false, because the loop ends before a null record
  // is compared.
  for (const KRtti* r = getRtti(); r; r = r->parent)
    if (r == rtti) return true;
  return false;
}

// The parent's record is fetched inside the static's initializer, so it exists before the child
// points to it, whatever class is asked first.
#define GRANITE_RTTI_DEFINE(Class, Parent)          \
  const KRtti* Class::getClassRtti() {              \
    static const KRtti rtti{#Class, Parent::getClassRtti()}; \
    return &rtti;                                   \
  }

// The second name decides what isKindOf answers. KAssembly stands under KModel, so code that tests
// for a model accepts an assembly too.
GRANITE_RTTI_DEFINE(KCsys, KObject)
GRANITE_RTTI_DEFINE(KSurface, KObject)
GRANITE_RTTI_DEFINE(KPlane, KSurface)
GRANITE_RTTI_DEFINE(KCylinder, KSurface)
GRANITE_RTTI_DEFINE(KTorus, KSurface)
GRANITE_RTTI_DEFINE(KOtherSurface, KSurface)
GRANITE_RTTI_DEFINE(KSurfaceEvaluator, KObject)
GRANITE_RTTI_DEFINE(KFace, KObject)
GRANITE_RTTI_DEFINE(KBody, KObject)
GRANITE_RTTI_DEFINE(KQuilt, KObject)
GRANITE_RTTI_DEFINE(KModel, KObject)
GRANITE_RTTI_DEFINE(KComponent, KObject)
GRANITE_RTTI_DEFINE(KAssembly, KModel)
GRANITE_RTTI_DEFINE(KStream, KObject)
GRANITE_RTTI_DEFINE(KSession, KObject)
GRANITE_RTTI_DEFINE(KFaceTriangulation, KObject)
GRANITE_RTTI_DEFINE(KBodyTriangulation, KObject)
GRANITE_RTTI_DEFINE(KTriangulator, KObject)

// ---------------------------------------------------------------------------------------------
// Shapes behind the handles
// ---------------------------------------------------------------------------------------------

struct KShapeData {
  // A TopoDS_Shape is a light reference with a location and an orientation; copying it shares the
  // geometry underneath.
  TopoDS_Shape shape;
};

// Keeps the whole face and not just its geometric surface, because comparing two surfaces needs
// the face's location as well.
struct KSurface::Impl {
  TopoDS_Face face;
};

// The mesh of one face, in the body's coordinates. Vertices and facets are handed out as an index
// into these arrays, so the arrays must outlive them and keep their order.
struct KFaceMesh {
  TopoDS_Face face;             // the face of the meshed copy
  std::vector<double> points;   // x, y, z
  // Covers a leading run of the points, possibly none. Code that adds points must append them
  // after that run or clear this array, or parameters end up with the wrong points.
  std::vector<double> uv;       // u, v of the first uv.size() / 2 points
  std::vector<int> triangles;   // outward, from 0
  // Mutable so that a const vertex can fill it. It is computed for all points at once and not
  // renewed, so points and triangles must be final before the first query.
  mutable std::vector<double> normals;  // filled on the first normal query
};

namespace {

void Put(double* to, const gp_XYZ& v) {
  to[0] = v.X();
  to[1] = v.Y();
  to[2] = v.Z();
}

double Length(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A zero vector stays zero instead of becoming NaN; Normalize and ComputeNormals both rely on
// this.
void Unit(double* v) {
  const double l = Length(v);
  if (l > 0.0) {
    v[0] /= l;
    v[1] /= l;
    v[2] /= l;
  }
}

// Copies all three axes instead of deriving y from the other two, because a gp_Ax3 may be
// left-handed and its y would then come out reversed.
KHandle<KCsys> MakeCsys(const gp_Ax3& frame) {
  double o[3], x[3], y[3], z[3];
  Put(o, frame.Location().XYZ());
  Put(x, frame.XDirection().XYZ());
  Put(y, frame.YDirection().XYZ());
  Put(z, frame.Direction().XYZ());
  return KHandle<KCsys>(new KCsys(o, x, y, z));
}

// The adaptor applies the face's location, so axes and radii come out in the body's coordinates.
// Kernel exceptions pass through to the caller; GetSurface catches them.
KHandle<KSurface> MakeSurface(const TopoDS_Face& face) {
  auto impl = std::make_shared<KSurface::Impl>();
  impl->face = face;
  const BRepAdaptor_Surface adaptor(face, Standard_True);
  switch (adaptor.GetType()) {
    case GeomAbs_Plane:
      return KHandle<KSurface>(new KPlane(impl));
    case GeomAbs_Cylinder: {
      const gp_Cylinder c = adaptor.Cylinder();
      return KHandle<KSurface>(new KCylinder(impl, MakeCsys(c.Position()), c.Radius()));
    }
    case GeomAbs_Torus: {
      const gp_Torus t = adaptor.Torus();
      return KHandle<KSurface>(new KTorus(impl, MakeCsys(t.Position()), t.MajorRadius(), t.MinorRadius()));
    }
    // A sphere is answered as a torus with major radius 0: a sphere of radius 5 becomes a KTorus
    // with radii 0 and 5. Code that handles a KTorus must expect a zero major radius.
    case GeomAbs_Sphere: {
      const gp_Sphere s = adaptor.Sphere();
      return KHandle<KSurface>(new KTorus(impl, MakeCsys(s.Position()), 0.0, s.Radius()));
    }
    case GeomAbs_Cone:
      return KHandle<KSurface>(new KOtherSurface(impl, KSurface::kCone));
    default:
      return KHandle<KSurface>(new KOtherSurface(impl, KSurface::kOther));
  }
}

// Opposite directions count as parallel. The cross product with a unit direction gives the
// distance of b's origin from a's line: with a along z through the origin, b at (0, 0, 7) gives 0
// and b at (3, 4, 7) gives 5.
bool SameAxisLine(const gp_Ax1& a, const gp_Ax1& b, double tol) {
  if (!a.Direction().IsParallel(b.Direction(), 1e-9)) return false;
  const gp_Vec d(a.Location(), b.Location());
  return d.Crossed(gp_Vec(a.Direction())).Magnitude() <= tol;
}

// Compares the unbounded surfaces, so two separate patches of one cylinder are the same. Neither
// the extent nor the orientation of the faces matters.
bool SameGeometry(const TopoDS_Face& a, const TopoDS_Face& b) {
  TopLoc_Location la, lb;
  const Handle(Geom_Surface) ga = BRep_Tool::Surface(a, la);
  const Handle(Geom_Surface) gb = BRep_Tool::Surface(b, lb);
  // The quick answer for faces that share one surface object at one location. It is also the only
  // way a free-form surface can match, since the switch below answers false for such types.
  if (!ga.IsNull() && ga == gb && la.IsEqual(lb)) return true;
  const BRepAdaptor_Surface sa(a, Standard_True), sb(b, Standard_True);
  if (sa.GetType() != sb.GetType()) return false;
  const double tol = KSurfaceEvaluator::kTolerance;
  switch (sa.GetType()) {
    case GeomAbs_Plane: {
      const gp_Pln pa = sa.Plane(), pb = sb.Plane();
      // Parallel normals alone would accept any two stacked planes; the distance from b's origin
      // to plane a tells them apart.
      return pa.Axis().Direction().IsParallel(pb.Axis().Direction(), 1e-9) && pa.Distance(pb.Location()) <= tol;
    }
    case GeomAbs_Cylinder:
      return std::fabs(sa.Cylinder().Radius() - sb.Cylinder().Radius()) <= tol &&
             SameAxisLine(sa.Cylinder().Axis(), sb.Cylinder().Axis(), tol);
    // The centres must coincide, not just the axis lines: a torus moved along its axis is another
    // surface, while a cylinder moved along its axis is the same one.
    case GeomAbs_Torus:
      return std::fabs(sa.Torus().MajorRadius() - sb.Torus().MajorRadius()) <= tol &&
             std::fabs(sa.Torus().MinorRadius() - sb.Torus().MinorRadius()) <= tol &&
             sa.Torus().Location().Distance(sb.Torus().Location()) <= tol &&
             sa.Torus().Axis().Direction().IsParallel(sb.Torus().Axis().Direction(), 1e-9);
    case GeomAbs_Sphere:
      return std::fabs(sa.Sphere().Radius() - sb.Sphere().Radius()) <= tol &&
             sa.Sphere().Location().Distance(sb.Sphere().Location()) <= tol;
    case GeomAbs_Cone:
      return std::fabs(sa.Cone().SemiAngle() - sb.Cone().SemiAngle()) <= 1e-9 &&
             sa.Cone().Apex().Distance(sb.Cone().Apex()) <= tol &&
             SameAxisLine(sa.Cone().Axis(), sb.Cone().Axis(), tol);
    default:
      return false;
  }
}

// Length unit of a STEP file: the code and the number of millimetres in one unit.
struct Unit_ {
  int code;
  double mm;
};

// Needs a reader that has already read its file. Only the first length unit counts, and a missing
// or unknown name falls back to millimetres. Names are matched in lower case, so "INCH" gives code
// 5 and 25.4 mm.
Unit_ StepUnit(STEPControl_Reader& reader) {
  TColStd_SequenceOfAsciiString lengths, angles, solids;
  reader.FileUnits(lengths, angles, solids);
  if (lengths.IsEmpty()) return {1, 1.0};
  std::string name = lengths.First().ToCString();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name.find("milli") != std::string::npos) return {1, 1.0};
  if (name.find("centi") != std::string::npos) return {2, 10.0};
  if (name.find("micro") != std::string::npos || name == "micron") return {0, 0.001};
  if (name.find("inch") != std::string::npos) return {5, 25.4};
  if (name.find("foot") != std::string::npos || name.find("feet") != std::string::npos) return {6, 304.8};
  if (name == "mil" || name.find("thou") != std::string::npos) return {3, 0.0254};
  // Compared whole, because "metre" is also the tail of "millimetre" and "centimetre"; "mil" above
  // is compared whole for the same reason, being the start of "millimetre".
  if (name == "metre" || name == "meter" || name == "m") return {4, 1000.0};
  return {1, 1.0};
}

std::string g_journal;
// KSetGraniteJournaling reduces its argument to 0 or 1, so a call with 7 reads back as 1.
int g_journaling = 1;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------------

KCsys::KCsys(const double origin[3], const double x[3], const double y[3], const double z[3]) {
  // Takes the axes as they are, without checking length or right angles; Normalize is the step
  // that enforces both.
  std::memcpy(m_origin, origin, sizeof m_origin);
  std::memcpy(m_x, x, sizeof m_x);
  std::memcpy(m_y, y, sizeof m_y);
  std::memcpy(m_z, z, sizeof m_z);
}

// Makes the axes unit length and square to each other. z keeps its direction, x gives way and y is
// replaced, so a left-handed frame becomes right-handed. With z (0, 0, 2) and x (1, 0, 1), z
// becomes (0, 0, 1), d is 1, x becomes (1, 0, 0) and y (0, 1, 0).
void KCsys::Normalize() {
  Unit(m_z);
  // x loses its part along z, y is z x x.
  const double d = m_x[0] * m_z[0] + m_x[1] * m_z[1] + m_x[2] * m_z[2];
  for (int i = 0; i < 3; ++i) m_x[i] -= d * m_z[i];
  Unit(m_x);
  const double y[3] = {m_z[1] * m_x[2] - m_z[2] * m_x[1], m_z[2] * m_x[0] - m_z[0] * m_x[2],
                       m_z[0] * m_x[1] - m_z[1] * m_x[0]};
  // With z (0, 0, 1) and x (0, 0, 3) nothing is left of x and the product is zero. The earlier y
  // then stays, scaled to unit length, and x remains a zero vector.
  if (Length(y) > 0.0) std::memcpy(m_y, y, sizeof m_y);
  Unit(m_y);
}

// The size has to come from the member: out is declared like an array but is a pointer, so sizeof
// out would give the size of a pointer.
void KCsys::GetOrigin(double out[3]) const { std::memcpy(out, m_origin, sizeof m_origin); }
void KCsys::GetXAxis(double out[3]) const { std::memcpy(out, m_x, sizeof m_x); }
void KCsys::GetYAxis(double out[3]) const { std::memcpy(out, m_y, sizeof m_y); }
void KCsys::GetZAxis(double out[3]) const { std::memcpy(out, m_z, sizeof m_z); }

// Not a cast in the C++ sense: each call makes a new evaluator around the surface, and a null
// surface gives a null handle.
KHandle<KSurfaceEvaluator> KSurfaceEvaluator::cast(const KHandle<KSurface>& surface) {
  if (!surface) return KHandle<KSurfaceEvaluator>();
  return KHandle<KSurfaceEvaluator>(new KSurfaceEvaluator(surface));
}

// False also covers a null side and a comparison the kernel could not finish, so it does not prove
// that the surfaces differ.
bool KSurfaceEvaluator::IsSameSurface(const KHandle<KSurface>& other) const {
  if (!m_surface || !other) return false;
  if (m_surface == other) return true;
  try {
    return SameGeometry(m_surface->impl()->face, other->impl()->face);
  } catch (const Standard_Failure&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Topology
// ---------------------------------------------------------------------------------------------

KHandle<KSurface> KFace::GetSurface() const {
  // The surface is made once and then reused. After a kernel failure the member stays null, so the
  // next call tries again.
  if (!m_surface) {
    try {
      m_surface = MakeSurface(TopoDS::Face(m_face->shape));
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {
    }
  }
  return m_surface;
}

// The map lists a face once even when the shape refers to it several times, and numbers faces in
// the order they are met. TriangulateBody relies on that order to match these faces with those of
// its copy. Every call makes new KFace objects, and a failure gives an empty list, not a partial
// one.
std::vector<KHandle<KFace>> KBody::GetFaceList() const {
  std::vector<KHandle<KFace>> out;
  try {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(m_shape->shape, TopAbs_FACE, faces);
    out.reserve(static_cast<std::size_t>(faces.Extent()));
    for (int i = 1; i <= faces.Extent(); ++i) {
      auto data = std::make_shared<KShapeData>();
      data->shape = faces(i);
      out.emplace_back(new KFace(data));
    }
  } catch (const Standard_Failure&) {
    out.clear();
  } catch (const std::exception&) {
    out.clear();
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Session and loading
// ---------------------------------------------------------------------------------------------

void KSetGraniteJournaling(int on) { g_journaling = on ? 1 : 0; }
int KGetGraniteJournaling() { return g_journaling; }

// Everyone shares this one session, and with it the error text, which the next OpenFileStream or
// LoadModel clears. Read the text right after the call that failed.
KHandle<KSession> KGetSession() {
  static KHandle<KSession> session(new KSession);
  return session;
}

// Decides by the file's first bytes, not by its extension. The stream it answers holds only the
// path and the format, so LoadModel opens the file again and can still fail.
KHandle<KStream> KSession::OpenFileStream(const std::string& path) {
  m_error.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    m_error = "cannot open " + path;
    return KHandle<KStream>();
  }
  char head[64] = {};
  // Reads at most 63 bytes, and the text is built from the count actually read, so a short or
  // empty file just matches neither format.
  const std::size_t n = std::fread(head, 1, sizeof head - 1, file);
  std::fclose(file);
  const std::string text(head, n);
  // A STEP file must begin with its 12-character mark after optional white space, so "
  // ISO-10303-21;" matches at position 2. The BREP marks may stand anywhere in the bytes read.
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && text.compare(start, 12, "ISO-10303-21") == 0)
    return KHandle<KStream>(new KStream(path, KStream::kStep));
  if (text.find("DBRep_DrawableShape") != std::string::npos || text.find("CASCADE Topology") != std::string::npos)
    return KHandle<KStream>(new KStream(path, KStream::kBrep));
  m_error = "not a STEP or BREP file: " + path;
  return KHandle<KStream>();
}

// The solids decide the result: one gives a plain model with a body, several give an assembly with
// one component each. Only without any solid do shells and free faces become quilts, so surfaces
// lying beside a solid are not in the model.
KHandle<KModel> KSession::LoadModel(const KHandle<KStream>& stream, int /*flags*/) {
  m_error.clear();
  if (!stream) {
    m_error = "no stream";
    return KHandle<KModel>();
  }
  try {
    TopoDS_Shape shape;
    // A BREP load keeps this code, the one StepUnit gives for millimetres, and its coordinates are
    // not scaled.
    int unit = 1;
    if (stream->GetFormat() == KStream::kStep) {
      STEPControl_Reader reader;
      if (reader.ReadFile(stream->GetPath().c_str()) != IFSelect_RetDone) {
        m_error = "cannot read the STEP file " + stream->GetPath();
        return KHandle<KModel>();
      }
      const Unit_ fileUnit = StepUnit(reader);
      reader.TransferRoots();
      shape = reader.OneShape();
      unit = fileUnit.code;
      // The reader answers millimetres; the model keeps the file's unit.
      if (!shape.IsNull() && fileUnit.mm != 1.0) {
        gp_Trsf scale;
        // For a file in inches, an edge of 1 inch arrives as 25.4 and is scaled by 1/25.4 back to
        // 1. Lengths given later, such as the mesh tolerance, are therefore in the file's unit.
        scale.SetScale(gp_Pnt(0, 0, 0), 1.0 / fileUnit.mm);
        shape = BRepBuilderAPI_Transform(shape, scale, Standard_True).Shape();
      }
    } else {
      // OpenCASCADE's reader can loop for ever on a file cut short: a read that fails throws
      // instead, and the load fails.
      std::ifstream in(stream->GetPath(), std::ios::binary);
      if (!in) {
        m_error = "cannot open " + stream->GetPath();
        return KHandle<KModel>();
      }
      // Set only after the open has been checked: switching exceptions on for a stream that has
      // already failed throws at once, and the message about opening would be lost.
      in.exceptions(std::ios::failbit | std::ios::badbit);
      BRep_Builder builder;
      try {
        BRepTools::Read(shape, in, builder);
      } catch (const std::ios_base::failure&) {
        // Drops whatever was built before the read broke off, so the null check below reports the
        // failure.
        shape.Nullify();
      }
      if (shape.IsNull()) {
        m_error = "cannot read the BREP file " + stream->GetPath();
        return KHandle<KModel>();
      }
    }
    if (shape.IsNull()) {
      m_error = "no shape in " + stream->GetPath();
      return KHandle<KModel>();
    }
    // Cuts faces that close on themselves, such as a full cylinder wall, in two. One round hole
    // therefore shows up as two faces, and IsSameSurface is the way to see that they belong
    // together. This must come before the solids are collected, since they are taken from the
    // resulting shape.
    ShapeUpgrade_ShapeDivideClosed divide(shape);
    divide.SetNbSplitPoints(1);
    divide.Perform();
    shape = divide.Result();
    // The halves of a closed face read from STEP can come with edges the mesher folds over
    // (a sphere's halves overlap); the fixer mends them.
    ShapeFix_Shape fix(shape);
    fix.Perform();
    shape = fix.Shape();

    std::vector<TopoDS_Shape> solids;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) solids.push_back(e.Current());
    auto body = [](const TopoDS_Shape& s) {
      auto data = std::make_shared<KShapeData>();
      data->shape = s;
      return KHandle<KBody>(new KBody(data));
    };
    if (solids.size() == 1) return KHandle<KModel>(new KModel(unit, body(solids[0]), {}));
    if (solids.size() > 1) {
      std::vector<KHandle<KComponent>> components;
      for (const TopoDS_Shape& s : solids) components.emplace_back(new KComponent(body(s)));
      return KHandle<KModel>(new KAssembly(unit, std::move(components)));
    }
    std::vector<KHandle<KQuilt>> quilts;
    for (TopExp_Explorer e(shape, TopAbs_SHELL); e.More(); e.Next()) quilts.emplace_back(new KQuilt(body(e.Current())));
    // The third argument skips faces that lie inside a shell, which are already covered by the
    // loop above. A shell of six faces and one loose face give two quilts, not eight.
    for (TopExp_Explorer e(shape, TopAbs_FACE, TopAbs_SHELL); e.More(); e.Next())
      quilts.emplace_back(new KQuilt(body(e.Current())));
    if (quilts.empty()) {
      m_error = "no face in " + stream->GetPath();
      return KHandle<KModel>();
    }
    return KHandle<KModel>(new KModel(unit, KHandle<KBody>(), std::move(quilts)));
  } catch (const Standard_Failure& failure) {
    // The kernel may give no message, and building a std::string from a null pointer is undefined.
    m_error = std::string("kernel failure: ") + (failure.GetMessageString() ? failure.GetMessageString() : "");
  } catch (const std::exception& failure) {
    m_error = std::string("failure: ") + failure.what();
  }
  return KHandle<KModel>();
}

// ---------------------------------------------------------------------------------------------
// Triangulation
// ---------------------------------------------------------------------------------------------

void KTriangulationVertex::GetXYZ(double out[3]) const {
  // A vertex is only a mesh pointer and an index, and the index is not checked. Vertex 2 reads
  // doubles 6, 7 and 8.
  const double* p = &m_mesh->points[3 * static_cast<std::size_t>(m_index)];
  out[0] = p[0];
  out[1] = p[1];
  out[2] = p[2];
}

namespace {

// Outward unit normals of every vertex: the surface's at the vertex's (u, v) where known, or at
// its projection; the mean of its facets' where the surface has none (a pole).
void ComputeNormals(const KFaceMesh& mesh) {
  const std::size_t count = mesh.points.size() / 3;
  std::vector<double> normals(3 * count, 0.0);
  std::vector<double> facetMean(3 * count, 0.0);
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const double* a = &mesh.points[3 * static_cast<std::size_t>(mesh.triangles[t])];
    const double* b = &mesh.points[3 * static_cast<std::size_t>(mesh.triangles[t + 1])];
    const double* c = &mesh.points[3 * static_cast<std::size_t>(mesh.triangles[t + 2])];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // The cross product is left at its full length, twice the facet's area, so larger facets weigh
    // more in the mean. Corners (0,0,0), (1,0,0), (0,1,0) add (0, 0, 1) to each of their three
    // vertices. Outward triangles make this sum point outward too.
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) facetMean[3 * static_cast<std::size_t>(mesh.triangles[t + k]) + i] += n[i];
  }
  try {
    const BRepAdaptor_Surface adaptor(mesh.face, Standard_True);
    const bool reversed = mesh.face.Orientation() == TopAbs_REVERSED;
    TopLoc_Location loc;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(mesh.face, loc);
    std::unique_ptr<GeomAPI_ProjectPointOnSurf> projector;
    const std::size_t withUv = mesh.uv.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
      double u, v;
      if (i < withUv) {
        u = mesh.uv[2 * i];
        v = mesh.uv[2 * i + 1];
      } else {
        // Without a surface no later point can be projected either, so the loop stops and the
        // facet means fill the rest; a single point that fails to project is only skipped.
        if (surface.IsNull()) break;
        if (!projector) projector = std::make_unique<GeomAPI_ProjectPointOnSurf>();
        gp_Pnt p(mesh.points[3 * i], mesh.points[3 * i + 1], mesh.points[3 * i + 2]);
        // BRep_Tool::Surface with a location answers the surface before that location is applied,
        // while the points already have it. The point is moved back before projecting; the
        // parameters found are then valid for the adaptor, which applies the location itself.
        p.Transform(loc.Transformation().Inverted());
        projector->Init(p, surface);
        if (projector->NbPoints() == 0) continue;
        projector->LowerDistanceParameters(u, v);
      }
      gp_Pnt p;
      gp_Vec du, dv;
      adaptor.D1(u, v, p, du, dv);
      gp_Vec n = du.Crossed(dv);
      // Where one derivative vanishes, as at the pole of a sphere, the product has no direction;
      // the entry stays zero as a sign for the loop below.
      if (n.Magnitude() < 1e-12) continue;
      n.Normalize();
      if (reversed) n.Reverse();
      Put(&normals[3 * i], n.XYZ());
    }
  } catch (const Standard_Failure&) {
  } catch (const std::exception&) {
  }
  for (std::size_t i = 0; i < count; ++i) {
    double* n = &normals[3 * i];
    // Zero marks a normal that was not found, including all those after an exception; the ones
    // found before it are kept. A vertex that no triangle uses can still end with a zero normal.
    if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) {
      std::memcpy(n, &facetMean[3 * i], 3 * sizeof(double));
      Unit(n);
    }
  }
  mesh.normals = std::move(normals);
}

}  // namespace

void KTriangulationVertex::GetFaceNormal(double out[3]) const {
  // The first query on any vertex computes the normals of the whole face, so it costs far more
  // than the later ones.
  if (m_mesh->normals.empty()) ComputeNormals(*m_mesh);
  const double* n = &m_mesh->normals[3 * static_cast<std::size_t>(m_index)];
  out[0] = n[0];
  out[1] = n[1];
  out[2] = n[2];
}

// The indices count from 0 within the vertex list of the same face; faces do not share vertex
// numbers.
std::vector<int> KFacet::GetTriangulationVertexIndices() const {
  const int* t = &m_mesh->triangles[3 * static_cast<std::size_t>(m_index)];
  return {t[0], t[1], t[2]};
}

void KFacet::GetTriangulationVertexIndices(int out[3]) const {
  const int* t = &m_mesh->triangles[3 * static_cast<std::size_t>(m_index)];
  out[0] = t[0];
  out[1] = t[1];
  out[2] = t[2];
}

KFaceTriangulation::KFaceTriangulation(KHandle<KFace> face, std::unique_ptr<KFaceMesh> mesh)
    : m_face(std::move(face)), m_mesh(std::move(mesh)) {}
// Must stay below the definition of KFaceMesh: unique_ptr needs the complete type to delete it.
KFaceTriangulation::~KFaceTriangulation() = default;

// The list gets a bare pointer into this object, so the triangulation has to be kept alive while
// the list, its vertices or its facets are in use. A face that could not be meshed gives an empty
// list.
KMeshList<KTriangulationVertex> KFaceTriangulation::GetTriangulationVertexList() const {
  return KMeshList<KTriangulationVertex>(m_mesh.get(), static_cast<int>(m_mesh->points.size() / 3));
}

KMeshList<KFacet> KFaceTriangulation::GetFacetList() const {
  return KMeshList<KFacet>(m_mesh.get(), static_cast<int>(m_mesh->triangles.size() / 3));
}

// A new triangulator on each call, so the tolerance and steps set on one do not reach another.
KHandle<KTriangulator> KGetTriangulator() { return KHandle<KTriangulator>(new KTriangulator); }

namespace {

// Puts the points the refiner added (at chord midpoints) back on the face's surface and gives
// every point its (u, v). Analytic surfaces are projected in closed form, others numerically;
// a point that does not project stays where it is, without (u, v).
void ProjectNewPoints(KFaceMesh* mesh) {
  const std::size_t count = mesh->points.size() / 3;
  std::size_t from = mesh->uv.size() / 2;
  // The first "from" points already have parameters and are left alone. With none, either because
  // the mesher gave none or because Refine cleared them, every point is projected.
  if (from > count) from = 0;
  if (from == 0) mesh->uv.clear();
  const BRepAdaptor_Surface adaptor(mesh->face, Standard_True);
  const GeomAbs_SurfaceType type = adaptor.GetType();
  std::unique_ptr<GeomAPI_ProjectPointOnSurf> projector;
  TopLoc_Location loc;
  Handle(Geom_Surface) surface;
  std::vector<double> uv(mesh->uv);
  uv.resize(2 * count, 0.0);
  bool allProjected = true;
  for (std::size_t i = from; i < count; ++i) {
    double* xyz = &mesh->points[3 * i];
    const gp_Pnt p(xyz[0], xyz[1], xyz[2]);
    double u = 0.0, v = 0.0;
    // The adaptor's plane, cylinder and so on already include the face's location, so the point
    // goes in unchanged; only the default case works on the unlocated surface and must move the
    // point back first.
    switch (type) {
      case GeomAbs_Plane: ElSLib::Parameters(adaptor.Plane(), p, u, v); break;
      case GeomAbs_Cylinder: ElSLib::Parameters(adaptor.Cylinder(), p, u, v); break;
      case GeomAbs_Cone: ElSLib::Parameters(adaptor.Cone(), p, u, v); break;
      case GeomAbs_Sphere: ElSLib::Parameters(adaptor.Sphere(), p, u, v); break;
      case GeomAbs_Torus: ElSLib::Parameters(adaptor.Torus(), p, u, v); break;
      default: {
        if (!projector) {
          surface = BRep_Tool::Surface(mesh->face, loc);
          if (surface.IsNull()) return;
          projector = std::make_unique<GeomAPI_ProjectPointOnSurf>();
        }
        projector->Init(p.Transformed(loc.Transformation().Inverted()), surface);
        if (projector->NbPoints() == 0) {
          allProjected = false;
          continue;
        }
        projector->LowerDistanceParameters(u, v);
      }
    }
    // Evaluating at the parameters found puts the point on the surface. On a cylinder of radius 10
    // about z with u measured from x, a chord midpoint (9, 0, 5) gives u 0 and v 5 and moves to
    // (10, 0, 5).
    const gp_Pnt on = adaptor.Value(u, v);
    xyz[0] = on.X();
    xyz[1] = on.Y();
    xyz[2] = on.Z();
    uv[2 * i] = u;
    uv[2 * i + 1] = v;
  }
  // Parameters must cover an unbroken leading run of points, so one failed projection drops those
  // of all new points. The points already moved stay on the surface, and ComputeNormals projects
  // them again when needed.
  if (allProjected)
    mesh->uv = std::move(uv);
  else
    mesh->uv.resize(2 * from);
}

// Refines the face mesh so that its edges stay under 1.25 steps; keeps it as meshed when the
// refiner refuses it in both modes.
void Refine(KFaceMesh* mesh, double step) {
  // Written as a negated comparison so that NaN is refused too. An infinite step is what
  // TriangulateBody passes when no step is set, and means no refinement.
  if (!(step > 0.0) || !std::isfinite(step) || mesh->triangles.empty()) return;
  // The mesher leaves triangles with two corners on one point at a pole; the refiner refuses
  // those, and they cover nothing.
  auto same = [&](int a, int b) {
    for (int k = 0; k < 3; ++k)
      if (std::fabs(mesh->points[3 * static_cast<std::size_t>(a) + k] - mesh->points[3 * static_cast<std::size_t>(b) + k]) >= 1e-6)
        return false;
    return true;
  };
  std::vector<int> triangles;
  triangles.reserve(mesh->triangles.size());
  // Only triangles are dropped; the points stay in the list, so the remaining indices need no
  // renumbering.
  for (std::size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
    const int a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
    if (same(a, b) || same(b, c) || same(a, c)) continue;
    triangles.insert(triangles.end(), {a, b, c});
  }
  if (triangles.empty()) return;
  rwmshTriangulation3d in{mesh->points.data(), static_cast<int>(mesh->points.size() / 3), triangles.data(),
                          static_cast<int>(triangles.size() / 3)};
  rwmshTriangulation3d* out = nullptr;
  const int refined = rwmshRefineWithFallback(&in, step, &out);
  if (refined && out) {
    // Counts doubles, not points, as points.size() does: 4 points give 12.
    const std::size_t original = mesh->points.size();
    std::vector<double> points(out->points, out->points + 3 * static_cast<std::size_t>(out->pointCount));
    // The refiner lists the kept input points first; their (u, v) stay valid only when no
    // point merged away.
    if (points.size() < original || !std::equal(mesh->points.begin(), mesh->points.end(), points.begin()))
      mesh->uv.clear();
    mesh->points = std::move(points);
    mesh->triangles.assign(out->triangles, out->triangles + 3 * static_cast<std::size_t>(out->triangleCount));
    // Runs after points, triangles and parameters have been settled, because it reads from the
    // length of uv which points are new.
    ProjectNewPoints(mesh);
  }
  rwmshDeleteTriangulation(out);
}

}  // namespace

// Answers one entry for each face, in the order of GetFaceList. Null means a missing body, a
// tolerance that is not a positive finite number, or a failure in the kernel.
KHandle<KBodyTriangulation> KTriangulator::TriangulateBody(const KHandle<KBody>& body) {
  if (!body || !body->data()) return KHandle<KBodyTriangulation>();
  if (!(m_tolerance > 0.0) || !std::isfinite(m_tolerance)) return KHandle<KBodyTriangulation>();
  // A step of 0 or less counts as unset, and the smaller of the set ones rules both directions: 0
  // and 2.5 give 2.5, 4 and 2.5 also give 2.5, and two unset steps give infinity.
  const double step = std::min(m_stepU > 0.0 ? m_stepU : std::numeric_limits<double>::infinity(),
                               m_stepV > 0.0 ? m_stepV : std::numeric_limits<double>::infinity());
  try {
    // Taken from the model's body, not from the copy, so that the faces handed out with the meshes
    // belong to the model.
    const std::vector<KHandle<KFace>> faces = body->GetFaceList();
    // A copy keeps the model free of triangulations, so one call's tolerance never decides the next.
    BRepBuilderAPI_Copy copier(body->data()->shape, Standard_True, Standard_False);
    const TopoDS_Shape shape = copier.Shape();
    IMeshTools_Parameters parameters;
    parameters.Deflection = m_tolerance;
    // In radians, about 28.6 degrees between neighbouring facets. It keeps small curved faces from
    // becoming too coarse where the tolerance alone would allow it.
    parameters.Angle = 0.5;
    // The tolerance is an absolute length in the model's unit, not a fraction of the size of each
    // edge.
    parameters.Relative = Standard_False;
    parameters.InParallel = Standard_False;
    // The sweep-line Delaunay mesher: planes with hundreds of holes mesh in a fraction of the
    // default's time.
    parameters.MeshAlgo = IMeshTools_MeshAlgoType_Delabella;
    BRepMesh_IncrementalMesh mesher(shape, parameters);
    if (!mesher.IsDone()) return KHandle<KBodyTriangulation>();
    TopTools_IndexedMapOfShape copies;
    TopExp::MapShapes(shape, TopAbs_FACE, copies);
    // Meshes and faces are paired by number alone, so differing counts end the call instead of
    // attaching meshes to the wrong faces.
    if (copies.Extent() != static_cast<int>(faces.size())) return KHandle<KBodyTriangulation>();
    std::vector<KHandle<KFaceTriangulation>> out;
    out.reserve(faces.size());
    for (int f = 1; f <= copies.Extent(); ++f) {
      auto mesh = std::make_unique<KFaceMesh>();
      mesh->face = TopoDS::Face(copies(f));
      TopLoc_Location loc;
      const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(mesh->face, loc);
      // A face the mesher left without triangles keeps an empty mesh and still gets its entry, so
      // the later faces keep their places.
      if (!tri.IsNull() && tri->NbNodes() > 0 && tri->NbTriangles() > 0) {
        // The nodes are stored without the face's location, which is applied here; the (u, v)
        // values are parameters and need no such move.
        const gp_Trsf trsf = loc.Transformation();
        mesh->points.reserve(3 * static_cast<std::size_t>(tri->NbNodes()));
        for (int i = 1; i <= tri->NbNodes(); ++i) {
          const gp_Pnt p = tri->Node(i).Transformed(trsf);
          mesh->points.insert(mesh->points.end(), {p.X(), p.Y(), p.Z()});
        }
        if (tri->HasUVNodes()) {
          mesh->uv.reserve(2 * static_cast<std::size_t>(tri->NbNodes()));
          for (int i = 1; i <= tri->NbNodes(); ++i) {
            const gp_Pnt2d uv = tri->UVNode(i);
            mesh->uv.insert(mesh->uv.end(), {uv.X(), uv.Y()});
          }
        }
        // Poly triangles follow the surface's own normal; a reversed face turns them round.
        const bool reversed = mesh->face.Orientation() == TopAbs_REVERSED;
        mesh->triangles.reserve(3 * static_cast<std::size_t>(tri->NbTriangles()));
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
          int n1, n2, n3;
          tri->Triangle(i).Get(n1, n2, n3);
          // Swapping two corners reverses the winding, and the indices then change from counting
          // from 1 to counting from 0: (1, 2, 3) becomes (0, 2, 1) on a reversed face and (0, 1,
          // 2) otherwise.
          if (reversed) std::swap(n2, n3);
          mesh->triangles.insert(mesh->triangles.end(), {n1 - 1, n2 - 1, n3 - 1});
        }
        Refine(mesh.get(), step);
      }
      out.emplace_back(new KFaceTriangulation(faces[static_cast<std::size_t>(f - 1)], std::move(mesh)));
    }
    return KHandle<KBodyTriangulation>(new KBodyTriangulation(std::move(out)));
  } catch (const Standard_Failure&) {
  } catch (const std::exception&) {
  }
  return KHandle<KBodyTriangulation>();
}
