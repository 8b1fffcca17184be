// vdBenchDriver: what the Thickness Checker adds to the toolkit's own pass.
//
//   vdBenchDriver [--triangles N] [--faces F] [--method 1ray|5ray|sphere] [Google Benchmark flags]
//
// A one-body plate of about N triangles (default 1,000,000) in F faces (default 600) is written
// to a temporary .vd file and opened as a document without a window (not timed). Benchmarks:
// "toolkit" computes every body with rwtklComputeThickness alone; "checker" runs the checker's
// computation as Ctrl+T does (progress callback installed, the body loop, display values, edge
// marks, range, display mesh, result colours and the average of the summary); "derive" is only
// what follows the toolkit's pass (display values to result colours), the driver's overhead.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "api/rwtklInterface.h"
#include "common/vdMultiProgressIndicator.h"
#include "document/CTarvixDoc.h"
#include "settings/vdColorBandPage.h"
#include "thickness/tckComputation.h"
#include "thickness/tckIComputationClient.h"
#include "thickness/tckProgress.h"
#include "thickness/tckResultColors.h"
#include "vdBenchStripPlate.h"
#include "vdMessageBox.h"
#include "vdTempFolder.h"
#include "vdTestVdWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

long long g_triangles = 1000000;
int g_faces = 600;
int g_method = 0;
CTarvixDoc* g_doc = nullptr;

// The checker's view of the document, as its document part gives it, without the dialog.
class BenchClient : public tckIComputationClient {
 public:
  rwtklHandle GetSession() override { return g_doc->GetSession(); }
  int GetMethod() override { return g_method; }
  bool IsContactDistance() override { return false; }
  float GetIgnoreValue() override { return 0.0f; }
  bool IsImportMode() override { return false; }
  bool IsDetail() override { return false; }
  QString GetFacetTablePath() override { return {}; }
  QString GetFaceTablePath() override { return {}; }
  bool IsPlainAverage() override { return false; }
  double GetDisplayTolerance() override { return 0.005; }
  void BuildDisplayMesh() override {
    tckMarkUncolouredFacets(GetSession());
    g_doc->BuildDisplayMesh();
  }
  void ShowResultColors() override { g_doc->ShowResultColors(); }
};

// The result colours as the document part gives them without a colour-band panel.
void ColourResults(tckComputation& computation) {
  double lo = 0.0, hi = 0.0;
  computation.GetRange(lo, hi);
  g_doc->SetFacetColors(tckMakeResultBand(lo, hi, vdColorBandPage::DefaultColors(4)), false);
  benchmark::DoNotOptimize(computation.GetAverage());
}

void Facets(benchmark::State& state) {
  state.counters["facets"] = static_cast<double>(tckCountFacets(g_doc->GetSession()));
}

void BM_Toolkit(benchmark::State& state) {
  rwtklHandle h = g_doc->GetSession();
  rwtklOperationParams params;
  for (auto _ : state) {
    for (int b = 0; b < rwtklGetBodyCount(h); ++b)
      rwtklComputeThickness(h, &params, rwtklGetThicknessOperation(g_method), b, 0, nullptr, nullptr);
  }
  Facets(state);
}

void BM_Checker(benchmark::State& state) {
  BenchClient client;
  const int weights[4] = {8, 2, 15, 75};
  for (auto _ : state) {
    vdMultiProgressIndicator indicator(4, weights);
    tckProgress progress(&indicator);
    tckComputation computation(&client);
    if (!computation.Run()) {
      state.SkipWithError("the computation failed");
      break;
    }
    ColourResults(computation);
  }
  Facets(state);
}

void BM_Derive(benchmark::State& state) {
  BenchClient client;
  tckComputation computation(&client);
  rwtklHandle h = g_doc->GetSession();
  rwtklOperationParams params;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b)
    rwtklComputeThickness(h, &params, rwtklGetThicknessOperation(g_method), b, 0, nullptr, nullptr);
  // The parts of the overhead, in seconds per iteration.
  double values = 0.0, marks = 0.0, mesh = 0.0, range = 0.0, colours = 0.0;
  auto since = [](Clock::time_point& t) {
    const Clock::time_point now = Clock::now();
    const double s = std::chrono::duration<double>(now - t).count();
    t = now;
    return s;
  };
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    tckApplyDisplayValues(h, g_method, false);
    values += since(t);
    // Finish, step by step (no edge marks: the option is off; no tables: no debug settings).
    computation.ClearExclusionMarks();
    marks += since(t);
    client.BuildDisplayMesh();
    mesh += since(t);
    computation.ComputeRange();
    range += since(t);
    client.ShowResultColors();
    ColourResults(computation);
    colours += since(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["values_s"] = values / n;
  state.counters["marks_s"] = marks / n;
  state.counters["mesh_s"] = mesh / n;
  state.counters["range_s"] = range / n;
  state.counters["colours_s"] = colours / n;
  Facets(state);
}

BENCHMARK(BM_Toolkit)->Name("toolkit")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Checker)->Name("checker")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Derive)->Name("derive")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--triangles") == 0 && hasValue) {
      g_triangles = std::atoll(argv[++i]);
    } else if (std::strcmp(argv[i], "--faces") == 0 && hasValue) {
      g_faces = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--method") == 0 && hasValue) {
      const std::string m = argv[++i];
      g_method = m == "1ray" ? 0 : m == "5ray" ? 1 : m == "sphere" ? 2 : -1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (g_triangles < 100 || g_faces < 1 || g_method < 0) {
    std::fprintf(
        stderr,
        "vdBenchDriver: --triangles at least 100, --faces at least 1, --method 1ray, 5ray or sphere\n");
    return 2;
  }
  vdSetMessageMode(vdMessageMode::Batch);
  const QString path = vdCreateTempFile(QStringLiteral("vdBenchDriver-"), QStringLiteral(".vd"));
  if (path.isEmpty()) {
    std::fprintf(stderr, "vdBenchDriver: cannot create a temporary file\n");
    return 1;
  }
  std::string error;
  if (!vdtest::WriteVdFile(vdbench::MakeStripPlate(g_triangles, g_faces), path.toStdString(),
                           vdtest::VdHeader(), &error)) {
    std::fprintf(stderr, "vdBenchDriver: %s\n", error.c_str());
    QFile::remove(path);
    return 1;
  }
  auto doc = std::make_unique<CTarvixDoc>();
  g_doc = doc.get();
  const bool opened = doc->OnOpenDocument(path);
  QFile::remove(path);
  if (!opened) {
    std::fprintf(stderr, "vdBenchDriver: the generated part does not open\n");
    return 1;
  }
  vdMultiProgressIndicator::SetProgressEnabled(false);  // as in a batch run: no dialog
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_doc = nullptr;
  return 0;
}
