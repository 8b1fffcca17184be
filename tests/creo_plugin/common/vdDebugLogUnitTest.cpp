// The debug log's own functions (compiled into this test from the plug-in's source).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "common/vdDebugLog.h"

namespace fs = std::filesystem;

namespace {

// Calls the log functions directly, each test in a new folder named through TEMP, and reads the
// files back by log name. The functions take no handle, so the open log is state shared by the
// whole process. TearDown therefore closes it before the folder is removed, and the tests close it
// before they read.
class DebugLogUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vdlogXXXXXX";
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable array
    // and not a pointer to a literal.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
    ::setenv("TEMP", m_dir.c_str(), 1);
  }
  void TearDown() override {
    vdDebugLogClose();
    fs::remove_all(m_dir);
  }
  std::string Read(const std::string& name) {
    std::ifstream in(m_dir + "/vd_debug_" + name + ".log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string m_dir;
};

TEST_F(DebugLogUnit, WriteBeforeOpenDoesNothing) {
  vdDebugLogWrite("lost");
  vdDebugLogInt("lost", 1);
  EXPECT_FALSE(vdDebugLogIsOpen());
  EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST_F(DebugLogUnit, LinesCarryDateTimeAndTheLabelledValue) {
  vdDebugLogOpen("pro");
  vdDebugLogDouble("Step Value", 1.790977);
  vdDebugLogInt("Resolution", 65);
  vdDebugLogString("VD File", "a b");
  vdDebugLogClose();
  const std::string text = Read("pro");
  const std::regex line(R"(\d\d/\d\d/\d\d\t\d\d:\d\d:\d\d\t)");
  EXPECT_TRUE(std::regex_search(text, line)) << text;
  EXPECT_NE(text.find("\tStep Value: 1.790977\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tResolution: 65\n"), std::string::npos);
  EXPECT_NE(text.find("\tVD File: a b\n"), std::string::npos);
}

TEST_F(DebugLogUnit, SecondOpenKeepsTheFirstFileAndReopenStartsEmpty) {
  vdDebugLogOpen("tess_app");
  vdDebugLogOpen("tess");
  vdDebugLogWrite("one");
  vdDebugLogClose();
  EXPECT_NE(Read("tess_app").find("\tone\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(m_dir + "/vd_debug_tess.log"));
  // The name is free to open again after the close, and this open empties the file, so "one" is
  // gone and only "two" remains.
  vdDebugLogOpen("tess_app");
  vdDebugLogWrite("two");
  vdDebugLogClose();
  EXPECT_EQ(Read("tess_app").find("one"), std::string::npos);
  EXPECT_NE(Read("tess_app").find("\ttwo\n"), std::string::npos);
}

TEST_F(DebugLogUnit, LongTextIsCut) {
  vdDebugLogOpen("pro");
  vdDebugLogString("L", std::string(5000, 'x').c_str());
  vdDebugLogClose();
  const std::string text = Read("pro");
  const std::size_t start = text.find("L: ");
  ASSERT_NE(start, std::string::npos);
  // Subtracting start removes the date and time columns, and the 1 is the line end. The 4095
  // characters include the label "L: ", so 4092 of the 5000 x characters are kept.
  EXPECT_EQ(text.size() - start - 1, 4095u);  // the labelled text, then the line end
}

}  // namespace
