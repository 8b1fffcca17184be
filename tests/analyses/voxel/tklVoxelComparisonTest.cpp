// The voxel comparator's engine against exact answers: a box's faces fill the outer layer of its
// grid, means and differences per cell, what is never counted, the cell counts per axis, the
// refusals of inputs it cannot use, and sums that do not depend on the thread count.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <string>

#include "mesh/rwtklLibBody.h"
#include "tklVoxelTestFiles.h"
#include "vdTestParts.h"
#include "voxel/tklVoxelComparison.h"
#include "voxel/tklVoxelGrid.h"

namespace {

using tkltest::ValuedTriangle;
using vdtest::Point;

// Every test writes its inputs into a temporary folder of its own, which QTemporaryDir deletes
// with the fixture. The file helpers report a failed write with EXPECT and still return the path,
// so the test runs on and the comparison then fails on the same file.
class tklVoxelComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  // The thread count is a static setting of the grid class, so it is put back to 0 here. Otherwise
  // the last count chosen by the thread test would carry over into the tests that run after it.
  void TearDown() override { tklVoxelGrid::SetThreadCount(0); }

  std::string Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
  // A 10 x 10 x 10 box (two triangles per face) with one value everywhere.
  std::string Box(const char* name, double value, double lx = 10, double ly = 10, double lz = 10) const {
    const std::string path = Path(name);
    EXPECT_TRUE(tkltest::WriteValuedPart(vdtest::MakeBox(lx, ly, lz, 100.0), value, path));
    return path;
  }
  std::string Triangles(const char* name, const std::vector<ValuedTriangle>& triangles) const {
    const std::string path = Path(name);
    EXPECT_TRUE(tkltest::WriteTriangles(triangles, path));
    return path;
  }
  std::string Text(const char* name, const char* text) const {
    const std::string path = Path(name);
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  // Sum of the counted triangles of an input over all cells.
  static long long CountedIn(const tklVoxelGrid& grid, int index) {
    // A triangle adds one to each cell it touches, so this sum can exceed the number of triangles
    // in the file. Index 0 is the current input and index 1 the base.
    long long n = 0;
    for (int k = 0; k < grid.GetCount(2); ++k)
      for (int j = 0; j < grid.GetCount(1); ++j)
        for (int i = 0; i < grid.GetCount(0); ++i) n += grid.GetCell(i, j, k)->GetCount(index);
    return n;
  }

  QTemporaryDir m_dir;
};

TEST_F(tklVoxelComparisonTest, BoxFacesFillExactlyTheOuterLayerWithTheDifference) {
  // The cell edge is 5 % of 10, which is 0.5 and gives 20 cells per axis. Each face cell should
  // then hold the current mean minus the base mean, 3.0 - 1.0 = 2.0.
  tklVoxelComparison comparison(Box("current.xml", 3.0), Box("base.xml", 1.0), 5.0);
  ASSERT_EQ(comparison.Compute(), tklVoxelComparison::kOk);
  const tklVoxelGrid& grid = comparison.GetGrid();
  ASSERT_EQ(grid.GetCount(0), 20);
  ASSERT_EQ(grid.GetCount(1), 20);
  ASSERT_EQ(grid.GetCount(2), 20);
  EXPECT_DOUBLE_EQ(grid.GetCellEdge(), 0.5);
  EXPECT_EQ(grid.GetNonEmptyCount(), 2168);  // 20^3 - 18^3
  // Wrong cells are tallied and checked once after the loops, so a broken grid gives two numbers
  // instead of thousands of messages.
  int outerWrong = 0;
  int innerWrong = 0;
  for (int k = 0; k < 20; ++k)
    for (int j = 0; j < 20; ++j)
      for (int i = 0; i < 20; ++i) {
        const tklVoxelCell* cell = grid.GetCell(i, j, k);
        const bool outer = i == 0 || j == 0 || k == 0 || i == 19 || j == 19 || k == 19;
        // The exact comparison with 2.0 works because means of equal values such as 3.0 and 1.0
        // have no rounding error here. The empty check comes first, since an empty cell has no
        // difference to judge.
        if (outer && (cell->IsEmpty() || cell->GetValue() != 2.0)) ++outerWrong;
        if (!outer && !cell->IsEmpty()) ++innerWrong;
      }
  EXPECT_EQ(outerWrong, 0);
  EXPECT_EQ(innerWrong, 0);
  double lo = 0, hi = 0;
  ASSERT_TRUE(comparison.GetRange(&lo, &hi));
  EXPECT_EQ(lo, 2.0);
  EXPECT_EQ(hi, 2.0);
  double box[6];
  ASSERT_TRUE(comparison.GetBox(box));
  const double expected[6] = {0, 0, 0, 10, 10, 10};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]);
}

