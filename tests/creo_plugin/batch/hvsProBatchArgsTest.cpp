// Batch mode: the host started with the plug-in's plus options tessellates the named part and
// starts the main program with the batch options as separate arguments; options that do not
// parse leave the interactive menu and a message on standard output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace fs = std::filesystem;

namespace vdcreotest {
namespace {

// Starts the plug-in inside a test host with plus options and checks what comes out: the argument
// vector of the launched program, the model file named by its last argument, or a message. Start
// captures the printed text, while WaitForLaunches and ReadVd fetch the launch and the model
// afterwards. Parts must be loaded before the start, since an option names the part to use.
// BadOptions reuses this fixture for options that are refused, and BatchQuilts has its own part to
// count the written faces.
class BatchMode : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
    LoadPart(m_parts + "/box.step");
  }
  // Starts the plug-in with the options; what it printed on standard output.
  std::string Start(const std::vector<std::string>& options) {
    // Empties the buffer first, so text printed earlier does not land in the capture. The flush
    // after the start brings in what is still buffered.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    StartPlugin(options);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(BatchMode, OptionsBecomeTheMainProgramsArgumentVector) {
  // Blanks, quotes and a command substitution in the export path stay one argument.
  const std::string exportPath = m_root + "/out dir/\"r\" $(touch " + m_root + "/pwned).VDX";
  // The point 0,0,5 becomes #0,0,5 directly behind its plane, and the part turns into the -input
  // pair at the end.
  Start({"+vdpart=box", "+vdtool=2dray", "+vdfaceselection", "+vdp1=0,0,5", "+vdexport=" + exportPath, "+vduniform"});
  EXPECT_TRUE(Host().SessionEnded());
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  const std::vector<std::string> expected = {m_install + "/Executable/Vandrel", "-batch", "-tool", "2dray",
                                             "-faceselection", "#0,0,5", "-export", exportPath, "-uniform", "-input",
                                             launches[0].back()};
  EXPECT_EQ(launches[0], expected);
  // A shell would have run the touch inside the path; its file is missing, so the text was handed
  // on as plain data.
  EXPECT_FALSE(fs::exists(m_root + "/pwned"));
  EXPECT_TRUE(ReadVd(launches[0].back()).ok);
}

TEST_F(BatchMode, ThePartAloneGivesTheDefaults) {
  Start({"+vdpart=box"});
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], (std::vector<std::string>{m_install + "/Executable/Vandrel", "-batch", "-input",
                                                    launches[0].back()}));
  const ReadModel m = ReadVd(launches[0].back());
  ASSERT_TRUE(m.ok) << m.error;
  // No resolution was given, so this is the default. The box accounts for the six faces below.
  EXPECT_EQ(m.resolution, 65.0);
  EXPECT_EQ(m.faces.size(), 6u);
}

TEST_F(BatchMode, PlanePointsFollowThePlane) {
  // The numbers travel as text: 9.5e1 must not be rewritten as 95.
  Start({"+vdpart=box", "+vdthreepoint", "+vdp1=1,2,3", "+vdp2=4,5,6", "+vdp3=7,8,9.5e1"});
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], (std::vector<std::string>{m_install + "/Executable/Vandrel", "-batch", "-threepoint",
                                                    "#1,2,3", "#4,5,6", "#7,8,9.5e1", "-input", launches[0].back()}));
}

TEST_F(BatchMode, KeywordCountsOnlyAtTheStartOfAnOption) {
  // An export folder named "vdres=7" is an export path, not a resolution.
  const std::string exportPath = m_root + "/vdres=7/r.vdx";
  Start({"+vdpart=box", "+vdexport=" + exportPath});
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  ASSERT_GE(launches[0].size(), 5u);
  EXPECT_EQ(launches[0][2], "-export");
  EXPECT_EQ(launches[0][3], exportPath);
  // Still the default, so the 7 in the folder name did not reach the model.
  EXPECT_EQ(ReadVd(launches[0].back()).resolution, 65.0);
}

TEST_F(BatchMode, PartThatCannotBeLoadedEndsTheSession) {
  const std::string out = Start({"+vdpart=nosuchpart"});
  EXPECT_NE(out.find("*** Failed to retrieve part nosuchpart\n"), std::string::npos) << out;
  // Options that parse but name an unknown part end the session, unlike options that don't parse,
  // which leave the menu.
  EXPECT_TRUE(Host().SessionEnded());
  EXPECT_TRUE(WaitForLaunches(0).empty());
}

struct BadOptionsCase {
  const char* name;
  std::vector<std::string> options;
  const char* message;
};

class BadOptions : public BatchMode, public ::testing::WithParamInterface<BadOptionsCase> {};

TEST_P(BadOptions, LeaveTheMenuAndAMessage) {
  const BadOptionsCase& c = GetParam();
  const std::string out = Start(c.options);
  // Searched anywhere in the output, because other text may stand before or after the message.
  EXPECT_NE(out.find(c.message), std::string::npos) << out;
  EXPECT_FALSE(Host().SessionEnded());
  // The five buttons show that the interactive menu was set up, and the check below that no model
  // was written.
  EXPECT_EQ(Host().Record().buttons.size(), 5u);
  EXPECT_TRUE(VdFiles().empty());
}

