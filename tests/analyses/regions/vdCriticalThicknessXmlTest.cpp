// The critical-thickness XML: golden files for Creo (relevant rows, summary, PLM), "Export
// Summary Only", CATIA (every row, nothing else) and the empty list; the attribute order read
// back; numbers, escaping, regions without an extreme item, and a failed save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <filesystem>
#include <string>
#include <vector>

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibFacet.h"
#include "regions/vdCriticalRegion.h"
#include "regions/vdCriticalRegionList.h"
#include "regions/vdCriticalThicknessXml.h"
#include "vdDisplayPrecision.h"
#include "vdRegionTestSupport.h"

namespace {

// A region at a given place with a given extreme value (held by a loose edge).
class PlacedRegion : public vdCriticalRegion {
 public:
  // The base is built before m_edge, so the extreme can only be set in the body. It points at this
  // object's own m_edge, so the region must stay in place while a list or an export uses it.
  PlacedRegion(const std::string& name, const char* status, std::array<double, 3> p, std::array<double, 3> n,
               double value, const std::string& comment)
      : vdCriticalRegion(name, nullptr, vdMakeColorRef(128, 128, 10)), m_point(p), m_normal(n) {
    SetStatusFromKey(status);
    SetComment(comment);
    m_edge.SetDisplayValue(value);
    SetExtreme(&m_edge);
  }
  vdAnalysisKind GetKind() const override { return vdKindThickness; }
  void Select(double*) override {}
  // Without an extreme item both arrays stay untouched and the result is false, although m_point
  // and m_normal still hold values.
  bool GetLocation(double* point, double* normal) override {
    if (!GetExtremeItem()) return false;
    for (int i = 0; i < 3; ++i) {
      point[i] = m_point[i];
      normal[i] = m_normal[i];
    }
    return true;
  }
  void ExportTo(vdCriticalRegionRecord*) override {}
  bool ImportFrom(const vdCriticalRegionRecord&) override { return false; }
  void ComputeArea() override {}
  void Draw(bool) override {}
  void DrawHighlighted(bool) override {}
  // Makes GetLocation fail from here on, which is how a test gets a region with no place.
  void DropExtreme() { SetExtreme(nullptr); }

 protected:
  void GrowBoxBy(rwtklEntity*) override {}

 private:
  std::array<double, 3> m_point;
  std::array<double, 3> m_normal;
  rwtklEdge m_edge;
};

QByteArray Golden(const char* name) {
  const std::filesystem::path path = std::filesystem::path(VD_REGIONS_GOLDEN_DIR) / name;
  QFile f(QString::fromStdString(path.string()));
  // An ASSERT cannot be used in a function that returns a value. A missing file is therefore
  // recorded as a failure and the read gives empty bytes, so the caller's comparison fails too.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
  return f.readAll();
}

// Element names and their attribute names, in file order.
std::vector<std::string> Shape(const QByteArray& bytes) {
  std::vector<std::string> out;
  QXmlStreamReader r(bytes);
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    std::string line = r.name().toString().toStdString() + ":";
    // The space goes before each name, so an element without attributes ends at the colon, as in
    // "PLM:".
    for (const auto& a : r.attributes()) line += " " + a.name().toString().toStdString();
    out.push_back(line);
  }
  // The reader also reports its end after a parse error, so without this check a truncated
  // document would pass as a shorter shape.
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
  return out;
}

// Three regions, of which a and c are "Relevant" and b is not, plus export inputs with fixed user
// and time so that the output can be compared byte for byte with the golden files.
class CriticalThicknessXml : public ::testing::Test {
 protected:
  CriticalThicknessXml()
      : a("Area.0", "Relevant", {1.5, -2.25, 10.0}, {0.0, 0.0, -1.0}, 0.6, "near the gate"),
        b("Area.1", "Not Inspected", {3.0, 4.0, 5.0}, {1.0, 0.0, 0.0}, 0.75, ""),
        c("Rib & Boss <2>", "Relevant", {12.5, 0.0, 0.0}, {0.0, 1.0, 0.0}, 0.8, "say \"hi\"") {
    in.cadName = vdCadNameCreo;
    in.minimum = 0.6;
    // The largest row value is 0.8, so 5.0 and the average of 2.5 are inputs of their own and do
    // not follow from the rows.
    in.maximum = 5.0;
    in.average = 2.5;
    in.plmTracking = true;
    in.logUserInfo = true;
    in.logDateTime = true;
    in.userName = QStringLiteral("jdoe");
    in.dateTime = QStringLiteral("03/14/2026 09:26:53");
  }
  // Points at the fixture's own members, so a status changed in a test is seen by the next export.
  std::vector<vdCriticalRegion*> Rows() { return {&a, &b, &c}; }

