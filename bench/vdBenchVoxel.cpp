// vdBenchVoxel: times the voxel comparator's engine on two generated valued meshes.
//
//   vdBenchVoxel [--kind tube|shell] [--triangles N]... [--folder DIR] [--threads N] [--keep 1]
//   vdBenchVoxel --compare CURRENT BASE [--threads N]
//
// For each size (default 10^5 and 10^6 triangles) a tube (radii 40 and 50, 200 long; --kind shell:
// a spherical shell of radii 45 and 50, whose cubic box gives 200^3 cells at 0.5 %) is written
// twice as an ".xml" triangle file with rwtklWriteXmlFile: the current file with the value 10 on
// every triangle, the base file the same with one thicker region (14 where the centroid lies in
// the middle fifth of the part along z, on its +x half). The program then times loading each file
// into a session of its own (rwtklAddBody), and the comparison (tklVoxelComparison: both loads,
// then Compute, the grid and the binning) at 5 % and 0.5 %, and prints the cells, the value range
// and the peak memory of the process. --threads sets the binning threads (0, the default, takes
// the machine's). --compare only compares two existing files, so that the peak memory printed is
// the comparison's alone. Files go to DIR (default TEMP, else TMPDIR, else /tmp) and are removed
// at the end (kept, with the size in their names, with --keep 1).
// Exit status: 0 timed, 1 a file could not be written or read, 2 wrong arguments.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "api/rwtklInterface.h"
#include "io/rwtklMeshFile.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdBenchArgs.h"
#include "vdTestLargeParts.h"
#include "vdTestToolkitFill.h"
#include "voxel/tklVoxelComparison.h"
#include "voxel/tklVoxelGrid.h"

namespace {

using vdbench::Clock;
using vdbench::Seconds;

std::string TempFolder() {
  for (const char* name : {"TEMP", "TMPDIR"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "/tmp";
}

double PeakMegabytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

long long FileBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long long n = std::ftell(f);
  std::fclose(f);
  return n;
}

// The part with the value 10 on every triangle; with `thicker`, 14 in one region (the +x half of
// the middle fifth along z).
bool WriteTube(const vdtest::Part& tube, bool thicker, const std::string& path, long long* triangles) {
  rwtklLibBody body(0, 0);
  vdtest::FillOptions options;
  options.asFloats = false;
  options.buildTopology = false;
  options.checkOrientation = false;
  int id = 0;
  for (const vdtest::Body& b : tube.bodies) vdtest::FillBody(&body, b, &id, options);
  *triangles = 0;
  double box[6];
  body.GetBox(box);
  const double midX = 0.5 * (box[0] + box[3]);
  const double z0 = box[2] + 0.4 * (box[5] - box[2]);
  const double z1 = box[2] + 0.6 * (box[5] - box[2]);
  for (int i = 0; i < body.GetFaceCount(); ++i) {
    rwtklLibFace* face = body.GetFace(i);
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* f = face->GetFacet(j);
      double c[3];
      f->GetCentroid(c);
      const bool region = thicker && c[0] > midX && c[2] >= z0 && c[2] <= z1;
      f->SetValue(region ? 14.0 : 10.0);
      ++*triangles;
    }
  }
  return rwtklWriteXmlFile(&body, path.c_str()) == 1;
}

double LoadSeconds(const std::string& path, long long* facets) {
  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  const Clock::time_point t0 = Clock::now();
  rwtklLibBody* body = rwtklAddBody(h, 0, 0, path.c_str(), 1.0);
  const Clock::time_point t1 = Clock::now();
  *facets = tklVoxelComparison::CountFacets(body);
  rwtklDestroySession(h);
  return body ? Seconds(t0, t1) : -1.0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: vdBenchVoxel [--kind tube|shell] [--triangles N]... [--folder DIR] [--threads N] [--keep 1]\n"
               "       vdBenchVoxel --compare CURRENT BASE [--threads N]\n");
  return 2;
}

