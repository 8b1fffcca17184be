// The batch run as a CAD integration starts it: the program with "-batch", no display, its exit
// status, the exchange file and the session log it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "api/rwtklInterface.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwtklSectionFace.h"
#include "shell/vdCommandLineInfo.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

// POSIX leaves the declaration of this variable to the program; RunProgram copies the child's
// environment from it.
extern char** environ;

namespace {

// The defaults are also the result of a run stopped at the deadline: status -1 and no output, even
// if the program had printed something.
struct RunResult {
  int status = -1;  // exit status; -1 killed or never ended
  std::string out;
};

// A file that cannot be opened and an empty file both give an empty string, so the tests that care
// whether a file exists ask QFile::exists instead.
std::string ReadFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return std::string();
  return f.readAll().toStdString();
}

// Runs the program with the arguments in a private home, without any display, its standard
// output into a file; fileSizeLimit > 0 caps the size of every file it writes. Ends it after
// 60 s (a batch run that waits for anybody fails the test).
RunResult RunProgram(const QString& home, const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    // rfind with position 0 matches only at the start of the string, so this is a prefix test. The
    // display variables are dropped for good; HOME and three of the XDG ones are set again below,
    // and dropping them here avoids two entries of the same name.
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
        v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0)
      continue;
    env.push_back(v);
  }
  const std::string h = home.toStdString();
  env.push_back("HOME=" + h);
  env.push_back("XDG_CONFIG_HOME=" + h + "/.config");
  env.push_back("XDG_DATA_HOME=" + h + "/.local/share");
  env.push_back("XDG_RUNTIME_DIR=" + h + "/runtime");
  // This also creates the home folder itself, which must exist before the child opens stdout.txt
  // in it, since O_CREAT makes no folders.
  QDir().mkpath(home + QStringLiteral("/runtime"));
  // The XDG rules ask for a runtime directory that only its owner can use.
  QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const std::string outPath = h + "/stdout.txt";

  std::vector<std::string> argv{VD_PROGRAM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  // execve wants arrays of pointers that end in a null pointer. These point into the strings of
  // argv and env, so neither vector may change from here on. They are built before the fork, which
  // leaves the child nothing to allocate.
  std::vector<char*> cargv, cenv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    // O_TRUNC matters because several runs of one test share the home folder: each starts with an
    // empty output file. Only descriptor 1 is redirected, so error output still appears with that
    // of the test.
    const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      close(fd);
    }
    // Both the ignored signal and the limit survive execve, so they hold for the program itself.
    // The limit counts for each file separately, standard output included.
    if (fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(cargv[0], cargv.data(), cenv.data());
    // Reached only if execve fails. _exit ends the child without running the exit handlers and
    // buffer flushes it inherited from the test process; 127 is the shell's status for a command
    // that could not be run.
    _exit(127);
  }
  RunResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    // With WNOHANG the call returns 0 while the child still runs, which lets the loop watch the
    // deadline between sleeps of 20 ms.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // After SIGKILL this wait may block, as the child is about to end; it collects the child so
      // that no zombie stays behind.
      waitpid(pid, &status, 0);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A program ended by a signal has no exit status, so the result keeps -1, which matches none of
  // the expected codes.
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = ReadFile(outPath);
  return result;
}

// Each test gets its own temporary folder, removed with the fixture. The program's home is the
// subfolder "home", which keeps its settings and stdout.txt apart from the model and result files
// that the tests look at.
class BatchJob : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  std::string Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
  RunResult Run(const std::vector<std::string>& args, rlim_t limit = 0) {
    return RunProgram(m_dir.filePath(QStringLiteral("home")), args, limit);
  }
  QTemporaryDir m_dir;
};

// Reads an exchange file into a fresh session; the caller destroys it.
rwtklHandle ReadResults(const std::string& path, rwtklSession** session) {
  rwtklHandle h = rwtklCreateSession(session);
  rwtklImpExpData record;
  if (!rwtklReadResults(h, path.c_str(), &record)) {
    // The session is destroyed here when reading fails, so a caller that gets null has nothing to
    // release.
    rwtklDestroySession(h);
    return nullptr;
  }
  return h;
}