TEST_F(tklVoxelComparisonTest, IdenticalFilesGiveZeroInEveryTouchedCell) {
  const std::string path = Box("same.xml", 2.5);
  tklVoxelComparison comparison(path, path, 5.0);
  ASSERT_EQ(comparison.Compute(), tklVoxelComparison::kOk);
  int touched = 0;
  // Draw has to visit the touched cells although their value is 0. The count of 2168 below shows
  // that a zero difference is kept apart from an empty cell and that empty cells are not passed to
  // the callback.
  comparison.Draw([&](const double*, double value) {
    ++touched;
    EXPECT_EQ(value, 0.0);
  });
  EXPECT_EQ(touched, 2168);
  // Both start at 1, so the zeros expected below can only come from GetRange having written them.
  double lo = 1, hi = 1;
  ASSERT_TRUE(comparison.GetRange(&lo, &hi));
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
}

TEST_F(tklVoxelComparisonTest, CellsOfOneInputHoldItsMeanOrMinusIt) {
  // Two current triangles inside cell (10, 10, 10), which spans 5.0 to 5.5 on each axis.
  const std::string current = Triangles("inner.xml", {{{5.1, 5.1, 5.2}, {5.4, 5.1, 5.2}, {5.1, 5.4, 5.2}, 2.0},
                                                      {{5.1, 5.1, 5.3}, {5.4, 5.1, 5.3}, {5.1, 5.4, 5.3}, 4.0}});
  tklVoxelComparison comparison(current, Box("base.xml", 1.5), 5.0);
  ASSERT_EQ(comparison.Compute(), tklVoxelComparison::kOk);
  const tklVoxelGrid& grid = comparison.GetGrid();
  const tklVoxelCell* inner = grid.GetCell(10, 10, 10);
  EXPECT_EQ(inner->GetCount(0), 2);
  EXPECT_EQ(inner->GetCount(1), 0);
  // The mean of 2.0 and 4.0 is 3.0. With no base triangle in the cell nothing is subtracted, so
  // the value is the current mean itself.
  EXPECT_EQ(inner->GetValue(), 3.0);
  // This cell lies on the face x = 0, away from the box edges, and only the base reaches it. Its
  // value is therefore minus the base mean. How many triangles meet there depends on how the face
  // is split, so the count is only required to be above zero.
  const tklVoxelCell* face = grid.GetCell(0, 7, 7);
  EXPECT_EQ(face->GetCount(0), 0);
  EXPECT_GT(face->GetCount(1), 0);
  EXPECT_EQ(face->GetValue(), -1.5);
  // Both small triangles stay within one cell, so the total over the grid equals the number of
  // triangles.
  EXPECT_EQ(CountedIn(grid, 0), 2);
  double lo = 0, hi = 0;
  ASSERT_TRUE(comparison.GetRange(&lo, &hi));
  EXPECT_EQ(lo, -1.5);
  EXPECT_EQ(hi, 3.0);
}

