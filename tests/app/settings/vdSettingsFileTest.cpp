// Reading and writing the settings file's sections: the texts the readers accept, what missing
// elements do, the values held to their ranges, and the pages' section updates.
#include "settings/vdOptionsSheet.h"
#include "settings/vdSettingsTestEnv.h"
#include "vdStrings.h"

#include <QFile>

#include <functional>

namespace {

// Builds small settings files around the section under test. PLM is included each time because
// loading a file without it appends the section and so rewrites the file.
class vdSettingsFileTest : public vdSettingsTestEnv {
 protected:
  // A settings file with the given sections inside the root.
  QString WriteSettings(const QByteArray& sections, const char* name = "test.vdopt") {
    const QString path = TempPath(name);
    WriteBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarnSettings version=\"2.5\">" + sections +
                         "<PLM><PLMTracking>Disable</PLMTracking></PLM></TarnSettings>\n");
    return path;
  }
};

// One file content and what the sheet must hold after loading it. A null before means that the
// load starts from a new sheet's defaults.
struct ReadCase {
  const char* name;
  QByteArray sections;
  std::function<void(vdOptionsSheet&)> before;  // values set before the load
  std::function<void(const vdOptionsSheet&)> check;
};

TEST_F(vdSettingsFileTest, SectionTextsReadAsTheFileDefinesThem) {
  const ReadCase cases[] = {
      {"lower-case Ray is the sphere method", "<Preferences><Method>ray</Method></Preferences>", nullptr,
       [](const vdOptionsSheet& s) { EXPECT_EQ(s.m_preferencesPage.GetMethod(), 1); }},
      {"Ray is the ray method", "<Preferences><Method>Ray</Method></Preferences>",
       [](vdOptionsSheet& s) { s.m_preferencesPage.m_method = 1; },
       [](const vdOptionsSheet& s) { EXPECT_EQ(s.m_preferencesPage.GetMethod(), 0); }},
      {"lower-case PointClick is mouse hover", "<Preferences><Probe>pointclick</Probe></Preferences>", nullptr,
       [](const vdOptionsSheet& s) { EXPECT_EQ(s.m_preferencesPage.GetProbeMode(), 0); }},
      {"any thickness text but Diameter is contact distance",
       "<Preferences><Thickness>diameter</Thickness><AverageThicknessMethod>OldMethod</AverageThicknessMethod>"
       "</Preferences>",
       nullptr,
       [](const vdOptionsSheet& s) {
         // The texts are compared with regard to case, so "diameter" is not Diameter and falls to
         // 1.
         EXPECT_EQ(s.m_preferencesPage.GetThicknessDisplay(), 1);
         // A method text the reader does not know is no error either: the value ends as 1 and the
         // load succeeds.
         EXPECT_EQ(s.m_preferencesPage.m_averageThicknessMethod, 1);
       }},
      {"any region view but ViewRegion is the clipped section",
       "<CriticalThickness><CriticalRegionView>viewregion</CriticalRegionView><ViewAngle>12.7</ViewAngle>"
       "<Animation>1</Animation></CriticalThickness>",
       nullptr,
       [](const vdOptionsSheet& s) {
         // Only the exact spelling ViewRegion selects the other view, so the lower-case text ends
         // as 1.
         EXPECT_EQ(s.m_criticalThicknessPage.GetCriticalRegionView(), 1);
         // Loading keeps the fraction. The angle is rounded only when it is written.
         EXPECT_DOUBLE_EQ(s.m_criticalThicknessPage.GetViewAngle(), 12.7);
         EXPECT_EQ(s.m_criticalThicknessPage.GetAnimation(), 1);
       }},
      {"missing elements keep their values", "<Preferences/><Display/><CriticalThickness/>",
       [](vdOptionsSheet& s) {
         // All three values differ from the defaults of 1, 2 and 0, so a reader that reset missing
         // elements would be noticed.
         s.m_preferencesPage.m_probeMode = 0;
         s.m_displayPage.m_decimalPlaces = 4;
         s.m_criticalThicknessPage.m_viewAngle = 30;
       },
       [](const vdOptionsSheet& s) {
         EXPECT_EQ(s.m_preferencesPage.GetProbeMode(), 0);
         EXPECT_EQ(s.m_displayPage.GetDecimalPlaces(), 4);
         EXPECT_DOUBLE_EQ(s.m_criticalThicknessPage.GetViewAngle(), 30.0);
       }},
      {"a Display without BackgroundColor resets the colour", "<Display><DisplayOrigin>1</DisplayOrigin></Display>",
       [](vdOptionsSheet& s) { s.m_displayPage.m_backgroundColor = vdMakeColorRef(1, 2, 3); },
       [](const vdOptionsSheet& s) {
         // The colour is an exception to the rule that missing elements keep their values: it goes
         // back to 0, 64, 128, not to the 1, 2, 3 set before the load.
         EXPECT_EQ(s.m_displayPage.GetBackgroundColor(), vdMakeColorRef(0, 64, 128));
         EXPECT_EQ(s.m_displayPage.GetDisplayOrigin(), 1);
       }},
      {"BackgroundColor components override the default one by one",
       "<Display><BackgroundColor><Green>200</Green></BackgroundColor></Display>", nullptr,
       [](const vdOptionsSheet& s) { EXPECT_EQ(s.m_displayPage.GetBackgroundColor(), vdMakeColorRef(0, 200, 128)); }},
      {"texts that do not scan leave integers alone",
       "<Display><DecimalPlaces>abc</DecimalPlaces><ShowWarnings> 0x</ShowWarnings></Display>",
       [](vdOptionsSheet& s) { s.m_displayPage.m_decimalPlaces = 3; },
       [](const vdOptionsSheet& s) {
         // The 3 set before the load differs from the default of 2, so this tells an untouched
         // value from a reset one.
         EXPECT_EQ(s.m_displayPage.GetDecimalPlaces(), 3);
         EXPECT_EQ(s.m_displayPage.m_showWarnings, 0);
       }},
      {"six intervals with four colours: the last two grey",
       "<ColorBand><Interval>6</Interval><Colors><Color1><Red>1</Red><Green>2</Green><Blue>3</Blue></Color1>"
       "<Color2><Red>4</Red></Color2><Color3/><Color4><Blue>9</Blue></Color4></Colors></ColorBand>",
       nullptr,
       [](const vdOptionsSheet& s) {
         std::vector<vdColorRef> c;
         s.m_colorBandPage.GetBandSettings(c);
         // ASSERT, because the lines below index up to c[5] and would read past the end of a
         // shorter vector.
         ASSERT_EQ(c.size(), 6u);
         EXPECT_EQ(s.m_colorBandPage.GetIntervalCount(), 6);
         // Color1 to Color4 fill indexes 0 to 3. A missing component stays 255, so the empty
         // Color3 is white and Color4 with only a blue of 9 becomes 255, 255, 9.
         EXPECT_EQ(c[0], vdMakeColorRef(1, 2, 3));
         EXPECT_EQ(c[1], vdMakeColorRef(4, 255, 255)) << "missing components stay 255";
         EXPECT_EQ(c[2], vdMakeColorRef(255, 255, 255));
         EXPECT_EQ(c[3], vdMakeColorRef(255, 255, 9));
         // Intervals beyond the colours in the file get 192 in each component, which fills the
         // table up to the count of 6.
         EXPECT_EQ(c[4], vdMakeColorRef(192, 192, 192));
         EXPECT_EQ(c[5], vdMakeColorRef(192, 192, 192));
       }},
      {"an Interval without Colors keeps the colour table",
       "<ColorBand><Interval>2</Interval><TckSphere><Status>1</Status><MaxVal>7.5</MaxVal></TckSphere></ColorBand>",
       nullptr,
       [](const vdOptionsSheet& s) {
         std::vector<vdColorRef> c;
         s.m_colorBandPage.GetBandSettings(c);
         // Count and table can differ in size: the count is 2 while the table still holds the four
         // default colours, since only a Colors element replaces it.
         EXPECT_EQ(s.m_colorBandPage.GetIntervalCount(), 2);
         EXPECT_EQ(c, vdColorBandPage::DefaultColors(4));
         EXPECT_EQ(s.m_colorBandPage.m_presetStatus[1], 1);
         // TckSphere is the preset at index 1. Its MinVal is missing, so the minimum stays at -1,
         // the value that TakeLimit gives for an empty text.
         EXPECT_DOUBLE_EQ(s.m_colorBandPage.m_presetMin[1], -1.0);
         EXPECT_DOUBLE_EQ(s.m_colorBandPage.m_presetMax[1], 7.5);
       }},
      {"PLM Disable keeps tracking off",
       "<Preferences/>", nullptr,  // the fixture's PLM says Disable
       [](const vdOptionsSheet& s) { EXPECT_EQ(s.m_plmTrackingPage.m_trackingState, 1); }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sheet for each case keeps values from leaking into the next, which matters because
    // missing elements leave the old value in place.
    vdOptionsSheet sheet;
    if (c.before) c.before(sheet);
    ASSERT_TRUE(sheet.LoadSettings(WriteSettings(c.sections)));
    c.check(sheet);
  }
  // Odd or missing texts are accepted silently, so the whole table must leave no message behind.
  EXPECT_EQ(m_messages->Count(), 0u) << MessageTexts().toStdString();
}

// Interval counts are held to 1 to 10, decimal places to 0 to 5, view angles to 0 to 45 and colour
// components to 0 to 255, each at the nearer end. The image scale works differently: 0 and -4 have
// no nearest valid value and become 2.
TEST_F(vdSettingsFileTest, ValuesThatDriveLoopsAndFormatsAreHeldToTheirRanges) {
  struct RangeCase {
    const char* name;
    QByteArray sections;
    std::function<void(const vdOptionsSheet&)> check;
  };
  const RangeCase cases[] = {
      {"interval count 0", "<ColorBand><Interval>0</Interval><Colors/></ColorBand>",
       [](const vdOptionsSheet& s) {
         EXPECT_EQ(s.m_colorBandPage.GetIntervalCount(), 1);
         // The colour table is sized from the held count, not from the number in the file. An
         // Interval of 0 still leaves one colour, so code that divides by the count or takes the
         // first colour has something to work with.
         EXPECT_EQ(s.m_colorBandPage.m_colors.size(), 1u);
       }},
      {"interval count 100000", "<ColorBand><Interval>100000</Interval><Colors/></ColorBand>",
       [](const vdOptionsSheet& s) {
         EXPECT_EQ(s.m_colorBandPage.GetIntervalCount(), 10);
         // Filling the table with the raw count would have made 100000 entries.
         EXPECT_EQ(s.m_colorBandPage.m_colors.size(), 10u);
       }},
      {"decimal places 9",
       "<Display><DecimalPlaces>9</DecimalPlaces></Display>",
       [](const vdOptionsSheet& s) { EXPECT_EQ(s.m_displayPage.GetDecimalPlaces(), 5); }},
      {"decimal places -3", "<Display><DecimalPlaces>-3</DecimalPlaces></Display>",
       [](const vdOptionsSheet& s) { EXPECT_EQ(s.m_displayPage.GetDecimalPlaces(), 0); }},
      {"view angle 90", "<CriticalThickness><ViewAngle>90</ViewAngle></CriticalThickness>",
       [](const vdOptionsSheet& s) { EXPECT_DOUBLE_EQ(s.m_criticalThicknessPage.GetViewAngle(), 45.0); }},
      {"view angle -5", "<CriticalThickness><ViewAngle>-5</ViewAngle></CriticalThickness>",
       [](const vdOptionsSheet& s) { EXPECT_DOUBLE_EQ(s.m_criticalThicknessPage.GetViewAngle(), 0.0); }},
      {"image scale 0", "<Display><ReportImageScaleFactor>0</ReportImageScaleFactor></Display>",
       [](const vdOptionsSheet& s) { EXPECT_DOUBLE_EQ(s.m_displayPage.GetReportImageScaleFactor(), 2.0); }},
      {"image scale -4", "<Display><ReportImageScaleFactor>-4</ReportImageScaleFactor></Display>",
       [](const vdOptionsSheet& s) { EXPECT_DOUBLE_EQ(s.m_displayPage.GetReportImageScaleFactor(), 2.0); }},
      {"image scale 3", "<Display><ReportImageScaleFactor>3</ReportImageScaleFactor></Display>",
       [](const vdOptionsSheet& s) { EXPECT_DOUBLE_EQ(s.m_displayPage.GetReportImageScaleFactor(), 3.0); }},
      {"colour components beyond a byte",
       "<Display><BackgroundColor><Red>300</Red><Green>-7</Green><Blue>256</Blue></BackgroundColor></Display>",
       [](const vdOptionsSheet& s) { EXPECT_EQ(s.m_displayPage.GetBackgroundColor(), vdMakeColorRef(255, 0, 255)); }},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    vdOptionsSheet sheet;
    ASSERT_TRUE(sheet.LoadSettings(WriteSettings(c.sections)));
    c.check(sheet);
    // The copies hold at most 20 colours; a held count keeps them whole.
    vdColorBandPage::Values v = sheet.m_colorBandPage.GetValues();
    // The copies have a fixed number of colour places, so a larger interval count would not fit
    // into them.
    EXPECT_LE(v.intervalCount, vdColorBandPage::kCopyColors);
  }
}

TEST_F(vdSettingsFileTest, FileWithoutPlmGetsTheDefaultSectionAppended) {
  const QString path = TempPath("old.vdopt");
  WriteBytes(path,
             "<?xml version=\"1.0\"?>\n<TarnSettings version=\"2.0\"><Preferences><Probe>MouseHover</Probe>"
             "</Preferences></TarnSettings>\n");
  vdOptionsSheet sheet;
  // Tracking is set to the opposite of the default section, so the checks below show that the load
  // applies the appended defaults as well as writing them.
  sheet.m_plmTrackingPage.m_trackingState = 0;
  sheet.m_plmTrackingPage.m_logUserInfo = 1;
  // Here loading also writes: the file has no PLM section, so a default one is added to it.
  ASSERT_TRUE(sheet.LoadSettings(path));
  EXPECT_EQ(sheet.m_plmTrackingPage.m_trackingState, 1);
  EXPECT_EQ(sheet.m_plmTrackingPage.m_logUserInfo, 0);
  EXPECT_EQ(sheet.m_preferencesPage.GetProbeMode(), 0);
  const QByteArray bytes = ReadBytes(path);
  // The section goes in as the last child of the root, indented by tabs, whatever the layout of
  // the rest. The older content before it must survive, which the check for Probe covers.
  EXPECT_TRUE(bytes.endsWith("\t<PLM>\n\t\t<PLMTracking>Disable</PLMTracking>\n\t\t<LogUserInfo>0</LogUserInfo>\n"
                             "\t\t<LogDateTime>0</LogDateTime>\n\t</PLM>\n</TarnSettings>\n"))
      << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("<Probe>MouseHover</Probe>"));
  // Loading it again finds the section and writes nothing.
  const QByteArray before = ReadBytes(path);
  // The sheet now finds the section it added, so repeated loads do not pile up copies of it.
  ASSERT_TRUE(sheet.LoadSettings(path));
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(vdSettingsFileTest, ViewAngleIsWrittenBackRoundedToWholeDegrees) {
  vdOptionsSheet sheet;
  // The value 12.7 tells rounding from truncation: rounding gives 13, cutting off the fraction
  // would give 12.
  ASSERT_TRUE(sheet.LoadSettings(WriteSettings("<CriticalThickness><ViewAngle>12.7</ViewAngle></CriticalThickness>")));
  const QString path = TempPath("whole.vdopt");
  ASSERT_TRUE(sheet.SaveSettings(path));
  EXPECT_TRUE(ReadBytes(path).contains("<ViewAngle>13</ViewAngle>"));
}

TEST_F(vdSettingsFileTest, PageUpdateChangesOnlyItsOwnSection) {
  const QString path = TempPath("update.vdopt");
  vdOptionsSheet sheet;
  ASSERT_TRUE(sheet.SaveSettings(path));
  // The later expectations are edits of the golden text, so the saved file has to equal it first.
  ASSERT_EQ(ReadBytes(path), GoldenDefaults());

  sheet.m_preferencesPage.m_probeMode = 0;
  ASSERT_TRUE(sheet.m_preferencesPage.UpdateSection(path));
  QByteArray expected = GoldenDefaults();
  // The whole file is compared with the golden text after this single replacement, so a change in
  // blanks, order or another section also fails.
  expected.replace("<Probe>PointClick</Probe>", "<Probe>MouseHover</Probe>");
  EXPECT_EQ(ReadBytes(path), expected);

  sheet.m_displayPage.m_backgroundColor = vdMakeColorRef(10, 20, 30);
  sheet.m_displayPage.m_decimalPlaces = 3;
  ASSERT_TRUE(sheet.m_displayPage.UpdateSection(path));
  // This replaces the background colour only. Band colours sit one tab deeper and are padded to
  // two places, so the pattern does not match them.
  expected.replace("<Red>0</Red>\n\t\t\t<Green>64</Green>\n\t\t\t<Blue>128</Blue>",
                   "<Red>10</Red>\n\t\t\t<Green>20</Green>\n\t\t\t<Blue>30</Blue>");
  expected.replace("<DecimalPlaces>2</DecimalPlaces>", "<DecimalPlaces>3</DecimalPlaces>");
  // The expected text still carries the MouseHover change, so this also shows that updating
  // Display keeps what the Preferences update wrote.
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(vdSettingsFileTest, ColorBandUpdateRewritesTheColoursAndKeepsThePresets) {
  const QString path = TempPath("band.vdopt");
  vdOptionsSheet sheet;
  ASSERT_TRUE(sheet.SaveSettings(path));
  vdColorBandPage& band = sheet.m_colorBandPage;
  // Count and colour table are separate fields, so they are changed together to keep one colour
  // for each interval.
  band.m_intervalCount = 6;
  band.m_colors = vdColorBandPage::DefaultColors(6);
  band.m_presetStatus[4] = 1;
  band.m_presetMin[4] = 0.5;
  ASSERT_TRUE(band.UpdateSection(path));
  QByteArray bytes = ReadBytes(path);
  EXPECT_TRUE(bytes.contains("<Interval>6</Interval>"));
  EXPECT_TRUE(bytes.contains("<Color6>"));
  // The preset at index 4 is written as Section3D, and its limit of 0.5 gets five decimals.
  EXPECT_TRUE(bytes.contains("<Section3D>\n\t\t\t<Status>1</Status>\n\t\t\t<MinVal>0.50000</MinVal>"));

  // Going from six intervals to two shows that the update removes old elements. Overwriting only
  // Color1 and Color2 would leave Color3 to Color6 in the file.
  band.m_intervalCount = 2;
  band.m_colors = vdColorBandPage::DefaultColors(2);
  ASSERT_TRUE(band.UpdateSection(path));
  bytes = ReadBytes(path);
  EXPECT_TRUE(bytes.contains("<Color2>"));
  EXPECT_FALSE(bytes.contains("<Color3>")) << "no stale colour may stay behind";

  vdOptionsSheet reread;
  ASSERT_TRUE(reread.LoadSettings(path));
  // The comparison covers the presets too, so the status and the minimum of preset 4 must have
  // survived the second update.
  EXPECT_TRUE(reread.m_colorBandPage.GetValues() == band.GetValues());
}

// Band colours are written as whole numbers two wide (a one-digit component gets a leading
// blank) and the background colour as plain integers; both read back to the same values.
TEST_F(vdSettingsFileTest, ColourComponentsKeepTheirTwoFormats) {
  vdOptionsSheet sheet;
  // The components cover the widths: 5 and 0 get a leading blank, while 200 is longer than two
  // places and must not be cut.
  sheet.m_colorBandPage.m_colors[0] = vdMakeColorRef(5, 0, 200);
  sheet.m_displayPage.m_backgroundColor = vdMakeColorRef(5, 0, 7);
  const char* band = "<Color1>\n\t\t\t\t<Red> 5</Red>\n\t\t\t\t<Green> 0</Green>\n\t\t\t\t<Blue>200</Blue>";
  const char* background = "<BackgroundColor>\n\t\t\t<Red>5</Red>\n\t\t\t<Green>0</Green>\n\t\t\t<Blue>7</Blue>";

  const QString whole = TempPath("whole.vdopt");
  ASSERT_TRUE(sheet.SaveSettings(whole));
  QByteArray bytes = ReadBytes(whole);
  EXPECT_TRUE(bytes.contains(band)) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains(background)) << bytes.toStdString();

  // The pages' updates write the same texts into an existing file.
  const QString updated = TempPath("updated.vdopt");
  // The file starts with default colours, so the updates have to replace existing elements rather
  // than find them already right.
  vdOptionsSheet defaults;
  ASSERT_TRUE(defaults.SaveSettings(updated));
  ASSERT_TRUE(sheet.m_colorBandPage.UpdateSection(updated));
  ASSERT_TRUE(sheet.m_displayPage.UpdateSection(updated));
  bytes = ReadBytes(updated);
  EXPECT_TRUE(bytes.contains(band)) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains(background)) << bytes.toStdString();

  vdOptionsSheet reread;
  ASSERT_TRUE(reread.LoadSettings(updated));
  std::vector<vdColorRef> colors;
  reread.m_colorBandPage.GetBandSettings(colors);
  // Guards colors[0] below, which would be undefined on an empty vector.
  ASSERT_FALSE(colors.empty());
  // The written " 5" reads back as 5, so the leading blank does no harm to the reader.
  EXPECT_EQ(colors[0], vdMakeColorRef(5, 0, 200));
  EXPECT_EQ(reread.m_displayPage.GetBackgroundColor(), vdMakeColorRef(5, 0, 7));
  EXPECT_EQ(m_messages->Count(), 0u) << MessageTexts().toStdString();
}

