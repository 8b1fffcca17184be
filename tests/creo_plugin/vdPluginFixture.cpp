/*
 * Gives each plug-in test its own folder tree and environment, drives the host session and reads
 * back what a run left behind. SetUp makes the folders and sets the variables before anything is
 * loaded; LoadPart, Script and StartPlugin then act on the one session that Host() returns.
 * Results come back by two ways: launches and models as files in the records and temp folders,
 * messages from the session's own record. TearDown resets the session before it deletes the tree.
 */
#include "vdPluginFixture.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace vdcreotest {

void PluginTest::SetUp() {
  char pattern[] = "/tmp/vdcreoXXXXXX";
  // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable array and
  // not a string literal.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  m_root = pattern;
  m_temp = m_root + "/temp";
  m_install = m_root + "/install";
  m_records = m_root + "/records";
  m_parts = m_root + "/parts";
  for (const std::string& d : {m_temp, m_install + "/Executable", m_records, m_parts, m_root + "/config"})
    fs::create_directories(d);
  fs::create_symlink(VD_RECORD_ARGS_PATH, m_install + "/Executable/Vandrel");
  fs::create_symlink(VD_RECORD_ARGS_PATH, m_install + "/Executable/Ostrel");
  ::setenv("TEMP", m_temp.c_str(), 1);
  ::setenv("ENV_VD_PROE", m_install.c_str(), 1);
  ::setenv("VD_RECORD_DIR", m_records.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
  ::unsetenv("ENV_VD_HELP_PROE");
  Host().Reset();
}

void PluginTest::TearDown() {
  Host().Reset();
  // The error_code form of remove_all keeps a failed clean-up from throwing out of TearDown.
  std::error_code ec;
  fs::remove_all(m_root, ec);
}

void PluginTest::LoadPart(const std::string& path) {
  std::string error;
  ASSERT_TRUE(Host().LoadModelFile(path, &error)) << error;
}

void PluginTest::Script(const std::string& text) {
  std::string error;
  ASSERT_TRUE(Host().AddScript(text, &error)) << error;
}

void PluginTest::StartPlugin(const std::vector<std::string>& options, const std::string& modelSteps) {
  // Model steps have to be applied before the load below, so that the plug-in starts with the
  // model already in that state.
  if (!modelSteps.empty()) {
    Script(modelSteps);
    Host().ApplyLeadingModelSteps();
  }
  std::string error;
  ASSERT_TRUE(Host().LoadPlugin(VD_PLUGIN_PATH, options, &error)) << error;
}

std::vector<std::vector<std::string>> PluginTest::WaitForLaunches(std::size_t count) {
  std::vector<std::vector<std::string>> out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (true) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(m_records))
      if (e.path().extension() == ".args") files.push_back(e.path().string());
    // The folder is listed before the clock is looked at, so even a late call sees the files once.
    // After the deadline the result may be shorter than count, and it may also be longer: callers
    // check the size.
    if (files.size() >= count || std::chrono::steady_clock::now() > deadline) {
      std::sort(files.begin(), files.end());
      for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        std::vector<std::string> args;
        std::size_t start = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          // A NUL ends each argument: the bytes "a\0bc\0" give "a" and "bc", and two NULs in a row
          // give an empty argument.
          if (bytes[i] == '\0') {
            args.push_back(bytes.substr(start, i - start));
            start = i + 1;
          }
        }
        out.push_back(args);
      }
      return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::vector<std::string> PluginTest::VdFiles() const {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(m_temp))
    if (e.path().extension() == ".vd") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> PluginTest::Messages(const std::string& key) const {
  std::vector<std::string> out;
  for (const creohost::MessageRecord& m : creohost::Session::Get().Record().messages)
    if (m.key == key && !m.args.empty()) out.push_back(m.args[0]);
  return out;
}

bool PluginTest::HasMessage(const std::string& key, const std::string& text) const {
  const std::vector<std::string> all = Messages(key);
  return std::find(all.begin(), all.end(), text) != all.end();
}

}  // namespace vdcreotest
