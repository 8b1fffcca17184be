// vdBenchOpen: times opening a large .vd file into a toolkit session, the way a document does.
//
//   vdBenchOpen [--input FILE.vd] [--triangles N] [--faces F] [Google Benchmark flags]
//
// Without --input a one-body plate of about N triangles (default 1,000,000) split into F faces
// (default 600) is written to a temporary .vd file first (not timed). Two benchmarks:
// "read" is the reader alone (bodies, faces, facets, vertex merging); "open" is the model
// loader's whole load (the read, then every body's topology and scene leaf, then the facets'
// orientation check); "document" is a document's whole open road without a window (the load,
// then the display mesh the 3-D view draws).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "IPlexaApi.h"
#include "IPlexaScene.h"
#include "PlexaInit.h"
#include "api/rwtklInterface.h"
#include "document/CTarvixDoc.h"
#include "document/ModelLoader.h"
#include "document/vdModelFileReader.h"
#include "mesh/rwtklLibBody.h"
#include "vdMessageBox.h"
#include "vdTempFolder.h"
#include "vdTestPart.h"
#include "vdTestVdWriter.h"
#include "vdBenchStripPlate.h"

namespace {

std::string g_path;
long long g_triangles = 1000000;
int g_faces = 600;
bool g_ownFile = false;

double PeakRssMB() {
  struct rusage u;
  if (getrusage(RUSAGE_SELF, &u) != 0) return -1.0;
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Counters(benchmark::State& state, rwtklHandle h) {
  long long facets = 0;
  int vertices = 0;
  for (int i = 0; i < rwtklGetBodyCount(h); ++i) {
    facets += rwtklGetBody(h, i)->GetFacetCount();
    vertices += rwtklGetBody(h, i)->GetVertexCount();
  }
  state.counters["facets"] = static_cast<double>(facets);
  state.counters["vertices"] = vertices;
  state.counters["peak_MB"] = PeakRssMB();
}

void BM_Read(benchmark::State& state) {
  for (auto _ : state) {
    rwtklSession* session = nullptr;
    rwtklHandle h = rwtklCreateSession(&session);
    std::FILE* file = std::fopen(g_path.c_str(), "rb");
    if (!file) {
      state.SkipWithError("the model file does not open");
      break;
    }
    vdModelFileReader reader(file);
    bool ok = false;
    try {
      ok = reader.ReadModel(h);
    } catch (int) {
      ok = false;
    }
    std::fclose(file);
    if (!ok) state.SkipWithError("the model file was not read");
    state.PauseTiming();
    Counters(state, h);
    rwtklDestroySession(h);
    state.ResumeTiming();
  }
}

void BM_Open(benchmark::State& state) {
  IPlexaApi* api = nullptr;
  PlexaInit(&api);
  for (auto _ : state) {
    rwtklSession* session = nullptr;
    rwtklHandle h = rwtklCreateSession(&session);
    std::unique_ptr<IPlexaScene> scene(api->CreateScene());
    ModelLoader loader;
    if (!loader.Load(QString::fromStdString(g_path), h, scene.get()))
      state.SkipWithError("the model did not load");
    state.PauseTiming();
    Counters(state, h);
    scene.reset();
    rwtklDestroySession(h);
    state.ResumeTiming();
  }
}

void BM_Document(benchmark::State& state) {
  for (auto _ : state) {
    auto doc = std::make_unique<CTarvixDoc>();
    if (!doc->OnOpenDocument(QString::fromStdString(g_path)))
      state.SkipWithError("the document did not open");
    state.PauseTiming();
    Counters(state, doc->GetSession());
    doc.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Read)->Name("read")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open)->Name("open")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Document)->Name("document")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Our own options first; the rest goes to Google Benchmark.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--input") == 0 && hasValue) {
      g_path = argv[++i];
    } else if (std::strcmp(argv[i], "--triangles") == 0 && hasValue) {
      g_triangles = std::atoll(argv[++i]);
    } else if (std::strcmp(argv[i], "--faces") == 0 && hasValue) {
      g_faces = std::atoi(argv[++i]);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  // Messages of a failed load go to standard error instead of a window.
  vdSetMessageMode(vdMessageMode::Batch);
  if (g_path.empty()) {
    if (g_triangles < 100 || g_faces < 1) {
      std::fprintf(stderr, "vdBenchOpen: --triangles must be at least 100 and --faces at least 1\n");
      return 2;
    }
    const QString path = vdCreateTempFile(QStringLiteral("vdBenchOpen-"), QStringLiteral(".vd"));
    if (path.isEmpty()) {
      std::fprintf(stderr, "vdBenchOpen: cannot create a temporary file\n");
      return 1;
    }
    g_path = path.toStdString();
    g_ownFile = true;
    const vdtest::Part part = vdbench::MakeStripPlate(g_triangles, g_faces);
    long long count = 0;
    for (const auto& f : part.bodies[0].faces) count += static_cast<long long>(f.triangles.size());
    std::string error;
    if (!vdtest::WriteVdFile(part, g_path, vdtest::VdHeader(), &error)) {
      std::fprintf(stderr, "vdBenchOpen: %s\n", error.c_str());
      QFile::remove(path);
      return 1;
    }
    std::printf("generated %s: %lld triangles in %zu faces of one body\n", g_path.c_str(), count,
                part.bodies[0].faces.size());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ownFile) QFile::remove(QString::fromStdString(g_path));
  return 0;
}
