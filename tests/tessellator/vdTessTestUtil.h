// Helpers of the tessellator tests: a private folder per test, .vd files read back with the
// program's reader, and child runs of Ostrel.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "vdTestModelReadBack.h"

extern char** environ;

namespace vdtesstest {

namespace fs = std::filesystem;

using vdtest::ReadFace;
using vdtest::ReadModel;
using vdtest::ReadVd;

// A private folder (also the temp folder TEMP of the runs) with a records folder.
class TessFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_root = (fs::temp_directory_path() / ("vdtess_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                                           std::to_string(::getpid())))
                 .string();
    fs::remove_all(m_root);
    fs::create_directories(m_root + "/temp");
    fs::create_directories(m_root + "/records");
    m_temp = m_root + "/temp";
    m_oldTemp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
    ::setenv("TEMP", m_temp.c_str(), 1);
    ::setenv("VD_RECORD_DIR", (m_root + "/records").c_str(), 1);
    // The programs started (Vandrel in the end-to-end run) keep their settings here.
    m_oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", m_root.c_str(), 1);
  }
  void TearDown() override {
    if (!m_oldHome.empty()) ::setenv("HOME", m_oldHome.c_str(), 1);
    if (m_oldTemp.empty())
      ::unsetenv("TEMP");
    else
      ::setenv("TEMP", m_oldTemp.c_str(), 1);
    fs::remove_all(m_root);
  }

  // Runs Ostrel with the arguments after its name; answers its exit status.
  int RunOstrel(const std::vector<std::string>& args) {
    std::vector<std::string> all{VD_OSTREL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, VD_OSTREL_PATH, nullptr, nullptr, argv.data(), environ) != 0) return -1000;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2000;
  }

  // The argument vectors recorded by the stand-in, waiting up to ten seconds for `count`.
  std::vector<std::vector<std::string>> WaitForLaunches(std::size_t count, int waitMs = 10000) {
    std::vector<std::vector<std::string>> out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    do {
      out.clear();
      for (const auto& entry : fs::directory_iterator(m_root + "/records")) {
        if (entry.path().extension() != ".args") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::size_t start = 0;
        for (std::size_t i = 0; i < data.size(); ++i)
          if (data[i] == '\0') {
            args.push_back(data.substr(start, i - start));
            start = i + 1;
          }
        out.push_back(args);
      }
      if (out.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return out;
  }

  // A copy of the recorder named "Vandrel" in the folder.
  std::string Recorder() {
    const std::string path = m_root + "/Vandrel";
    if (!fs::exists(path)) fs::copy_file(VD_RECORD_ARGS_PATH, path);
    return path;
  }

  std::string LogText(const std::string& name) {
    std::ifstream in(m_temp + "/vd_debug_" + name + ".log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::string m_root, m_temp, m_oldTemp, m_oldHome;
};

}  // namespace vdtesstest
