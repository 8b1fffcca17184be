// The host route end to end inside the host stand-in: the part tessellated by the host, every
// face refined, the .vd file written and read back by the program's own reader, the main program
// started with the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace fs = std::filesystem;

namespace vdcreotest {
namespace {

// The expected step, worked out apart from the plug-in. At r 0 it is 4 % of the length, and 100
// more divides it by ten: r 100 on 50 gives 4 x 0.001 x 50 = 0.2.
double StepOf(int r, double length) { return 4.0 * std::pow(10.0, -(r / 100.0 + 2.0)) * length; }
// The 10 keeps the sag finite at r 0, where it is a tenth of the length. For r 100 on 50 it is 50
// / (9990 + 10) = 0.005. Dividing by 100.0 after the integer product loses no fraction.
double SagOf(int r, double length) { return length / (r * 9990 / 100.0 + 10.0); }

class HostRoad : public PluginTest {};

TEST_F(HostRoad, BracketIsWrittenOutwardClosedRefinedAndClassified) {
  const double volume = WriteBracketStep(m_parts + "/bracket.step");
  LoadPart(m_parts + "/bracket.step");
  StartPlugin({"+vdpart=bracket"});
  // Started with a part name, the plug-in runs without the dialog and ends the session by itself.
  EXPECT_TRUE(Host().SessionEnded());

  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  const std::vector<std::string>& argv = launches[0];
  // A batch start passes -batch and -input before the file, while a launch from the dialog passes
  // the file alone.
  ASSERT_EQ(argv.size(), 4u);
  EXPECT_EQ(argv[0], m_install + "/Executable/Vandrel");
  EXPECT_EQ(argv[1], "-batch");
  EXPECT_EQ(argv[2], "-input");
  const std::string vd = argv[3];
  EXPECT_EQ(fs::path(vd).parent_path().string(), m_temp);
  EXPECT_EQ(fs::path(vd).filename().string().rfind("bracket.prt.", 0), 0u) << vd;

  const ReadModel m = ReadVd(vd);
  ASSERT_TRUE(m.ok) << m.error;
  EXPECT_EQ(m.cadName, "CREO");
  EXPECT_EQ(m.unit, "mm");
  EXPECT_EQ(m.mode, 1);
  EXPECT_EQ(m.resolution, 65.0);
  // The outline is 100 x 60 x 25, the plate's 10 plus the boss's 15. The diagonal is about 119.27,
  // which at resolution 65 gives a step of about 1.068.
  const double diagonal = std::sqrt(100.0 * 100.0 + 60.0 * 60.0 + 25.0 * 25.0);
  EXPECT_NEAR(m.step, StepOf(65, diagonal), 1e-9);
  EXPECT_NEAR(m.sag, SagOf(65, diagonal), 1e-9);
  EXPECT_EQ(m.bodies, 1);
  // Outward triangles enclose the solid's volume (inward ones would give it negative).
  EXPECT_NEAR(m.volume, volume, 0.005 * volume);
  // The refiner splits every edge of 1.25 steps or more; the edge swaps after its last level
  // leave a few longer diagonals on large plane faces with holes (at most 1.5 steps here).
  EXPECT_LT(m.maxEdge, 1.6 * m.step);
  // Fewer than one edge in a thousand may be long. Multiplying instead of dividing keeps the
  // integer test exact.
  EXPECT_LT(m.longEdges * 1000, m.edges) << m.longEdges << " of " << m.edges;
  EXPECT_TRUE(Messages("IDS_VD_WARNING").empty()) << Messages("IDS_VD_WARNING").front();
  EXPECT_GT(m.facets, 1000);

  // Cylinder and torus faces: radius (tube radius for the torus) -> faces.
  std::map<double, std::vector<ReadFace>> round;
  int planes = 0;
  for (const ReadFace& f : m.faces) {
    if (f.type == 2) {
      // Round faces get the strict limit of 1.25 steps; the looser 1.6 above is there for the
      // plane faces.
      EXPECT_LT(f.maxEdge, 1.25 * m.step) << "radius " << f.radius;
    }
    EXPECT_EQ(f.analysisFlag, 1);
    if (f.type == 1) {
      ++planes;
      EXPECT_EQ(f.group, -1);
      EXPECT_EQ(f.convexity, -1);
    } else {
      ASSERT_EQ(f.type, 2);
      round[f.radius].push_back(f);
    }
  }
  EXPECT_EQ(planes, 7);  // bottom, top, four sides, boss top
  ASSERT_EQ(round.size(), 4u);
  const auto& hole = round[BracketGeometry::kHoleRadius];
  const auto& boss = round[BracketGeometry::kBossRadius];
  const auto& foot = round[BracketGeometry::kBossFillet];
  const auto& edge = round[BracketGeometry::kEdgeFillet];
  ASSERT_EQ(hole.size(), 2u);
  ASSERT_EQ(boss.size(), 2u);
  ASSERT_EQ(foot.size(), 2u);
  // The edge round is a quarter of a cylinder and not closed, so it stays one face where the
  // others come as two halves.
  ASSERT_EQ(edge.size(), 1u);
  // The two halves of each closed surface share one group; different surfaces do not.
  EXPECT_EQ(hole[0].group, hole[1].group);
  EXPECT_EQ(boss[0].group, boss[1].group);
  EXPECT_EQ(foot[0].group, foot[1].group);
  // Equal group numbers would collapse in the set, so a size of four proves that the surfaces have
  // different groups.
  const std::set<int> groups = {hole[0].group, boss[0].group, foot[0].group, edge[0].group};
  EXPECT_EQ(groups.size(), 4u);
  for (int g : groups) EXPECT_GE(g, 0);
  // The bore and the concave foot round face their axis; the boss and the edge round do not.
  for (const ReadFace& f : hole) EXPECT_EQ(f.convexity, 1);
  for (const ReadFace& f : foot) EXPECT_EQ(f.convexity, 1);
  for (const ReadFace& f : boss) EXPECT_EQ(f.convexity, 0);
  EXPECT_EQ(edge[0].convexity, 0);
}

// One box and resolution with the texts expected in the dialog; the tests work out the exact
// values from the same numbers.
struct StepSagCase {
  const char* name;
  double dx, dy, dz;  // box size
  int resolution;
  const char* step;   // as the dialog shows them
  const char* sag;
};

class StepSag : public PluginTest, public ::testing::WithParamInterface<StepSagCase> {};

TEST_P(StepSag, FromTheResolutionInDialogAndFile) {
  const StepSagCase c = GetParam();
  WriteBoxStep(m_parts + "/box.step", c.dx, c.dy, c.dz);
  LoadPart(m_parts + "/box.step");
  StartPlugin();
  // The dialog is cancelled, so this half starts no program, and the single launch counted further
  // down comes from the batch run.
  Script("command vda_an_startVDLI\n"
         "dialog VandrelMain spin SpnBx_AccuracyControl " + std::to_string(c.resolution) + "\n"
         "dialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  EXPECT_TRUE(Host().Record().scriptErrors.empty()) << Host().Record().scriptErrors.front();
  auto& shown = Host().Record().closedDialogs["VandrelMain"];
  EXPECT_EQ(shown["InPanel_ChordLength"], c.step);
  EXPECT_EQ(shown["InPanel_ChordHeight"], c.sag);
  // Ends the dialog session so that the batch run begins fresh. The reference shown points into
  // the host's record and is not used after this.
  Host().Reset();

  // The batch road writes the same values into the header.
  LoadPart(m_parts + "/box.step");
  StartPlugin({"+vdpart=box", "+vdres=" + std::to_string(c.resolution)});
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  const ReadModel m = ReadVd(launches[0].back());
  ASSERT_TRUE(m.ok) << m.error;
  const double diagonal = std::sqrt(c.dx * c.dx + c.dy * c.dy + c.dz * c.dz);
  EXPECT_NEAR(m.step, StepOf(c.resolution, diagonal), 1e-9);
  EXPECT_NEAR(m.sag, SagOf(c.resolution, diagonal), 1e-12);
  // Ties the dialog text to the file. Rounding to four significant digits changes a value by at
  // most 5 in 10000, as in 1.79098 shown as 1.791.
  EXPECT_NEAR(m.step, std::atof(c.step), 5e-4 * m.step);
  EXPECT_NEAR(m.sag, std::atof(c.sag), 5e-4 * m.sag);
}

// The first box has the diagonal 200: 800 x 10^-2.65 = 1.791 and 200 / 6503.5 = 0.03075. The
// second has 50, as 1600 + 576 + 324 = 2500, which gives 0.2 and 0.005.
INSTANTIATE_TEST_SUITE_P(KnownDiagonals, StepSag,
                         ::testing::Values(StepSagCase{"Diagonal200R65", 160, 96, 72, 65, "1.791", "0.03075"},
                                           StepSagCase{"Diagonal50R100", 40, 24, 18, 100, "0.2", "0.005"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostRoad, HiddenSurfaceIsLeftOutAndTheVisitGoesOn) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  // The first surface's id (100) on a hidden layer, as a feature item.
  StartPlugin({"+vdpart=box"}, "layer HIDE 5 3:100\n");
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  const ReadModel m = ReadVd(launches[0].back());
  ASSERT_TRUE(m.ok) << m.error;
  // One of the box's six faces is missing, and the five after it are still written.
  EXPECT_EQ(m.faces.size(), 5u);
}

TEST_F(HostRoad, FaceWithoutTrianglesIsSkippedAndCountsFixed) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  StartPlugin({"+vdpart=box"}, "emptymesh 102\n");
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  const ReadModel m = ReadVd(launches[0].back());
  ASSERT_TRUE(m.ok) << m.error;
  // The reader accepts the file, so the face count in it has to match the five faces written and
  // not the six visited.
  EXPECT_EQ(m.faces.size(), 5u);
}

TEST_F(HostRoad, NothingWrittenLeavesNoFileAndSaysSo) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  // The box's surfaces have the ids 100 to 105, so not one face has triangles.
  StartPlugin({"+vdpart=box"}, "emptymesh 100 101 102 103 104 105\n");
  EXPECT_TRUE(HasMessage("IDS_VD_ERROR", "Could not tessellate one or more surfaces."));
  EXPECT_TRUE(VdFiles().empty());
  // Apart from the debug logs the temp folder must be empty, which also rules out a half-written
  // file under another name.
  for (const auto& e : fs::directory_iterator(m_temp))
    EXPECT_EQ(e.path().filename().string().rfind("vd_debug_", 0), 0u) << e.path();
  EXPECT_TRUE(WaitForLaunches(0).empty());
}

TEST_F(HostRoad, ExistingFilesOfTheNameAreNeverOverwritten) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  const long long now = static_cast<long long>(std::time(nullptr));
  std::vector<std::string> planted;
  // The file name carries the time in seconds. Seven names from one second ago to five ahead are
  // taken, so the plug-in meets an existing file whichever of these seconds it starts in.
  for (long long t = now - 1; t <= now + 5; ++t) {
    planted.push_back(m_temp + "/box.prt." + std::to_string(t) + ".vd");
    std::ofstream(planted.back()) << "keep";
  }
  StartPlugin({"+vdpart=box"});
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  const std::string vd = launches[0].back();
  for (const std::string& p : planted) {
    EXPECT_NE(p, vd);
    std::ifstream in(p);
    std::string text;
    in >> text;
    // A different name in the launch is not enough; the planted files must also keep their
    // content.
    EXPECT_EQ(text, "keep") << p;
  }
  EXPECT_TRUE(ReadVd(vd).ok);
}

TEST_F(HostRoad, ChosenFacesAreMarkedAndEveryFaceIsWritten) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  StartPlugin();
  Script("command vda_an_startVDLI\n"
         "dialog VandrelMain radio RG_PartFaceSel RG_PartFaceSel_FaceList\n"
         "select surface 101 104\n"
         "dialog VandrelMain press PB_Launch\n");
  Host().RunScript();
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  ASSERT_EQ(launches[0].size(), 2u);
  const ReadModel m = ReadVd(launches[0][1]);
  ASSERT_TRUE(m.ok) << m.error;
  ASSERT_EQ(m.faces.size(), 6u);
  std::vector<int> flags;
  for (const ReadFace& f : m.faces) flags.push_back(f.analysisFlag);
  // Faces are written in the order of their ids from 100, so the chosen 101 and 104 are the second
  // and fifth. The others stay in the file with 0, because the model needs its full boundary.
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(m.mode, 1);
}

TEST_F(HostRoad, UnsavedPartIsRefused) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  StartPlugin();
  // The part is marked as changed before the dialog opens. The refused launch leaves the dialog
  // open, so the script goes on to cancel it.
  Script("modified 1\ncommand vda_an_startVDLI\ndialog VandrelMain press PB_Launch\ndialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  EXPECT_TRUE(HasMessage("IDS_VD_ERROR",
                         "Vandrel has detected that part model has changed since last save operation. \nPlease save "
                         "the part model before running analysis."));
  EXPECT_TRUE(VdFiles().empty());
}

}  // namespace
}  // namespace vdcreotest
