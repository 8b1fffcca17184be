// Granite: the small solid-model kernel interface the console tessellator calls, on OpenCASCADE.
//
// Objects are reference counted and reached through KHandle<T> (copying a handle shares the
// object; the last handle deletes it). Class tests go through KRtti: obj->isKindOf(
// KAssembly::getClassRtti()), and KAssembly::cast(handle) answers a null handle for an object
// of another class.
//
// A file is recognised by its content, whatever its name: a STEP file ("ISO-10303-21;") or an
// OpenCASCADE BREP file. One solid makes a part (KModel), several solids an assembly (KAssembly)
// with one component per solid in file order, no solid a model whose quilts are the free shells
// (and free faces). Closed faces (a full cylinder, torus or sphere) are split in two, so that the
// halves of a hole are two faces on one surface. A STEP file keeps its length unit (GetLengthUnit
// codes: 0 micron, 1 mm, 2 cm, 3 mil, 4 m, 5 in, 6 ft; any other unit is converted to mm); a BREP
// file is in mm.
//
// Triangulation: OpenCASCADE's mesher with the planar tolerance as its chord deflection, then
// each face refined by the mesh refiner so that no edge reaches 1.25 times the step (a step that
// is not positive means no limit). Vertex indices run from 0; each facet and each vertex's face
// normal face out of the material.
//
// Surface types: 0 plane, 1 cylinder, 2 cone, 3 torus (a sphere is a torus whose first radius R0
// is 0 and whose second radius R1 is the sphere's), 4 any other. Coordinate systems: the z axis
// is the surface's axis, the origin its centre (a torus's centre circle lies in the xy plane).
//
// No exception of OpenCASCADE or of the library leaves an operation: a failure answers a null
// handle, false, or an empty list.
//
// Not thread-safe: one thread uses a session and everything made from it.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Reference counting and run-time class information
// ---------------------------------------------------------------------------------------------

struct KRtti {
  const char* name;
  const KRtti* parent;
};

class KObject {
 public:
  KObject() = default;
  KObject(const KObject&) = delete;
  KObject& operator=(const KObject&) = delete;
  virtual ~KObject() = default;

  static const KRtti* getClassRtti();
  virtual const KRtti* getRtti() const { return getClassRtti(); }
  bool isKindOf(const KRtti* rtti) const;

