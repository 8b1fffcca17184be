// The options pages' rules without widgets: the colour-band preset checks and limits, the view
// angle, and the page apply on a real settings file (unchanged, read-only by mode bits, changed).
#include "settings/vdOptionsRules.h"

#include "common/vdXmlError.h"
#include "settings/vdOptionsSheet.h"
#include "settings/vdSettingsTestEnv.h"
#include "vdStrings.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using vdOptionsRules::Field;

// One preset row as typed and the failure expected from it. In this table a stringId of 0 goes
// together with Field::None and means that the row passes.
struct RowCase {
  const char* min;
  const char* max;
  unsigned stringId;
  Field field;
};

// The checks overlap, so the table also fixes which one wins. With {"", "-3"} the empty minimum
// counts as 0, which is not below -3, so the maximum is blamed with 149. With {"", ""} the answer
// is 148 on the minimum, although an empty maximum passes once a minimum is given.
TEST(vdOptionsRules, PresetRowChecks) {
  const RowCase cases[] = {
      {"", "", 148, Field::Min},                // both empty
      {"5", "", 0, Field::None},                // no maximum: passes
      {"99999.99", "", 0, Field::None},         // just below the size limit
      {"100000", "", 147, Field::Min},          // at the limit
      {"1", "100000", 147, Field::Max},
      {"1.000001", "1.000004", 149, Field::Max},  // both round to 1.00000
      {"1", "1.00001", 0, Field::None},
      {"2", "1", 149, Field::Max},
      {"2", "2", 149, Field::Max},
      {"-5", "-1", 0, Field::None},             // negatives pass
      {"abc", "3", 146, Field::Min},
      {"1x", "3", 146, Field::Min},             // a number as a whole only
      {"1", "3y", 146, Field::Max},
      {"", "3", 0, Field::None},                // empty min counts as 0
      {"", "-3", 149, Field::Max},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the two texts in
  // the message tell which row it was.
  for (const RowCase& c : cases) {
    const vdOptionsRules::Failure f = vdOptionsRules::CheckPresetRow(QString::fromLatin1(c.min), QString::fromLatin1(c.max));
    EXPECT_EQ(f.stringId, c.stringId) << c.min << " / " << c.max;
    EXPECT_EQ(f.field, c.field) << c.min << " / " << c.max;
  }
}

TEST(vdOptionsRules, PresetsCheckOnlyCheckedRowsInOrder) {
  // Rows 1 and 3 are not assigned, so the row numbers expected below rely on a new PresetRowTexts
  // being unchecked. A checked row with empty texts would already fail at row 1 with 148.
  std::array<vdOptionsRules::PresetRowTexts, 5> rows;
  rows[0] = {false, "junk", "junk"};  // unchecked: never looked at
  rows[2] = {true, "3", "1"};
  rows[4] = {true, "", ""};
  // Rows 2 and 4 would both fail here. The first one in order is reported: 3 is not below 1, so
  // row 2 gives 149.
  vdOptionsRules::Failure f = vdOptionsRules::CheckPresets(rows);
  EXPECT_EQ(f.row, 2);
  EXPECT_EQ(f.stringId, 149u);
  // With 3 below 4, row 2 passes and the scan goes on to row 4, whose two empty texts give 148.
  rows[2].max = "4";
  f = vdOptionsRules::CheckPresets(rows);
  EXPECT_EQ(f.row, 4);
  EXPECT_EQ(f.stringId, 148u);
  EXPECT_EQ(f.field, Field::Min);
  rows[4].checked = false;
  EXPECT_TRUE(vdOptionsRules::CheckPresets(rows).Passed());
}

// TakeLimit is more lenient than the row check: it takes a leading number and ignores the rest, so
// "2.5mm" gives 2.5 where CheckPresetRow refuses "1x". Empty text gives -1 and junk gives 0, which
// keeps those two apart.
TEST(vdOptionsRules, LimitsTakenFromTexts) {
  EXPECT_EQ(vdOptionsRules::TakeLimit(""), -1.0);
  EXPECT_EQ(vdOptionsRules::TakeLimit("junk"), 0.0);  // an unchecked row's junk stores 0
  EXPECT_EQ(vdOptionsRules::TakeLimit("2.5mm"), 2.5);
  EXPECT_EQ(vdOptionsRules::TakeLimit("-3"), -3.0);
}

// Text that is not one whole number gives 161, and a number outside 0 to 45 gives 158. Both ends
// of the range pass, and so does an empty text.
TEST(vdOptionsRules, ViewAngleChecks) {
  const struct {
    const char* text;
    unsigned id;
  } cases[] = {{"abc", 161}, {"46", 158}, {"45", 0}, {"0", 0}, {"", 0}, {"-1", 158}, {"12.5", 0}, {"4 5", 161}};
  for (const auto& c : cases) EXPECT_EQ(vdOptionsRules::CheckViewAngle(QString::fromLatin1(c.text)), c.id) << c.text;
  // The start value of -1 lies outside the accepted range, so the 30 found afterwards must have
  // been stored by the call.
  double angle = -1;
  EXPECT_EQ(vdOptionsRules::CheckViewAngle("30", &angle), 0u);
  EXPECT_EQ(angle, 30.0);
}

// The page apply on a settings file of the test's own.
class vdOptionsApplyTest : public vdSettingsTestEnv {
 protected:
  // The file is saved from the sheet before the applied copies are taken. File, values in memory
  // and copies therefore agree, and a test sees a write only for what it changes itself.
  void SetUp() override {
    vdSettingsTestEnv::SetUp();
    m_path = TempPath("tarnsettings.vdopt");
    ASSERT_TRUE(m_sheet.SaveSettings(m_path));
    m_sheet.SetSettingsPath(m_path);
    m_sheet.TakeAppliedCopies();
    vdOptionsApply::Hooks hooks;
    // The hooks only count their calls, so a test can tell how often the view or the pages would
    // have been told of a change.
    hooks.optionsChanged = [this] { ++m_changed; };
    hooks.refocusCriticalRegion = [this] { ++m_refocus; };
    hooks.refreshPages = [this] { ++m_refresh; };
    m_apply.SetHooks(std::move(hooks));
  }
  // One test takes the write permission off the file, so it is given back before the base class
  // tears down.
  void TearDown() override {
    QFile(m_path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    vdSettingsTestEnv::TearDown();
  }
  // The file's section elements' texts, by section name.
  static QString Section(const QByteArray& bytes, const QString& name) {
    const QString text = QString::fromUtf8(bytes);
    // A section spans several lines, so the dot has to match line breaks as well. The pattern
    // expects an opening tag without attributes.
    const QRegularExpression re(QStringLiteral("<%1>.*</%1>").arg(name), QRegularExpression::DotMatchesEverythingOption);
    // Without a match this is an empty string, so a section absent from both files compares as
    // equal.
    return re.match(text).captured(0);
  }

  vdOptionsSheet m_sheet;
  // m_apply works on this same sheet, so m_sheet has to stay declared before it: members are
  // constructed in the order of declaration and destroyed in reverse.
  vdOptionsApply m_apply{m_sheet};
  QString m_path;
  int m_changed = 0, m_refocus = 0, m_refresh = 0;
};

using Page = vdOptionsApply::Page;

TEST_F(vdOptionsApplyTest, EqualValuesWriteNothing) {
  const QByteArray before = ReadBytes(m_path);
  // No page differs from its applied copy, so each one returns before the file, the hooks or the
  // message box are touched.
  for (int i = 0; i < vdOptionsApply::kPageCount; ++i)
    EXPECT_EQ(m_apply.Apply(static_cast<Page>(i)), vdOptionsApply::Result::Unchanged);
  EXPECT_EQ(ReadBytes(m_path), before);
  EXPECT_EQ(m_changed, 0);
  EXPECT_EQ(m_messages->Count(), 0u);
}

TEST_F(vdOptionsApplyTest, ChangedPageWritesOnlyItsSection) {
  // The loop uses one index for both this list and the Page enum, so the names must stay in the
  // order of the enum's values.
  const char* const sections[] = {"Preferences", "ColorBand", "CriticalThickness", "Display", "PLM"};
  for (int i = 0; i < vdOptionsApply::kPageCount; ++i) {
    const QByteArray before = ReadBytes(m_path);
    // Each case moves a value away from its default, for example the decimal places from 2 to 3.
    // An equal value would give Unchanged instead of Written.
    switch (static_cast<Page>(i)) {
      case Page::Preferences: m_sheet.m_preferencesPage.m_probeMode = 0; break;
      case Page::ColorBand: m_sheet.m_colorBandPage.m_presetStatus[3] = 1, m_sheet.m_colorBandPage.m_presetMax[3] = 7; break;
      case Page::CriticalThickness: m_sheet.m_criticalThicknessPage.m_viewAngle = 30; break;
      case Page::Display: m_sheet.m_displayPage.m_decimalPlaces = 3; break;
      case Page::PLMTracking: m_sheet.m_plmTrackingPage.m_trackingState = 0; break;
    }
    EXPECT_EQ(m_apply.Apply(static_cast<Page>(i)), vdOptionsApply::Result::Written) << sections[i];
    const QByteArray after = ReadBytes(m_path);
    // The section of the applied page must differ and the other four must not, which catches an
    // update that rewrites a neighbour.
    for (int j = 0; j < vdOptionsApply::kPageCount; ++j) {
      if (j == i)
        EXPECT_NE(Section(after, sections[j]), Section(before, sections[j])) << sections[j];
      else
        EXPECT_EQ(Section(after, sections[j]), Section(before, sections[j])) << sections[i] << " touched " << sections[j];
    }
    // Apart from its section the file's bytes are the same.
    QByteArray a = after, b = before;
    // Each version loses its own text of the section, so whatever is left, including the blanks
    // and line breaks between sections, must match byte for byte.
    a.replace(Section(after, sections[i]).toUtf8(), "");
    b.replace(Section(before, sections[i]).toUtf8(), "");
    EXPECT_EQ(a, b) << sections[i];
    // Taking the copies again makes the values just written the new reference for the next page.
    m_sheet.TakeAppliedCopies();
  }
  EXPECT_EQ(m_changed, 5);
  EXPECT_EQ(m_refocus, 1) << "the view angle changed once";
  EXPECT_EQ(m_messages->Count(), 0u);
}

TEST_F(vdOptionsApplyTest, ReadOnlyFileByModeBitsRestoresEveryPage) {
  // The refusal has to come from the mode bits, since a process running as root could still open
  // such a file for writing.
  ASSERT_TRUE(QFile(m_path).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  const QByteArray before = ReadBytes(m_path);
  // Three pages are changed but only Display is applied. The read-only answer has to put back all
  // three, not just the page that was asked for.
  m_sheet.m_displayPage.m_decimalPlaces = 4;
  m_sheet.m_preferencesPage.m_method = 1;
  m_sheet.m_plmTrackingPage.m_logUserInfo = 1;
  const vdOptionsApply::Result r = m_apply.Apply(Page::Display);
  EXPECT_EQ(r, vdOptionsApply::Result::ReadOnly);
  EXPECT_FALSE(vdOptionsApply::Accepted(r));
  ASSERT_EQ(m_messages->Count(), 1u);
  EXPECT_EQ(m_messages->LastText(), vdLoadString(183) + " " + m_path + "\n" + vdLoadString(184));
  EXPECT_EQ(m_sheet.m_displayPage.m_decimalPlaces, 2);
  EXPECT_EQ(m_sheet.m_preferencesPage.m_method, 0);
  EXPECT_EQ(m_sheet.m_plmTrackingPage.m_logUserInfo, 0);
  // The restored values have to reach the open pages, hence one refresh. The view is not told,
  // because it never saw the rejected values.
  EXPECT_EQ(m_refresh, 1);
  EXPECT_EQ(m_changed, 0);
  EXPECT_EQ(ReadBytes(m_path), before);
}

TEST_F(vdOptionsApplyTest, InjectedReadOnlyCheckIsUsed) {
  // The file itself stays writable in this test, so a ReadOnly result can come only from the
  // replaced hook.
  m_apply.GetHooks().isReadOnly = [this](const QString& p) { return p == m_path; };
  m_sheet.m_criticalThicknessPage.m_animation = 1;
  EXPECT_EQ(m_apply.Apply(Page::CriticalThickness), vdOptionsApply::Result::ReadOnly);
  EXPECT_EQ(m_refocus, 0);
}

TEST_F(vdOptionsApplyTest, WriteThatFailsIsCaughtAndKeepsTheValues) {
  // A full disk: the save raises, as the XML layer does when the file cannot be written.
  m_apply.GetHooks().writeSection = [](vdOptionsApply::Page, const QString& path) -> bool {
    throw vdXmlError(vdXmlError::kAccessDenied, "cannot save " + path);
  };
  const QByteArray before = ReadBytes(m_path);
  m_sheet.m_displayPage.m_decimalPlaces = 5;
  // The start value differs from the expected result, so WriteFailed must really come from Apply.
  vdOptionsApply::Result r = vdOptionsApply::Result::Unchanged;
  EXPECT_NO_THROW(r = m_apply.Apply(Page::Display));
  EXPECT_EQ(r, vdOptionsApply::Result::WriteFailed);
  // A failed write still counts as accepted, unlike ReadOnly: the new values stay in force for the
  // session and only the file lacks them.
  EXPECT_TRUE(vdOptionsApply::Accepted(r));
  EXPECT_EQ(m_messages->LastText(), vdLoadString(160));
  EXPECT_EQ(m_sheet.m_displayPage.m_decimalPlaces, 5) << "the values stay in memory";
  EXPECT_EQ(ReadBytes(m_path), before);
  EXPECT_EQ(m_changed, 1) << "the view follows the values in memory";
}

TEST_F(vdOptionsApplyTest, UnreadableFileIsReportedAndNotWritten) {
  WriteBytes(m_path, "<TarnSettings><Display>");  // not well-formed
  m_sheet.m_displayPage.m_decimalPlaces = 5;
  // NotWritten differs from WriteFailed: here the existing file could not be parsed, so there was
  // no document in which to replace the section.
  EXPECT_EQ(m_apply.Apply(Page::Display), vdOptionsApply::Result::NotWritten);
  EXPECT_EQ(m_messages->LastText(), vdLoadString(173));
  EXPECT_EQ(ReadBytes(m_path), QByteArray("<TarnSettings><Display>"));
}

TEST_F(vdOptionsApplyTest, SaveAsThatCannotWriteKeepsPathAndTitle) {
  // A title that SaveAs would not produce itself makes an unwanted change visible.
  m_sheet.SetTitle("T");
  EXPECT_FALSE(m_apply.SaveAs(TempPath("no/such/folder/x.vdopt")));
  EXPECT_EQ(m_messages->LastText(), vdLoadString(160));
  EXPECT_EQ(m_sheet.GetSettingsPath(), m_path);
  EXPECT_EQ(m_sheet.GetTitle(), "T");
  const QString other = TempPath("other.vdopt");
  EXPECT_TRUE(m_apply.SaveAs(other));
  EXPECT_EQ(m_sheet.GetSettingsPath(), other);
  // After a successful save the title is built from the file name alone, without its folder.
  EXPECT_EQ(m_sheet.GetTitle(), "Options( other.vdopt )");
}

TEST_F(vdOptionsApplyTest, LoadFileRefusesForeignXml) {
  const QString foreign = TempPath("foreign.vdopt");
  WriteBytes(foreign, "<Other><Display/></Other>");
  m_sheet.SetTitle("T");
  EXPECT_FALSE(m_apply.LoadFile(foreign));
  EXPECT_EQ(m_messages->LastText(), vdLoadString(181));
  EXPECT_EQ(m_sheet.GetSettingsPath(), m_path);
  EXPECT_EQ(m_sheet.GetTitle(), "T");
  // This file has no PLM section either, and loading a settings file without one appends it.
  // Unchanged bytes show that the foreign root is refused before that step.
  EXPECT_EQ(ReadBytes(foreign), QByteArray("<Other><Display/></Other>"));
}

}  // namespace
