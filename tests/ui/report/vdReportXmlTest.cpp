// The report text: golden texts for each kind of entry, escaping and encoding.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "report/vdReportEntry.h"
#include "report/vdReportFakes.h"
#include "report/vdReportTestRegions.h"
#include "report/vdReportXml.h"

namespace {

// The folder must be set here, because building the text also writes the pictures into it. A
// precision of 2 turns a value such as 2.5 into "2.50".
vdReportWriteContext Context(const QString& folder) {
  vdReportWriteContext c;
  c.folder = folder;
  c.userName = QStringLiteral("tester");
  c.dateText = QStringLiteral("12/19/2026");
  c.displayPrecision = 2;
  c.modelUnitName = QStringLiteral("mm");
  return c;
}

// The three pictures are the preview, the legend and the model, in that order, each with its own
// size.
std::unique_ptr<vdReportEntry> MakeEntry(const QString& title, const QString& remarks, const vdReportSource& s) {
  auto e = std::make_unique<vdReportEntry>(title, remarks, QImage(4, 4, QImage::Format_RGB32),
                                           QImage(3, 5, QImage::Format_RGB32), QImage(6, 4, QImage::Format_RGB32));
  e->FillFrom(s);
  return e;
}

// The text of one entry, built into a fresh folder.
QString Build(const vdReportEntry& entry, QTemporaryDir& dir) {
  vdReportWriteContext c = Context(dir.path());
  const vdReportEntry* list[] = {&entry};
  // The builder takes a list of non-const pointers, hence the cast. The caller owns the folder, so
  // the pictures are still there to be checked after this returns.
  return vdReportBuildXml(std::vector<vdReportEntry*>{const_cast<vdReportEntry*>(list[0])}, &c);
}

// The opening shared by all the golden texts. The comparison is exact, so its spaces count, and
// the root element stays open for each test to close.
const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><!--  Edited with XML Spy v4.2  --> "
    "<?xml-stylesheet type=\"text/xsl\" href=\"right.xsl\"?><analysis_root>";

TEST(vdReportXmlTest, RayEntryGolden) {
  vdFakeAnalysis a;
  // A probed point sets IsPointselected to 1 and brings in the thickness and coordinates: 2.5 at
  // (1, 2, 3.5) becomes 2.50 at 1.00, 2.00 and 3.50.
  a.view.probed = true;
  a.view.point = rwtklVector(1.0, 2.0, 3.5);
  a.view.value = 2.5;
  auto e = MakeEntry(QStringLiteral("Ray 1"), QStringLiteral("first"), a.Source());
  QTemporaryDir dir;
  const QString golden = QString::fromLatin1(kHead) +
      "<analysis Type='ThickCheck'><identity>Ray 1</identity><remarks>first</remarks>"
      "<created_by>tester</created_by><created_on>12/19/2026</created_on>"
      "<input_parameters><stl_partname>plate</stl_partname><version>CATIA V5, Vandrel 2.5 SP1</version>"
      "<isResolution>0</isResolution><step_value>0.10 mm</step_value><sag_value>0.01 mm</sag_value>"
      "<analysis_type>Thickness Checker</analysis_type><intelligent_mode>OFF </intelligent_mode>"
      "<method>Ray Method</method><isIgnoreThickness>0</isIgnoreThickness>"
      "<ignore_thickness_at_edges_below>-</ignore_thickness_at_edges_below>"
      "<settings_file>tarnsettings.vdopt</settings_file></input_parameters>"
      "<results><unitsystem>mm</unitsystem><minimum_thickness>1.25</minimum_thickness>"
      "<maximum_thickness>4.50</maximum_thickness><average_thickness>2.88</average_thickness></results>"
      "<Pointselection_Parameters><IsPointselected>1</IsPointselected><IsSphereorRayMethod>0</IsSphereorRayMethod>"
      "<Thickness>2.50</Thickness><CoordinateX>1.00</CoordinateX><CoordinateY>2.00</CoordinateY>"
      "<CoordinateZ>3.50</CoordinateZ></Pointselection_Parameters>"
      "<view><imageClrBand>Ray 1_ClrBnd.bmp</imageClrBand><imageModel>Ray 1_Model.bmp</imageModel></view>"
      "</analysis></analysis_root>";
  // Build must run before the file checks below, since it is what writes the pictures.
  EXPECT_EQ(Build(*e, dir), golden);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Ray 1_Model.bmp"))));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Ray 1_ClrBnd.bmp"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Ray 1.bmp"))));  // the preview stays in memory
}

TEST(vdReportXmlTest, SphereEntryGolden) {
  vdFakeAnalysis a;
  vdReportSource s = a.Source();
  // Method 1 together with the contact flag gives "Sphere Method (Contact Distance)" and sets
  // IsSphereorRayMethod to 1; the ray entry above has 0 there.
  s.method = 1;
  s.contactDistance = true;
  // This is set after the source was taken and still reaches the text, so the source refers to the
  // fake's document instead of holding a copy of this value. It replaces the "-" of the ray entry
  // with 0.50 mm.
  a.doc.ignoreEdges = 1;
  a.view.probed = true;
  // Five parallel columns: diameter, contact distance, X, Y and Z. Index 0 gives diameter 2.00,
  // distance 1.00 and the point 0.00, 1.00, 2.00, with the distance written first. Index 1 has
  // 3.0, 1.5, 10.0 and 11.0 but no Z, so no second Entry2 appears.
  a.view.spheres[0] = {2.0, 3.0};
  a.view.spheres[1] = {1.0, 1.5};
  a.view.spheres[2] = {0.0, 10.0};
  a.view.spheres[3] = {1.0, 11.0};
  a.view.spheres[4] = {2.0};  // one short: only the first sphere is complete
  // Mode 1 replaces the step and sag values with one percentage. It is written as a whole number
  // whatever the display precision, so 75.4 becomes "75 %".
  s.header.SetMode(1);
  s.header.SetResolution(75.4);
  auto e = MakeEntry(QStringLiteral("S"), QString(), s);
  QTemporaryDir dir;
  const QString golden = QString::fromLatin1(kHead) +
      "<analysis Type='ThickCheck'><identity>S</identity><remarks></remarks>"
      "<created_by>tester</created_by><created_on>12/19/2026</created_on>"
      "<input_parameters><stl_partname>plate</stl_partname><version>CATIA V5, Vandrel 2.5 SP1</version>"
      "<isResolution>1</isResolution><resolution>75 %</resolution>"
      "<analysis_type>Thickness Checker</analysis_type><intelligent_mode>OFF </intelligent_mode>"
      "<method>Sphere Method (Contact Distance)</method><isIgnoreThickness>1</isIgnoreThickness>"
      "<ignore_thickness_at_edges_below>0.50 mm</ignore_thickness_at_edges_below>"
      "<settings_file>tarnsettings.vdopt</settings_file></input_parameters>"
      "<results><unitsystem>mm</unitsystem><minimum_thickness>1.25</minimum_thickness>"
      "<maximum_thickness>4.50</maximum_thickness><average_thickness>2.88</average_thickness></results>"
      "<Pointselection_Parameters><IsPointselected>1</IsPointselected><IsSphereorRayMethod>1</IsSphereorRayMethod>"
      "<Entry2><SrNo>1</SrNo><ContactDistance>1.00</ContactDistance><Diameter>2.00</Diameter>"
      "<CoordinateX>0.00</CoordinateX><CoordinateY>1.00</CoordinateY><CoordinateZ>2.00</CoordinateZ></Entry2>"
      "</Pointselection_Parameters>"
      "<view><imageClrBand>S_ClrBnd.bmp</imageClrBand><imageModel>S_Model.bmp</imageModel></view>"
      "</analysis></analysis_root>";
  EXPECT_EQ(Build(*e, dir), golden);
}

TEST(vdReportXmlTest, CriticalSection3DEntryGolden) {
  vdFakeAnalysis a;
  a.tool.name = QStringLiteral("Section Thickness");
  // The plane brings in the plane creation block, whose points and offset are written with six
  // decimals instead of the display precision.
  a.doc.plane = &a.plane;
  // The probed point itself is left alone, so its coordinates come out as 0.00 beside the
  // thickness of 1.50.
  a.view.probed = true;
  a.view.value = 1.5;
  // The tool gets only a raw pointer to this list, so the local must outlive the filling and the
  // building. Both limits are exact as floats and print as 0.25 and 0.50, and the comment a<b must
  // come out as a&lt;b.
  auto regions = vdMakeTestRegionList({{"Region 1", true, 0.25f, 0.5f, 3.0, "a<b"}});
  a.tool.regions = regions.get();
  vdReportSource s = a.Source();
  s.toolName = a.tool.name;
  // With -1 the method reads "Advancing WaveFront", while IsSphereorRayMethod stays 0 as for a
  // ray.
  s.method = -1;
  // Critical mode gives the entry its CriticalThicknessAtSection3D type and, as checked at the
  // end, keeps the legend picture from being written.
  s.criticalMode = true;
  s.hasCriticalPanel = true;
  // Free text from the panel is escaped too: the ampersand becomes &amp; and the unit is added
  // after it. The area text gets a trailing space and no unit.
  s.criticalRangeText = QStringLiteral("Between 0.1 & 0.6");
  s.criticalAreaText = QStringLiteral("0.5");
  auto e = MakeEntry(QStringLiteral("Sec"), QStringLiteral("r"), s);
  QTemporaryDir dir;
  const QString golden = QString::fromLatin1(kHead) +
      "<analysis Type='CriticalThicknessAtSection3D'><identity>Sec</identity><remarks>r</remarks>"
      "<created_by>tester</created_by><created_on>12/19/2026</created_on>"
      "<input_parameters><stl_partname>plate</stl_partname><version>CATIA V5, Vandrel 2.5 SP1</version>"
      "<isResolution>0</isResolution><step_value>0.10 mm</step_value><sag_value>0.01 mm</sag_value>"
      "<analysis_type>3D Thickness at Section</analysis_type><method>Advancing WaveFront</method>"
      "<plane_creation>Three Point</plane_creation><IsThreePoint>1</IsThreePoint>"
      "<point1>0.000000,0.000000,1.000000</point1><point2>1.000000,0.000000,1.000000</point2>"
      "<point3>0.000000,1.000000,1.000000</point3><Offset>2.500000</Offset>"
      "<profile_resolution> Medium</profile_resolution> "
      "<thickness_range>Between 0.1 &amp; 0.6 mm</thickness_range><areas_greater_than>0.5 </areas_greater_than>"
      "<settings_file>tarnsettings.vdopt</settings_file></input_parameters>"
      "<results><unitsystem>mm</unitsystem><minimum_thickness>1.25</minimum_thickness>"
      "<maximum_thickness>4.50</maximum_thickness><average_thickness>2.88</average_thickness></results>"
      "<Pointselection_Parameters><IsPointselected>1</IsPointselected><IsSphereorRayMethod>0</IsSphereorRayMethod>"
      "<Thickness>1.50</Thickness><CoordinateX>0.00</CoordinateX><CoordinateY>0.00</CoordinateY>"
      "<CoordinateZ>0.00</CoordinateZ></Pointselection_Parameters>"
      "<region_details><Isregion>1</Isregion><region>Region 1</region><minThickness>0.25</minThickness>"
      "<maxThickness>0.50</maxThickness><area>3.00</area><Comments>a&lt;b</Comments></region_details>"
      "<view><imageClrBand>Sec_ClrBnd.bmp</imageClrBand><imageModel>Sec_Model.bmp</imageModel></view>"
      "</analysis></analysis_root>";
  EXPECT_EQ(Build(*e, dir), golden);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Sec_Model.bmp"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Sec_ClrBnd.bmp"))));  // critical: no legend picture
}