TEST_F(tklVoxelComparisonTest, OutsideNegativeAndValuelessTrianglesAreNotCounted) {
  // Of these five triangles only the last may count. The third one spans the whole base box in x
  // and y, so counting it by mistake would fill an entire layer of cells and not just one.
  const std::string current = Triangles(
      "mixed.xml", {{{20, 1, 1}, {21, 1, 1}, {20, 2, 1}, 5.0},            // outside the base box
                    // far outside (the toolkit takes points up to 1e12): no index overflow
                    {{1e11, 1, 1}, {2e11, 1, 1}, {1e11, 2, 1}, 5.0},
                    {{-1e11, -1e11, 1}, {1e11, -1e11, 1}, {0, 1e11, 1}, -1.0},  // no result
                    {{5.1, 5.1, 5.2}, {5.4, 5.1, 5.2}, {5.1, 5.4, 5.2}, -2.0},
                    {{5.1, 5.1, 5.3}, {5.4, 5.1, 5.3}, {5.1, 5.4, 5.3}, 7.0}});
  tklVoxelComparison comparison(current, Box("base.xml", 1.0), 5.0);
  ASSERT_EQ(comparison.Compute(), tklVoxelComparison::kOk);
  EXPECT_EQ(CountedIn(comparison.GetGrid(), 0), 1);
  // The triangle with -2.0 lies in this same cell. Had it been counted, the mean would be (7.0 -
  // 2.0) / 2 = 2.5, so 7.0 shows that it entered neither the sum nor the count.
  EXPECT_EQ(comparison.GetGrid().GetCell(10, 10, 10)->GetValue(), 7.0);

  // An STL carries no values: none of its triangles counts.
  const std::string stl = Path("box.stl");
  ASSERT_TRUE(tkltest::WriteStlPart(vdtest::MakeBox(10, 10, 10, 100.0), stl));
  tklVoxelComparison plain(stl, Box("base2.xml", 1.0), 5.0);
  ASSERT_NE(plain.GetCurrentBody(), nullptr);
  // The STL has to arrive with triangles, otherwise the zero count below would prove nothing about
  // missing values.
  EXPECT_GT(tklVoxelComparison::CountFacets(plain.GetCurrentBody()), 0);
  ASSERT_EQ(plain.Compute(), tklVoxelComparison::kOk);
  EXPECT_EQ(CountedIn(plain.GetGrid(), 0), 0);
  double lo = 0, hi = 0;
  ASSERT_TRUE(plain.GetRange(&lo, &hi));
  // Only the base is counted, so each touched cell holds minus its mean, and both ends of the
  // range are -1.0.
  EXPECT_EQ(lo, -1.0);
  EXPECT_EQ(hi, -1.0);
}

TEST_F(tklVoxelComparisonTest, ATriangleCountsInEveryCellItTouches) {
  // A long thin triangle along x in the first row of cells, and one lying in the plane x = 5,
  // the boundary between cells 9 and 10.
  const std::string current = Triangles("touch.xml", {{{0.1, 0.2, 0.2}, {9.9, 0.2, 0.2}, {0.1, 0.3, 0.2}, 1.0},
                                                      {{5.0, 3.1, 3.1}, {5.0, 3.4, 3.1}, {5.0, 3.1, 3.4}, 1.0}});
  tklVoxelComparison comparison(current, Box("base.xml", 1.0), 5.0);
  ASSERT_EQ(comparison.Compute(), tklVoxelComparison::kOk);
  const tklVoxelGrid& grid = comparison.GetGrid();
  // The long triangle runs from x = 0.1 to 9.9, which is cell 0 to cell 19, while y and z stay
  // below 0.5. It has corners in the end cells only, so the cells between must be found from its
  // surface and not from its corners.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(grid.GetCell(i, 0, 0)->GetCount(0), 1) << "cell " << i;
  // With an edge of 0.5, y and z from 3.1 to 3.4 fall in cell 6. The plane x = 5.0 belongs to the
  // cells on both sides of it, so the triangle counts once in each.
  EXPECT_EQ(grid.GetCell(9, 6, 6)->GetCount(0), 1);
  EXPECT_EQ(grid.GetCell(10, 6, 6)->GetCount(0), 1);
  // The long triangle gives 20 counts and the one on the boundary gives 2. A higher total would
  // mean that neighbouring cells were counted without being touched.
  EXPECT_EQ(CountedIn(grid, 0), 22);
}

