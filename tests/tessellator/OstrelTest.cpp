// The command line of Ostrel in this process (its forms and readers), and the program run as a
// child: what it writes, what it starts with which argument vector, what it deletes, and how it
// ends on bad input.
#include <gtest/gtest.h>
#include <locale.h>

#include <clocale>

#include "io/rwtklImpExpData.h"
#include "vdGraniteTestParts.h"
#include "vdOstrelCommand.h"
#include "vdTessTestUtil.h"

using vdgranitetest::Part;
using vdgranitetest::WritePart;
namespace fs = std::filesystem;

namespace {

// Puts the program name in front, so the argument count is one more than the number of words. The
// insert must come before the pointers are taken, because argv points into the strings of words
// and moving them would leave it dangling.
bool Parse(std::vector<std::string> words, vdOstrelArgs* args) {
  words.insert(words.begin(), "Ostrel");
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  return vdOstrelParse(static_cast<int>(argv.size()), argv.data(), args);
}

// One command line and what the parser must make of it. When ok is false the test stops after the
// parse, so the remaining columns of that row are not compared.
struct FormCase {
  const char* name;
  std::vector<std::string> words;  // after the program name
  bool ok, shortForm;
  const char* cadName;
  const char* cadVersion;
  double resolution, step, sag;
  bool deleteModel;
  std::vector<std::string> passed;  // words before the .vd path
};

// The rows come in pairs that differ in little. TenFull and TenShortBatch both have nine words,
// and only the last one, "0" or "batch", tells the forms apart. The short form has no CAD name
// word and reports "PROE". Words after "batch", in any letter case, are passed on; without it, as
// in FullWithoutBatch, extra words are dropped. Garbage shows that a number is read as far as it
// goes: "x65" gives 0 and " 2.5mm" gives 2.5.
const std::vector<FormCase>& FormCases() {
  static const std::vector<FormCase> cases = {
      {"Eight", {"a.vd", "m.step", "V", "4.0", "65", "1", "0.1"}, false, false, "", "", 0, 0, 0, false, {}},
      {"NineShort", {"a.vd", "m.step", "V", "Creo 4.0", "65", "1.79", "0.03", "1"}, true, true, "PROE", "Creo 4.0",
       65, 1.79, 0.03, true, {}},
      {"TenFull", {"a.vd", "m.step", "V", "CREO", "Creo 4.0", "65", "1.79", "0.03", "0"}, true, false, "CREO",
       "Creo 4.0", 65, 1.79, 0.03, false, {}},
      // Short form ending in "batch": every value stays where the short form puts it.
      {"TenShortBatch", {"a.vd", "m.step", "V", "Creo 4.0", "65", "1.79", "0.03", "0", "batch"}, true, true, "PROE",
       "Creo 4.0", 65, 1.79, 0.03, false, {}},
      {"ElevenShortBatch", {"a.vd", "m.step", "V", "Creo 4.0", "65", "1.79", "0.03", "0", "BATCH", "-x"}, true, true,
       "PROE", "Creo 4.0", 65, 1.79, 0.03, false, {"-x"}},
      {"ElevenFullBatch", {"a.vd", "m.step", "V", "CREO", "Creo 4.0", "65", "1.79", "0.03", "1", "batch", "-x"}, true,
       false, "CREO", "Creo 4.0", 65, 1.79, 0.03, true, {"-x"}},
      {"FullWithoutBatch", {"a.vd", "m.step", "V", "CREO", "Creo 4.0", "65", "1.79", "0.03", "1", "more", "words"},
       true, false, "CREO", "Creo 4.0", 65, 1.79, 0.03, true, {}},
      {"FullBatchWords",
       {"a.vd", "m.step", "V", "CREO", "4", "65", "1", "0.1", "0", "Batch", "-batch", "-tool", "tcray", "-input"}, true,
       false, "CREO", "4", 65, 1, 0.1, false, {"-batch", "-tool", "tcray", "-input"}},
      {"Garbage", {"a.vd", "m.step", "V", "CREO", "4", "x65", " 2.5mm", "+.5", "yes"}, true, false, "CREO", "4", 0,
       2.5, 0.5, false, {}},
  };
  return cases;
}

class OstrelFormTest : public ::testing::TestWithParam<FormCase> {};

class OstrelRunTest : public vdtesstest::TessFolderTest {
 protected:
  // Written on first use and then shared by later calls in the same test.
  std::string Box() {
    const std::string path = m_root + "/box.step";
    if (!fs::exists(path)) WritePart(Part::kBox, path, false);
    return path;
  }
  // A full-form command line with valid values. Tests change single words by index, so the order
  // matters: 2 is the program, 6 the step, 7 the sag and 8 the delete flag.
  std::vector<std::string> Full(const std::string& vd, const std::string& model, const std::string& deleteFlag = "0") {
    return {vd, model, Recorder(), "CREO", "Creo 4.0", "65", "1.79", "0.03", deleteFlag};
  }
};

}  // namespace

