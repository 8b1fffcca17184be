/*
 * Builds a toolkit body in memory, gives its facets their values and writes it with the toolkit's
 * own writers. Parts go through Fill and then ForEachFacet, while loose triangles are added to a
 * single face. Each function returns true only when the writer answers 1, and the body lasts only
 * for the call.
 */
#include "tklVoxelTestFiles.h"

#include "io/rwtklMeshFile.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdTestToolkitFill.h"

namespace tkltest {

namespace {

// The part in one body, exactly as built (no float rounding, no topology needed for writing).
void Fill(const vdtest::Part& part, rwtklLibBody* body) {
  vdtest::FillOptions options;
  options.asFloats = false;
  options.buildTopology = false;
  options.checkOrientation = false;
  int id = 0;
  for (const vdtest::Body& b : part.bodies) vdtest::FillBody(body, b, &id, options);
}

// Visits the faces by index and the facets by index within each face. WritePartWithValues relies
// on this fixed order to match values with triangles.
template <typename Fn>
void ForEachFacet(rwtklLibBody* body, Fn fn) {
  for (int i = 0; i < body->GetFaceCount(); ++i)
    for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) fn(body->GetFace(i)->GetFacet(j));
}

}  // namespace

bool WriteValuedPart(const vdtest::Part& part, double value, const std::string& path) {
  rwtklLibBody body(0, 0);
  Fill(part, &body);
  ForEachFacet(&body, [&](rwtklLibFacet* f) { f->SetValue(value); });
  return rwtklWriteXmlFile(&body, path.c_str()) == 1;
}

bool WritePartWithValues(const vdtest::Part& part, const std::vector<double>& values, const std::string& path) {
  rwtklLibBody body(0, 0);
  Fill(part, &body);
  size_t n = 0;
  // When the list is too short, the remaining facets get -1.0, which the comparator does not
  // count. Surplus values are ignored.
  ForEachFacet(&body, [&](rwtklLibFacet* f) { f->SetValue(n < values.size() ? values[n++] : -1.0); });
  return rwtklWriteXmlFile(&body, path.c_str()) == 1;
}

bool WriteStlPart(const vdtest::Part& part, const std::string& path) {
  rwtklLibBody body(0, 0);
  Fill(part, &body);
  return rwtklWriteStlFile(&body, path.c_str()) == 1;
}

bool WriteTriangles(const std::vector<ValuedTriangle>& triangles, const std::string& path) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  int id = 0;
  for (const ValuedTriangle& t : triangles) {
    const double p[3][3] = {{t.a.x, t.a.y, t.a.z}, {t.b.x, t.b.y, t.b.z}, {t.c.x, t.c.y, t.c.z}};
    rwtklLibFacet* f = body.AddTriangle(face, p[0], p[1], p[2], id);
    // A triangle the body refuses ends the call before any file is written.
    if (!f) return false;
    f->SetValue(t.value);
    ++id;
  }
  return rwtklWriteXmlFile(&body, path.c_str()) == 1;
}

}  // namespace tkltest
