/*
 * Loads a CAD model through the Granite kernel, triangulates its bodies and writes the result as a
 * .vd file. The constructor only loads; a failure there leaves the model handle empty, and the
 * later build step reports it. Data then flows from body to face: each face's vertices and
 * triangles are copied, its surface is classified from one sample vertex, and faces on a common
 * surface are grouped once the whole body is loaded. Descriptions of bodies and faces go into byte
 * records at fixed offsets, so those offsets are part of the data layout and must not shift.
 */
#include "vdTessApi.h"

#include <cmath>
#include <cstring>
#include <new>

#include "vdDebugLog.h"

using namespace vdtess;

namespace {

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A vector of length zero is left as it is, so a later dot product with it gives 0 instead of a
// value that is not a number.
void Unit(double* v) {
  const double l = std::sqrt(Dot(v, v));
  if (l > 0.0)
    for (int i = 0; i < 3; ++i) v[i] /= l;
}

void PutVector(unsigned char* at, const double* v) {
  for (int i = 0; i < 3; ++i) PutDouble(at + 8 * i, v[i]);
}

}  // namespace

vdTessApi::vdTessApi(const std::string& modelPath) {
  vdDebugLogOpen("tess");
  vdDebugLogString("Model file", modelPath.c_str());
  KSetGraniteJournaling(0);
  const KHandle<KSession> session = KGetSession();
  if (!session) {
    Fail("No Granite session");
    return;
  }
  const KHandle<KStream> stream = session->OpenFileStream(modelPath);
  if (!stream) {
    Fail("Could not open the model file: " + session->GetLastError());
    return;
  }
  m_model = session->LoadModel(stream, 1);
  if (!m_model) {
    Fail("Could not load the model: " + session->GetLastError());
    return;
  }
  vdDebugLogWrite("Model loaded");
}

vdTessApi::~vdTessApi() {
  // The handle is dropped by hand because members are otherwise destroyed after this body, when
  // the log has already been closed.
  m_model = KHandle<KModel>();
  vdDebugLogClose();
}

// The constant false lets callers record the reason, log it and leave in one return statement.
bool vdTessApi::Fail(const std::string& reason) {
  m_error = reason;
  vdDebugLogWrite(reason.c_str());
  return false;
}

bool vdTessIsAssembly(const KModel* model) { return model && model->isKindOf(KAssembly::getClassRtti()); }

bool vdTessApi::Build(const std::string& cadName, const std::string& cadVersion, double resolution, double step,
                      double sag, vdTessData* data) {
  if (!m_model) return Fail("No model to tessellate");
  // The negated comparison catches a sag that is not a number, the second test an infinite one. An
  // unusable step is no error: it becomes 0.
  if (!(sag > 0.0) || !std::isfinite(sag)) return Fail("The sag must be a positive number");
  if (!std::isfinite(step) || step < 0.0) step = 0.0;  // no limit
  try {
    vdTessFillHeader(m_model.get(), cadName, cadVersion, resolution, step, sag, data->header);
    data->part = std::make_unique<vdTessPart>();
    data->triangleTotal = 0;
    if (vdTessIsAssembly(m_model.get())) {
      const KHandle<KAssembly> assembly = KAssembly::cast(m_model);
      const std::vector<KHandle<KComponent>> components = assembly->GetComponentList();
      vdDebugLogInt("Assembly components", static_cast<int>(components.size()));
      if (components.empty()) return Fail("The assembly has no component");
      for (const KHandle<KComponent>& component : components) {
        // The body joins the part before it is filled, so the part owns it from the start. A
        // failure midway leaves data partly filled; Tessellate returns without writing it.
        data->part->bodies.push_back(std::make_unique<vdTessBody>());
        if (!component || !vdTessTriangulateBody(data->part->bodies.back().get(), component->GetBody(), data, step, sag))
          return Fail("Could not triangulate a component's body");
      }
    } else {
      // A solid body is preferred; a model without one falls back to its first quilt, and further
      // quilts are not triangulated.
      KHandle<KBody> body = m_model->GetSolidBody();
      if (!body) {
        if (m_model->GetQuiltList().empty()) return Fail("Could not get Solid/Surface body");
        const KHandle<KQuilt> quilt = m_model->GetFirstQuilt();
        if (quilt) body = quilt->GetBody();
        if (!body) return Fail("Could not get Solid/Surface body");
      }
      data->part->bodies.push_back(std::make_unique<vdTessBody>());
      if (!vdTessTriangulateBody(data->part->bodies.back().get(), body, data, step, sag))
        return Fail("Could not triangulate the body");
    }
  } catch (const std::bad_alloc&) {
    // This handler must stand before the one for std::exception, the base class of std::bad_alloc,
    // or it would not be reached.
    return Fail("Out of memory");
  } catch (const std::exception& e) {
    return Fail(std::string("Failure: ") + e.what());
  }
  return true;
}

