// The ".tck" and ".tckf" diagnostic tables, written through the debug settings ("debug.hvs"
// beside the program) as a user in diagnostic mode gets them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/vdDebugLog.h"
#include "common/vdMultiProgressIndicator.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "tckTestSupport.h"
#include "thickness/tckComputation.h"
#include "thickness/tckProgress.h"
#include "vdSeams.h"
#include "vdTestParts.h"

namespace {

// A client that takes the default (program-wide) answers for the table paths and "detail".
class DebugClient : public tcktest::Client {
 public:
  using tcktest::Client::Client;
  // The qualified calls skip the overrides in tcktest::Client, which return plain fields that
  // start as off and empty, and reach the bodies in tckIComputationClient; otherwise the debug
  // settings could not affect these tests.
  bool IsDetail() override { return tckIComputationClient::IsDetail(); }
  QString GetFacetTablePath() override { return tckIComputationClient::GetFacetTablePath(); }
  QString GetFaceTablePath() override { return tckIComputationClient::GetFaceTablePath(); }
};

// Each test gets its own temporary folder, which is both the program folder holding debug.hvs and
// the folder the tables go to; the active model name gives the files their stem, plate.
class tckTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    vdSetProgramFolder(dir.path());
    vdSetActiveModelNameSource([] { return QStringLiteral("plate"); });
  }
  // Both settings are program-wide, so they are undone here, before the folder is deleted along
  // with the fixture.
  void TearDown() override {
    vdSetProgramFolder(QString());
    vdSetActiveModelNameSource(nullptr);
  }
  // The first line of debug.hvs names the output folder; the second is DETAIL for ray records or
  // empty for short rows. The file closes when f goes out of scope, so the text is written out
  // before a run reads it.
  void WriteDebugSettings(const QByteArray& secondLine) {
    QFile f(dir.filePath("debug.hvs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dir.path().toUtf8() + "\n" + secondLine + "\n");
  }
  // A table that was not written reads as a marker, which keeps it apart from one that exists but
  // is empty.
  QString Read(const char* extension) {
    QFile f(dir.filePath(QStringLiteral("plate") + QLatin1String(extension)));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
  }
  // The weights of the four progress stages add up to 100. The computation is not handed the
  // progress objects; they are declared before it and so outlive it.
  bool Run(DebugClient& client) {
    const int weights[4] = {8, 2, 15, 75};
    vdMultiProgressIndicator indicator(4, weights);
    tckProgress progress(&indicator);
    tckComputation computation(&client);
    return computation.Run();
  }
  QTemporaryDir dir;
};

// A 10 x 10 x 2 plate, two triangles a face, by ray: 2 across the z faces, 10 across the others.
const char* const kFaceTable =
    "FaceID\t\t\t\t:   0\nAvg\t\t\t\t:10.00000\nMin\t\t\t\t:10.00000\nMax\t\t\t\t:10.00000\n"
    "Sliver \t\t\t\t:0\nInvalid \t\t\t:0\nValid\t\t\t\t:2\nTotal Facets\t \t\t:2\n"
    "---------------------------------------------------\n";

TEST_F(tckTables, ShortRowsWithoutDetail) {
  WriteDebugSettings("");
  DebugClient client(vdtest::MakeBox(10.0, 10.0, 2.0, 10.0));
  ASSERT_TRUE(Run(client));
  const QString tck = Read(".tck");
  const QString expectedHead =
      "Method : Ray-Method\nSphere Accuracy: 0.01000\n"
      "\n--------------------------------------\nTabular value in 'mm' and 'degrees'\n"
      "---------------------------------------\n"
      "FaceID\tFacetID "
      "RayID\tThickness\tAngle\t\tsrcX\t\tsrcY\t\tsrcZ\t\ttgtX\t\ttgtY\t\ttgtZ\t\tSphere-X\t\t\t"
      "Sphere-Y\t\t\tSphere-Z\n\n"
      "   0\t   0\t  -1\t  10.00000\n   0\t   1\t  -1\t  10.00000\n"
      "   1\t   2\t  -1\t  10.00000\n   1\t   3\t  -1\t  10.00000\n"
      "   2\t   4\t  -1\t  10.00000\n   2\t   5\t  -1\t  10.00000\n"
      "   3\t   6\t  -1\t  10.00000\n   3\t   7\t  -1\t  10.00000\n"
      "   4\t   8\t  -1\t   2.00000\n   4\t   9\t  -1\t   2.00000\n"
      "   5\t  10\t  -1\t   2.00000\n   5\t  11\t  -1\t   2.00000\n"
      "\nSliver Triangle Count\t\t: 0       \nInvalid Thickness Triangle Count: 0       \n"
      "Valid Thickness Triangle Count\t: 12      \nNot Analyzed Triangle Count\t: 0       \n"
      "Minimum Thickness\t\t:    2.00000 mm\nMaximum Thickness\t\t:   10.00000 mm\n"
      "Average Thickness\t\t:    7.33333 mm\n";
  // The whole file is compared, so spacing counts too. Eight facets of 10 and four of 2 give the
  // average, 88 / 12 = 7.33333.
  EXPECT_EQ(tck.toStdString(), expectedHead.toStdString());

  const QString tckf = Read(".tckf");
  ASSERT_TRUE(tckf.startsWith(QString::fromLatin1(kFaceTable))) << tckf.toStdString();
  const QString tail =
      "FaceID\t\t\t\t:   5\nAvg\t\t\t\t: 2.00000\nMin\t\t\t\t: 2.00000\nMax\t\t\t\t: 2.00000\n"
      "Sliver \t\t\t\t:0\nInvalid \t\t\t:0\nValid\t\t\t\t:2\nTotal Facets\t \t\t:2\n"
      "---------------------------------------------------\n"
      "\n---------------------------------------------------\n"
      "Min Thickness of the Body\t: 2.00000\nMax Thickness of the Body\t:10.00000\n"
      "Total Facets in the Body\t:      12\nInvalid Facets the Body\t\t:       0\n"
      "---------------------------------------------------\n";
  EXPECT_TRUE(tckf.endsWith(tail)) << tckf.toStdString();
  // No temporary file is left beside the tables.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);  // debug.hvs, .tck, .tckf
}

TEST_F(tckTables, RayRecordsWithDetail) {
  WriteDebugSettings("DETAIL");
  DebugClient client(vdtest::MakeBox(10.0, 10.0, 2.0, 10.0));
  ASSERT_TRUE(Run(client));
  const QStringList lines = Read(".tck").split(u'\n');
  // The loop below reads up to index 19, so a shorter file must stop the test here. Index 6 is the
  // column heading.
  ASSERT_GT(lines.size(), 20);
  EXPECT_TRUE(
      lines[6].endsWith(QStringLiteral("Sphere-Z\t\t\tNormal-A\t\tNormal-B\t\tNormal-C\t\tHitRay-A\t\tHitRay-"
                                       "B\t\tHitRay-C\t\tOtherRay-A\tOtherRay-B\t"
                                       "OtherRay-C")));
  // Rows 8.. are the twelve facets: face id, facet id, ray id, thickness, angle, source, target,
  // sphere centre (an unused point is 1e9), normal, hit ray, other ray.
  for (int row = 0; row < 12; ++row) {
    SCOPED_TRACE(row);
    // Skipping empty parts makes a run of tabs count as one separator. The 5 leading cells and six
    // groups of three coordinates make 5 + 18 = 23, so index 13 is the third coordinate of the
    // sphere centre.
    const QStringList cells = lines[8 + row].split(u'\t', Qt::SkipEmptyParts);
    ASSERT_EQ(cells.size(), 23);
    EXPECT_EQ(cells[1].trimmed().toInt(), row);
    EXPECT_EQ(cells[3].trimmed(), row >= 8 ? QStringLiteral("2.00000") : QStringLiteral("10.00000"));
    EXPECT_EQ(cells[4].trimmed(), QStringLiteral("0.00"));     // the opposite wall is parallel
    EXPECT_EQ(cells[13], QStringLiteral("1000000000.00000"));  // "%010.5f" of the unused centre
  }
}

// No debug.hvs is written here; the run must still succeed and leave neither table.
TEST_F(tckTables, NoTablesWithoutTheDebugSettings) {
  DebugClient client(vdtest::MakeBox(10.0, 10.0, 2.0, 10.0));
  ASSERT_TRUE(Run(client));
  EXPECT_EQ(Read(".tck"), QStringLiteral("<missing>"));
  EXPECT_EQ(Read(".tckf"), QStringLiteral("<missing>"));
}

TEST_F(tckTables, CountsOfSliversInvalidAndExcluded) {
  WriteDebugSettings("");
  DebugClient client(vdtest::MakeBox(10.0, 10.0, 2.0, 10.0));
  tckComputation computation(&client);
  // Valid in ".tck": the contact and the 4, 4, 6, 6, 2, 2, 2 (mean 26 / 8).
  const double values[12] = {-3, -2, -1, 0, 4, 4, 6, 6, 2, 2, 2, 2};
  int i = 0;
  // The walk goes face by face with two facets each, so face 0 gets -3 and -2 and face 1 gets -1
  // and 0.
  tcktest::ForEachFacet(client.handle, [&](rwtklLibFace*, rwtklLibFacet* facet) {
    facet->SetDisplayValue(values[i]);
    facet->SetExcluded(i == 11 ? 1 : 0);  // one excluded 2
    ++i;
  });
  // The range step and the writer work directly on the values set by hand, since Run would compute
  // its own. The single writer call yields both tables.
  computation.ComputeRange();
  computation.WriteFacetTable();
  const QString tck = Read(".tck");
  // The four counts add up to the 12 facets: the excluded 2 joins the -1 as not analyzed. The
  // contact's 0 counts in the average, 3.25, but not in the minimum, which stays 2.
  EXPECT_TRUE(tck.contains(
      QStringLiteral("Sliver Triangle Count\t\t: 1       \nInvalid Thickness Triangle Count: 1       \n"
                     "Valid Thickness Triangle Count\t: 8       \nNot Analyzed Triangle Count\t: 2       \n"
                     "Minimum Thickness\t\t:    2.00000 mm\nMaximum Thickness\t\t:    6.00000 mm\n"
                     "Average Thickness\t\t:    3.25000 mm\n")))
      << tck.toStdString();
  // The face table ignores the marks; a contact (0) is not valid there.
  const QString tckf = Read(".tckf");
  // Face 0 has no valid facet, and its average, minimum and maximum are then printed as 0.
  EXPECT_TRUE(tckf.startsWith(
      QStringLiteral("FaceID\t\t\t\t:   0\nAvg\t\t\t\t: 0.00000\nMin\t\t\t\t: 0.00000\nMax\t\t\t\t: 0.00000\n"
                     "Sliver \t\t\t\t:1\nInvalid \t\t\t:1\nValid\t\t\t\t:0\nTotal Facets\t \t\t:2\n")))
      << tckf.toStdString();
  // The body's count takes in the four values that are not above zero: -3, -2, -1 and the contact.
  EXPECT_TRUE(tckf.contains(QStringLiteral("Invalid Facets the Body\t\t:       4\n"))) << tckf.toStdString();
}

}  // namespace
