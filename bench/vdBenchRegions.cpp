// vdBenchRegions: times critical-region detection on large thickness results.
//
//   vdBenchRegions [Google Benchmark flags]
//
// The part is a 100 x 100 x 3 plate with 40 box bosses standing on it (one body each), walls
// 0.5 to 1.475 thick along x, 2 to 9.8 long along y, 6 high, all tessellated with one cell size
// so that the part has about 10^5 or 10^6 facets. Its one-ray thickness is computed once per
// size (not timed). An iteration is what the critical-regions panel's Apply does: Clear,
// FindBelow 2.0 (collection, growth, extremes, the merge of each boss's two walls, sort) and
// KeepLargerThan 60, which drops the shorter half of the bosses.
// Counters: facets, regions left, facets per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

#include "api/rwtklInterface.h"
#include "regions/vdCriticalRegionList.h"
#include "regions/vdIRegionHost.h"
#include "vdDisplayPrecision.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace {

class Host : public vdIRegionHost {
 public:
  rwtklHandle GetSession() override { return session; }
  rwtklHandle session = nullptr;
};

struct Result {
  rwtklSession* session = nullptr;
  long long facets = 0;
  ~Result() { rwtklDestroySession(&session); }
};

Result* Get(long long target) {
  static std::map<long long, std::unique_ptr<Result>> cache;
  auto it = cache.find(target);
  if (it != cache.end()) return it->second.get();
  auto result = std::make_unique<Result>();
  // The area of all faces is about 2 x 100 x 100 + 4 x 100 x 3 + the bosses' 40 x 150: some
  // 27,000 square units, two triangles per cell.
  const double cell = std::sqrt(2.0 * 27000.0 / static_cast<double>(target));
  vdtest::Part part = vdtest::MakePlate(100.0, 100.0, 3.0, cell);
  for (int i = 0; i < 40; ++i) {
    vdtest::Part boss = vdtest::MakeBox(0.5 + 0.025 * i, 2.0 + 0.2 * i, 6.0, cell);
    vdtest::Translate(boss, 5.0 + 12.0 * (i % 8), 5.0 + 20.0 * (i / 8), 3.0);
    part.bodies.push_back(boss.bodies[0]);
  }
  rwtklHandle h = rwtklCreateSession(&result->session);
  result->facets = vdtest::FillSession(h, part);
  rwtklOperationParams params;
  params.m_hitMarking = 0;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) rwtklComputeThickness(h, &params, rwtklOp1Ray, b, 0, nullptr, nullptr);
  rwtklSetDisplayFlags(h, 0);
  rwtklApplyDisplayValues(h, &params);
  Result* out = result.get();
  cache[target] = std::move(result);
  return out;
}

void BM_DetectGrowMergeFilter(benchmark::State& state) {
  vdSetDisplayPrecision(2);
  Result* r = Get(state.range(0));
  Host host;
  host.session = &r->session;
  vdICriticalRegionList* list = nullptr;
  vdCreateCriticalRegionList(&list, vdKindThickness, &host);
  for (auto _ : state) {
    list->Clear();
    list->FindBelow(2.0f);
    list->KeepLargerThan(60.0);
    benchmark::DoNotOptimize(list->GetCount());
  }
  state.counters["facets"] = static_cast<double>(r->facets);
  state.counters["regions"] = list->GetCount();
  state.counters["facets/s"] =
      benchmark::Counter(static_cast<double>(r->facets), benchmark::Counter::kIsIterationInvariantRate);
  list->Clear();
  vdDeleteCriticalRegionList(&list, vdKindThickness);
}

BENCHMARK(BM_DetectGrowMergeFilter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