  PlacedRegion a, b, c;
  vdCriticalThicknessExportInputs in;
};

const std::string kDetails = "VDAnnotationDetails: Title CoordX CoordY CoordZ NormX NormY NormZ Thickness Units Comment";
const std::string kSummary = "VDAnnotationSummary: Title T_min T_max T_avg Units";

}  // namespace

TEST_F(CriticalThicknessXml, CreoWritesTheRelevantRowsThenTheSummaryAndThePlmElement) {
  const QByteArray bytes = vdCriticalThicknessXmlBytes(Rows(), in);
  EXPECT_EQ(bytes.toStdString(), Golden("creo_relevant.xml").toStdString());
  // Two detail rows for three regions: b is "Not Inspected" and is left out.
  EXPECT_EQ(Shape(bytes), (std::vector<std::string>{"VDAnnotationData:", kDetails, kDetails, kSummary,
                                                    "PLM: VD_User VD_Time"}));
}

TEST_F(CriticalThicknessXml, ExportSummaryOnlyWritesNoDetails) {
  in.summaryOnly = true;
  EXPECT_EQ(vdCriticalThicknessXmlBytes(Rows(), in).toStdString(), Golden("creo_summary_only.xml").toStdString());
  // No relevant row (a list filtered to "Irrelevant"): the summary all the same.
  in.summaryOnly = false;
  a.SetStatusFromKey("Irrelevant");
  c.SetStatusFromKey("Irrelevant");
  // Only the list without relevant rows still gets a summary; a list with no regions at all gives
  // the bare root, as the empty-list test shows.
  EXPECT_EQ(Shape(vdCriticalThicknessXmlBytes({&a, &c}, in)),
            (std::vector<std::string>{"VDAnnotationData:", kSummary, "PLM: VD_User VD_Time"}));
}

TEST_F(CriticalThicknessXml, CatiaWritesEveryRowAndNoSummary) {
  in.cadName = QStringLiteral("CATIA");
  in.summaryOnly = true;  // only Creo honours it
  // c goes to "Irrelevant" and back, so b alone ends with another status than in the fixture, and
  // its row must still appear.
  c.SetStatusFromKey("Irrelevant");
  c.SetStatusFromKey("Relevant");
  b.SetStatusFromKey("Irrelevant");
  EXPECT_EQ(vdCriticalThicknessXmlBytes(Rows(), in).toStdString(), Golden("catia_all_rows.xml").toStdString());
}

TEST_F(CriticalThicknessXml, AnEmptyListGivesTheEmptyRootForEveryCadSystem) {
  EXPECT_EQ(vdCriticalThicknessXmlBytes({}, in).toStdString(), Golden("empty.xml").toStdString());
  in.cadName = QStringLiteral("CATIA");
  EXPECT_EQ(vdCriticalThicknessXmlBytes({}, in).toStdString(), Golden("empty.xml").toStdString());
}

TEST_F(CriticalThicknessXml, PlmFollowsItsSwitches) {
  // Leaves out the detail rows, so the shapes below differ only in the PLM element.
  in.summaryOnly = true;
  in.logUserInfo = false;
  in.logDateTime = false;
  // With tracking on and both log switches off the element is still written, just without
  // attributes.
  EXPECT_EQ(Shape(vdCriticalThicknessXmlBytes(Rows(), in)), (std::vector<std::string>{"VDAnnotationData:", kSummary, "PLM:"}));
  in.logDateTime = true;
  EXPECT_EQ(Shape(vdCriticalThicknessXmlBytes(Rows(), in)),
            (std::vector<std::string>{"VDAnnotationData:", kSummary, "PLM: VD_Time"}));
  // logDateTime is still true here, so tracking alone decides whether the element exists.
  in.plmTracking = false;
  EXPECT_EQ(Shape(vdCriticalThicknessXmlBytes(Rows(), in)), (std::vector<std::string>{"VDAnnotationData:", kSummary}));
}

