// The tessellation session of the console tessellator: loads one model file through Granite,
// triangulates its bodies, classifies every face's surface and writes the .vd file.
//
// A part gives one body (its solid, else the body of its first quilt), an assembly one body per
// component in component order. Each face record gets its surface: a plane kind 1; a cylinder
// kind 2 with its axis, origin and radius; a torus kind 2 with its axis, origin, tube radius (48)
// and centre-circle radius (56), a sphere being a torus whose centre circle has radius 0; any
// other surface kind 0. Faces of kind 2 on one surface share a group number (from 0, in face
// order). The axis-side flag says whether the material lies on the axis's side of the face: 1
// for a hole, a concave fillet or a spherical cavity, 0 for a rod, a convex ring or a ball.
//
// Every failure (no model, a body that cannot be triangulated, a sag that is not positive and
// finite, a file that cannot be written) answers false and leaves its reason in the debug log
// and GetLastError. No exception leaves the session.
#pragma once

#include <string>

#include "Granite.h"
#include "vdTessData.h"

class vdTessApi {
 public:
  // Loads the model at the path as given.
  explicit vdTessApi(const std::string& modelPath);
  virtual ~vdTessApi();
  vdTessApi(const vdTessApi&) = delete;
  vdTessApi& operator=(const vdTessApi&) = delete;

  bool HasModel() const { return static_cast<bool>(m_model); }
  // A step that is not positive means no limit on the edge length.
  bool Tessellate(const std::string& vdPath, const std::string& cadName, const std::string& cadVersion,
                  double resolution, double step, double sag);
  // Builds the model without writing it (what Tessellate writes).
  bool Build(const std::string& cadName, const std::string& cadVersion, double resolution, double step, double sag,
             vdTessData* data);
  const std::string& GetLastError() const { return m_error; }

 private:
  bool Fail(const std::string& reason);

  KHandle<KModel> m_model;
  std::string m_error;
};

bool vdTessIsAssembly(const KModel* model);
bool vdTessTriangulateBody(vdTessBody* entry, const KHandle<KBody>& body, vdTessData* data, double step, double sag);
void vdTessLoadFace(const KFaceTriangulation& triangulation, vdTessFace* entry, long long* triangles);
void vdTessClassifySurface(const KFace* face, const double point[3], const double normal[3], vdTessFace* entry);
void vdTessMarkSiblingFaces(const std::vector<KHandle<KFaceTriangulation>>& list, int count, vdTessFace* const* faces);