// Both voxel sizes over the two files; false when the files did not load.
bool Compare(const std::string& current, const std::string& base) {
  for (double percent : {5.0, 0.5}) {
    const Clock::time_point t0 = Clock::now();
    tklVoxelComparison comparison(current, base, percent);
    const Clock::time_point t1 = Clock::now();
    const int status = comparison.Compute();
    const Clock::time_point t2 = Clock::now();
    if (status == tklVoxelComparison::kNotLoaded) return false;
    const tklVoxelGrid& grid = comparison.GetGrid();
    double lo = 0, hi = 0;
    const bool range = comparison.GetRange(&lo, &hi);
    std::printf("  %4.1f %%: cells %d x %d x %d = %lld (%.0f MB), non-empty %lld; loads %.3f s; grid and binning "
                "%.3f s; loads + Compute %.3f s; status %d; range %s%.3f .. %.3f\n",
                percent, grid.GetCount(0), grid.GetCount(1), grid.GetCount(2),
                static_cast<long long>(grid.GetCellCount()),
                static_cast<double>(grid.GetCellCount()) * sizeof(tklVoxelCell) / 1e6,
                static_cast<long long>(grid.GetNonEmptyCount()), Seconds(t0, t1), Seconds(t1, t2), Seconds(t0, t2),
                status, range ? "" : "(none) ", lo, hi);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long long> sizes;
  std::string folder = TempFolder();
  long long threads = 0;
  vdtest::LargeKind kind = vdtest::LargeKind::Tube;
  std::string compareCurrent, compareBase;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    long long n = 0;
    if (arg == "--compare") {
      if (i + 1 >= argc) return Usage();
      compareCurrent = value;
      compareBase = argv[++i];
    } else if (arg == "--keep" && (value == "0" || value == "1")) {
      keep = value == "1";
    } else if (arg == "--kind" && (value == "tube" || value == "shell")) {
      kind = value == "tube" ? vdtest::LargeKind::Tube : vdtest::LargeKind::Shell;
    } else if (arg == "--triangles" && vdbench::ParseCount(value, &n) && n >= 100 && n <= 20000000) {
      sizes.push_back(n);
    } else if (arg == "--folder") {
      folder = value;
    } else if (arg == "--threads" && vdbench::ParseCount(value, &n) && n <= 64) {
      threads = n;
    } else {
      return Usage();
    }
  }
  if (sizes.empty()) sizes = {100000, 1000000};
  tklVoxelGrid::SetThreadCount(static_cast<int>(threads));
  std::printf("binning threads: %s\n",
              threads ? std::to_string(threads).c_str()
                      : (std::to_string(std::thread::hardware_concurrency()) + " (the machine's)").c_str());
  if (!compareCurrent.empty()) {
    if (!Compare(compareCurrent, compareBase)) {
      std::fprintf(stderr, "the toolkit could not read the input files\n");
      return 1;
    }
    std::printf("  peak memory of the process: %.0f MB\n", PeakMegabytes());
    return 0;
  }

  for (long long size : sizes) {
    const vdtest::Part tube = vdtest::MakeLargePart(kind, size);
    const std::string stem = folder + "/vdBenchVoxel-" + vdtest::LargeKindName(kind) + "-" + std::to_string(size);
    const std::string current = stem + "-current.xml";
    const std::string base = stem + "-base.xml";
    long long triangles = 0;
    const Clock::time_point w0 = Clock::now();
    if (!WriteTube(tube, false, current, &triangles) || !WriteTube(tube, true, base, &triangles)) {
      std::fprintf(stderr, "cannot write the input files in %s\n", folder.c_str());
      std::remove(current.c_str());
      std::remove(base.c_str());
      return 1;
    }
    const Clock::time_point w1 = Clock::now();
    std::printf("\n%s of %lld triangles: two files of %.1f MB each, written in %.2f s\n", vdtest::LargeKindName(kind), triangles,
                static_cast<double>(FileBytes(current)) / 1e6, Seconds(w0, w1) / 2);

    long long facets = 0;
    const double loadCurrent = LoadSeconds(current, &facets);
    const double loadBase = LoadSeconds(base, &facets);
    if (loadCurrent < 0 || loadBase < 0) {
      std::fprintf(stderr, "the toolkit could not read the input files\n");
      std::remove(current.c_str());
      std::remove(base.c_str());
      return 1;
    }
    std::printf("  load (rwtklAddBody): current %.3f s, base %.3f s (%lld facets)\n", loadCurrent, loadBase, facets);

    Compare(current, base);
    std::printf("  peak memory of the process so far: %.0f MB\n", PeakMegabytes());
    if (keep) {
      std::printf("  kept %s and %s\n", current.c_str(), base.c_str());
      continue;
    }
    std::remove(current.c_str());
    std::remove(base.c_str());
  }
  return 0;
}