TEST_P(OstrelFormTest, CountAndBatchPickTheForm) {
  const FormCase& c = GetParam();
  vdOstrelArgs args;
  ASSERT_EQ(Parse(c.words, &args), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(args.shortForm, c.shortForm);
  EXPECT_EQ(args.vdPath, "a.vd");
  EXPECT_EQ(args.modelPath, "m.step");
  EXPECT_EQ(args.programPath, "V");
  EXPECT_EQ(args.cadName, c.cadName);
  EXPECT_EQ(args.cadVersion, c.cadVersion);
  EXPECT_EQ(args.resolution, c.resolution);
  EXPECT_EQ(args.step, c.step);
  EXPECT_EQ(args.sag, c.sag);
  EXPECT_EQ(args.deleteModel, c.deleteModel);
  EXPECT_EQ(args.words, c.passed);
  // The started program gets its own path first, then the passed words, and the .vd path last.
  // "batch" itself is not among them.
  std::vector<std::string> launch{"V"};
  launch.insert(launch.end(), c.passed.begin(), c.passed.end());
  launch.push_back("a.vd");
  EXPECT_EQ(vdOstrelLaunchArgs(args), launch);
}

// The row's name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, OstrelFormTest, ::testing::ValuesIn(FormCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OstrelReadTest, NumbersAreReadInTheCLocaleWhateverTheProcessLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"};
  // Copied into a string because later setlocale calls may overwrite the buffer it returns.
  const std::string old = std::setlocale(LC_ALL, nullptr);
  // A locale that is not installed returns null and changes nothing, so the loop stops at the
  // first one present. The German and French ones come first because they write decimals with a
  // comma.
  for (const char* name : names)
    if (std::setlocale(LC_ALL, name)) break;
  EXPECT_EQ(vdOstrelReadDouble("1.79"), 1.79);
  // The comma ends the number even where the process locale would take it as the decimal sign.
  EXPECT_EQ(vdOstrelReadDouble("1,79"), 1.0);
  EXPECT_EQ(vdOstrelReadDouble("  -0.25e1x"), -2.5);
  EXPECT_EQ(vdOstrelReadDouble("abc"), 0.0);
  EXPECT_EQ(vdOstrelReadDouble(""), 0.0);
  EXPECT_EQ(vdOstrelReadInt(" 12x"), 12);
  EXPECT_EQ(vdOstrelReadInt("x"), 0);
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // checks above are EXPECT, not ASSERT, so this line is reached even when one fails.
  std::setlocale(LC_ALL, old.c_str());
}