TEST_F(CriticalThicknessXml, NumbersArePaddedToFourAndTextsEscapedWithoutForbiddenCharacters) {
  in.cadName = QStringLiteral("CATIA");
  in.precision = 1;
  // The literal is split because "\x017" would be read as one hex escape that swallows the 7. The
  // comment mixes a line feed and a tab, which XML allows, with \x1F, which it forbids, and a
  // two-byte UTF-8 letter.
  PlacedRegion odd("Area.\x01" "7", "Relevant", {0.5, -0.5, 1234.5}, {0.0, 0.0, 1.0}, 0.5,
                   "line\none\ttab\x1F & \xC3\xA9");
  const QByteArray bytes = vdCriticalThicknessXmlBytes({&odd}, in);
  const std::string text = bytes.toStdString();
  // The width of four is a minimum: 0.5 gets one leading space, -0.5 fits exactly and 1234.5 is
  // written whole.
  EXPECT_NE(text.find("CoordX=\" 0.5\" CoordY=\"-0.5\" CoordZ=\"1234.5\""), std::string::npos) << text;
  EXPECT_NE(text.find("Thickness=\" 0.5\""), std::string::npos);
  EXPECT_NE(text.find("Title=\"Area.7\""), std::string::npos);
  // Parsed back because a reader turns a raw line feed or tab in an attribute into a space; they
  // survive only when written as character references.
  QXmlStreamReader r(bytes);
  QString comment;
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("VDAnnotationDetails"))
      comment = r.attributes().value(QLatin1String("Comment")).toString();
  ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
  EXPECT_EQ(comment, QString::fromUtf8("line\none\ttab & \xC3\xA9"));
}

TEST_F(CriticalThicknessXml, ARegionWithoutAnExtremeItemLiesAtTheOrigin) {
  in.cadName = QStringLiteral("CATIA");
  // The fixture places a at 1.5, -2.25, 10, so the zeros below cannot come from its stored point.
  a.DropExtreme();
  const std::string text = vdCriticalThicknessXmlBytes({&a}, in).toStdString();
  EXPECT_NE(text.find("CoordX=\"0.00\" CoordY=\"0.00\" CoordZ=\"0.00\" NormX=\"0.00\" NormY=\"0.00\" NormZ=\"0.00\""),
            std::string::npos)
      << text;
}

TEST_F(CriticalThicknessXml, ADetectedRegionIsExportedAtItsExtremeFacetsRayOrigin) {
  vdSetDisplayPrecision(2);
  vdregiontest::Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  // The wall values must be computed before FindBelow, which picks facets by them.
  vdregiontest::ComputeRay(s.h());
  vdregiontest::TestHost host;
  host.session = s.h();
  vdICriticalRegionList* list = nullptr;
  vdCreateCriticalRegionList(&list, vdKindThickness, &host);
  // Both bosses, 0.6 and 0.8, lie below 1.0. The thinner one comes first, hence the 0.60 expected
  // for index 0.
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 2);
  list->GetAt(0)->SetName("Gate wall");
  in.cadName = QStringLiteral("CATIA");
  const std::string text = vdCriticalThicknessXmlBytes({list->GetAt(0)}, in).toStdString();
  auto* f = static_cast<rwtklLibFacet*>(list->GetAt(0)->GetExtremeItem());
  double origin[3], normal[3];
  f->GetRayOrigin(origin);
  f->GetNormal(normal);
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "Title=\"Gate wall\" CoordX=\"%4.2f\" CoordY=\"%4.2f\" CoordZ=\"%4.2f\" NormX=\"%4.2f\" NormY=\"%4.2f\" "
                "NormZ=\"%4.2f\" Thickness=\"0.60\"",
                origin[0], origin[1], origin[2], normal[0], normal[1], normal[2]);
  EXPECT_NE(text.find(expected), std::string::npos) << text << "\n" << expected;
  // The list works on the host and the session's facets, so it is emptied and deleted before those
  // locals go out of scope.
  list->Clear();
  vdDeleteCriticalRegionList(&list, vdKindThickness);
}

TEST_F(CriticalThicknessXml, SavesThroughATemporaryFileAndReportsAFailedSaveWithItsPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("regions.xml"));
  QString error;
  ASSERT_TRUE(vdWriteCriticalThicknessXml(path, Rows(), in, &error)) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), Golden("creo_relevant.xml").toStdString());
  f.close();
  // The target must be the only file left, so the temporary one has been renamed or removed by the
  // time the call returns.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("regions.xml")});

  // The parent folders do not exist, so the save cannot create its file; the call must neither
  // succeed nor make the folders and file itself.
  const QString missing = dir.filePath(QStringLiteral("no/such/folder/regions.xml"));
  EXPECT_FALSE(vdWriteCriticalThicknessXml(missing, Rows(), in, &error));
  EXPECT_TRUE(error.contains(missing)) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(missing));
}
