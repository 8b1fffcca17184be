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

#include "api/rwtklInterface.h"
#include "document/vdModelFileReader.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

extern char** environ;

namespace vdtesstest {

namespace fs = std::filesystem;

struct ReadFace {
  int type = 0, group = -1, flag = -1, facets = 0;
  double radius = 0.0;
};

struct ReadModel {
  bool ok = false;
  std::string error, cadName, cadVersion, unit;
  int mode = 0, bodies = 0, facets = 0;
  double resolution = 0, step = 0, sag = 0, volume = 0.0;
  std::vector<ReadFace> faces;
};

inline ReadModel ReadVd(const std::string& path) {
  ReadModel out;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    out.error = "cannot open " + path;
    return out;
  }
  rwtklSession* sessionVar = nullptr;
  rwtklHandle session = rwtklCreateSession(&sessionVar);
  vdModelFileReader reader(file);
  try {
    out.ok = reader.ReadModel(session);
  } catch (int code) {
    out.error = "reader code " + std::to_string(code);
  }
  std::fclose(file);
  const vdModelHeader& h = reader.GetHeader();
  out.cadName = h.GetCadName();
  out.cadVersion = h.GetCadVersion();
  out.unit = h.GetUnit();
  out.mode = h.GetMode();
  out.resolution = h.GetResolution();
  out.step = h.GetStep();
  out.sag = h.GetSag();
  out.bodies = rwtklGetBodyCount(session);
  for (int b = 0; b < out.bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; f < body->GetFaceCount(); ++f) {
      rwtklLibFace* face = body->GetFace(f);
      ReadFace rf;
      rf.type = face->GetSurfaceType();
      rf.group = face->GetSurfaceId();
      rf.flag = face->GetAnalysisFlag();
      rf.radius = face->GetRadius();
      rf.facets = face->GetFacetCount();
      for (int t = 0; t < face->GetFacetCount(); ++t) {
        rwtklLibFacet* facet = face->GetFacet(t);
        double p[3][3];
        for (int k = 0; k < 3; ++k) facet->GetVertices()[k]->GetPosition(p[k]);
        // The reader's facets run against the file's triangles (normal into the material).
        const double* a = p[0];
        const double* bb = p[1];
        const double* c = p[2];
        const double cross[3] = {bb[1] * c[2] - bb[2] * c[1], bb[2] * c[0] - bb[0] * c[2], bb[0] * c[1] - bb[1] * c[0]};
        out.volume -= (a[0] * cross[0] + a[1] * cross[1] + a[2] * cross[2]) / 6.0;
      }
      out.facets += rf.facets;
      out.faces.push_back(rf);
    }
  }
  rwtklDestroySession(session);
  return out;
}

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
