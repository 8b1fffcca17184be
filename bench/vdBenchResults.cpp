// vdBenchResults: times writing and reading the exported-results file (.vdx) of a large part.
//
//   vdBenchResults [--kind plate|tube|shell|bracket] [--triangles N] [--repeat N] [--folder DIR]
//
// The part is generated in memory, filled into a toolkit session and computed with the single
// ray, so that every facet carries a value, a hit facet and a ray origin. Then, --repeat times
// (default 5), the session is written to "<folder>/vdBenchResults.vdx" (rwtklWriteResults) and
// the file read into a fresh session (rwtklReadResults, including the topology rebuild); the
// program prints the fastest and the median of each and the file size. The folder defaults to
// TEMP, else TMPDIR, else /tmp; the file is removed at the end.
// Exit status: 0 timed, 1 a write or read failed, 2 wrong arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "api/rwtklInterface.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklLibBody.h"
#include "vdBenchArgs.h"
#include "vdTestLargeParts.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace {

using vdbench::Clock;
using vdbench::Median;
using vdbench::Seconds;

std::string TempFolder() {
  for (const char* name : {"TEMP", "TMPDIR"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "/tmp";
}


int Usage() {
  std::fprintf(stderr, "usage: vdBenchResults [--kind plate|tube|shell|bracket] [--triangles N] [--repeat N] [--folder DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vdtest::LargeKind kind = vdtest::LargeKind::Plate;
  long long triangles = 1000000, repeat = 5;
  std::string folder = TempFolder();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--kind") {
      if (!vdtest::ParseLargeKind(value, &kind)) return Usage();
    } else if (arg == "--triangles") {
      if (!vdbench::ParseCount(value, &triangles) || triangles < 12 || triangles > 50000000) return Usage();
    } else if (arg == "--repeat") {
      if (!vdbench::ParseCount(value, &repeat) || repeat < 1 || repeat > 1000) return Usage();
    } else if (arg == "--folder") {
      folder = value;
    } else {
      return Usage();
    }
  }

  const vdtest::Part part = vdtest::MakeLargePart(kind, triangles);
  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  vdtest::FillSession(h, part);
  rwtklOperationParams params;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) rwtklComputeThickness(h, &params, rwtklOp1Ray, b, 0, nullptr, nullptr);
  long long facets = 0;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) facets += rwtklGetBody(h, b)->GetFacetCount();

  rwtklImpExpData record;
  record.SetHeaderText(rwtklHdrToolName, 30, "ThicknessChecker");
  record.SetHeaderText(rwtklHdrMethod, 30, "RayMethod");
  const std::string path = folder + "/vdBenchResults.vdx";
  std::vector<double> writes, reads;
  for (long long r = 0; r < repeat; ++r) {
    const Clock::time_point t0 = Clock::now();
    if (rwtklWriteResults(h, path.c_str(), &record) != 1) {
      std::fprintf(stderr, "vdBenchResults: cannot write %s\n", path.c_str());
      return 1;
    }
    const Clock::time_point t1 = Clock::now();
    rwtklSession* fresh = nullptr;
    rwtklHandle hf = rwtklCreateSession(&fresh);
    rwtklImpExpData readBack;
    const Clock::time_point t2 = Clock::now();
    const int ok = rwtklReadResults(hf, path.c_str(), &readBack);
    const Clock::time_point t3 = Clock::now();
    rwtklDestroySession(hf);
    if (ok != 1) {
      std::fprintf(stderr, "vdBenchResults: cannot read %s\n", path.c_str());
      return 1;
    }
    writes.push_back(Seconds(t0, t1));
    reads.push_back(Seconds(t2, t3));
  }
  struct stat st {};
  stat(path.c_str(), &st);
  std::printf("part %s, %lld facets, %d bodies, file %.1f MB, %lld runs\n", vdtest::LargeKindName(kind), facets,
              rwtklGetBodyCount(h), static_cast<double>(st.st_size) / 1e6, repeat);
  std::printf("write  fastest %.3f s  median %.3f s\n", *std::min_element(writes.begin(), writes.end()), Median(writes));
  std::printf("read   fastest %.3f s  median %.3f s\n", *std::min_element(reads.begin(), reads.end()), Median(reads));
  unlink(path.c_str());
  rwtklDestroySession(h);
  return 0;
}
