#include "vdTestApp.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <string>

namespace {
int g_argc = 1;
char g_arg0[] = "vdtest";
char* g_argv[] = {g_arg0, nullptr};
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
  QStandardPaths::setTestModeEnabled(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
