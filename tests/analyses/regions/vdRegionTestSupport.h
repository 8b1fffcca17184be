// Test doubles and fixtures of the region tests: a host over a toolkit session, a painter that
// records what it is asked to draw, section faces built by hand, and the two-boss plate.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "api/rwtklInterface.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdIRegionPainter.h"
#include "regions/vdISectionFaces.h"
#include "vdTestPart.h"

class rwtklLibBody;
class rwtklLibFace;
class rwtklLoop;

namespace vdregiontest {

// Records one line per call; facet draws read every array element (so a freed array shows
// under AddressSanitizer).
class RecordingPainter : public vdIRegionPainter {
 public:
  void BeginBlendedRegions() override { calls.push_back("begin"); }
  void EndBlendedRegions() override { calls.push_back("end"); }
  void LoadPickName(int index) override { calls.push_back("name " + std::to_string(index)); }
  void DrawFacetRegion(const float* vertices, const float* normals, int facetCount, const float rgb[3],
                       float regionAlpha, bool cap, bool highlighted) override;
  void DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3], float alpha) override;
  void DrawSectionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3], float alpha) override;

  std::vector<std::string> calls;
  double checksum = 0.0;
};

// A host over a session (not owned) with settable view answers.
class TestHost : public vdIRegionHost {
 public:
  rwtklHandle GetSession() override { return session; }
  std::vector<rwtklLibBody*> GetReferenceBodies() override { return reference; }
  vdISectionFaces* GetSectionFaces() override { return sections; }
  bool IsToolRunning() override { return running; }
  bool GetCamera(double* c, double* half) override;
  bool GetSectionPlaneNormal(double* n) override;
  bool GetShowCap() override { return cap; }
  vdIRegionPainter* GetPainter() override { return painter; }
  void HideResultColors() override { ++hideCalls; }
  void RedrawView() override { ++redraws; }

  rwtklHandle session = nullptr;
  std::vector<rwtklLibBody*> reference;
  vdISectionFaces* sections = nullptr;
  bool running = false;
  bool hasCamera = false;
  double centre[3] = {0.0, 0.0, 0.0};
  double halfSize = -1.0;
  bool hasPlane = false;
  double plane[3] = {0.0, 0.0, 1.0};
  bool cap = false;
  vdIRegionPainter* painter = nullptr;
  int hideCalls = 0;
  int redraws = 0;
};

// A toolkit session that lives as long as the object.
class Session {
 public:
  Session();
  explicit Session(const vdtest::Part& part);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  rwtklHandle h() { return &m_session; }
  rwtklLibBody* body(int i);

 private:
  rwtklSession* m_session = nullptr;
};

// A plate 60 x 20 x 3 (body 0) with two box bosses standing on it, each its own body: boss A
// (body 1) wallA thick along x, 4 along y, 6 high; boss B (body 2) wallB thick, 8 along y, 6
// high. Their x walls face each other across the boss (faces 0 and 1 of the body).
vdtest::Part MakeTwoBossPlate(double wallA, double wallB);
// A plate with `count` bosses of the given walls (count == walls.size()), 4 along y, 6 high,
// spaced along x.
vdtest::Part MakeBossPlate(const std::vector<double>& walls);
// One-ray thickness on every body, then the display values (no suppression marks).
void ComputeRay(rwtklHandle h);

// Section faces made by hand: each face has the facets of one toolkit face (of a session the
// caller keeps) and any loops added to it; the loops are owned.
class FakeSectionFaces : public vdISectionFaces {
 public:
  struct Face {
    rwtklLibFace* facets = nullptr;
    rwtklLoop* outer = nullptr;
    std::vector<rwtklLoop*> inner;
    double normal[3] = {0.0, 0.0, 1.0};
  };
  ~FakeSectionFaces() override;

  int GetBodyCount() const override { return static_cast<int>(bodies.size()); }
  int GetSectionFaceCount(int body) const override;
  int GetFacetCount(int body, int face) const override;
  rwtklLibFacet* GetFacet(int body, int face, int index) const override;
  rwtklLibFacet* FindFacet(int body, int face, int id) const override;
  rwtklLoop* GetOuterLoop(int body, int face) const override;
  int GetInnerLoopCount(int body, int face) const override;
  rwtklLoop* GetInnerLoop(int body, int face, int index) const override;
  bool GetPlaneNormal(int body, int face, double* normal) const override;

  // A closed loop through the points (z given), edges built, every edge's displayed value set
  // from values (one per edge).
  static rwtklLoop* MakeLoop(const std::vector<std::array<double, 3>>& points, const std::vector<double>& values);

  std::vector<std::vector<Face>> bodies;

 private:
  const Face* Get(int body, int face) const;
};

}  // namespace vdregiontest
