// vdBenchLoad: times loading a mesh file into a toolkit session.
//
//   vdBenchLoad --input FILE.stl|FILE.xml [--repeat N]
//
// Each of --repeat runs (default 5) creates a session, reads the file into a new body through
// rwtklAddBody (parse, vertex merging, the vertex facet lists, neighbours and neighbour faces),
// then destroys the session. The program prints the fastest and the median of the load and of
// the destruction, the body's facet and vertex counts, the page faults of the first load and the
// median of the later ones (a later load that finds its memory again faults far less), and the
// process's peak resident memory.
// Exit status: 0 timed, 1 the file did not load, 2 wrong arguments.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "vdBenchArgs.h"

namespace {

using vdbench::Clock;
using vdbench::Median;
using vdbench::Seconds;

// Page faults of this process so far (minor and major).
long long PageFaults() {
  struct rusage u;
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return static_cast<long long>(u.ru_minflt) + static_cast<long long>(u.ru_majflt);
}

// Peak resident memory of this process in bytes (ru_maxrss is in KiB on Linux).
double PeakBytes() {
  struct rusage u;
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0.0;
  return static_cast<double>(u.ru_maxrss) * 1024.0;
}

int Usage() {
  std::fprintf(stderr, "usage: vdBenchLoad --input FILE.stl|FILE.xml [--repeat N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input;
  long long repeat = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--input") {
      input = value;
    } else if (arg == "--repeat") {
      if (!vdbench::ParseCount(value, &repeat) || repeat < 1 || repeat > 1000) return Usage();
    } else {
      return Usage();
    }
  }
  if (input.empty()) return Usage();

  std::vector<double> loads;
  std::vector<double> frees;
  std::vector<double> faults;
  long long facets = 0;
  int vertices = 0;
  for (long long r = 0; r < repeat; ++r) {
    rwtklSession* session = nullptr;
    rwtklHandle h = rwtklCreateSession(&session);
    const long long faultsBefore = PageFaults();
    const Clock::time_point start = Clock::now();
    rwtklLibBody* body = rwtklAddBody(h, 0, 0, input.c_str(), 1.0);
    const Clock::time_point loaded = Clock::now();
    faults.push_back(static_cast<double>(PageFaults() - faultsBefore));
    if (!body) {
      std::fprintf(stderr, "vdBenchLoad: %s did not load\n", input.c_str());
      rwtklDestroySession(h);
      return 1;
    }
    facets = body->GetFacetCount();
    vertices = body->GetVertexCount();
    rwtklDestroySession(h);
    const Clock::time_point freed = Clock::now();
    loads.push_back(Seconds(start, loaded));
    frees.push_back(Seconds(loaded, freed));
  }
  std::printf("%s: %lld facets, %d vertices\n", input.c_str(), facets, vertices);
  std::printf("load    fastest %.3f s, median %.3f s\n", *std::min_element(loads.begin(), loads.end()), Median(loads));
  std::printf("destroy fastest %.3f s, median %.3f s\n", *std::min_element(frees.begin(), frees.end()), Median(frees));
  if (faults.size() > 1) {
    std::printf("page faults: first load %.0f, later loads median %.0f\n", faults.front(),
                Median(std::vector<double>(faults.begin() + 1, faults.end())));
  } else {
    std::printf("page faults: first load %.0f\n", faults.front());
  }
  const double peak = PeakBytes();
  std::printf("peak resident %.0f MB, %.0f bytes per facet\n", peak / 1048576.0,
              facets > 0 ? peak / static_cast<double>(facets) : 0.0);
  return 0;
}