bool vdTessApi::Tessellate(const std::string& vdPath, const std::string& cadName, const std::string& cadVersion,
                           double resolution, double step, double sag) {
  vdTessData data;
  if (!Build(cadName, cadVersion, resolution, step, sag, &data)) return false;
  // The log takes an int, so the total is clamped: 3,000,000,000 triangles are logged as
  // 2147483647.
  vdDebugLogInt("Triangles", static_cast<int>(std::min<long long>(data.triangleTotal, 2147483647)));
  std::string error;
  if (!vdTessWriteFile(vdPath, data, &error)) return Fail("Could not write the .vd file: " + error);
  vdDebugLogString("Written", vdPath.c_str());
  return true;
}

bool vdTessTriangulateBody(vdTessBody* entry, const KHandle<KBody>& body, vdTessData* data, double step, double sag) {
  const KHandle<KTriangulator> triangulator = KGetTriangulator();
  if (!triangulator || !body || !entry) return false;
  triangulator->SetUDirMaxTriangleStepSize(step);
  triangulator->SetVDirMaxTriangleStepSize(step);
  triangulator->SetPlanarTolerance(sag);
  const KHandle<KBodyTriangulation> result = triangulator->TriangulateBody(body);
  if (!result) return false;
  const std::vector<KHandle<KFaceTriangulation>>& list = result->GetFaceTriangulationList();
  if (list.empty()) return false;
  long long triangles = 0;
  // Plain pointers beside the owning list: growing entry->faces moves the owners, not the faces,
  // so these stay valid.
  std::vector<vdTessFace*> faces;
  for (const KHandle<KFaceTriangulation>& face : list) {
    entry->faces.push_back(std::make_unique<vdTessFace>());
    faces.push_back(entry->faces.back().get());
    vdTessLoadFace(*face, faces.back(), &triangles);
  }
  // Grouping compares faces with one another and reads the kind set while loading, so it must wait
  // until the loop has loaded them all. The faces array runs parallel to list.
  vdTessMarkSiblingFaces(list, static_cast<int>(faces.size()), faces.data());
  PutInt32(entry->record + 48, static_cast<int32_t>(faces.size()));
  // The total grows over all bodies of an assembly, and only after a body has succeeded.
  data->triangleTotal += triangles;
  return true;
}

void vdTessLoadFace(const KFaceTriangulation& triangulation, vdTessFace* entry, long long* triangles) {
  const KMeshList<KTriangulationVertex> vertices = triangulation.GetTriangulationVertexList();
  // A face without vertices keeps its entry, so positions still match the triangulation list, but
  // it is neither classified nor given triangles.
  if (vertices.empty()) return;
  entry->vertices.resize(3 * static_cast<std::size_t>(vertices.size()));
  for (int i = 0; i < vertices.size(); ++i) {
    double p[3];
    vertices[i].GetXYZ(p);
    // Coordinates are narrowed to float here; the classification below works on the doubles of the
    // first vertex.
    for (int k = 0; k < 3; ++k) entry->vertices[3 * static_cast<std::size_t>(i) + k] = static_cast<float>(p[k]);
  }
  double point[3], normal[3];
  vertices[0].GetXYZ(point);
  vertices[0].GetFaceNormal(normal);
  vdTessClassifySurface(triangulation.GetFace().get(), point, normal, entry);
  const KMeshList<KFacet> facets = triangulation.GetFacetList();
  entry->triangles.reserve(3 * static_cast<std::size_t>(facets.size()));
  for (int i = 0; i < facets.size(); ++i) {
    const std::vector<int> indices = facets[i].GetTriangulationVertexIndices();
    // Facets that are not triangles, or that name a vertex outside 0 to size - 1, are dropped. The
    // stored count is therefore taken from what was kept: of 10 facets with one bad index, 9
    // remain, with 27 indices.
    if (indices.size() != 3) continue;
    bool inside = true;
    for (int v : indices) inside = inside && v >= 0 && v < vertices.size();
    if (!inside) continue;
    entry->triangles.insert(entry->triangles.end(), indices.begin(), indices.end());
  }
  const long long kept = static_cast<long long>(entry->triangles.size() / 3);
  PutInt32(entry->record + 80, vertices.size());
  PutInt32(entry->record + 84, static_cast<int32_t>(kept));
  *triangles += kept;
}