TEST(vdReportXmlTest, GapEntryGolden) {
  vdFakeAnalysis a;
  // The tool name picks the kind of entry, and its dots are part of the name. A gap entry has
  // deviations in place of thicknesses, and neither an average nor a point block.
  a.tool.name = QStringLiteral("Gap Analysis ...");
  // The two part names go into the text as they are. The .STL reference gets "-" as its version,
  // the .vd part an empty one.
  a.tool.reference = QStringLiteral("x.STL");
  a.tool.compare = QStringLiteral("y.vd");
  vdReportSource s = a.Source();
  s.toolName = a.tool.name;
  auto e = MakeEntry(QStringLiteral("Gap"), QStringLiteral("g"), s);
  QTemporaryDir dir;
  const QString golden = QString::fromLatin1(kHead) +
      "<analysis Type='GapAnalysisCheck'><identity>Gap</identity><remarks>g</remarks>"
      "<created_by>tester</created_by><created_on>12/19/2026</created_on>"
      "<input_parameters><partname_ref>x.STL</partname_ref><partname_comp>y.vd</partname_comp>"
      "<version_ref>-</version_ref><version_comp></version_comp>"
      "<minimum_deviation>0.05mm</minimum_deviation></input_parameters>"
      "<results><unitsystem>mm</unitsystem><minimum_deviation>1.25</minimum_deviation>"
      "<maximum_deviation>4.50</maximum_deviation></results>"
      "<view><imageClrBand>Gap_ClrBnd.bmp</imageClrBand><imageModel>Gap_Model.bmp</imageModel></view>"
      "</analysis></analysis_root>";
  EXPECT_EQ(Build(*e, dir), golden);
}

