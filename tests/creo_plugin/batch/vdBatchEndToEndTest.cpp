// The whole road of a CAD integration's batch job: the host started with the plug-in's plus
// options tessellates the part, the plug-in starts the real main program on the .vd file, and the
// program's batch run writes an exchange file whose facets carry the part's wall.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "api/rwtklInterface.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace fs = std::filesystem;

namespace vdcreotest {
namespace {

// An environment variable set for the life of the object, the old value put back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_had = true;
      m_old = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_had)
      ::setenv(m_name, m_old.c_str(), 1);
    else
      ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  bool m_had = false;
  std::string m_old;
};

class BatchEndToEnd : public PluginTest {};

TEST_F(BatchEndToEnd, PlatePartComesBackFromTheMainProgramWithItsWall) {
  const double thickness = 2.5;
  WriteBoxStep(m_parts + "/plate.step", 40, 30, thickness);
  LoadPart(m_parts + "/plate.step");
  // The installation's main program is the real one, on no display, in a home of the test's own.
  fs::remove(m_install + "/Executable/Vandrel");
  fs::create_symlink(VD_PROGRAM_PATH, m_install + "/Executable/Vandrel");
  ScopedEnv home("HOME", m_root);
  ScopedEnv data("XDG_DATA_HOME", m_root + "/data");
  ScopedEnv display("DISPLAY", "");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const std::string exportPath = m_root + "/plate result.vdx";
  StartPlugin({"+vdpart=plate", "+vdtool=tcray", "+vdexport=" + exportPath});

  // The plug-in does not wait for the program; the file appears whole (it is renamed into place).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(exportPath) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(exportPath));

  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  rwtklImpExpData record;
  ASSERT_EQ(rwtklReadResults(h, exportPath.c_str(), &record), 1);
  EXPECT_STREQ(record.GetHeaderText(rwtklHdrToolName), "ThicknessChecker");
  EXPECT_STREQ(record.GetHeaderText(rwtklHdrMethod), "RayMethod");
  int bigFacets = 0;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int f = 0; f < body->GetFaceCount(); ++f) {
      rwtklLibFace* face = body->GetFace(f);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* facet = face->GetFacet(j);
        if (std::fabs(facet->Normal()[2]) < 0.99) continue;  // the two big faces only
        EXPECT_NEAR(facet->GetValue(), thickness, 1e-4);
        ++bigFacets;
      }
    }
  }
  EXPECT_GT(bigFacets, 0);
  rwtklDestroySession(h);

  // The hand-over file in the temp folder is gone once the program opened it.
  EXPECT_TRUE(VdFiles().empty());
}

}  // namespace
}  // namespace vdcreotest
