// vdBenchLoad: times loading a mesh file into a toolkit session.
//
//   vdBenchLoad --input FILE.stl|FILE.xml [--repeat N]
//
// Each of --repeat runs (default 5) creates a session, reads the file into a new body through
// rwtklAddBody (parse, vertex merging, the vertex facet lists, neighbours and neighbour faces),
// then destroys the session. The program prints the fastest and the median of the load and of
// the destruction, and the body's facet and vertex counts.
// Exit status: 0 timed, 1 the file did not load, 2 wrong arguments.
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
  long long facets = 0;
  int vertices = 0;
  for (long long r = 0; r < repeat; ++r) {
    rwtklSession* session = nullptr;
    rwtklHandle h = rwtklCreateSession(&session);
    const Clock::time_point start = Clock::now();
    rwtklLibBody* body = rwtklAddBody(h, 0, 0, input.c_str(), 1.0);
    const Clock::time_point loaded = Clock::now();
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
  return 0;
}