TEST_F(tklVoxelComparisonTest, CellsPerAxisFollowTheResolutionAndTheBaseBox) {
  struct Case {
    const char* name;
    double lx, ly, lz, percent;
    int n[3];
  } const cases[] = {
      {"cube at 5 %", 10, 10, 10, 5.0, {20, 20, 20}},
      {"edge cell on y", 10, 7.3, 2, 5.0, {20, 15, 4}},
      {"smallest voxel", 10, 4, 2, 0.5, {200, 80, 40}},
      {"one cell", 3, 3, 3, 100.0, {1, 1, 1}},
      {"a third", 10, 10, 10, 33.0, {4, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tklVoxelGrid grid;
    // The box starts at (1, 2, 3) and not at the origin, so the counts must come from the extents
    // and not from the upper coordinates.
    const double box[6] = {1, 2, 3, 1 + c.lx, 2 + c.ly, 3 + c.lz};
    ASSERT_TRUE(grid.Setup(box, c.percent));
    for (int a = 0; a < 3; ++a) EXPECT_EQ(grid.GetCount(a), c.n[a]) << "axis " << a;
    // In each case lx is the longest side or equal to it, so the expected edge is taken from lx.
    EXPECT_DOUBLE_EQ(grid.GetCellEdge(), c.percent / 100.0 * c.lx);
  }
  // The edge cell of y (7.0 to 7.5 for a box 7.3 deep) counts the triangles on the box's far side.
  tklVoxelComparison comparison(Box("current.xml", 2.0, 10, 7.3, 2), Box("base.xml", 1.0, 10, 7.3, 2), 5.0);
  ASSERT_EQ(comparison.Compute(), tklVoxelComparison::kOk);
  EXPECT_EQ(comparison.GetGrid().GetCount(1), 15);
  // Cell (5, 14, 1) is inside the outer layer in x and z, so only the face at y = 7.3 can fill it.
  // If the last partial row were dropped, that face would have no cells.
  EXPECT_FALSE(comparison.GetGrid().GetCell(5, 14, 1)->IsEmpty());
  EXPECT_EQ(comparison.GetGrid().GetCell(5, 14, 1)->GetValue(), 1.0);
}

TEST_F(tklVoxelComparisonTest, AFlatSheetIsCountedInOneLayer) {
  const std::vector<ValuedTriangle> sheet = {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 2.0},
                                             {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}, 2.0}};
  // The base has the same geometry with the value 1.0, so the difference is 2.0 - 1.0 in each
  // touched cell.
  std::vector<ValuedTriangle> base = sheet;
  for (ValuedTriangle& t : base) t.value = 1.0;
  tklVoxelComparison comparison(Triangles("current.xml", sheet), Triangles("base.xml", base), 5.0);
  ASSERT_EQ(comparison.Compute(), tklVoxelComparison::kOk);
  const tklVoxelGrid& grid = comparison.GetGrid();
  EXPECT_EQ(grid.GetCount(0), 20);
  EXPECT_EQ(grid.GetCount(1), 20);
  // An extent of zero still gets one layer. Rounding 0 / 0.5 up would give no cells, and the whole
  // sheet would be lost. The 20 x 20 x 1 cells are all touched, which makes 400.
  EXPECT_EQ(grid.GetCount(2), 1);
  EXPECT_EQ(grid.GetNonEmptyCount(), 400);
  double lo = 0, hi = 0;
  ASSERT_TRUE(comparison.GetRange(&lo, &hi));
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 1.0);
}