// Runs the whole path once with good input: exit code, argument vector, header values, geometry
// and log text. Without "batch" nothing stands between the program and the .vd path.
TEST_F(OstrelRunTest, TessellatesWritesAndStartsTheProgramWithTheVdPath) {
  const double volume = WritePart(Part::kHoledPlate, m_root + "/plate.step", false);
  const std::string vd = m_temp + "/out.vd";
  ASSERT_EQ(RunOstrel(Full(vd, m_root + "/plate.step")), 0) << LogText("tess_app");
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], (std::vector<std::string>{Recorder(), vd}));
  const vdtesstest::ReadModel read = vdtesstest::ReadVd(vd);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.cadName, "CREO");
  EXPECT_EQ(read.cadVersion, "Creo 4.0");
  EXPECT_EQ(read.mode, 1);
  EXPECT_EQ(read.resolution, 65.0);
  EXPECT_EQ(read.step, 1.79);
  EXPECT_EQ(read.sag, 0.03);
  EXPECT_EQ(read.bodies, 1);
  // Flat facets only approximate the round hole walls, so the volume may differ by 0.5 percent.
  EXPECT_NEAR(read.volume, volume, 0.005 * volume);
  int holeFaces = 0;
  // The cylinder faces are found by the radius stored in their surface record, with a margin of
  // 0.1 around 5.
  for (const auto& f : read.faces)
    if (f.radius > 4.9 && f.radius < 5.1) ++holeFaces;
  EXPECT_EQ(holeFaces, 2);
  const std::string log = LogText("tess_app");
  EXPECT_NE(log.find("Step Value: 1.790000"), std::string::npos) << log;
  EXPECT_NE(log.find("Launched Vandrel"), std::string::npos) << log;
}