  void AddRef() const { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void Release() const {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int RefCount() const { return m_refs.load(); }

 private:
  mutable std::atomic<int> m_refs{0};
};

template <class T>
class KHandle {
 public:
  KHandle() = default;
  KHandle(std::nullptr_t) {}
  explicit KHandle(T* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  KHandle(const KHandle& other) : KHandle(other.m_object) {}
  KHandle(KHandle&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
  template <class U>
  KHandle(const KHandle<U>& other) : KHandle(static_cast<T*>(other.get())) {}
  ~KHandle() {
    if (m_object) m_object->Release();
  }
  KHandle& operator=(KHandle other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }
  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  bool operator==(const KHandle& other) const { return m_object == other.m_object; }

 private:
  T* m_object = nullptr;
};

#define GRANITE_RTTI(Class)                                                       \
 public:                                                                          \
  static const KRtti* getClassRtti();                                             \
  const KRtti* getRtti() const override { return getClassRtti(); }                \
  template <class U>                                                              \
  static KHandle<Class> cast(const KHandle<U>& object) {                          \
    if (object && object->isKindOf(getClassRtti()))                               \
      return KHandle<Class>(static_cast<Class*>(static_cast<KObject*>(object.get()))); \
    return KHandle<Class>();                                                      \
  }

// ---------------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------------

class KCsys : public KObject {
  GRANITE_RTTI(KCsys)
 public:
  KCsys(const double origin[3], const double x[3], const double y[3], const double z[3]);
  // Makes the axes unit length and the x and y axes perpendicular to z (a zero axis stays).
  void Normalize();
  void GetOrigin(double out[3]) const;
  void GetXAxis(double out[3]) const;
  void GetYAxis(double out[3]) const;
  void GetZAxis(double out[3]) const;

 private:
  double m_origin[3], m_x[3], m_y[3], m_z[3];
};

class KSurface : public KObject {
  GRANITE_RTTI(KSurface)
 public:
  enum Type { kPlane = 0, kCylinder = 1, kCone = 2, kTorus = 3, kOther = 4 };
  virtual int GetSurfaceType() const = 0;
  struct Impl;
  const Impl* impl() const { return m_impl.get(); }

 protected:
  explicit KSurface(std::shared_ptr<Impl> impl) : m_impl(std::move(impl)) {}
  std::shared_ptr<Impl> m_impl;
  friend class KSurfaceEvaluator;
};

class KPlane : public KSurface {
  GRANITE_RTTI(KPlane)
 public:
  explicit KPlane(std::shared_ptr<Impl> impl) : KSurface(std::move(impl)) {}
  int GetSurfaceType() const override { return kPlane; }
};

class KCylinder : public KSurface {
  GRANITE_RTTI(KCylinder)
 public:
  KCylinder(std::shared_ptr<Impl> impl, KHandle<KCsys> csys, double radius)
      : KSurface(std::move(impl)), m_csys(std::move(csys)), m_radius(radius) {}
  int GetSurfaceType() const override { return kCylinder; }
  KHandle<KCsys> GetCsys() const { return m_csys; }
  double GetRadius() const { return m_radius; }

 private:
  KHandle<KCsys> m_csys;
  double m_radius;
};

class KTorus : public KSurface {
  GRANITE_RTTI(KTorus)
 public:
  KTorus(std::shared_ptr<Impl> impl, KHandle<KCsys> csys, double r0, double r1)
      : KSurface(std::move(impl)), m_csys(std::move(csys)), m_r0(r0), m_r1(r1) {}
  int GetSurfaceType() const override { return kTorus; }
  KHandle<KCsys> GetCsys() const { return m_csys; }
  double GetR0() const { return m_r0; }  // centre circle (0 for a sphere)
  double GetR1() const { return m_r1; }  // tube

 private:
  KHandle<KCsys> m_csys;
  double m_r0, m_r1;
};

class KOtherSurface : public KSurface {
  GRANITE_RTTI(KOtherSurface)
 public:
  KOtherSurface(std::shared_ptr<Impl> impl, int type) : KSurface(std::move(impl)), m_type(type) {}
  int GetSurfaceType() const override { return m_type; }

 private:
  int m_type;
};

// Compares surfaces. Two surfaces are the same when they are one geometric surface, or of the
// same kind with the same axis line (directions parallel within 1e-9 rad, positions within
// 1e-7) and the same radii within 1e-7; planes when they lie in one plane within 1e-7.
class KSurfaceEvaluator : public KObject {
  GRANITE_RTTI(KSurfaceEvaluator)
 public:
  static constexpr double kTolerance = 1e-7;
  static KHandle<KSurfaceEvaluator> cast(const KHandle<KSurface>& surface);
  bool IsSameSurface(const KHandle<KSurface>& other) const;

 private:
  explicit KSurfaceEvaluator(KHandle<KSurface> surface) : m_surface(std::move(surface)) {}
  KHandle<KSurface> m_surface;
};

// ---------------------------------------------------------------------------------------------
// Topology and model
// ---------------------------------------------------------------------------------------------

struct KShapeData;  // the OpenCASCADE shape behind a face or body

class KFace : public KObject {
  GRANITE_RTTI(KFace)
 public:
  explicit KFace(std::shared_ptr<KShapeData> face) : m_face(std::move(face)) {}
  KHandle<KSurface> GetSurface() const;
  const KShapeData* data() const { return m_face.get(); }

 private:
  std::shared_ptr<KShapeData> m_face;
  mutable KHandle<KSurface> m_surface;
};

class KBody : public KObject {
  GRANITE_RTTI(KBody)
 public:
  explicit KBody(std::shared_ptr<KShapeData> shape) : m_shape(std::move(shape)) {}
  std::vector<KHandle<KFace>> GetFaceList() const;
  const KShapeData* data() const { return m_shape.get(); }

 private:
  std::shared_ptr<KShapeData> m_shape;
};

class KQuilt : public KObject {
  GRANITE_RTTI(KQuilt)
 public:
  explicit KQuilt(KHandle<KBody> body) : m_body(std::move(body)) {}
  KHandle<KBody> GetBody() const { return m_body; }

 private:
  KHandle<KBody> m_body;
};

class KModel : public KObject {
  GRANITE_RTTI(KModel)
 public:
  KModel(int lengthUnit, KHandle<KBody> solid, std::vector<KHandle<KQuilt>> quilts)
      : m_unit(lengthUnit), m_solid(std::move(solid)), m_quilts(std::move(quilts)) {}
  int GetLengthUnit() const { return m_unit; }
  KHandle<KBody> GetSolidBody() const { return m_solid; }
  std::vector<KHandle<KQuilt>> GetQuiltList() const { return m_quilts; }
  KHandle<KQuilt> GetFirstQuilt() const { return m_quilts.empty() ? KHandle<KQuilt>() : m_quilts.front(); }

 private:
  int m_unit;
  KHandle<KBody> m_solid;
  std::vector<KHandle<KQuilt>> m_quilts;
};

class KComponent : public KObject {
  GRANITE_RTTI(KComponent)
 public:
  explicit KComponent(KHandle<KBody> body) : m_body(std::move(body)) {}
  KHandle<KBody> GetBody() const { return m_body; }

 private:
  KHandle<KBody> m_body;
};

class KAssembly : public KModel {
  GRANITE_RTTI(KAssembly)
 public:
  KAssembly(int lengthUnit, std::vector<KHandle<KComponent>> components)
      : KModel(lengthUnit, KHandle<KBody>(), {}), m_components(std::move(components)) {}
  std::vector<KHandle<KComponent>> GetComponentList() const { return m_components; }

 private:
  std::vector<KHandle<KComponent>> m_components;
};

class KStream : public KObject {
  GRANITE_RTTI(KStream)
 public:
  enum Format { kStep, kBrep };
  KStream(std::string path, Format format) : m_path(std::move(path)), m_format(format) {}
  const std::string& GetPath() const { return m_path; }
  Format GetFormat() const { return m_format; }

 private:
  std::string m_path;
  Format m_format;
};

class KSession : public KObject {
  GRANITE_RTTI(KSession)
 public:
  // A readable STEP or BREP file, by content; null otherwise. The path is used as given.
  KHandle<KStream> OpenFileStream(const std::string& path);
  // The model in the stream; null when it cannot be read or holds no face. `flags` is kept for
  // callers and has no effect.
  KHandle<KModel> LoadModel(const KHandle<KStream>& stream, int flags);
  // The reason of the last failure of this session ("" after a success).
  const std::string& GetLastError() const { return m_error; }

 private:
  std::string m_error;
};

// Journaling is not kept by this implementation; the switch is accepted and recorded.
void KSetGraniteJournaling(int on);
int KGetGraniteJournaling();
// The process's session (made at the first call).
KHandle<KSession> KGetSession();

// ---------------------------------------------------------------------------------------------
// Triangulation
// ---------------------------------------------------------------------------------------------

struct KFaceMesh;  // points, normals, facets of one face

class KTriangulationVertex {
 public:
  KTriangulationVertex(const KFaceMesh* mesh, int index) : m_mesh(mesh), m_index(index) {}
  void GetXYZ(double out[3]) const;
  // The unit normal of the face at this vertex, out of the material.
  void GetFaceNormal(double out[3]) const;

 private:
  const KFaceMesh* m_mesh;
  int m_index;
};

class KFacet {
 public:
  KFacet(const KFaceMesh* mesh, int index) : m_mesh(mesh), m_index(index) {}
  // The facet's vertex indices (three; counter-clockwise seen from outside the material).
  std::vector<int> GetTriangulationVertexIndices() const;
  void GetTriangulationVertexIndices(int out[3]) const;

 private:
  const KFaceMesh* m_mesh;
  int m_index;
};

// A list of values made on demand from one face mesh.
template <class T>
class KMeshList {
 public:
  KMeshList(const KFaceMesh* mesh, int count) : m_mesh(mesh), m_count(count) {}
  int size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  T operator[](int i) const { return T(m_mesh, i); }

 private:
  const KFaceMesh* m_mesh;
  int m_count;
};

class KFaceTriangulation : public KObject {
  GRANITE_RTTI(KFaceTriangulation)
 public:
  KFaceTriangulation(KHandle<KFace> face, std::unique_ptr<KFaceMesh> mesh);
  ~KFaceTriangulation() override;
  KHandle<KFace> GetFace() const { return m_face; }
  KMeshList<KTriangulationVertex> GetTriangulationVertexList() const;
  KMeshList<KFacet> GetFacetList() const;
  const KFaceMesh* mesh() const { return m_mesh.get(); }

 private:
  KHandle<KFace> m_face;
  std::unique_ptr<KFaceMesh> m_mesh;
};

class KBodyTriangulation : public KObject {
  GRANITE_RTTI(KBodyTriangulation)
 public:
  explicit KBodyTriangulation(std::vector<KHandle<KFaceTriangulation>> faces) : m_faces(std::move(faces)) {}
  const std::vector<KHandle<KFaceTriangulation>>& GetFaceTriangulationList() const { return m_faces; }

 private:
  std::vector<KHandle<KFaceTriangulation>> m_faces;
};

class KTriangulator : public KObject {
  GRANITE_RTTI(KTriangulator)
 public:
  void SetUDirMaxTriangleStepSize(double step) { m_stepU = step; }
  void SetVDirMaxTriangleStepSize(double step) { m_stepV = step; }
  // The largest distance of a facet from its surface (the mesher's chord deflection).
  void SetPlanarTolerance(double tolerance) { m_tolerance = tolerance; }
  // Null when the tolerance is not positive and finite or the mesher fails. Faces the mesher
  // leaves without triangles come with empty lists.
  KHandle<KBodyTriangulation> TriangulateBody(const KHandle<KBody>& body);

 private:
  double m_stepU = 0.0, m_stepV = 0.0, m_tolerance = 0.0;
};

KHandle<KTriangulator> KGetTriangulator();
