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
#include "vdTestModelReadBack.h"

namespace vdcreotest {

using vdtest::ReadFace;
using vdtest::ReadModel;
using vdtest::ReadVd;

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