TEST_F(BatchJob, PlateByRayWritesItsWallIntoTheExchangeFileAndTheSessionLog) {
  const double thickness = 2.5;
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(40.0, 30.0, thickness), Path("plate.vd")));
  const RunResult r = Run({"-batch", "-tool", "tcray", "-input", Path("plate.vd"), "-export", Path("plate.vdx")});
  ASSERT_EQ(r.status, kBatchOk) << r.out;
  rwtklSession* session = nullptr;
  rwtklHandle h = ReadResults(Path("plate.vdx"), &session);
  ASSERT_NE(h, nullptr);
  int bigFacets = 0;
  rwtklLibBody* body = rwtklGetBody(h, 0);
  ASSERT_NE(body, nullptr);
  for (int f = 0; f < body->GetFaceCount(); ++f) {
    rwtklLibFace* face = body->GetFace(f);
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      const double* n = facet->Normal();
      // The normals of the plate's four narrow sides have z = 0, while those of the top and bottom
      // have z = 1 or -1. On the sides the ray would measure the length or width instead of the
      // thickness.
      if (std::fabs(n[2]) < 0.99) continue;  // the two big faces only
      EXPECT_NEAR(facet->GetValue(), thickness, 1e-6);
      ++bigFacets;
    }
  }
  // Without this the test would pass if no facet had been compared at all.
  EXPECT_GT(bigFacets, 0);
  rwtklDestroySession(h);
  // The log's name is the full model name with ".tcklog" added, so "plate.vd" gives
  // "plate.vd.tcklog". The searches are exact: the ray log has a blank before the colon after
  // "Method", the sphere log has none.
  const std::string log = ReadFile(Path("plate.vd") + ".tcklog");
  EXPECT_NE(log.find("Method : Ray-Method\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Minimum thickness = 2.50 mm\n"), std::string::npos) << log;
}

TEST_F(BatchJob, TubeBySphereGivesTheWallOnTheMantles) {
  const double ri = 8.0, ro = 10.0;
  const int sides = 24;
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeTube(ri, ro, 60.0, sides), Path("tube.vd")));
  // The upper-case tool name is deliberate input: it must be accepted like the lower-case names
  // used elsewhere.
  const RunResult r = Run({"-batch", "-tool", "TCSPHERE", "-input", Path("tube.vd"), "-export", Path("tube.vdx")});
  ASSERT_EQ(r.status, kBatchOk) << r.out;
  rwtklSession* session = nullptr;
  rwtklHandle h = ReadResults(Path("tube.vdx"), &session);
  ASSERT_NE(h, nullptr);
  // The tube is a prism with 24 flat sides, so its wall is the distance between parallel flats,
  // not between the corner radii. A flat lies at r * cos(pi / 24) from the axis, which gives 2 *
  // 0.99144 = 1.9829 here.
  const double wall = (ro - ri) * std::cos(M_PI / sides);
  rwtklLibBody* body = rwtklGetBody(h, 0);
  int checked = 0;
  // The test relies on the mantles being the first four faces of the body.
  for (int f = 0; f < 4; ++f) {
    rwtklLibFace* face = body->GetFace(f);
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      double c[3];
      facet->GetCentroid(c);
      // Near an end the annulus would limit the sphere too. With a wall of about 1.98 only
      // centroids from about z = 3.97 to 56.03 count.
      if (c[2] < 2 * wall || c[2] > 60.0 - 2 * wall) continue;  // away from the end annuli
      EXPECT_NEAR(facet->GetValue(), wall, 1e-3);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  rwtklDestroySession(h);
  EXPECT_NE(ReadFile(Path("tube.vd") + ".tcklog").find("Method: Sphere-Method\n"), std::string::npos);
}

