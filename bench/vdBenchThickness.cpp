// vdBenchThickness: times the thickness methods of the toolkit on a large part.
//
//   vdBenchThickness [--kind plate|tube|shell|bracket|fan|slivers|duplicates] [--triangles N]
//                    [--input FILE.vd|FILE.stl]
//                    [--methods 1ray,5ray,sphere,clearance] [--grid-time] [--digest]
//                    [Google Benchmark flags]
//
// Each method is one benchmark. An iteration fills a new toolkit session with the part (the
// set-up: bodies, faces, facets, vertex merging and topology) and then computes every body with
// the method (the compute: search grids and the per-facet pass). A file input is read anew in
// every set-up: an STL file through rwtklAddBody, a .vd file by the program's own open road (the
// model loader); a generated part is filled in from memory. The iteration time is the compute
// time; the counters report the rest (see README.md).
#include <benchmark/benchmark.h>
#include "vdBenchArgs.h"
#include <omp.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdBenchVdOpen.h"
#include "vdMessageBox.h"
#include "vdTestLargeParts.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace {

using vdbench::LowerExtension;
using vdbench::ParseCount;

using Clock = std::chrono::steady_clock;

struct Method {
  const char* name;
  int number;  // the thickness checker's method number
};
constexpr Method kMethods[] = {{"1ray", 0}, {"5ray", 1}, {"sphere", 2}, {"clearance", 3}};

struct Input {
  vdtest::Part part;    // a generated part, in memory
  std::string stlPath;  // set when the input is an STL file: each set-up reads it
  std::string vdPath;   // set when the input is a .vd file: each set-up opens it
  long long triangles = 0;
  std::size_t bodies = 0;
};

double PeakRssMB() {
  struct rusage u;
  if (getrusage(RUSAGE_SELF, &u) != 0) return -1.0;
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

// With --grid-time a progress callback notes when each body's grid set-up starts (stage 0) and
// when its face pass starts (the first stage-2 report), so the compute splits into grid set-up
// and pass. The callback then also runs once per facet on the workers, which costs a little.
bool g_gridTime = false;
Clock::time_point g_gridStart;
bool g_inGrid = false;
double g_gridSeconds = 0.0;

int GridTimeCallback(int stage, int) {
  if (stage == 0) {
    g_gridStart = Clock::now();
    g_inGrid = true;
  } else if (stage == 2 && g_inGrid) {
    g_gridSeconds += std::chrono::duration<double>(Clock::now() - g_gridStart).count();
    g_inGrid = false;
  }
  return 1;
}

// With --digest every method's results are hashed (FNV-1a over the bits of each facet's value,
// third value and value jumps, in body, face and facet order) and printed after the run, so that
// two builds or thread counts can be shown to give bit-identical results on a large part.
bool g_digest = false;
std::vector<std::string> g_digests;

void HashBits(uint64_t* h, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) {
    *h ^= (bits >> (8 * i)) & 0xffu;
    *h *= 0x100000001b3ull;
  }
}

uint64_t DigestValues(rwtklHandle h, double* mean) {
  uint64_t d = 0xcbf29ce484222325ull;
  double sum = 0.0;
  long long n = 0;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int j = 0; j < body->GetFaceCount(); ++j) {
      rwtklLibFace* face = body->GetFace(j);
      for (int k = 0; k < face->GetFacetCount(); ++k) {
        rwtklLibFacet* f = face->GetFacet(k);
        const double v = f->GetValue();
        HashBits(&d, v);
        HashBits(&d, f->GetThirdValue());
        HashBits(&d, f->GetValueJump());
        HashBits(&d, f->GetThirdValueJump());
        if (v > 0.0) {
          sum += v;
          ++n;
        }
      }
    }
  }
  *mean = n > 0 ? sum / static_cast<double>(n) : 0.0;
  return d;
}

int Threads() {
  const char* v = std::getenv("VD_NUM_PROCESSORS");
  if (v && std::strcmp(v, "1") == 0) return 1;
  return omp_get_max_threads();
}