// A single flat axis is accepted, but a box that is flat on all three axes has no length to take
// the edge from. The sizes 0.49 and 100.01 lie just outside the limits 0.5 and 100, which the cell
// count test accepts.
TEST_F(tklVoxelComparisonTest, BoxesWithoutExtentOrOutOfRangeSizesMakeNoGrid) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    double box[6];
    double percent;
  } const cases[] = {
      {"one point", {1, 1, 1, 1, 1, 1}, 5.0},
      {"inverted", {0, 0, 0, -1, 1, 1}, 5.0},
      {"not a number", {0, 0, 0, nan, 1, 1}, 5.0},
      {"infinite", {0, 0, 0, HUGE_VAL, 1, 1}, 5.0},
      {"below 0.5 %", {0, 0, 0, 1, 1, 1}, 0.49},
      {"above 100 %", {0, 0, 0, 1, 1, 1}, 100.01},
      {"zero size", {0, 0, 0, 1, 1, 1}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tklVoxelGrid grid;
    EXPECT_FALSE(grid.Setup(c.box, c.percent));
    EXPECT_EQ(grid.GetCellCount(), 0);
    // A grid without cells has to answer false before it writes, because the outputs passed here
    // are null.
    EXPECT_FALSE(grid.GetRange(nullptr, nullptr));
  }
}