TEST_F(BatchJob, EachFailureEndsWithItsOwnStatusAndWritesNoExchangeFile) {
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(10.0, 10.0, 2.0), Path("good.vd")));
  const std::string good = ReadFile(Path("good.vd"));
  {
    QFile f(QString::fromStdString(Path("cut.vd")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Half of a valid file starts correctly and then breaks off, so the reader must notice the
    // missing rest.
    f.write(good.data(), static_cast<qint64>(good.size() / 2));
  }
  // Each row breaks one thing and names the status it must give. The good plate is 2 thick, so the
  // plane at z = 40 passes above it and there is nothing to compute.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"missing input", {"-batch", "-input", Path("none.vd"), "-export", Path("out.vdx")}, kBatchInputFailed},
      {"corrupt input", {"-batch", "-input", Path("cut.vd"), "-export", Path("out.vdx")}, kBatchInputFailed},
      {"bad option", {"-batch", "-tool", "sphere", "-input", Path("good.vd"), "-export", Path("out.vdx")}, kBatchInvalidOptions},
      {"no input", {"-batch"}, kBatchNoInput},
      {"unwritable export", {"-batch", "-input", Path("good.vd"), "-export", Path("no/such/folder/out.vdx")}, kBatchExportFailed},
      {"section plane above the model", {"-batch", "-tool", "3d", "-xyplane", "#0,0,40", "-input", Path("good.vd"), "-export", Path("out.vdx")}, kBatchComputeFailed},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out;
    // This is half the time RunProgram allows, so a failure that ends slowly is reported even
    // though the program was not killed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.name;
    // The cases share one folder, so an exchange file left by one of them would also fail those
    // after it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.vdx")))) << c.name;
  }
  // The validation text goes to standard output, as the integrations read it.
  const RunResult bad = Run({"-batch", "-tool", "sphere", "-input", Path("good.VD")});
  EXPECT_EQ(bad.out, "bad tool name\nbad input file type\n");
}

TEST_F(BatchJob, AFailedExportKeepsTheExistingFileWhole) {
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(40.0, 30.0, 2.0), Path("plate.vd")));
  const std::string previous(200000, 'p');  // larger than the limit below, so it must stay as it is
  {
    QFile f(QString::fromStdString(Path("plate.vdx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(previous.data(), static_cast<qint64>(previous.size()));
  }
  // Every file the run writes is capped below the new exchange file's size: its write fails.
  const RunResult r = Run({"-batch", "-input", Path("plate.vd"), "-export", Path("plate.vdx")}, 4096);
  EXPECT_EQ(r.status, kBatchExportFailed) << r.out;
  // The comparison covers the whole content, so a truncated or partly overwritten file fails as
  // well as a missing one.
  EXPECT_EQ(ReadFile(Path("plate.vdx")), previous);
  // No temporary file is left beside it: the model, its session log and the old export only.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name).join(QLatin1Char(' ')),
            QStringLiteral("plate.vd plate.vd.tcklog plate.vdx"));
}

}  // namespace

namespace {

// The section facets of every body of a session: (centroid, value).
struct SectionFacet {
  double c[3];
  double value;
};

// The section triangles of all bodies are gathered into one list, so the tests need not know how
// the cut is divided among bodies and faces. Null bodies and faces are skipped by the loop
// conditions.
std::vector<SectionFacet> SectionFacets(rwtklHandle h) {
  std::vector<SectionFacet> out;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      for (int t = 0; face && t < face->GetFacetCount(); ++t) {
        SectionFacet s{};
        face->GetFacet(t)->GetCentroid(s.c);
        s.value = face->GetFacet(t)->GetValue();
        out.push_back(s);
      }
    }
  }
  return out;
}

}  // namespace

TEST_F(BatchJob, SectionThicknessCutsAPlateAndGivesEachSectionTriangleItsWallDistance) {
  const double lx = 40.0, ly = 30.0, lz = 2.5;
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(lx, ly, lz), Path("plate.vd")));
  const RunResult r = Run({"-batch", "-tool", "3d", "-xyplane", "#0,0,1", "-input", Path("plate.vd"), "-export",
                           Path("plate.vdx")});
  ASSERT_EQ(r.status, kBatchOk) << r.out;
  rwtklSession* session = nullptr;
  rwtklHandle h = ReadResults(Path("plate.vdx"), &session);
  ASSERT_NE(h, nullptr);
  const std::vector<SectionFacet> facets = SectionFacets(h);
  // Two triangles would cover the rectangular cut; more than ten shows that the section has been
  // meshed more finely, so values are taken at many places.
  ASSERT_GT(facets.size(), 10u);
  for (const SectionFacet& s : facets) {
    EXPECT_NEAR(s.c[2], 1.0, 1e-6);
    // The nearest wall of the plate from the centre of the triangle (the bottom at z = 0 for most).
    // The toolkit's nearest-facet search keeps its best facet unless another is nearer by more than
    // the minimum thickness (0.01), so a value lies between the distance and 0.01 above it; values
    // at the rim read 0.
    const double expected = std::min({s.c[0], lx - s.c[0], s.c[1], ly - s.c[1], s.c[2], lz - s.c[2]});
    // A zero is accepted only within about twice the minimum thickness of a wall, so a zero in the
    // middle of the plate fails.
    if (s.value == 0.0) {
      EXPECT_LT(expected, 0.0201) << s.c[0] << " " << s.c[1];
    } else {
      // The lower bound allows only rounding, because the search can overstate the distance but
      // not understate it.
      EXPECT_GE(s.value, expected - 1e-5) << s.c[0] << " " << s.c[1];
      EXPECT_LE(s.value, expected + 0.01) << s.c[0] << " " << s.c[1];
    }
  }
  rwtklDestroySession(h);
}