// Facets of the session; with onlyValued those with a thickness (> 0), to see at a glance that
// the computation did its job.
int CountFacets(rwtklHandle h, bool onlyValued) {
  int n = 0;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int j = 0; j < body->GetFaceCount(); ++j) {
      rwtklLibFace* face = body->GetFace(j);
      for (int k = 0; k < face->GetFacetCount(); ++k)
        if (!onlyValued || face->GetFacet(k)->GetValue() > 0.0) ++n;
    }
  }
  return n;
}

void RunMethod(benchmark::State& state, const Input* in, const Method* method) {
  rwtklFacetOperation op = rwtklGetThicknessOperation(method->number);
  if (!op) {
    state.SkipWithError("the toolkit has no operation for this method");
    return;
  }
  double setup = 0.0, compute = 0.0;
  g_gridSeconds = 0.0;
  long long facets = 0, valued = 0;
  for (auto _ : state) {
    // The set-up and the clean-up stay out of the CPU column, which then shows the calling
    // thread's share of the compute.
    state.PauseTiming();
    rwtklSession* session = nullptr;
    const auto t0 = Clock::now();
    rwtklHandle h = rwtklCreateSession(&session);
    int made = 0;
    if (!in->stlPath.empty()) {
      made = rwtklAddBody(h, 0, 0, in->stlPath.c_str(), 1.0) ? CountFacets(h, false) : -1;
    } else if (!in->vdPath.empty()) {
      made = vdbench::OpenVdFile(in->vdPath, h) ? CountFacets(h, false) : -1;
    } else {
      made = vdtest::FillSession(h, in->part);
    }
    const auto t1 = Clock::now();
    if (made < 0) {
      rwtklDestroySession(h);
      state.SkipWithError("the session refused the part");
      return;
    }
    rwtklOperationParams params;
    int rc = 0;
    if (g_gridTime) rwtklSetProgressCallback(h, GridTimeCallback);
    state.ResumeTiming();
    for (int b = 0; b < rwtklGetBodyCount(h) && rc == 0; ++b)
      rc = rwtklComputeThickness(h, &params, op, b, 0, nullptr, nullptr);
    const auto t2 = Clock::now();
    state.PauseTiming();
    const double c = std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(c);
    setup += std::chrono::duration<double>(t1 - t0).count();
    compute += c;
    facets = made;
    valued = CountFacets(h, true);
    if (g_digest) {
      double mean = 0.0;
      const uint64_t d = DigestValues(h, &mean);
      char line[160];
      std::snprintf(line, sizeof line, "digest %s: %016llx mean %.9g", method->name,
                    static_cast<unsigned long long>(d), mean);
      g_digests.push_back(line);
    }
    rwtklDestroySession(h);
    state.ResumeTiming();
    if (rc != 0) {
      state.SkipWithError(("rwtklComputeThickness returned " + std::to_string(rc)).c_str());
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["setup_s"] = setup / n;
  state.counters["compute_s"] = compute / n;
  state.counters["facets"] = static_cast<double>(facets);
  state.counters["facets_per_s"] = compute > 0.0 ? facets * n / compute : 0.0;
  state.counters["valued_pct"] = facets > 0 ? 100.0 * valued / facets : 0.0;
  state.counters["threads"] = Threads();
  if (g_gridTime) state.counters["grid_s"] = g_gridSeconds / n;
  state.counters["peak_rss_MB"] = PeakRssMB();
}

int BadArgs(const std::string& why) {
  std::fprintf(stderr,
               "vdBenchThickness: %s\n"
               "usage: vdBenchThickness [--kind plate|tube|shell|bracket|fan|slivers|duplicates] [--triangles N]\n"
               "                        [--input FILE.vd|FILE.stl] [--methods 1ray,5ray,sphere,clearance]\n"
               "                        [--grid-time] [--digest] [--benchmark_... flags]\n",
               why.c_str());
  return 2;
}

// STL binary: the triangle count stands at byte 80.
bool StlTriangleCount(const std::string& path, long long* count) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char b[84];
  const bool ok = std::fread(b, 1, 84, f) == 84;
  std::fclose(f);
  if (!ok) return false;
  *count = static_cast<long long>(b[80]) | static_cast<long long>(b[81]) << 8 |
           static_cast<long long>(b[82]) << 16 | static_cast<long long>(b[83]) << 24;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Messages of a failed .vd open go to standard error instead of a window.
  vdSetMessageMode(vdMessageMode::Batch);
  std::string kindText = "plate", countText = "100000", input, methods = "1ray,5ray,sphere,clearance";
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--kind" || a == "--triangles" || a == "--input" || a == "--methods") {
      if (i + 1 >= argc) return BadArgs("option " + a + " needs a value");
      const std::string v = argv[++i];
      if (a == "--kind")
        kindText = v;
      else if (a == "--triangles")
        countText = v;
      else if (a == "--input")
        input = v;
      else
        methods = v;
    } else if (a == "--grid-time") {
      g_gridTime = true;
    } else if (a == "--digest") {
      g_digest = true;
    } else if (a.rfind("--benchmark_", 0) == 0 || a == "--help") {
      rest.push_back(argv[i]);
    } else {
      return BadArgs("unknown option '" + a + "'");
    }
  }

  std::vector<const Method*> chosen;
  std::stringstream list(methods);
  std::string name;
  while (std::getline(list, name, ',')) {
    const Method* m = nullptr;
    for (const Method& k : kMethods)
      if (name == k.name) m = &k;
    if (!m) return BadArgs("unknown method '" + name + "'");
    chosen.push_back(m);
  }
  if (chosen.empty()) return BadArgs("no method chosen");

  static Input in;
  std::string description;
  const auto t0 = Clock::now();
  if (!input.empty()) {
    const std::string ext = LowerExtension(input);
    if (ext == ".vd") {
      // Opened once here for its counts and so that a broken file stops the run before any
      // benchmark starts; every set-up opens it again.
      rwtklSession* session = nullptr;
      rwtklHandle h = rwtklCreateSession(&session);
      const bool opened = vdbench::OpenVdFile(input, h);
      in.triangles = CountFacets(h, false);
      in.bodies = static_cast<std::size_t>(rwtklGetBodyCount(h));
      rwtklDestroySession(h);
      if (!opened) {
        std::fprintf(stderr, "vdBenchThickness: %s did not open\n", input.c_str());
        return 1;
      }
      in.vdPath = input;
    } else if (ext == ".stl") {
      if (!StlTriangleCount(input, &in.triangles)) {
        std::fprintf(stderr, "vdBenchThickness: cannot read the STL header of %s\n", input.c_str());
        return 1;
      }
      in.stlPath = input;
      in.bodies = 1;
    } else {
      return BadArgs("input '" + input + "' is neither .vd nor .stl");
    }
    description = input;
  } else {
    vdtest::LargeKind kind;
    long long target = 0;
    if (!vdtest::ParseLargeKind(kindText, &kind)) return BadArgs("unknown kind '" + kindText + "'");
    if (!ParseCount(countText, &target) || target < 1 || target > 1000000000)
      return BadArgs("bad triangle count '" + countText + "'");
    in.part = vdtest::MakeLargePart(kind, target);
    in.triangles = vdtest::TriangleCount(in.part);
    in.bodies = in.part.bodies.size();
    description = std::string("generated ") + vdtest::LargeKindName(kind);
  }
  const double prepare = std::chrono::duration<double>(Clock::now() - t0).count();
  const std::string wall = input.empty() ? std::to_string(in.part.wall) : "not known (file input)";
  std::printf("part: %s, %lld triangles, %zu bodies, wall %s; prepared in %.3f s; %d threads\n",
              description.c_str(), in.triangles, in.bodies, wall.c_str(), prepare, Threads());
  for (const Method* m : chosen)
    benchmark::RegisterBenchmark((std::string("thickness/") + m->name).c_str(), RunMethod, &in, m)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

  int restc = static_cast<int>(rest.size());
  benchmark::Initialize(&restc, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& line : g_digests) std::printf("%s\n", line.c_str());
  return 0;
}