TEST(vdReportXmlTest, EscapedLatin1TextParsesBackToTheSameTexts) {
  vdFakeAnalysis a;
  // Left unescaped, this title would close its own element and open an element x, which the loop
  // below checks for.
  const QString title = QStringLiteral("A & <B> \"q\" 'é' €</identity><x>");
  // The character \x01 is not allowed in XML 1.0, so it must vanish. The spaces on both sides of
  // it remain, which is why the expected text has two before "end".
  const QString remarks = QStringLiteral("r & < > é € \x01 end");
  auto e = MakeEntry(title, remarks, a.Source());
  QTemporaryDir dir;
  const QByteArray bytes = vdReportEncodeLatin1(Build(*e, dir));
  // The euro sign has no place in ISO-8859-1, so it must be written as a character reference; e
  // acute has one and stays a single byte.
  EXPECT_TRUE(bytes.contains("&#8364;"));   // the euro sign as a reference
  EXPECT_TRUE(bytes.contains("\xE9"));       // e acute as one byte
  EXPECT_FALSE(bytes.contains("\x01"));
  // The reader gets the raw bytes and decodes them by the encoding named in the prologue, so a
  // mismatch between the two would spoil the accents.
  QXmlStreamReader reader(bytes);
  QString identity, remark;
  int analyses = 0;
  while (!reader.atEnd()) {
    // Only start elements matter here. readElementText moves on to the matching end tag, so the
    // loop carries on after the element it has read.
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == QLatin1String("analysis")) ++analyses;
    else if (reader.name() == QLatin1String("identity")) identity = reader.readElementText();
    else if (reader.name() == QLatin1String("remarks")) remark = reader.readElementText();
    else EXPECT_NE(reader.name(), QLatin1String("x"));
  }
  // Checked before the texts, because a parse error also ends the loop and would leave them empty
  // or incomplete.
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(analyses, 1);
  EXPECT_EQ(identity, title);
  EXPECT_EQ(remark, QStringLiteral("r & < > é €  end"));
}