TEST_F(BatchJob, SectionThicknessWithoutASectionFailsAndWritesNoExchangeFile) {
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(40.0, 30.0, 2.5), Path("plate.vd")));
  struct Case {
    const char* name;
    std::vector<std::string> plane;
  };
  // The plate ends at z = 2.5, so a plane at z = 50 misses it. The other two cases define no
  // plane: points on one line, such as (1,1,1), (2,2,1) and (3,3,1), give difference vectors whose
  // cross product is zero.
  const Case cases[] = {
      {"a plane above the plate", {"-xyplane", "#0,0,50"}},
      {"three coinciding points", {"-threepoint", "#1,1,1", "-threepoint", "#1,1,1", "-threepoint", "#1,1,1"}},
      {"three points on a line", {"-threepoint", "#1,1,1", "-threepoint", "#2,2,1", "-threepoint", "#3,3,1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"-batch", "-tool", "3d"};
    args.insert(args.end(), c.plane.begin(), c.plane.end());
    for (const std::string& a : {std::string("-input"), Path("plate.vd"), std::string("-export"), Path("plate.vdx")})
      args.push_back(a);
    const RunResult r = Run(args);
    // These options are well formed, so the run must get as far as the computation and fail there,
    // not with the status for invalid options.
    EXPECT_EQ(r.status, kBatchComputeFailed) << r.out;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("plate.vdx"))));
  }
}

TEST_F(BatchJob, SectionThicknessByThreePointsCutsAcrossThePlate) {
  // A vertical plane x = 20 through three points: the section is the plate's 30 x 2.5 cross
  // section, whose triangles are at most half the thickness from a wall.
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(40.0, 30.0, 2.5), Path("plate.vd")));
  const RunResult r = Run({"-batch", "-tool", "3d", "-threepoint", "#20,0,0", "-threepoint", "#20,30,0", "-threepoint",
                           "#20,0,2.5", "-input", Path("plate.vd"), "-export", Path("plate.vdx")});
  ASSERT_EQ(r.status, kBatchOk) << r.out;
  rwtklSession* session = nullptr;
  rwtklHandle h = ReadResults(Path("plate.vdx"), &session);
  ASSERT_NE(h, nullptr);
  const std::vector<SectionFacet> facets = SectionFacets(h);
  ASSERT_FALSE(facets.empty());
  double largest = 0.0;
  for (const SectionFacet& s : facets) {
    EXPECT_NEAR(s.c[0], 20.0, 1e-6);
    largest = std::max(largest, s.value);
  }
  // No point of the section is further than 2.5 / 2 = 1.25 from the nearest long wall; the 0.01 is
  // the search tolerance. The check below keeps the test from passing on values that are all near
  // zero.
  EXPECT_LE(largest, 1.25 + 0.01);
  EXPECT_GT(largest, 1.0);
  rwtklDestroySession(h);
}

namespace {

// The loop edges of every section face of a session: midpoint, unit direction, value.
struct SectionEdge {
  double m[3];
  double d[3];
  double value;
  int loop;  // 0 outer
};

std::vector<SectionEdge> SectionEdges(rwtklHandle h) {
  std::vector<SectionEdge> out;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      // A null loop adds nothing, so a face without an outer loop needs no check of its own.
      const auto add = [&](rwtklLoop* loop, int number) {
        for (int e = 0; loop && e < loop->GetEdgeCount(); ++e) {
          rwtklEdge* edge = loop->GetEdge(e);
          SectionEdge s{};
          edge->GetMidpoint(s.m);
          edge->GetDirection(s.d);
          s.value = edge->GetValue();
          s.loop = number;
          out.push_back(s);
        }
      };
      add(face->GetOuterLoop(), 0);
      // Inner loops are numbered from 1, because 0 marks the outer one: inner loop 0 is stored as
      // 1.
      for (int k = 0; k < face->GetInnerLoopCount(); ++k) add(face->GetInnerLoop(k), k + 1);
    }
  }
  return out;
}

}  // namespace

