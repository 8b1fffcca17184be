// vdBenchSection: times the section analyses on a large generated part.
//
//   vdBenchSection [--kind plate|tube|shell|bracket] [--triangles N] [--along] [--repeat N]
//
// The part is generated in memory and filled into a toolkit session. The plane runs through the
// centre of the part's box, across its longest extent (--along: along it, through its axis for a
// tube). Reported apart: the kd-tree grid set-up of every body; the plane cut of every body (the
// section faces removed before each cut); the 3-D run with element size 0.0004 x half the box
// diagonal and the 2-D ray run with step 0.0002 x half the box diagonal, both with their unit
// scale round trip. Fastest and median of --repeat runs (default 3).
// Exit status: 0 timed, 1 a run failed, 2 wrong arguments.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwtklSectionFace.h"
#include "vdBenchArgs.h"
#include "vdTestLargeParts.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace {

using vdbench::Clock;
using vdbench::Median;
using vdbench::Seconds;

int Usage() {
  std::fprintf(stderr, "usage: vdBenchSection [--kind plate|tube|shell|bracket] [--triangles N] [--along] [--repeat N]\n");
  return 2;
}

void Report(const char* what, const std::vector<double>& t) {
  std::printf("%-22s fastest %.4f s  median %.4f s\n", what, *std::min_element(t.begin(), t.end()), Median(t));
}

}  // namespace

int main(int argc, char** argv) {
  vdtest::LargeKind kind = vdtest::LargeKind::Tube;
  long long triangles = 1000000, repeat = 3;
  bool along = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--along") {
      along = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--kind") {
      if (!vdtest::ParseLargeKind(value, &kind)) return Usage();
    } else if (arg == "--triangles") {
      if (!vdbench::ParseCount(value, &triangles) || triangles < 12 || triangles > 50000000) return Usage();
    } else if (arg == "--repeat") {
      if (!vdbench::ParseCount(value, &repeat) || repeat < 1 || repeat > 1000) return Usage();
    } else {
      return Usage();
    }
  }

  const vdtest::Part part = vdtest::MakeLargePart(kind, triangles);
  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  vdtest::FillSession(h, part);
  const int bodies = rwtklGetBodyCount(h);
  double box[6] = {1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
  long long facets = 0;
  for (int b = 0; b < bodies; ++b) {
    double bb[6];
    rwtklGetBody(h, b)->GetBox(bb);
    for (int k = 0; k < 3; ++k) {
      box[k] = std::min(box[k], bb[k]);
      box[k + 3] = std::max(box[k + 3], bb[k + 3]);
    }
    facets += rwtklGetBody(h, b)->GetFacetCount();
  }
  const double centre[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  const double ext[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
  const int longest = ext[0] >= ext[1] && ext[0] >= ext[2] ? 0 : (ext[1] >= ext[2] ? 1 : 2);
  double normal[3] = {0.0, 0.0, 0.0};
  normal[along ? (longest + 1) % 3 : longest] = 1.0;
  const double halfDiagonal = 0.5 * std::sqrt(ext[0] * ext[0] + ext[1] * ext[1] + ext[2] * ext[2]);

  // Grid set-up, apart.
  const Clock::time_point g0 = Clock::now();
  rwtklScaleUp(h, nullptr);
  for (int b = 0; b < bodies; ++b) rwtklGetBody(h, b)->PrepareKdTreeGrid();
  const Clock::time_point g1 = Clock::now();

  std::vector<double> cuts, runs3, runs2, trips;
  int sectionFaces = 0;
  long long sectionFacets = 0, sectionEdges = 0;
  const double scale = rwtklGetUnitScale(h) > 0.0 ? rwtklGetUnitScale(h) : 1.0;
  for (long long r = 0; r < repeat; ++r) {
    for (int b = 0; b < bodies; ++b) rwtklGetBody(h, b)->RemoveSectionFaces();
    const Clock::time_point t0 = Clock::now();
    int missed = 0;
    for (int b = 0; b < bodies; ++b) {
      double p[3] = {centre[0] * scale, centre[1] * scale, centre[2] * scale};
      double n[3] = {normal[0], normal[1], normal[2]};
      const int code = rwtklGetBody(h, b)->CutWithPlane(p, n);
      if (code == 1005) ++missed;
      else if (code != 0) return 1;
    }
    cuts.push_back(Seconds(t0, Clock::now()));
    if (missed == bodies) return 1;
  }
  rwtklScaleBack(h, nullptr, 0);
  for (long long r = 0; r < repeat; ++r) {
    const Clock::time_point t0 = Clock::now();
    rwtklScaleUp(h, nullptr);
    rwtklScaleBack(h, nullptr, 1);
    trips.push_back(Seconds(t0, Clock::now()));
  }
  for (long long r = 0; r < repeat; ++r) {
    double p[3] = {centre[0], centre[1], centre[2]}, n[3] = {normal[0], normal[1], normal[2]};
    const Clock::time_point t0 = Clock::now();
    if (rwtklRunSection3D(h, p, n, 0.0004 * halfDiagonal, nullptr) != 0) return 1;
    runs3.push_back(Seconds(t0, Clock::now()));
    sectionFacets = 0;
    sectionFaces = 0;
    for (int b = 0; b < bodies; ++b)
      for (int i = 0; i < rwtklGetBody(h, b)->GetSectionFaceCount(); ++i) {
        ++sectionFaces;
        sectionFacets += rwtklGetBody(h, b)->GetSectionFace(i)->GetFacetCount();
      }
  }
  for (long long r = 0; r < repeat; ++r) {
    double p[3] = {centre[0], centre[1], centre[2]}, n[3] = {normal[0], normal[1], normal[2]};
    const Clock::time_point t0 = Clock::now();
    if (rwtklRunSection2D(h, p, n, 0.0002 * halfDiagonal, 0, nullptr) != 0) return 1;
    runs2.push_back(Seconds(t0, Clock::now()));
    sectionEdges = 0;
    for (int b = 0; b < bodies; ++b)
      for (int i = 0; i < rwtklGetBody(h, b)->GetSectionFaceCount(); ++i) {
        rwtklSectionFace* f = rwtklGetBody(h, b)->GetSectionFace(i);
        sectionEdges += f->GetOuterLoop()->GetEdgeCount();
        for (int k = 0; k < f->GetInnerLoopCount(); ++k) sectionEdges += f->GetInnerLoop(k)->GetEdgeCount();
      }
  }
  std::printf("part %s, %lld facets, %d bodies, cut %s; %d section faces, %lld section facets, %lld section edges\n",
              vdtest::LargeKindName(kind), facets, bodies, along ? "along" : "across", sectionFaces, sectionFacets,
              sectionEdges);
  std::printf("%-22s %.4f s\n", "grid set-up", Seconds(g0, g1));
  Report("cut of every body", cuts);
  Report("scale round trip", trips);
  Report("3-D run", runs3);
  Report("2-D run (ray)", runs2);
  rwtklDestroySession(h);
  return 0;
}
