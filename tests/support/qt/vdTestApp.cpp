#include "vdTestApp.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
int g_argc = 1;
char g_arg0[] = "vdtest";
char* g_argv[] = {g_arg0, nullptr};

// Every test process runs with a fresh private HOME and XDG folders, removed at exit, so no
// test can touch a user's real settings and tests running in parallel never share a settings
// file or registry store.
class PrivateHome {
public:
  PrivateHome() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vdtest-home-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    m_dir = pattern;
    setenv("HOME", m_dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_dir + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_dir + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_dir + "/.cache").c_str(), 1);
  }
  ~PrivateHome() {
    if (m_dir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

private:
  std::string m_dir;
};

// Suites whose names end in "Gl" render on a real X display (xvfb-run); every other suite runs
// on the offscreen platform. CTest runs one test per process with --gtest_filter=Suite.Name; a
// filter whose every positive pattern names a Gl suite picks the X platform, any other filter (or
// none) the offscreen one. The choice is the suite's, whatever QT_QPA_PLATFORM the environment
// brings: an inherited "offscreen" must not take the real display from the gl tests, nor an
// inherited "xcb" give the widget tests a display that could block them.
bool IsGlSuite(const std::string& suite) {
  return suite.size() >= 2 && suite.compare(suite.size() - 2, 2, "Gl") == 0;
}

const char* PlatformFor(int argc, char** argv) {
  const char* filter = "--gtest_filter=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], filter, std::strlen(filter)) != 0) continue;
    std::string positive = argv[i] + std::strlen(filter);
    positive = positive.substr(0, positive.find('-'));
    bool any = false;
    std::size_t start = 0;
    while (start <= positive.size()) {
      const std::size_t end = std::min(positive.find(':', start), positive.size());
      const std::string pattern = positive.substr(start, end - start);
      start = end + 1;
      if (pattern.empty()) continue;
      if (!IsGlSuite(pattern.substr(0, pattern.find('.')))) return "offscreen";
      any = true;
    }
    return any ? "xcb" : "offscreen";
  }
  return "offscreen";
}
}  // namespace

namespace vdtest {

QApplication* EnsureApp() {
  static QApplication* app = nullptr;
  if (!app) {
    QStandardPaths::setTestModeEnabled(true);
    app = new QApplication(g_argc, g_argv);
  }
  return app;
}

const char* OutputDir() {
  static std::string dir;
  if (dir.empty()) {
    dir = QDir::currentPath().toStdString() + "/test-output";
    QDir().mkpath(QString::fromStdString(dir));
  }
  return dir.c_str();
}

}  // namespace vdtest

int main(int argc, char** argv) {
  PrivateHome home;
  setenv("QT_QPA_PLATFORM", PlatformFor(argc, argv), 1);
  QStandardPaths::setTestModeEnabled(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
