// The two small dialogs of the critical regions: the edit-region dialog (status item, colour
// button text, the comment limit, the colour seam) and the thickness-at-coordinates dialog
// (exactly three whole numbers, else no result).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/rwtklVector.h"
#include "dialogs/vdEditRegionDlg.h"
#include "dialogs/vdThicknessAtCoordDlg.h"
#include "regions/vdCriticalRegion.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdUiTestApp.h"

namespace {

class vdRegionDialogsGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    // The thickness texts expected below, "1.25" and "-1.00", depend on a display precision of two
    // decimals.
    vdSetDisplayPrecision(2);
  }
};

TEST_F(vdRegionDialogsGui, EditRegionOpensWithTheStatusItemAndTheColourOrDots) {
  vdEditRegionDlg none(0, QString(), vdMakeColorRef(1, 2, 3));
  EXPECT_EQ(none.GetDlgItemAs<QComboBox>(vdEditRegionDlg::kStatusId)->currentIndex(), 0);
  EXPECT_EQ(none.GetDlgItemAs<QComboBox>(vdEditRegionDlg::kStatusId)->count(), 4);
  // Both dialogs of this test get the same colour, so it is the status that decides: status 0
  // shows dots on the button, status 2 leaves its text empty.
  EXPECT_EQ(none.GetDlgItemAs<QPushButton>(vdEditRegionDlg::kColorId)->text(), "...");
  EXPECT_TRUE(none.OnOK());
  EXPECT_EQ(none.GetStatus(), 0);
  // Status 0 selects the first of the four items but gives an empty status text.
  EXPECT_EQ(none.GetStatusText(), "");

  vdEditRegionDlg relevant(2, QStringLiteral("look"), vdMakeColorRef(1, 2, 3));
  EXPECT_EQ(relevant.GetDlgItemAs<QComboBox>(vdEditRegionDlg::kStatusId)->currentText(), "Relevant");
  EXPECT_EQ(relevant.GetDlgItemAs<QPushButton>(vdEditRegionDlg::kColorId)->text(), "");
  EXPECT_EQ(relevant.GetDlgItemAs<QPlainTextEdit>(vdEditRegionDlg::kCommentId)->toPlainText(), "look");
  EXPECT_EQ(relevant.GetStatusText(), "Relevant");
}

TEST_F(vdRegionDialogsGui, EditRegionTakesAComment255LongAndRefuses256) {
  // Collects message boxes while it is in scope, so the refusal below can be counted and its text
  // compared without anyone pressing a button.
  vdMessageRecorder messages;
  vdEditRegionDlg dlg(1, QString(), 0);
  auto* edit = dlg.GetDlgItemAs<QPlainTextEdit>(vdEditRegionDlg::kCommentId);
  edit->setPlainText(QString(256, QLatin1Char('c')));
  EXPECT_FALSE(dlg.OnOK());
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), vdLoadString(199));
  // A refused OK leaves the stored comment as it was; the overlong text stays in the edit control
  // alone. The same dialog then accepts the text once it is cut to 255 characters.
  EXPECT_TRUE(dlg.GetComment().isEmpty());
  edit->setPlainText(QString(255, QLatin1Char('c')));
  EXPECT_TRUE(dlg.OnOK());
  EXPECT_EQ(dlg.GetComment().size(), 255);
  EXPECT_EQ(dlg.GetStatus(), 1);
}

TEST_F(vdRegionDialogsGui, EditRegionColourComesFromTheColourDialog) {
  vdEditRegionDlg dlg(1, QString(), vdMakeColorRef(10, 20, 30));
  uint32_t seen = 0;
  bool answer = false;
  // Takes the place of the colour dialog. It writes a chosen colour even when it answers false,
  // which shows that the colour of a cancelled dialog is ignored.
  vdScopedColorDialog colors([&](uint32_t initial, uint32_t* chosen) {
    seen = initial;
    *chosen = vdMakeColorRef(200, 0, 0);
    return answer;
  });
  dlg.OnColor();
  EXPECT_FALSE(dlg.IsColorChanged());
  EXPECT_EQ(dlg.GetColor(), vdMakeColorRef(10, 20, 30));
  answer = true;
  dlg.OnColor();
  // The colour dialog starts from the current colour. This second call still sees 10, 20, 30
  // because the first one was cancelled.
  EXPECT_EQ(seen, vdMakeColorRef(10, 20, 30));
  EXPECT_TRUE(dlg.IsColorChanged());
  EXPECT_EQ(dlg.GetColor(), vdMakeColorRef(200, 0, 0));
}

TEST_F(vdRegionDialogsGui, ThicknessAtCoordinatesTakesExactlyThreeWholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Commas are the separator, and each part must be a number from its first to its last character.
  // Fractions are allowed, as 10.5 shows, while 1e400 is refused because it does not fit a double.
  const Case cases[] = {
      {"10.5, -3, 7", true}, {"10.5; -3; 7", false}, {"1.2.3, 4, 5", false},
      {"5-3, 1, 2", false},  {"1, 2", false},        {"1, 2, 3, 4", false},
      {"", false},           {"1e400, 0, 0", false},
  };
  for (const Case& c : cases) {
    vdThicknessAtCoordDlg dlg;
    rwtklVector asked;
    int calls = 0;
    // The source counts its calls, so the test can tell that refused text is never looked up and
    // that accepted text is looked up once.
    dlg.SetValueSource([&](const rwtklVector& p, double* value) {
      asked = p;
      ++calls;
      *value = 1.25;
      return true;
    });
    auto* point = dlg.GetDlgItemAs<QLineEdit>(vdThicknessAtCoordDlg::kPointId);
    auto* thickness = dlg.GetDlgItemAs<QLineEdit>(vdThicknessAtCoordDlg::kThicknessId);
    // The old text must vanish on refused input too; otherwise the thickness of an earlier point
    // would stand beside coordinates it does not belong to.
    thickness->setText(QStringLiteral("old"));
    point->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(dlg.OnOK(), c.ok) << c.text;
    EXPECT_EQ(calls, c.ok ? 1 : 0) << c.text;
    EXPECT_EQ(thickness->text(), c.ok ? QStringLiteral("1.25") : QString()) << c.text;
    EXPECT_FALSE(thickness->isEnabled());
    if (c.ok) {
      EXPECT_DOUBLE_EQ(asked.x, 10.5);
      EXPECT_DOUBLE_EQ(asked.y, -3.0);
      EXPECT_DOUBLE_EQ(asked.z, 7.0);
    }
  }
  // An empty string passes the digit test, since it holds no character that is not a digit.
  // Callers that need at least one digit must check for that themselves.
  EXPECT_TRUE(vdThicknessAtCoordDlg::IsDigitString(""));
  EXPECT_TRUE(vdThicknessAtCoordDlg::IsDigitString("0123"));
  EXPECT_FALSE(vdThicknessAtCoordDlg::IsDigitString("1;"));
}

TEST_F(vdRegionDialogsGui, ThicknessAtCoordinatesShowsMinusOneOffThePart) {
  vdThicknessAtCoordDlg dlg;
  // The source reports success with the value -1, so the dialog treats it as a result like any
  // other: OK succeeds and the number is formatted with two decimals.
  dlg.SetValueSource([](const rwtklVector&, double* value) {
    *value = -1.0;
    return true;
  });
  dlg.GetDlgItemAs<QLineEdit>(vdThicknessAtCoordDlg::kPointId)->setText("100, 100, 100");
  EXPECT_TRUE(dlg.OnOK());
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(vdThicknessAtCoordDlg::kThicknessId)->text(), "-1.00");
}

}  // namespace
