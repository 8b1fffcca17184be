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

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "api/rwtklInterface.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "shell/vdCommandLineInfo.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

extern char** environ;

namespace {

struct RunResult {
  int status = -1;  // exit status; -1 killed or never ended
  std::string out;
};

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
  QDir().mkpath(home + QStringLiteral("/runtime"));
  QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const std::string outPath = h + "/stdout.txt";

  std::vector<std::string> argv{VD_PROGRAM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv, cenv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      close(fd);
    }
    if (fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  RunResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = ReadFile(outPath);
  return result;
}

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
      if (std::fabs(n[2]) < 0.99) continue;  // the two big faces only
      EXPECT_NEAR(facet->GetValue(), thickness, 1e-6);
      ++bigFacets;
    }
  }
  EXPECT_GT(bigFacets, 0);
  rwtklDestroySession(h);
  const std::string log = ReadFile(Path("plate.vd") + ".tcklog");
  EXPECT_NE(log.find("Method : Ray-Method\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Minimum thickness = 2.50 mm\n"), std::string::npos) << log;
}

TEST_F(BatchJob, TubeBySphereGivesTheWallOnTheMantles) {
  const double ri = 8.0, ro = 10.0;
  const int sides = 24;
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeTube(ri, ro, 60.0, sides), Path("tube.vd")));
  const RunResult r = Run({"-batch", "-tool", "TCSPHERE", "-input", Path("tube.vd"), "-export", Path("tube.vdx")});
  ASSERT_EQ(r.status, kBatchOk) << r.out;
  rwtklSession* session = nullptr;
  rwtklHandle h = ReadResults(Path("tube.vdx"), &session);
  ASSERT_NE(h, nullptr);
  const double wall = (ro - ri) * std::cos(M_PI / sides);
  rwtklLibBody* body = rwtklGetBody(h, 0);
  int checked = 0;
  for (int f = 0; f < 4; ++f) {
    rwtklLibFace* face = body->GetFace(f);
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      double c[3];
      facet->GetCentroid(c);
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
    f.write(good.data(), static_cast<qint64>(good.size() / 2));
  }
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
      {"section tool not built", {"-batch", "-tool", "3d", "-input", Path("good.vd"), "-export", Path("out.vdx")}, kBatchToolFailed},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.name;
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
  EXPECT_EQ(ReadFile(Path("plate.vdx")), previous);
  // No temporary file is left beside it: the model, its session log and the old export only.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name).join(QLatin1Char(' ')),
            QStringLiteral("plate.vd plate.vd.tcklog plate.vdx"));
}

}  // namespace