TEST_F(BatchJob, Section2DByRayGivesTheThicknessAlongTheLengthAndTheLengthAcrossTheThickness) {
  // The plate 100 x 60 x 2 cut at y = 30: a 100 x 2 rectangle in the x-z plane.
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(100.0, 60.0, 2.0), Path("plate.vd")));
  const RunResult r = Run({"-batch", "-tool", "2dray", "-xzplane", "#0,30,0", "-input", Path("plate.vd"), "-export",
                           Path("plate.vdx")});
  ASSERT_EQ(r.status, kBatchOk) << r.out;
  rwtklSession* session = nullptr;
  rwtklHandle h = ReadResults(Path("plate.vdx"), &session);
  ASSERT_NE(h, nullptr);
  const std::vector<SectionEdge> edges = SectionEdges(h);
  // The plain rectangle has four edges; more than four means that its sides were divided, so
  // values are checked along them.
  ASSERT_GT(edges.size(), 4u);
  int alongX = 0, alongZ = 0;
  for (const SectionEdge& e : edges) {
    EXPECT_NEAR(e.m[1], 30.0, 1e-6);
    // The plate has no holes, so an edge of an inner loop would be a mistake in the section.
    EXPECT_EQ(e.loop, 0);
    // The ray crosses the section at right angles to its edge: from an edge along x it meets the
    // other side after the thickness of 2, from one along z after the length of 100. An edge in
    // any other direction fails the check in the else branch.
    if (std::fabs(e.d[0]) > 0.999) {
      EXPECT_NEAR(e.value, 2.0, 1e-6) << e.m[0] << " " << e.m[2];
      ++alongX;
    } else {
      EXPECT_GT(std::fabs(e.d[2]), 0.999);
      EXPECT_NEAR(e.value, 100.0, 1e-6) << e.m[0] << " " << e.m[2];
      ++alongZ;
    }
  }
  EXPECT_GT(alongX, 0);
  EXPECT_GT(alongZ, 0);
  rwtklDestroySession(h);
}

TEST_F(BatchJob, Section2DBySphereGivesTheThicknessOnTheLongEdgesAwayFromTheEnds) {
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(100.0, 60.0, 2.0), Path("plate.vd")));
  const RunResult r = Run({"-batch", "-tool", "2dsphere", "-xzplane", "#0,30,0", "-input", Path("plate.vd"),
                           "-export", Path("plate.vdx")});
  ASSERT_EQ(r.status, kBatchOk) << r.out;
  rwtklSession* session = nullptr;
  rwtklHandle h = ReadResults(Path("plate.vdx"), &session);
  ASSERT_NE(h, nullptr);
  int checked = 0, ends = 0;
  for (const SectionEdge& e : SectionEdges(h)) {
    // Here the sphere method differs from the ray method, which gives 100 on these same edges.
    if (std::fabs(e.d[2]) > 0.999) {
      // The end walls: the largest circle there is bounded by the long walls, not 100 across.
      EXPECT_LE(e.value, 2.0 + 0.011) << e.m[0] << " " << e.m[2];
      ++ends;
      continue;
    }
    // Within one thickness of an end, 2 of the 100, the end wall may limit the circle as well, so
    // those edges are left out.
    if (e.m[0] < 2.0 || e.m[0] > 98.0) continue;
    EXPECT_NEAR(e.value, 2.0, 0.011) << e.m[0] << " " << e.m[2];
    ++checked;
  }
  EXPECT_GT(checked, 10);
  EXPECT_GT(ends, 0);
  rwtklDestroySession(h);
}

// The plate reaches only to y = 60, so the plane at y = 80 misses it. Both 2D methods must report
// this as a failed computation instead of exporting a result without a section.
TEST_F(BatchJob, Section2DWithAPlaneOutsideThePartFailsAndWritesNoExchangeFile) {
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(100.0, 60.0, 2.0), Path("plate.vd")));
  for (const char* tool : {"2dray", "2dsphere"}) {
    SCOPED_TRACE(tool);
    const RunResult r = Run({"-batch", "-tool", tool, "-xzplane", "#0,80,0", "-input", Path("plate.vd"), "-export",
                             Path("plate.vdx")});
    EXPECT_EQ(r.status, kBatchComputeFailed) << r.out;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("plate.vdx"))));
  }
}