// Were the command put together as text and run by a shell, $(touch pwned) would create a file and
// the blanks would split the paths. The argument vector is compared word for word, and the file is
// looked for both in the test's root folder and in the current folder.
TEST_F(OstrelRunTest, BlanksQuotesAndCommandTextInPathsStaySingleArguments) {
  const std::string folder = m_temp + "/a b \"c\" $(touch pwned) 'd'";
  fs::create_directories(folder);
  const std::string vd = folder + "/my part $(id).vd";
  const std::string model = folder + "/the \"part\".step";
  WritePart(Part::kBox, model, false);
  std::vector<std::string> args = Full(vd, model);
  args.insert(args.end(), {"batch", "-tool", "word with blanks", "\"q\""});
  ASSERT_EQ(RunOstrel(args), 0) << LogText("tess_app");
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], (std::vector<std::string>{Recorder(), "-tool", "word with blanks", "\"q\"", vd}));
  EXPECT_TRUE(fs::exists(vd));
  EXPECT_FALSE(fs::exists(m_root + "/pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

// Seven words and the program name make eight arguments, one below the shortest form. The missing
// log shows that the program stops before it opens one.
TEST_F(OstrelRunTest, TooFewArgumentsEndAtOnceWithoutALog) {
  EXPECT_EQ(RunOstrel({"a.vd", "m.step", "V", "4", "65", "1", "0.1"}), 255);
  EXPECT_FALSE(fs::exists(m_temp + "/vd_debug_tess_app.log"));
}

// Tries a missing file and 64 truncated ones: two formats, each cut at 0/32 to 31/32 of its
// length. The delete flag is "1" throughout, so the test also shows that a refused model stays on
// disk.
TEST_F(OstrelRunTest, UnreadableModelsEndWith255AndNoVdAndNoStart) {
  const std::string whole = m_root + "/whole";
  std::vector<std::string> models{m_root + "/missing.step"};
  for (const bool brep : {false, true}) {
    WritePart(Part::kHoledPlate, whole, brep);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int k = 0; k < 32; ++k) {
      const std::string cut = m_root + "/cut" + std::to_string(brep) + "_" + std::to_string(k);
      // The temporary stream closes at the end of the statement, so the bytes are in the file
      // before the child process opens it. Multiplying before dividing keeps the cuts even: for
      // 1000 bytes and k = 5 the cut is at 156.
      std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * k / 32);
      models.push_back(cut);
    }
  }
  int refused = 0;
  for (const std::string& model : models) {
    const std::string vd = m_temp + "/out.vd";
    const int code = RunOstrel(Full(vd, model, "1"));
    if (code == 0) {
      // A cut that still holds a whole solid is a model: it must then be a sound one.
      const vdtesstest::ReadModel read = vdtesstest::ReadVd(vd);
      EXPECT_TRUE(read.ok) << model;
      // All runs write to the same path, so this output must go before the next run is checked for
      // having written none.
      fs::remove(vd);
      continue;
    }
    ++refused;
    EXPECT_EQ(code, 255) << model;
    EXPECT_FALSE(fs::exists(vd)) << model;
    EXPECT_NE(LogText("tess_app").find("Tessellation failed"), std::string::npos) << model;
    EXPECT_TRUE(fs::exists(model) || model.find("missing") != std::string::npos);
  }
  // Of the 65 models at most five may still hold a whole solid; more would mean that broken files
  // are being accepted.
  EXPECT_GE(refused, 60);
  // Only the runs that succeeded started the program.
  EXPECT_EQ(WaitForLaunches(models.size() - refused, 2000).size(), models.size() - refused);
  // Neither a refused nor a successful run may leave a file with ".part" in its name in the temp
  // folder.
  for (const auto& entry : fs::directory_iterator(m_temp))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

// Deletion needs three things at once: flag "1", a model directly in the temp folder and a program
// that started. Each row after FlagOne takes away one of the other two, and FlagZero takes away
// the flag.
TEST_F(OstrelRunTest, TheModelIsDeletedOnlyAfterAStartAndOnlyFromTheTempFolder) {
  struct Case {
    const char* name;
    bool inTemp;
    const char* flag;
    bool goodProgram;
    bool deleted;
    int code;
  };
  const Case cases[] = {
      {"FlagZero", true, "0", true, false, 0},
      {"FlagOne", true, "1", true, true, 0},
      {"OutsideTemp", false, "1", true, false, 0},
      {"FailedStart", true, "1", false, false, 255},
  };
  for (const Case& c : cases) {
    const std::string folder = c.inTemp ? m_temp : m_root;
    const std::string model = folder + "/" + c.name + ".step";
    WritePart(Part::kBox, model, false);
    std::vector<std::string> args = Full(m_temp + "/" + c.name + ".vd", model, c.flag);
    // The path names no existing file, so the tessellation succeeds but the start fails, and the
    // exit code is 255.
    if (!c.goodProgram) args[2] = m_root + "/no such program";
    EXPECT_EQ(RunOstrel(args), c.code) << c.name;
    EXPECT_EQ(!fs::exists(model), c.deleted) << c.name;
  }
  // A failing tessellation keeps the model whatever the flag says.
  const std::string text = m_temp + "/text.step";
  std::ofstream(text) << "not a model";
  EXPECT_EQ(RunOstrel(Full(m_temp + "/t.vd", text, "1")), 255);
  EXPECT_TRUE(fs::exists(text));
  // A deeper folder below the temp folder is not the temp folder.
  fs::create_directories(m_temp + "/sub");
  WritePart(Part::kBox, m_temp + "/sub/deep.step", false);
  EXPECT_EQ(RunOstrel(Full(m_temp + "/deep.vd", m_temp + "/sub/deep.step", "1")), 0);
  EXPECT_TRUE(fs::exists(m_temp + "/sub/deep.step"));
  EXPECT_FALSE(vdOstrelInTempFolder(m_temp + "/sub/deep.step"));
  EXPECT_TRUE(vdOstrelInTempFolder(m_temp + "/x.step"));
}

// The three boxes must stay separate bodies in the .vd file, with a total volume of 3000.
TEST_F(OstrelRunTest, AnAssemblyOfTwoPartsGivesTwoBodies) {
  WritePart(Part::kThreeBoxes, m_root + "/three.brep", true);
  ASSERT_EQ(RunOstrel(Full(m_temp + "/three.vd", m_root + "/three.brep")), 0);
  const vdtesstest::ReadModel read = vdtesstest::ReadVd(m_temp + "/three.vd");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.bodies, 3);
  EXPECT_NEAR(read.volume, 3000.0, 1.0);
}