// Writes the surface's shape into the face record: the number at 64 is 1 for a plane, 2 for a
// cylinder or torus and 0 for other types. For the curved two, the axis goes to 0, the origin to
// 24 and radii from 48 on, and 76 tells whether the normal points to the inside of the curve.
// Without a face or surface the record stays untouched.
void vdTessClassifySurface(const KFace* face, const double point[3], const double normal[3], vdTessFace* entry) {
  if (!face) return;
  const KHandle<KSurface> surface = face->GetSurface();
  if (!surface) return;
  double n[3] = {normal[0], normal[1], normal[2]};
  Unit(n);
  unsigned char* r = entry->record;
  switch (surface->GetSurfaceType()) {
    case KSurface::kPlane:
      PutInt32(r + 64, 1);
      break;
    case KSurface::kCylinder: {
      const KHandle<KCylinder> cylinder = KCylinder::cast(surface);
      const KHandle<KCsys> csys = cylinder->GetCsys();
      csys->Normalize();
      double a[3], o[3];
      csys->GetZAxis(a);
      csys->GetOrigin(o);
      PutVector(r, a);
      PutVector(r + 24, o);
      PutDouble(r + 48, cylinder->GetRadius());
      PutInt32(r + 64, 2);
      // The foot of the point on the axis line.
      const double op[3] = {o[0] - point[0], o[1] - point[1], o[2] - point[2]};
      // Example: axis (0, 0, 1) through the origin and point (2, 0, 5) give t = -5 and the foot
      // (0, 0, 5), so towards is (-1, 0, 0). A normal of (-1, 0, 0) then gives 1, one of (1, 0, 0)
      // gives 0. The test on aa avoids a division by zero.
      const double aa = Dot(a, a);
      const double t = aa > 0.0 ? Dot(a, op) / aa : 0.0;
      double towards[3] = {o[0] - t * a[0] - point[0], o[1] - t * a[1] - point[1], o[2] - t * a[2] - point[2]};
      Unit(towards);
      PutInt32(r + 76, Dot(towards, n) >= 0.0 ? 1 : 0);
      break;
    }
    case KSurface::kTorus: {
      const KHandle<KTorus> torus = KTorus::cast(surface);
      const KHandle<KCsys> csys = torus->GetCsys();
      csys->Normalize();
      double a[3], o[3];
      csys->GetZAxis(a);
      csys->GetOrigin(o);
      const double r0 = torus->GetR0(), r1 = torus->GetR1();
      PutVector(r, a);
      PutVector(r + 24, o);
      PutDouble(r + 48, r1);
      PutDouble(r + 56, r0);
      PutInt32(r + 64, 2);
      // With r0 practically zero the torus is a sphere around the origin, so the direction to the
      // centre can be compared with the normal directly.
      if (std::fabs(r0) <= 1e-5) {
        double towards[3] = {o[0] - point[0], o[1] - point[1], o[2] - point[2]};
        Unit(towards);
        PutInt32(r + 76, Dot(towards, n) >= 0.0 ? 1 : 0);
      } else {
        // A step of r1 along an inward normal lands on the circle in the middle of the tube, at
        // distance r0 from the origin. With r0 = 10, r1 = 2 and point (12, 0, 0), the normal (-1,
        // 0, 0) leads to distance 10 and gives 1, while (1, 0, 0) leads to 14 and gives 0.
        const double moved[3] = {point[0] + r1 * n[0] - o[0], point[1] + r1 * n[1] - o[1], point[2] + r1 * n[2] - o[2]};
        PutInt32(r + 76, std::fabs(std::sqrt(Dot(moved, moved)) - r0) <= 1e-5 ? 1 : 0);
      }
      break;
    }
    default:
      PutInt32(r + 64, 0);
      break;
  }
}

void vdTessMarkSiblingFaces(const std::vector<KHandle<KFaceTriangulation>>& list, int count, vdTessFace* const* faces) {
  const int n = std::min<int>(count, static_cast<int>(list.size()));
  std::vector<KHandle<KSurfaceEvaluator>> evaluators(static_cast<std::size_t>(n));
  std::vector<KHandle<KSurface>> surfaces(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const KHandle<KFace> face = list[static_cast<std::size_t>(i)]->GetFace();
    if (!face) continue;
    surfaces[static_cast<std::size_t>(i)] = face->GetSurface();
    // Slots stay empty for a face that is missing or a surface that the cast refuses; the loops
    // below test the evaluator before using it.
    evaluators[static_cast<std::size_t>(i)] = KSurfaceEvaluator::cast(surfaces[static_cast<std::size_t>(i)]);
  }
  int group = 0;
  // Each curved face still without a group opens one and collects the later faces on the same
  // surface; looking ahead is enough, since earlier curved faces already have theirs. For kinds 2,
  // 1, 2, 2 with the first and last on one surface, the groups are 0, none, 1, 0. A face without
  // an evaluator gets a group but collects no others.
  for (int i = 0; i < n; ++i) {
    if (faces[i]->Kind() != 2 || faces[i]->Group() != -1) continue;
    faces[i]->SetGroup(group);
    const KHandle<KSurfaceEvaluator>& evaluator = evaluators[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < n && evaluator; ++j)
      if (faces[j]->Kind() == 2 && faces[j]->Group() == -1 && evaluator->IsSameSurface(surfaces[static_cast<std::size_t>(j)]))
        faces[j]->SetGroup(group);
    ++group;
  }
}
