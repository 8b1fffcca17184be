// vdBenchRefiner: times the mesh refiner alone on single surface patches.
//
//   vdBenchRefiner [--triangles N[,N...]] [Google Benchmark flags]
//
// Two patches, as a host hands them over for one face: "plane", a 200 x 100 rectangle in two
// triangles, and "cylinder", a half cylinder of radius 20 and length 100 in 32 strip triangles.
// For each wanted output size (default 100000 and 1000000) the target length is chosen from the
// patch's area and a calibration run, so the output lands near the size; the counters give the
// real count. An iteration is one rwmshRefineTriangulation call (mode 0) including copying the
// result out; the refiner's progress lines are discarded.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "api/rwmshInterface.h"
#include "vdBenchArgs.h"

namespace {

struct Patch {
  std::vector<double> points;
  std::vector<int> triangles;
  double area = 0.0;
  rwmshTriangulation3d Record() {
    return {points.data(), static_cast<int>(points.size() / 3), triangles.data(),
            static_cast<int>(triangles.size() / 3)};
  }
};

Patch Plane() {
  Patch p;
  p.points = {0, 0, 0, 200, 0, 0, 200, 100, 0, 0, 100, 0};
  p.triangles = {0, 1, 2, 0, 2, 3};
  p.area = 200.0 * 100.0;
  return p;
}

Patch Cylinder() {
  constexpr int kStrips = 16;
  constexpr double kRadius = 20.0, kLength = 100.0, kPi = 3.14159265358979323846;
  Patch p;
  for (int i = 0; i <= kStrips; ++i) {
    const double a = kPi * i / kStrips;
    for (double z : {0.0, kLength})
      p.points.insert(p.points.end(), {kRadius * std::cos(a), kRadius * std::sin(a), z});
  }
  for (int i = 0; i < kStrips; ++i) {
    const int a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
    p.triangles.insert(p.triangles.end(), {a, c, b, b, c, d});
  }
  const double chord = 2.0 * kRadius * std::sin(kPi / kStrips / 2.0);
  p.area = kStrips * chord * kLength;
  return p;
}

// Runs the refiner quietly; the output triangle count, or -1 when it failed.
long long RefineOnce(Patch& patch, double target) {
  rwmshTriangulation3d in = patch.Record();
  rwmshTriangulation3d* out = nullptr;
  std::ostringstream sink;
  std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
  const int ok = rwmshRefineTriangulation(&in, target, &out, 0);
  std::cout.rdbuf(saved);
  const long long n = ok ? out->triangleCount : -1;
  rwmshDeleteTriangulation(out);
  return n;
}

// A target that gives about `wanted` triangles: triangles scale with area / target^2; the factor
// comes from one run at about 20,000 triangles.
double TargetFor(Patch& patch, long long wanted) {
  const double probe = std::sqrt(patch.area / 20000.0);
  const long long n = RefineOnce(patch, probe);
  const double perArea = n * probe * probe / patch.area;
  return std::sqrt(perArea * patch.area / static_cast<double>(wanted));
}

void Run(benchmark::State& state, Patch patch, double target) {
  long long triangles = 0;
  for (auto _ : state) {
    triangles = RefineOnce(patch, target);
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["target"] = target;
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["triangles_per_s"] =
      benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ns_per_triangle"] =
      benchmark::Counter(static_cast<double>(triangles) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long long> sizes = {100000, 1000000};
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--triangles") == 0 && i + 1 < argc) {
      sizes.clear();
      std::stringstream list(argv[++i]);
      std::string item;
      while (std::getline(list, item, ',')) {
        long long n = 0;
        if (!vdbench::ParseCount(item, &n) || n < 100 || n > 3000000) {
          std::fprintf(stderr, "vdBenchRefiner: --triangles takes counts from 100 to 3000000\n");
          return 2;
        }
        sizes.push_back(n);
      }
    } else {
      rest.push_back(argv[i]);
    }
  }
  for (long long n : sizes) {
    for (auto [name, make] : {std::pair{"plane", &Plane}, std::pair{"cylinder", &Cylinder}}) {
      Patch patch = make();
      const double target = TargetFor(patch, n);
      benchmark::RegisterBenchmark((std::string("refine/") + name + "/" + std::to_string(n)).c_str(), Run,
                                   patch, target)
          ->Unit(benchmark::kMillisecond);
    }
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
