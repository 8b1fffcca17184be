/*
 * Draw requests are turned into lines of text plus a running sum, and view questions are answered
 * from public fields, so a test sets a situation up and then compares strings and numbers. The
 * part makers give geometry that Session loads into a toolkit session, and ComputeRay measures it
 * there. Hand-made section faces borrow their facets from such a session, which must therefore
 * outlive their use, while their loops are deleted with them.
 */
#include "vdRegionTestSupport.h"

#include <cstdio>

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLoop.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace vdregiontest {

void RecordingPainter::DrawFacetRegion(const float* vertices, const float* normals, int facetCount, const float rgb[3],
                                       float regionAlpha, bool cap, bool highlighted) {
  // Both arrays hold nine floats per facet, three corners of three coordinates: two facets read
  // indices 0 to 17 of each.
  for (int i = 0; i < 9 * facetCount; ++i) checksum += vertices[i] + normals[i];
  char line[160];
  std::snprintf(line, sizeof line, "%s %d rgb %.2f %.2f %.2f alpha %.2f cap %d", highlighted ? "highlight" : "facets",
                facetCount, rgb[0], rgb[1], rgb[2], regionAlpha, cap ? 1 : 0);
  calls.push_back(line);
}

void RecordingPainter::DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3], float alpha) {
  for (rwtklLibFacet* f : facets) checksum += f->GetArea();
  char line[160];
  // The colour prints without decimals, so 127.6 is recorded as 128, while facet regions and edges
  // keep two.
  std::snprintf(line, sizeof line, "section facets %zu rgb %.0f %.0f %.0f alpha %.2f", facets.size(), rgb255[0],
                rgb255[1], rgb255[2], alpha);
  calls.push_back(line);
}

void RecordingPainter::DrawSectionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3], float alpha) {
  for (rwtklEdge* e : edges) checksum += e->GetLength();
  char line[160];
  std::snprintf(line, sizeof line, "section edges %zu rgb %.2f %.2f %.2f alpha %.2f", edges.size(), rgb[0], rgb[1],
                rgb[2], alpha);
  calls.push_back(line);
}

bool TestHost::GetCamera(double* c, double* half) {
  // Without a camera both outputs stay untouched, so a caller may read them only after true.
  if (!hasCamera) return false;
  for (int i = 0; i < 3; ++i) c[i] = centre[i];
  *half = halfSize;
  return true;
}

bool TestHost::GetSectionPlaneNormal(double* n) {
  if (!hasPlane) return false;
  for (int i = 0; i < 3; ++i) n[i] = plane[i];
  return true;
}

Session::Session() { rwtklCreateSession(&m_session); }

// Delegation creates the session before it is filled, and the destructor still runs should the
// filling throw.
Session::Session(const vdtest::Part& part) : Session() { vdtest::FillSession(h(), part); }

Session::~Session() { rwtklDestroySession(&m_session); }

rwtklLibBody* Session::body(int i) { return rwtklGetBody(&m_session, i); }

vdtest::Part MakeBossPlate(const std::vector<double>& walls) {
  const double spacing = 8.0;
  // The plate runs one spacing past the last boss: three walls give a length of 32 with bosses at
  // 8, 16 and 24. No walls leave a bare plate 8 long.
  vdtest::Part part = vdtest::MakePlate(spacing * (walls.size() + 1), 20.0, 3.0);
  for (std::size_t i = 0; i < walls.size(); ++i) {
    vdtest::Part boss = vdtest::MakeBox(walls[i], 4.0, 6.0);
    vdtest::Translate(boss, spacing * (i + 1), 8.0, 3.0);
    part.bodies.push_back(boss.bodies[0]);
  }
  return part;
}

