// The batch options of the command line: parsing, validation and the order of the batch run.
#include "shell/vdCommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CTarvixApp.h"
#include "shell/vdBatchOptions.h"
#include "vdTestApp.h"

namespace {

// Checks the batch command line from its arguments to the order of the host calls. The parse tests
// feed argument lists to vdCommandLineInfo, which writes into a vdBatchOptions owned by the test,
// and then read both objects. The run tests go through RunJob, which parses and calls RunBatch on
// a FakeBatchHost; the fake logs each request as text and gives scripted answers, so a test can
// compare the whole log as well as the status. Parsing has to come first, as validation and the
// run work on what it stored. The last test fills the same options record through the application
// instead.
QStringList Args(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* a : list) out << QString::fromUtf8(a);
  return out;
}

// One row: the arguments, then the tool, the verdict of Validate and the exact error text expected
// after them. Tool, verdict and text are separate columns because they vary independently: a bad
// tool name leaves kTcRay and a true verdict, yet adds a message.
struct ParseCase {
  const char* name;
  std::vector<const char*> args;
  int tool;
  bool valid;
  const char* errorText;
};

class BatchOptionsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BatchOptionsParse, SetsTheToolAndValidates) {
  const ParseCase& c = GetParam();
  vdBatchOptions options;
  vdCommandLineInfo info(&options);
  QStringList args;
  for (const char* a : c.args) args << QString::fromUtf8(a);
  info.ParseArguments(args);
  EXPECT_EQ(info.GetTool(), c.tool);
  EXPECT_EQ(info.Validate(), c.valid);
  // Read after Validate, since the text gathers the messages of both steps in the order they
  // arise. UnknownFlagEndsThePending, for instance, expects a parse message and then the one about
  // the input file.
  EXPECT_EQ(info.ErrorText().toStdString(), std::string(c.errorText));
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits.
// In UnknownFlagEndsThePending, -frob takes away the wait for a value that -input began; a.vd is
// then not stored as the input, which is why the file type message follows. ShortPlanePoint shows
// that a refused point adds a message but leaves the verdict true.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchOptionsParse,
    ::testing::Values(
        ParseCase{"NoToolMeansTcRay", {"-batch", "-input", "a.vd"}, vdCommandLineInfo::kTcRay, true, ""},
        ParseCase{"ToolInCapitals", {"-batch", "-tool", "TCSPHERE", "-input", "a.vd"}, vdCommandLineInfo::kTcSphere, true, ""},
        ParseCase{"SlashFlags", {"/batch", "/tool", "2dRay", "/input", "a.vd"}, vdCommandLineInfo::k2DRay, true, ""},
        ParseCase{"BadToolName", {"-batch", "-tool", "sphere", "-input", "a.vd"}, vdCommandLineInfo::kTcRay, true, "bad tool name\n"},
        // The plane message has no line end: the next message continues on its line.
        ParseCase{"TcRayWithAPlane",
                  {"-batch", "-tool", "tcray", "-xyplane", "#0,0,1", "-input", "a.VD"},
                  vdCommandLineInfo::kTcRay, false,
                  "Plane definition should be used with either 2dray or 2dsphere or 3d tool"
                  "bad input file type\n"},
        ParseCase{"UniformWith3d", {"-batch", "-tool", "3d", "-uniform", "-input", "a.vd"}, vdCommandLineInfo::k3D, false,
                  "Uniform option should be used with tcray or tcsphere only\n"},
        ParseCase{"UniformWithTcSphere", {"-batch", "-tool", "tcsphere", "-uniform", "-input", "a.vd"}, vdCommandLineInfo::kTcSphere, true, ""},
        // Extensions compare case-sensitively.
        ParseCase{"InputInCapitals", {"-batch", "-input", "part.VD"}, vdCommandLineInfo::kTcRay, false, "bad input file type\n"},
        ParseCase{"StlInputPassesValidation", {"-batch", "-input", "part.stl"}, vdCommandLineInfo::kTcRay, true, ""},
        ParseCase{"ExportVdx", {"-batch", "-input", "a.vd", "-export", "a.vdx"}, vdCommandLineInfo::kTcRay, true, ""},
        ParseCase{"ExportOther", {"-batch", "-input", "a.vd", "-export", "a.vdr"}, vdCommandLineInfo::kTcRay, false, "bad export file type\n"},
        ParseCase{"BatchAlone", {"-batch"}, vdCommandLineInfo::kTcRay, false, "bad input file type\n"},
        // A parameter while nothing is pending.
        ParseCase{"StrayParameter", {"part.vd", "-batch", "-input", "a.vd"}, vdCommandLineInfo::kTcRay, true, "bad arg option\n"},
        ParseCase{"UnknownFlagEndsThePending", {"-input", "-frob", "a.vd"}, vdCommandLineInfo::kTcRay, false,
                  "bad arg option\nbad input file type\n"},
        ParseCase{"ShortPlanePoint", {"-tool", "3d", "-xyplane", "#1,2", "-input", "a.vd"}, vdCommandLineInfo::k3D, true, "bad plane point\n"},
        ParseCase{"EdgeThicknessWithTcRay", {"-tool", "tcray", "-edgethickness", "0.5", "-input", "a.vd"}, vdCommandLineInfo::kTcRay, true, ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(BatchOptions, AbsolutePathsAfterInputAndExportStayParameters) {
  vdBatchOptions options;
  vdCommandLineInfo info(&options);
  // Flags may begin with a slash, and so do absolute paths. These two paths even contain the flag
  // texts /batch and /tool, so a parser that searched for a flag inside an argument would lose
  // both values.
  info.ParseArguments(Args({"/batch", "-input", "/tmp/batch/part.vd", "-export", "/tmp/tool/out.vdx"}));
  EXPECT_TRUE(options.batch);
  EXPECT_EQ(info.InputPath(), QStringLiteral("/tmp/batch/part.vd"));
  EXPECT_EQ(info.ExportPath(), QStringLiteral("/tmp/tool/out.vdx"));
  EXPECT_TRUE(info.Validate());
  EXPECT_TRUE(info.ErrorText().isEmpty());
}

TEST(BatchOptions, LastValueWinsAndNumbersConvertAsDecimals) {
  vdBatchOptions options;
  vdCommandLineInfo info(&options);
  // The value b.vd replaces a.vd without a second -input, so a flag goes on taking values until
  // the next flag arrives.
  info.ParseArguments(Args({"-input", "a.vd", "b.vd", "-res", "65", "-sag", "0.03", "-step", "abc", "-tool", "tcsphere",
                            "-edgethickness", "0.75"}));
  EXPECT_EQ(info.InputPath(), QStringLiteral("b.vd"));
  EXPECT_TRUE(info.HasResolution());
  EXPECT_DOUBLE_EQ(info.Resolution(), 65.0);
  // Compared as a double on purpose: 0.03 passed through a float would come back as about
  // 0.0299999993 and fail, while 65 would survive the detour unnoticed.
  EXPECT_DOUBLE_EQ(info.Sag(), 0.03);
  // A value that is no number still counts as given. Callers that test only HasStep therefore have
  // to be ready for a step of 0.
  EXPECT_TRUE(info.HasStep());
  EXPECT_DOUBLE_EQ(info.Step(), 0.0);  // not a number
  EXPECT_TRUE(info.EdgeThicknessFlag());
  // The threshold stays text in the options and also reaches the host as text, so its digits are
  // not rounded on the way.
  EXPECT_EQ(info.EdgeThicknessText(), QStringLiteral("0.75"));
  EXPECT_EQ(options.toolKeyword, QStringLiteral("tcsphere"));
  EXPECT_FALSE(options.batch);
}

TEST(BatchOptions, ThreePointTakesThreePointsAndIgnoresTheFourth) {
  vdBatchOptions options;
  vdCommandLineInfo info(&options);
  // Each point goes into the next free slot, 0 to 2. With all three filled, #10,11,12 is dropped
  // without a message and overwrites none of them.
  info.ParseArguments(Args({"-tool", "3d", "-threepoint", "#1,2,3", "#4,5,6", "#7,8,9.5", "#10,11,12", "-input", "a.vd"}));
  EXPECT_EQ(info.PlaneKind(), vdCommandLineInfo::kThreePoint);
  // These values are exact in binary, 9.5 included, so a difference points to a wrong slot or axis
  // and not to rounding.
  const float want[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9.5f}};
  for (int s = 0; s < 3; ++s) {
    EXPECT_TRUE(options.pointSet[s]);
    for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(options.points[s][a], want[s][a]) << s << a;
  }
  EXPECT_TRUE(info.ErrorText().isEmpty());
}

TEST(BatchOptions, OnePlaneTakesOnlyItsFirstPoint) {
  vdBatchOptions options;
  vdCommandLineInfo info(&options);
  // The capitals show that the case of a flag does not matter. A plane along two axes needs one
  // point, so #9,9,9 must neither replace the first point nor mark the second slot as set.
  info.ParseArguments(Args({"-tool", "2dsphere", "-XYPLANE", "#-1.5,2,30", "#9,9,9", "-input", "a.vd"}));
  EXPECT_EQ(info.PlaneKind(), vdCommandLineInfo::kXYPlane);
  EXPECT_TRUE(options.pointSet[0]);
  EXPECT_FALSE(options.pointSet[1]);
  EXPECT_FLOAT_EQ(options.points[0][0], -1.5f);
  EXPECT_FLOAT_EQ(options.points[0][1], 2.0f);
  EXPECT_FLOAT_EQ(options.points[0][2], 30.0f);
}

TEST(BatchOptions, PlanePointsThatCannotBeAPointAreRefused) {
  // In turn: two numbers instead of three, no number at all, an empty argument without the leading
  // mark, and a number too large for a double.
  for (const char* bad : {"#1,2", "#", "", "#1e999,0,0"}) {
    vdBatchOptions options;
    vdCommandLineInfo info(&options);
    info.ParseArguments(Args({"-tool", "3d", "-yzplane", bad, "-input", "a.vd"}));
    EXPECT_FALSE(options.pointSet[0]) << bad;
    EXPECT_EQ(info.ErrorText(), QStringLiteral("bad plane point\n")) << bad;
  }
  vdBatchOptions options;
  vdCommandLineInfo info(&options);
  // The first coordinate has 110 digits, about 1.1e109. That still fits a double but lies far
  // beyond the range of a float, so it covers a different case from 1e999 above.
  const QString longPoint = QStringLiteral("#") + QString(110, QLatin1Char('1')) + QStringLiteral(",0,0");
  info.ParseArguments({QStringLiteral("-xzplane"), longPoint});
  EXPECT_FALSE(options.pointSet[0]);
}

// A recording host: what the run asked for, in order, and scripted answers.
class FakeBatchHost : public vdBatchHost {
 public:
  // Holds each call with its arguments in the order made. Comparing the whole vector catches an
  // extra, missing or misplaced call alike.
  std::vector<std::string> calls;
  bool openOk = true;
  bool methodExists = true;
  // Shared by the three Run methods below; a test scripts it for the one tool its arguments
  // select.
  Outcome toolOutcome = Outcome::kDone;
  Outcome planeOutcome = Outcome::kDone;
  bool exportOk = true;

  bool OpenInputDocument(const QString& path) override {
    calls.push_back("open " + path.toStdString());
    return openOk;
  }
  bool SetThicknessMethod(int method, bool ignoreEdges, const QString& threshold) override {
    // The blank before the threshold is written even when the threshold is empty, so a run without
    // edge settings logs "tck method 0 " with a trailing blank. Expected texts must keep it.
    calls.push_back("tck method " + std::to_string(method) + (ignoreEdges ? " edges " : " ") + threshold.toStdString());
    return methodExists;
  }
  Outcome RunThicknessChecker() override {
    calls.push_back("run tck");
    return toolOutcome;
  }
  bool SetSection2DMethod(int method) override {
    calls.push_back("2d method " + std::to_string(method));
    return methodExists;
  }
  Outcome RunSection2D() override {
    calls.push_back("run 2d");
    return toolOutcome;
  }
  Outcome RunSectionThickness() override {
    calls.push_back("run 3d");
    return toolOutcome;
  }
  Outcome ApplySectionPlane(int command) override {
    calls.push_back("plane " + std::to_string(command));
    return planeOutcome;
  }
  bool ExportResults(const QString& path) override {
    calls.push_back("export " + path.toStdString());
    return exportOk;
  }
};

int RunJob(std::initializer_list<const char*> args, FakeBatchHost* host, vdBatchOptions* options = nullptr) {
  vdBatchOptions local;
  // The info object works through this pointer, so the options must outlive it. The local record
  // is declared first and therefore destroyed last; a caller's own record can still be read after
  // the job.
  vdCommandLineInfo info(options ? options : &local);
  info.ParseArguments(Args(args));
  return info.RunBatch(*host);
}

using Calls = std::vector<std::string>;

TEST(BatchRun, ThicknessCheckerByRayThenExport) {
  FakeBatchHost host;
  vdBatchOptions options;
  EXPECT_EQ(RunJob({"-batch", "-input", "p.vd", "-export", "p.vdx"}, &host, &options), kBatchOk);
  EXPECT_EQ(host.calls, (Calls{"open p.vd", "tck method 0 ", "run tck", "export p.vdx"}));
  EXPECT_EQ(options.exportPath, QStringLiteral("p.vdx"));
}

TEST(BatchRun, SphereTakesTheEdgeSettings) {
  FakeBatchHost host;
  EXPECT_EQ(RunJob({"-batch", "-tool", "tcsphere", "-edgethickness", "0.4", "-input", "p.vd"}, &host), kBatchOk);
  // Without -export the log ends at the tool run: no export call with an empty path is made.
  EXPECT_EQ(host.calls, (Calls{"open p.vd", "tck method 1 edges 0.4", "run tck"}));
}

TEST(BatchRun, SectionToolsSendThePlaneCommand) {
  FakeBatchHost host;
  EXPECT_EQ(RunJob({"-batch", "-tool", "2dsphere", "-xzplane", "#0,0,0", "-input", "p.vd"}, &host), kBatchOk);
  // The plane command follows the run of the tool, and the method is set before it.
  EXPECT_EQ(host.calls, (Calls{"open p.vd", "2d method 1", "run 2d", "plane 32810"}));
  FakeBatchHost host3d;
  EXPECT_EQ(RunJob({"-batch", "-tool", "3d", "-input", "p.vd", "-export", "p.vdx"}, &host3d), kBatchOk);
  // The 3d tool has no method call, and a missing plane is still sent, as command 0.
  EXPECT_EQ(host3d.calls, (Calls{"open p.vd", "run 3d", "plane 0", "export p.vdx"}));
}

TEST(BatchRun, PlaneCommandsPerKind) {
  EXPECT_EQ(vdCommandLineInfo::PlaneCommand(vdCommandLineInfo::kNoPlane), 0);
  EXPECT_EQ(vdCommandLineInfo::PlaneCommand(vdCommandLineInfo::kXYPlane), 32808);
  EXPECT_EQ(vdCommandLineInfo::PlaneCommand(vdCommandLineInfo::kYZPlane), 32809);
  EXPECT_EQ(vdCommandLineInfo::PlaneCommand(vdCommandLineInfo::kXZPlane), 32810);
  EXPECT_EQ(vdCommandLineInfo::PlaneCommand(vdCommandLineInfo::kFaceSelection), 32811);
  // The first four commands are consecutive from 32808, but this one is not the next in line, so
  // the mapping can't be a plain count upwards.
  EXPECT_EQ(vdCommandLineInfo::PlaneCommand(vdCommandLineInfo::kThreePoint), 32815);
}

// Every block builds its own host, because calls and scripted answers would otherwise carry over
// into the next case.
TEST(BatchRun, EachFailureHasItsOwnStatus) {
  {
    FakeBatchHost host;
    // Validation of the same arguments reports a bad input file type, but the run tells a missing
    // input apart from invalid options.
    EXPECT_EQ(RunJob({"-batch"}, &host), kBatchNoInput);
    EXPECT_TRUE(host.calls.empty());
  }
  {
    FakeBatchHost host;
    // Validate returns true for a bad tool name, as the table above shows, yet the run refuses it
    // before the first host call. Its verdict alone does not decide whether a job starts.
    EXPECT_EQ(RunJob({"-batch", "-tool", "sphere", "-input", "p.vd"}, &host), kBatchInvalidOptions);
    EXPECT_TRUE(host.calls.empty());
  }
  {
    FakeBatchHost host;
    host.openOk = false;
    // A failed open ends the job at once; even the requested export is left out.
    EXPECT_EQ(RunJob({"-batch", "-input", "p.vd", "-export", "p.vdx"}, &host), kBatchInputFailed);
    EXPECT_EQ(host.calls, (Calls{"open p.vd"}));
  }
  {
    // A tool that does not start: no plane command, the export still runs.
    FakeBatchHost host;
    host.toolOutcome = vdBatchHost::Outcome::kNotStarted;
    EXPECT_EQ(RunJob({"-batch", "-tool", "3d", "-input", "p.vd", "-export", "p.vdx"}, &host), kBatchToolFailed);
    EXPECT_EQ(host.calls, (Calls{"open p.vd", "run 3d", "export p.vdx"}));
  }
  {
    FakeBatchHost host;
    // A tool that started and failed has a status of its own, different from one that did not
    // start.
    host.toolOutcome = vdBatchHost::Outcome::kFailed;
    EXPECT_EQ(RunJob({"-batch", "-input", "p.vd"}, &host), kBatchComputeFailed);
  }
  {
    FakeBatchHost host;
    host.exportOk = false;
    EXPECT_EQ(RunJob({"-batch", "-input", "p.vd", "-export", "p.vdx"}, &host), kBatchExportFailed);
  }
}

}  // namespace

namespace {

TEST(BatchOptions, SectionAtSelectionFillsTheThreePointRecord) {
  vdtest::EnsureApp();
  CTarvixApp app(QStringList{});
  const float points[3][3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  // Takes the points without any parsing; all three slots must be marked as set, just as after
  // -threepoint with three points.
  app.SetThreePlanePoints(points);
  const vdBatchOptions& options = app.GetBatchOptions();
  for (int s = 0; s < 3; ++s) {
    EXPECT_TRUE(options.pointSet[s]) << s;
    for (int a = 0; a < 3; ++a) EXPECT_EQ(options.points[s][a], points[s][a]) << s << a;
  }
}

}  // namespace
