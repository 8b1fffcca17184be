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

// A plate 200 x 100 x 4 as one body: top and bottom are grids of nx x ny quads, each cut into
// strips of whole columns (one face per strip), plus the four sides. Shared positions are
// computed by the same expression, so the strips' borders merge into shared vertices.
vdtest::Part MakeStripPlate(long long triangles, int faces) {
  const int strips = faces > 6 ? (faces - 4) / 2 : 1;
  // top + bottom = 4 nx ny triangles with ny about nx / 2; nx a whole number of strips.
  const double wantedNx = std::sqrt(static_cast<double>(triangles) / 2.0);
  const int columnsPerStrip = std::max(1, static_cast<int>(std::lround(wantedNx / strips)));
  const int nx = strips * columnsPerStrip;
  const int ny = std::max(1, static_cast<int>(triangles / (4LL * nx)));
  const double lx = 200.0, ly = 100.0, lz = 4.0;
  auto X = [&](int i) { return lx * i / nx; };
  auto Y = [&](int j) { return ly * j / ny; };

  vdtest::Part part;
  part.bodies.resize(1);
  auto& body = part.bodies[0];
  for (int side = 0; side < 2; ++side) {
    const double z = side == 0 ? 0.0 : lz;
    for (int s = 0; s < strips; ++s) {
      vdtest::Face face;
      const int i0 = s * columnsPerStrip;
      const int w = columnsPerStrip + 1;
      for (int j = 0; j <= ny; ++j)
        for (int i = i0; i <= i0 + columnsPerStrip; ++i) face.points.push_back({X(i), Y(j), z});
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < columnsPerStrip; ++i) {
          const int a = j * w + i, b = a + 1, c = a + w + 1, d = a + w;
          // Counter-clockwise seen from outside: +z on top, -z below.
          if (side == 1) {
            face.triangles.push_back({a, b, c});
            face.triangles.push_back({a, c, d});
          } else {
            face.triangles.push_back({a, c, b});
            face.triangles.push_back({a, d, c});
          }
        }
      body.faces.push_back(std::move(face));
    }
  }
  // Sides: y = 0, y = ly (along x), x = 0, x = lx (along y), one quad strip each.
  auto side = [&](int count, auto point, bool flip) {
    vdtest::Face face;
    for (int k = 0; k <= count; ++k) {
      face.points.push_back(point(k, 0.0));
      face.points.push_back(point(k, lz));
    }
    for (int k = 0; k < count; ++k) {
      const int a = 2 * k, b = a + 2, c = a + 3, d = a + 1;
      if (flip) {
        face.triangles.push_back({a, c, b});
        face.triangles.push_back({a, d, c});
      } else {
        face.triangles.push_back({a, b, c});
        face.triangles.push_back({a, c, d});
      }
    }
    body.faces.push_back(std::move(face));
  };
  side(
      nx,
      [&](int i, double z) {
        return vdtest::Point{X(i), 0.0, z};
      },
      false);
  side(
      nx,
      [&](int i, double z) {
        return vdtest::Point{X(i), ly, z};
      },
      true);
  side(
      ny,
      [&](int j, double z) {
        return vdtest::Point{0.0, Y(j), z};
      },
      true);
  side(
      ny,
      [&](int j, double z) {
        return vdtest::Point{lx, Y(j), z};
      },
      false);
  return part;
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
    const vdtest::Part part = MakeStripPlate(g_triangles, g_faces);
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