TEST_F(tklVoxelComparisonTest, InputsThatCannotBeUsedAreRefusedWithTheirStatus) {
  const std::string good = Box("good.xml", 1.0);
  // Opening a named pipe for reading normally blocks until a writer appears, and none does here. A
  // loader that simply opened the path would hang the test instead of failing it.
  const std::string fifo = Path("pipe.xml");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The folder carries the .xml ending, so it has to be refused for being a folder and not for its
  // name.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.xml")));
  const std::string header = "<?xml version=\"1.0\" ?>\n<SESSION> \n";
  // The first 60 characters end inside the second point, so the truncated case breaks off in the
  // middle of a number. The unclosed case uses the whole triangle and lacks only the closing tag.
  const std::string triangle =
      "<TRIANGLE> \n\t<POINT> 0.0\t 0.0\t 0.0 </POINT>\n\t<POINT> 1.0\t 0.0\t 0.0 </POINT>\n"
      "\t<POINT> 0.0\t 1.0\t 0.0 </POINT>\n\t<VALUE> 1.0 </VALUE>\n</TRIANGLE> \n";
  // The Text calls write their files while this table is being built. The file none.xml is used
  // again after the loop.
  struct Case {
    const char* name;
    std::string path;
    int status;
  } const cases[] = {
      {"missing file", Path("missing.xml"), tklVoxelComparison::kNotLoaded},
      {"folder", Path("folder.xml"), tklVoxelComparison::kNotLoaded},
      {"named pipe", fifo, tklVoxelComparison::kNotLoaded},
      {"empty file", Text("empty.xml", ""), tklVoxelComparison::kNotLoaded},
      {"another kind of file", Text("part.vd", "2.5"), tklVoxelComparison::kNotLoaded},
      {"truncated xml", Text("cut.xml", (header + triangle.substr(0, 60)).c_str()), tklVoxelComparison::kNotLoaded},
      {"xml without its closing tag", Text("open.xml", (header + triangle).c_str()), tklVoxelComparison::kNotLoaded},
      {"corrupt stl", Text("bad.stl", "solid x\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0 zz\n"),
       tklVoxelComparison::kNotLoaded},
      {"base without triangles", Text("none.xml", (header + "</SESSION>\n").c_str()), tklVoxelComparison::kNoGeometry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tklVoxelComparison asBase(good, c.path, 5.0);
    EXPECT_EQ(asBase.Compute(), c.status);
    EXPECT_FALSE(asBase.GetRange(nullptr, nullptr));
    // A file without triangles is refused only as the base, because the grid needs a box from it.
    // As the current input it is accepted, so that case is left out here and checked below.
    if (c.status == tklVoxelComparison::kNotLoaded) {
      tklVoxelComparison asCurrent(c.path, good, 5.0);
      EXPECT_EQ(asCurrent.Compute(), tklVoxelComparison::kNotLoaded);
    }
  }
  // A current file without triangles leaves nothing counted in its column, and the box is the
  // base's alone.
  tklVoxelComparison noCurrent(Path("none.xml"), good, 5.0);
  ASSERT_EQ(noCurrent.Compute(), tklVoxelComparison::kOk);
  double box[6];
  ASSERT_TRUE(noCurrent.GetBox(box));
  // The grid spans the base box from 0 to 10 although the current input adds no points.
  EXPECT_EQ(box[0], 0.0);
  EXPECT_EQ(box[3], 10.0);
  // Current triangles that all miss the base box leave every cell empty.
  tklVoxelComparison far(Triangles("far.xml", {{{20, 20, 20}, {21, 20, 20}, {20, 21, 20}, 1.0}}),
                         Text("negative.xml", (header +
                                               "<TRIANGLE> \n\t<POINT> 0.0\t 0.0\t 0.0 </POINT>\n\t<POINT> 1.0\t 0.0\t 0.0 "
                                               "</POINT>\n\t<POINT> 0.0\t 1.0\t 0.0 </POINT>\n\t<VALUE> -1.0 "
                                               "</VALUE>\n</TRIANGLE> \n</SESSION>\n")
                                                  .c_str()),
                         5.0);
  // The base triangle has a negative value, so it gives the grid its box but is not counted. The
  // current triangle at 20 misses that box. The geometry is usable and nothing is counted, which
  // is a different status from a base without triangles.
  EXPECT_EQ(far.Compute(), tklVoxelComparison::kNothingCounted);
  EXPECT_FALSE(far.GetRange(nullptr, nullptr));
}

TEST_F(tklVoxelComparisonTest, SumsAreBitIdenticalForAnyThreadCount) {
  // A shell whose triangles carry values that do not add up exactly.
  vdtest::Part shell = vdtest::MakeSphericalShell(4.0, 5.0, 3);
  const long long n = vdtest::TriangleCount(shell);
  std::vector<double> values(static_cast<size_t>(n));
  // Neither 0.1 nor 1/3 has an exact double, so adding the same values in another order can change
  // the last bits of a sum. Round values would hide a dependence on the threads.
  for (long long i = 0; i < n; ++i) values[static_cast<size_t>(i)] = 0.1 * static_cast<double>(i % 97) + 1.0 / 3.0;
  const std::string current = Path("shell.xml");
  ASSERT_TRUE(tkltest::WritePartWithValues(shell, values, current));
  // The base gets values derived from the current ones, so the two sums of a cell differ and
  // mixing up the inputs would show.
  for (double& v : values) v = v * 0.7 + 0.01;
  const std::string base = Path("shell-base.xml");
  ASSERT_TRUE(tkltest::WritePartWithValues(shell, values, base));

  std::vector<std::vector<double>> sums;
  // The run with one thread comes first and is the reference for the others.
  for (int threads : {1, 2, 3, 8}) {
    tklVoxelGrid::SetThreadCount(threads);
    tklVoxelComparison comparison(current, base, 2.0);
    ASSERT_EQ(comparison.Compute(), tklVoxelComparison::kOk);
    const tklVoxelGrid& grid = comparison.GetGrid();
    std::vector<double> s;
    for (int k = 0; k < grid.GetCount(2); ++k)
      for (int j = 0; j < grid.GetCount(1); ++j)
        for (int i = 0; i < grid.GetCount(0); ++i) {
          // Sums are stored and not means or differences, because the division and subtraction
          // could round a deviation away.
          s.push_back(grid.GetCell(i, j, k)->GetSum(0));
          s.push_back(grid.GetCell(i, j, k)->GetSum(1));
        }
    sums.push_back(s);
  }
  for (size_t t = 1; t < sums.size(); ++t) {
    // The sizes must agree first, since the memcmp below reads the length of the first run from
    // both buffers.
    ASSERT_EQ(sums[t].size(), sums[0].size());
    // Comparing the bytes allows no tolerance, and it even tells 0.0 from -0.0.
    EXPECT_EQ(std::memcmp(sums[t].data(), sums[0].data(), sums[0].size() * sizeof(double)), 0) << "run " << t;
  }
}

}  // namespace
