// Fixtures of the critical-regions panel and list-control tests: a toolkit session of bosses
// standing on a plate with ray thickness computed, a real thickness region list over it, a
// painter that reads every array it is given, a tool document part with results, and the panel
// host that hands all of them out and counts what it is asked to do.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "framework/pmMetaDoc.h"
#include "panels/vdICriticalPanelHost.h"
#include "regions/vdICriticalRegionList.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdIRegionPainter.h"
#include "vdTestPart.h"

namespace vdregionui {

// A plate 60 x 20 x 3 with boss A (wallA thick) and boss B (wallB thick), each its own body.
vdtest::Part MakeTwoBossPlate(double wallA, double wallB);
// A plate with one boss per wall, spaced along x.
vdtest::Part MakeBossPlate(const std::vector<double>& walls);

// Reads every float of the arrays it draws (a freed array shows under AddressSanitizer) and
// records one line per call.
class ReadingPainter : public vdIRegionPainter {
 public:
  void BeginBlendedRegions() override { calls.push_back("begin"); }
  void EndBlendedRegions() override { calls.push_back("end"); }
  void LoadPickName(int) override {}
  void DrawFacetRegion(const float* vertices, const float* normals, int facetCount, const float rgb[3],
                       float regionAlpha, bool cap, bool highlighted) override;
  void DrawSectionFacets(const std::vector<rwtklLibFacet*>&, const float*, float) override {}
  void DrawSectionEdges(const std::vector<rwtklEdge*>&, const float*, float) override {}
  std::vector<std::string> calls;
  double checksum = 0.0;
};

// The region list's host over the session.
class RegionHost : public vdIRegionHost {
 public:
  rwtklHandle GetSession() override { return session; }
  vdIRegionPainter* GetPainter() override { return painter; }
  void RedrawView() override { ++redraws; }
  rwtklHandle session = nullptr;
  vdIRegionPainter* painter = nullptr;
  int redraws = 0;
};

// A part with results: range and average as given, ComputeTimed counted.
class ResultDoc : public pmMetaDoc {
 public:
  ResultDoc() : pmMetaDoc(nullptr, nullptr) {}
  bool HasResults() override { return results; }
  bool ComputeTimed() override {
    ++computes;
    return false;
  }
  void GetResultRange(double* lo, double* hi) override {
    *lo = minimum;
    *hi = maximum;
  }
  double GetAverageValue() override { return average; }
  bool results = true;
  int computes = 0;
  double minimum = 1.0, maximum = 3.0, average = 2.5;
};

// The whole fixture: a session with the part and ray thickness, the kind-0 list over it.
class RegionWorld : public vdICriticalPanelHost {
 public:
  explicit RegionWorld(const vdtest::Part& part);
  ~RegionWorld() override;
  RegionWorld(const RegionWorld&) = delete;
  RegionWorld& operator=(const RegionWorld&) = delete;

  vdICriticalRegionList* GetRegionList() override { return list; }
  pmMetaDoc* GetActiveToolDoc() override { return &doc; }
  pmMetaView* GetActiveToolView() override { return nullptr; }
  bool IsToolRunning() override { return true; }
  bool IsCriticalMode() override { return true; }
  QString GetCadName() override { return cadName; }
  QString GetAreaLabel() override { return QStringLiteral("Area (sq. mm)"); }
  void Redraw3DView() override { ++viewRedraws; }
  void SetModelTransparency(float t) override { transparency = t; }
  void GetPlmSettings(bool* tracking, bool* user, bool* time) override {
    *tracking = plm;
    *user = false;
    *time = false;
  }
  int PickRegion(const QPoint&) override { return pick; }

  std::vector<std::string> Names() const;

  RegionHost regionHost;
  ReadingPainter painter;
  ResultDoc doc;
  vdICriticalRegionList* list = nullptr;
  QString cadName = QStringLiteral("CATIA");
  bool plm = false;
  int viewRedraws = 0;
  float transparency = -1.0f;
  int pick = -1;

 private:
  rwtklSession* m_session = nullptr;
};

}  // namespace vdregionui