TEST_F(vdSettingsFileTest, UpdateOfAnUnreadableFileWritesNothing) {
  const QString path = TempPath("broken.vdopt");
  WriteBytes(path, "not xml at all");
  vdOptionsSheet sheet;
  // The update has to parse the file to find its section. When that fails it reports string 173,
  // returns false and leaves the bytes alone instead of starting a new file.
  EXPECT_FALSE(sheet.m_plmTrackingPage.UpdateSection(path));
  EXPECT_EQ(MessageTexts(), vdLoadString(173));
  EXPECT_EQ(ReadBytes(path), QByteArray("not xml at all"));
}

TEST_F(vdSettingsFileTest, CopiesRestoreWhatTheSheetOpenedWith) {
  vdOptionsSheet sheet;
  // The sheet keeps two sets of copies. The applied ones answer whether a page has changed, and
  // the open ones are what a restore goes back to. Both are taken here from the same defaults.
  sheet.TakeOpenCopies();
  sheet.TakeAppliedCopies();
  sheet.m_criticalThicknessPage.m_viewAngle = 20;
  sheet.m_colorBandPage.m_intervalCount = 7;
  sheet.m_colorBandPage.m_colors = vdColorBandPage::DefaultColors(7);
  EXPECT_FALSE(sheet.m_criticalThicknessPage.EqualsAppliedCopy());
  EXPECT_FALSE(sheet.m_colorBandPage.EqualsAppliedCopy());
  // Each page is compared on its own, so changes to two pages leave Display equal to its copy.
  EXPECT_TRUE(sheet.m_displayPage.EqualsAppliedCopy());
  sheet.RestoreOpenCopies();
  EXPECT_DOUBLE_EQ(sheet.m_criticalThicknessPage.GetViewAngle(), 0.0);
  // The restore must bring back the count and the table together, here from seven entries to four,
  // or the two would no longer match.
  EXPECT_EQ(sheet.m_colorBandPage.GetIntervalCount(), 4);
  EXPECT_EQ(sheet.m_colorBandPage.m_colors, vdColorBandPage::DefaultColors(4));
}

}  // namespace