// The resolution rows 0 and 101 lie just outside the range of 1 to 100, and a text gets the same
// message. A point needs exactly three numbers, hence the rows with two and four. ThreePointsShort
// gives two of three points; FaceSelectionShort gives none, where the first test passes with one.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(
        BadOptionsCase{"NoPlus", {"vdpart=box"}, "Invalid arguements passed .. "},
        BadOptionsCase{"Help", {"+help"}, "Help about VD on ProE"},
        BadOptionsCase{"Unknown", {"+vdpart=box", "+vdcolour=red"}, "Invalid option : "},
        BadOptionsCase{"KeywordInside", {"+vdpart=box", "+xvdres=5"}, "Invalid option : "},
        BadOptionsCase{"NoPart", {"+vdres=50"}, "Please specify the part name in the arguement list"},
        BadOptionsCase{"ResolutionZero", {"+vdpart=box", "+vdres=0"}, "Resolution value should be between 1 and 100"},
        BadOptionsCase{"Resolution101", {"+vdpart=box", "+vdres=101"}, "Resolution value should be between 1 and 100"},
        BadOptionsCase{"ResolutionText", {"+vdpart=box", "+vdres=abc"}, "Resolution value should be between 1 and 100"},
        BadOptionsCase{"Tool", {"+vdpart=box", "+vdtool=hammer"}, "Invalid Vandrel tool name : "},
        BadOptionsCase{"ExportXml", {"+vdpart=box", "+vdexport=result.xml"}, "Invalid Vandrel Export file name: "},
        BadOptionsCase{"TwoNumbers", {"+vdpart=box", "+vdp1=1,2"}, "Invalid Point on Plane : "},
        BadOptionsCase{"FourNumbers", {"+vdpart=box", "+vdp1=1,2,3,4"}, "Invalid Point on Plane : "},
        BadOptionsCase{"BlankBeforeComma", {"+vdpart=box", "+vdp1=1 ,2,3"}, "Invalid Point on Plane : "},
        BadOptionsCase{"Letters", {"+vdpart=box", "+vdp1=a,b,c"}, "Invalid Point on Plane : "},
        BadOptionsCase{"ThreePointsShort",
                       {"+vdpart=box", "+vdthreepoint", "+vdp1=1,2,3", "+vdp2=1,2,4"},
                       "Three Point Plane: Insufficient Arguments"},
        BadOptionsCase{"FaceSelectionShort", {"+vdpart=box", "+vdfaceselection"},
                       "Face Selection Plane: Insufficient Arguments"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchMode, ModelNameWithBlanksQuotesAndSubstitutionIsOneArgument) {
  Host().Reset();
  const std::string name = "my \"odd\" $(touch pwned) part";
  WriteBoxStep(m_parts + "/" + name + ".step", 10, 20, 30);
  LoadPart(m_parts + "/" + name + ".step");
  Start({"+vdpart=" + name});
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  // Program, -batch, -input and the file: a name split at its blanks would give more.
  ASSERT_EQ(launches[0].size(), 4u);
  // The file name must begin with the untouched model name, quotes and all.
  EXPECT_EQ(fs::path(launches[0][3]).filename().string().rfind(name + ".prt.", 0), 0u) << launches[0][3];
  EXPECT_TRUE(ReadVd(launches[0][3]).ok);
  // The name holds a relative path, so a shell would create the file in its working folder. Both
  // likely folders are checked.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(m_temp + "/pwned"));
}

}  // namespace
}  // namespace vdcreotest

namespace vdcreotest {
namespace {

class BatchQuilts : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    WriteBoxWithQuiltStep(m_parts + "/quilted.step");
    LoadPart(m_parts + "/quilted.step");
  }
  std::size_t WrittenFaces() {
    const auto launches = WaitForLaunches(1);
    // Zero matches none of the expected counts, so a missing or doubled launch fails the test
    // without an ASSERT, which a function with a result can't use.
    if (launches.size() != 1u) return 0;
    return ReadVd(launches[0].back()).faces.size();
  }
};

TEST_F(BatchQuilts, ExcludedByDefault) {
  StartPlugin({"+vdpart=quilted"});
  EXPECT_EQ(WrittenFaces(), 6u);
}

TEST_F(BatchQuilts, IncludedOnRequest) {
  StartPlugin({"+vdpart=quilted", "+vdexcludequilt=0"});
  // The six faces of the box and one of the quilt.
  EXPECT_EQ(WrittenFaces(), 7u);
}

TEST_F(BatchQuilts, HiddenQuiltStaysOut) {
  // The second argument describes the host's state. Hiding quilt 900 outweighs the option that
  // would include it.
  StartPlugin({"+vdpart=quilted", "+vdexcludequilt=0"}, "quilt 900 hidden\n");
  EXPECT_EQ(WrittenFaces(), 6u);
}

TEST_F(BatchQuilts, QuiltOnAHiddenLayerStaysOut) {
  // Here the quilt is hidden only through its layer, which lists 900 as an item, and the result
  // must be the same.
  StartPlugin({"+vdpart=quilted", "+vdexcludequilt=0"}, "layer QUILTS 3 57:900\n");
  EXPECT_EQ(WrittenFaces(), 6u);
}

}  // namespace
}  // namespace vdcreotest
