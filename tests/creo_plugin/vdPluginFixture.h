// The fixture of the plug-in tests: a private folder with the temp folder (TEMP), an
// installation folder (ENV_VD_PROE) whose Executable/Vandrel and Executable/Ostrel are the
// argument-recording stand-in, the records folder, and a fresh host session. Helpers read the
// programs' recorded argument vectors (waiting a bounded time: the plug-in does not wait for
// them) and read written .vd files back with the program's own reader.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "vdHostSession.h"

namespace vdcreotest {

// One face of a .vd file as the program's reader made it.
struct ReadFace {
  int type = 0;
  int group = -1;
  int analysisFlag = -1;
  int convexity = -1;
  double radius = 0.0;
  int facets = 0;
  double area = 0.0;
  double maxEdge = 0.0;
  double centre[3] = {0, 0, 0};  // mean of the facet centroids
};

struct ReadModel {
  bool ok = false;
  std::string error;
  std::string cadName, cadVersion, unit;
  int mode = 0;
  double resolution = 0, step = 0, sag = 0;
  int bodies = 0;
  int facets = 0;
  double volume = 0.0;   // enclosed by the triangles as the file orients them (outward: positive)
  double maxEdge = 0.0;  // longest facet edge
  long long edges = 0;      // facet edges (each facet's three, shared ones twice)
  long long longEdges = 0;  // of them 1.25 steps or longer
  std::vector<ReadFace> faces;
};

// Reads the .vd file with the program's reader (document/vdModelFileReader) into a toolkit session.
ReadModel ReadVd(const std::string& path);

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  creohost::Session& Host() { return creohost::Session::Get(); }
  // Loads the file as the host's part.
  void LoadPart(const std::string& path);
  // Runs the model steps of the script and loads the plug-in with the start-up options.
  void StartPlugin(const std::vector<std::string>& options = {}, const std::string& modelSteps = "");
  void Script(const std::string& text);

  // The argument vectors the stand-in programs recorded, waiting up to ten seconds for `count`.
  std::vector<std::vector<std::string>> WaitForLaunches(std::size_t count);
  // The .vd files in the temp folder.
  std::vector<std::string> VdFiles() const;
  // The texts shown in the message area under the key.
  std::vector<std::string> Messages(const std::string& key) const;
  bool HasMessage(const std::string& key, const std::string& text) const;

  std::string m_root, m_temp, m_install, m_records, m_parts;
};

}  // namespace vdcreotest