TEST(vdReportXmlTest, PictureStemsStayInsideAndApart) {
  QTemporaryDir dir;
  // All five calls share this context, because it is what remembers the stems already taken: Same,
  // then Same_2, then Same_3.
  vdReportWriteContext c = Context(dir.path());
  const vdReportImageFiles a = vdReportMakeImageFiles(QStringLiteral("../x"), &c);
  // The slash, the backslash and the tab each become one underscore, giving a_b_c_d.
  const vdReportImageFiles b = vdReportMakeImageFiles(QStringLiteral("a/b\\c\td"), &c);
  const vdReportImageFiles c1 = vdReportMakeImageFiles(QStringLiteral("Same"), &c);
  const vdReportImageFiles c2 = vdReportMakeImageFiles(QStringLiteral("Same"), &c);
  const vdReportImageFiles c3 = vdReportMakeImageFiles(QStringLiteral("Same"), &c);
  EXPECT_EQ(a.modelFile, ".._x_Model.bmp");
  EXPECT_EQ(b.colorBandFile, "a_b_c_d_ClrBnd.bmp");
  EXPECT_EQ(c1.modelFile, "Same_Model.bmp");
  EXPECT_EQ(c2.modelFile, "Same_2_Model.bmp");
  EXPECT_EQ(c3.modelFile, "Same_3_Model.bmp");
  // Each full path must sit directly in the report folder, whatever the title held.
  for (const auto* f : {&a, &b, &c1, &c2, &c3})
    EXPECT_EQ(QFileInfo(f->modelPath).absolutePath(), QDir(dir.path()).absolutePath());
}

TEST(vdReportXmlTest, EmptyListAndUnknownAnalysisGiveAnEmptyRoot) {
  QTemporaryDir dir;
  vdReportWriteContext c = Context(dir.path());
  // With no entries the root is still opened and closed, so the text remains well formed.
  EXPECT_EQ(vdReportBuildXml({}, &c), QString::fromLatin1(kHead) + "</analysis_root>");
  vdFakeAnalysis a;
  // No kind of entry matches this name, so the entry is passed over without an analysis element,
  // and the text equals that of an empty list.
  a.tool.name = QStringLiteral("Voxel");
  vdReportSource s = a.Source();
  s.toolName = a.tool.name;
  auto e = MakeEntry(QStringLiteral("V"), QString(), s);
  EXPECT_EQ(Build(*e, dir), QString::fromLatin1(kHead) + "</analysis_root>");
}

}  // namespace