TEST_F(OstrelRunTest, ANonPositiveSagFailsAndAZeroStepMeansNoLimit) {
  std::vector<std::string> args = Full(m_temp + "/s.vd", Box());
  // Index 7 is the sag. It is set to a valid value again before the second run, so that run
  // depends on the zero step at index 6 alone.
  args[7] = "0";
  EXPECT_EQ(RunOstrel(args), 255);
  EXPECT_FALSE(fs::exists(m_temp + "/s.vd"));
  args[7] = "0.1";
  args[6] = "0";
  EXPECT_EQ(RunOstrel(args), 0);
  const vdtesstest::ReadModel read = vdtesstest::ReadVd(m_temp + "/s.vd");
  ASSERT_TRUE(read.ok);
  // Six flat faces of two triangles each.
  EXPECT_EQ(read.facets, 12);  // the mesher's box, unrefined
}

// Starts the real program in place of the recorder. The words after "batch" end in "-input"
// because the .vd path is appended behind them and becomes its value.
TEST_F(OstrelRunTest, EndToEndTheRealVandrelMeasuresThePlatesWall) {
  WritePart(Part::kBox, m_root + "/plate.step", false);  // 30 x 20 x 10: the wall is 10
  const std::string vd = m_temp + "/plate.vd";
  const std::string vdx = m_temp + "/plate.vdx";
  std::vector<std::string> args = {vd, m_root + "/plate.step", VD_VANDREL_PATH, "CREO", "Creo 4.0", "65", "2", "0.05",
                                   "0", "batch", "-batch", "-tool", "tcray", "-export", vdx, "-input"};
  ASSERT_EQ(RunOstrel(args), 0) << LogText("tess_app");
  // Vandrel runs on its own: wait for its session log and the exchange file.
  const std::string log = vd + ".tcklog";
  std::string text;
  // Waits up to 600 * 100 ms, one minute, for both the thickness line and the exchange file. The
  // log is opened afresh each round because the other process is still writing it.
  for (int i = 0; i < 600 && (text.find("Minimum thickness") == std::string::npos || !fs::exists(vdx)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(log);
    text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  EXPECT_NE(text.find("Method : Ray-Method\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Minimum thickness = 10.00 mm\n"), std::string::npos) << text;
  // Between opposite faces the box measures 10, 20 or 30, so the largest value comes from the two
  // end faces.
  EXPECT_NE(text.find("Maximum thickness = 30.00 mm\n"), std::string::npos) << text;
  ASSERT_TRUE(fs::exists(vdx));
  // The exchange file's facets on the two big faces carry the wall.
  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  rwtklImpExpData record;
  ASSERT_EQ(rwtklReadResults(h, vdx.c_str(), &record), 1);
  int big = 0;
  rwtklLibBody* body = rwtklGetBody(h, 0);
  ASSERT_NE(body, nullptr);
  for (int f = 0; f < body->GetFaceCount(); ++f)
    for (int j = 0; j < body->GetFace(f)->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = body->GetFace(f)->GetFacet(j);
      // Keeps only facets whose normal points along z, up or down; the side faces measure 20 or 30
      // and would fail the check for 10.
      if (std::fabs(facet->Normal()[2]) < 0.99) continue;
      EXPECT_NEAR(facet->GetValue(), 10.0, 1e-4);
      ++big;
    }
  // Without this the loop would also pass if no facet had been compared.
  EXPECT_GT(big, 0);
  rwtklDestroySession(h);
}