vdtest::Part MakeTwoBossPlate(double wallA, double wallB) {
  vdtest::Part part = vdtest::MakePlate(60.0, 20.0, 3.0);
  vdtest::Part a = vdtest::MakeBox(wallA, 4.0, 6.0);
  vdtest::Translate(a, 10.0, 8.0, 3.0);
  vdtest::Part b = vdtest::MakeBox(wallB, 8.0, 6.0);
  vdtest::Translate(b, 40.0, 6.0, 3.0);
  part.bodies.push_back(a.bodies[0]);
  part.bodies.push_back(b.bodies[0]);
  return part;
}

void ComputeRay(rwtklHandle h) {
  rwtklOperationParams params;
  params.m_hitMarking = 0;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) rwtklComputeThickness(h, &params, rwtklOp1Ray, b, 0, nullptr, nullptr);
  // The display values are applied once, after the loop, so that they can draw on the thickness of
  // every body.
  rwtklSetDisplayFlags(h, 0);
  rwtklApplyDisplayValues(h, &params);
}

FakeSectionFaces::~FakeSectionFaces() {
  for (auto& body : bodies)
    for (Face& f : body) {
      // The facets stay with their session. A loop may be listed in one face only, or it would be
      // deleted twice; a null outer loop is harmless.
      delete f.outer;
      for (rwtklLoop* l : f.inner) delete l;
    }
}

// The per-face queries below go through this check, so a bad index becomes their 0, null or false.
// The result points into the vectors and does not survive adding bodies or faces to them.
const FakeSectionFaces::Face* FakeSectionFaces::Get(int body, int face) const {
  if (body < 0 || body >= static_cast<int>(bodies.size())) return nullptr;
  if (face < 0 || face >= static_cast<int>(bodies[body].size())) return nullptr;
  return &bodies[body][face];
}

int FakeSectionFaces::GetSectionFaceCount(int body) const {
  return body >= 0 && body < static_cast<int>(bodies.size()) ? static_cast<int>(bodies[body].size()) : 0;
}

int FakeSectionFaces::GetFacetCount(int body, int face) const {
  const Face* f = Get(body, face);
  return f && f->facets ? f->facets->GetFacetCount() : 0;
}

rwtklLibFacet* FakeSectionFaces::GetFacet(int body, int face, int index) const {
  const Face* f = Get(body, face);
  return f && f->facets ? f->facets->GetFacet(index) : nullptr;
}

rwtklLibFacet* FakeSectionFaces::FindFacet(int body, int face, int id) const {
  const Face* f = Get(body, face);
  return f && f->facets ? f->facets->FindFacet(id) : nullptr;
}

rwtklLoop* FakeSectionFaces::GetOuterLoop(int body, int face) const {
  const Face* f = Get(body, face);
  return f ? f->outer : nullptr;
}

int FakeSectionFaces::GetInnerLoopCount(int body, int face) const {
  const Face* f = Get(body, face);
  return f ? static_cast<int>(f->inner.size()) : 0;
}

rwtklLoop* FakeSectionFaces::GetInnerLoop(int body, int face, int index) const {
  const Face* f = Get(body, face);
  return f && index >= 0 && index < static_cast<int>(f->inner.size()) ? f->inner[index] : nullptr;
}

bool FakeSectionFaces::GetPlaneNormal(int body, int face, double* normal) const {
  const Face* f = Get(body, face);
  if (!f) return false;
  for (int i = 0; i < 3; ++i) normal[i] = f->normal[i];
  return true;
}

rwtklLoop* FakeSectionFaces::MakeLoop(const std::vector<std::array<double, 3>>& points, const std::vector<double>& values) {
  rwtklLoop* loop = new rwtklLoop();
  for (const auto& p : points) loop->AddPoint(new rwtklLoopPoint(p[0], p[1], p[2]));
  loop->SetClosed(1);
  // The edges are built from the points and the closed flag, so both must be set first. Four
  // points then need four values, as the loop below indexes them unchecked.
  loop->BuildEdges();
  for (int i = 0; i < loop->GetEdgeCount(); ++i) {
    loop->GetEdge(i)->SetDisplayValue(values[i]);
    loop->GetEdge(i)->SetValue(values[i]);
  }
  return loop;
}

}  // namespace vdregiontest
