// The gap analysis' input dialog as a user meets it: OK enabled with two paths, the existence
// checks by status (folders and pipes are missing), the step-and-sag checks of parts that are not
// tessellated, the minimum deviation's bounds, the browse request and the reset at each opening.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

#include "dialogs/vdOpenGapFilesDlg.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdTestApp.h"

namespace {

// Fills the gap analysis' input dialog, presses OK and checks the outcome. Run does this inside
// DoModal through a modal runner and returns 0 when the dialog refuses to close; m_messages then
// holds the box that explains the refusal. One table covers the checks behind OK by the message
// each must raise, and the remaining tests look at the deviation value, the enabling of controls
// and browsing. Opening the dialog resets its fields, so they are filled after show, not before.
class vdOpenGapFilesDlgGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(m_dir.isValid());
    // Two decimals give the default texts "2.00" and "0.00" that the tests compare.
    vdSetDisplayPrecision(2);
  }
  // The runner refers to the dialog and the input of one Run call, so it must not stay installed
  // after the test.
  void TearDown() override { vdDialog::SetModalRunner(nullptr); }

  QString File(const QString& name) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return path;
  }

  // Apart from the paths, the defaults are the values the dialog itself opens with, so a test sets
  // just the field it is about.
  struct Input {
    QString reference, compare;
    bool referenceStepMode = false;
    QString step = QStringLiteral("2.00"), sag = QStringLiteral("0.1");
    QString deviation = QStringLiteral("0.00");
  };
  // Opens the dialog, fills it as a user would and presses OK; the result (0 while it stays open).
  int Run(vdOpenGapFilesDlg& dlg, const Input& in) {
    vdDialog::SetModalRunner([&](vdDialog& d) {
      d.show();
      // The paths come after show, which would clear them, and before the mode button, because the
      // file type decides whether the accuracy controls are enabled.
      dlg.SetReferencePath(in.reference);
      dlg.SetComparePath(in.compare);
      // click() does nothing on a disabled button. setText below works on disabled edits as well,
      // which is how a row can put "abc" into a step that is not in use.
      if (in.referenceStepMode) d.GetDlgItemAs<QRadioButton>(vdOpenGapFilesDlg::kReferenceStepModeId)->click();
      d.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kReferenceStepId)->setText(in.step);
      d.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kReferenceSagId)->setText(in.sag);
      d.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kMinDeviationId)->setText(in.deviation);
      auto* ok = d.GetDlgItemAs<QPushButton>(1);
      // With OK disabled nothing is pressed, the dialog stays open and the result is 0 without a
      // message.
      if (ok->isEnabled()) ok->click();
      const int result = d.isVisible() ? 0 : d.result();
      d.hide();
      return result;
    });
    return dlg.DoModal();
  }

  QTemporaryDir m_dir;
  vdMessageRecorder m_messages;
};

// Each refused row must raise exactly one message and leave the dialog open. The rows differ from
// an accepted input in one respect, so the message shows which check stopped it.
TEST_F(vdOpenGapFilesDlgGui, ChecksStopAtTheFirstFailureWithItsMessage) {
  const QString a = File(QStringLiteral("a.vd")), b = File(QStringLiteral("b.vd"));
  // Differs from a.vd in case alone. The pair is accepted, so the check for equal paths
  // distinguishes upper and lower case.
  const QString upper = File(QStringLiteral("A.vd"));
  // A part that still has to be tessellated, so its step and sag are checked when the step mode is
  // chosen.
  const QString v5 = File(QStringLiteral("ref.CATPart"));
  // One extension is in capitals and both files must still count as STL, for which a bad step and
  // sag do not matter.
  const QString s1 = File(QStringLiteral("one.STL")), s2 = File(QStringLiteral("two.stl"));
  const QString missing = m_dir.filePath(QStringLiteral("missing.vd"));
  const QString folder = m_dir.filePath(QStringLiteral("folder.vd"));
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.vd")));
  const QString fifo = m_dir.filePath(QStringLiteral("pipe.vd"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    const char* name;
    QString reference, compare;
    bool stepMode;
    const char* step;
    const char* sag;
    const char* deviation;
    // 61568 is raised for the reference path, 61569 for equal paths and 61570 for the compare
    // path. The step gives 112 when it is no number, 113 at 0 and 114 at 100, while 99.9 passes.
    // The sag gives 115 when empty and 116 outside its range, with 1 still allowed. The deviation
    // gives 117 for text or a negative number and 118 above 10000. An empty deviation is accepted,
    // unlike an empty step.
    unsigned message;  // 0: accepted
  } const cases[] = {
      {"two models", a, b, false, "2.00", "0.1", "0.00", 0},
      {"paths differing in case pass", a, upper, false, "2.00", "0.1", "0.00", 0},
      {"missing reference", missing, b, false, "2.00", "0.1", "0.00", 61568},
      {"folder as reference", folder, b, false, "2.00", "0.1", "0.00", 61568},
      {"named pipe as reference", fifo, b, false, "2.00", "0.1", "0.00", 61568},
      {"same paths", a, a, false, "2.00", "0.1", "0.00", 61569},
      {"folder as compare", a, folder, false, "2.00", "0.1", "0.00", 61570},
      {"named pipe as compare", a, fifo, false, "2.00", "0.1", "0.00", 61570},
      {"step 100", v5, b, true, "100", "0.1", "0.00", 114},
      {"step 99.9", v5, b, true, "99.9", "0.1", "0.00", 0},
      {"step empty", v5, b, true, "", "0.1", "0.00", 112},
      {"step text", v5, b, true, "2mm", "0.1", "0.00", 112},
      {"step 0", v5, b, true, "0", "0.1", "0.00", 113},
      {"sag empty", v5, b, true, "2", "", "0.00", 115},
      {"sag too small", v5, b, true, "2", "0.0005", "0.00", 116},
      {"sag 1", v5, b, true, "2", "1", "0.00", 0},
      {"sag above 1", v5, b, true, "2", "1.01", "0.00", 116},
      {"slider mode skips step", v5, b, false, "abc", "abc", "0.00", 0},
      {"two STL files skip step and sag", s1, s2, true, "abc", "", "0.00", 0},
      {"deviation 10000", a, b, false, "2.00", "0.1", "10000", 0},
      {"deviation above 10000", a, b, false, "2.00", "0.1", "10000.5", 118},
      {"deviation negative", a, b, false, "2.00", "0.1", "-1", 117},
      {"deviation text", a, b, false, "2.00", "0.1", "small", 117},
      {"deviation empty", a, b, false, "2.00", "0.1", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages.Clear();
    // A new dialog for each row, so that no mode or text is carried over from the row before.
    vdOpenGapFilesDlg dlg;
    Input in;
    in.reference = c.reference;
    in.compare = c.compare;
    in.referenceStepMode = c.stepMode;
    in.step = QString::fromLatin1(c.step);
    in.sag = QString::fromLatin1(c.sag);
    in.deviation = QString::fromLatin1(c.deviation);
    const int result = Run(dlg, in);
    if (c.message == 0) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(m_messages.Count(), 0u);
      QString ref, com;
      dlg.GetFilePaths(&ref, &com);
      EXPECT_EQ(ref, c.reference);
      EXPECT_EQ(com, c.compare);
    } else {
      EXPECT_EQ(result, 0);
      ASSERT_EQ(m_messages.Count(), 1u);
      // Compared through the string table, so rewording a message does not break the test but
      // raising the wrong one does.
      EXPECT_EQ(m_messages.LastText(), vdLoadString(c.message));
    }
  }
}

TEST_F(vdOpenGapFilesDlgGui, MinimumDeviationIsReadAsANumber) {
  vdOpenGapFilesDlg dlg;
  Input in;
  in.reference = File(QStringLiteral("a.vd"));
  in.compare = File(QStringLiteral("b.vd"));
  in.deviation = QStringLiteral("0.5");
  ASSERT_EQ(Run(dlg, in), 1);
  EXPECT_DOUBLE_EQ(dlg.GetMinDeviation(), 0.5);
  // The same dialog runs again with an empty field. The result must be 0.0 and not the 0.5 of the
  // first run.
  in.deviation = QString();
  ASSERT_EQ(Run(dlg, in), 1);
  EXPECT_DOUBLE_EQ(dlg.GetMinDeviation(), 0.0);
}

TEST_F(vdOpenGapFilesDlgGui, OkNeedsBothPathsAndAccuracyFollowsTheFileType) {
  vdOpenGapFilesDlg dlg;
  // Shown directly and not through DoModal, so the test can look at the controls between its
  // steps.
  dlg.show();
  auto* ok = dlg.GetDlgItemAs<QPushButton>(1);
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(dlg.GetDlgItemAs<QPushButton>(3)->isVisible());  // "Allign" stays hidden
  EXPECT_EQ(dlg.GetDlgItemAs<QSlider>(vdOpenGapFilesDlg::kReferenceSliderId)->value(), 50);
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kReferenceStepId)->text(), QStringLiteral("2.00"));
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kCompareSagId)->text(), QStringLiteral("0.1"));
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kMinDeviationId)->text(), QStringLiteral("0.00"));
  EXPECT_FALSE(dlg.GetDlgItem(vdOpenGapFilesDlg::kReferenceSliderModeId)->isEnabled());

  // No such file exists. Setting a path looks at the type in its name; whether the file is there
  // is checked at OK.
  dlg.SetReferencePath(QStringLiteral("/parts/ref.CATPart"));
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(vdOpenGapFilesDlg::kReferenceSliderModeId)->isEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(vdOpenGapFilesDlg::kReferenceSliderId)->isEnabled());
  // The slider is the default mode, so step and sag stay disabled until the step mode is chosen.
  // The click below swaps the two groups.
  EXPECT_FALSE(dlg.GetDlgItem(vdOpenGapFilesDlg::kReferenceStepId)->isEnabled());
  dlg.GetDlgItemAs<QRadioButton>(vdOpenGapFilesDlg::kReferenceStepModeId)->click();
  EXPECT_FALSE(dlg.GetDlgItem(vdOpenGapFilesDlg::kReferenceSliderId)->isEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(vdOpenGapFilesDlg::kReferenceSagId)->isEnabled());

  // A tessellated compare part: its controls stay off, the reference's are untouched.
  dlg.SetComparePath(QStringLiteral("/parts/com.vd"));
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(vdOpenGapFilesDlg::kCompareSliderModeId)->isEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(vdOpenGapFilesDlg::kReferenceSagId)->isEnabled());
  // The compare side keeps its default mode, although the reference was switched to step mode: the
  // two sides are independent.
  EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(vdOpenGapFilesDlg::kCompareSliderModeId)->isChecked());
  dlg.hide();

  // The next opening starts again from the defaults.
  dlg.show();
  // The paths were cleared by the second opening, and with them the condition for OK.
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(dlg.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kReferencePathId)->text().isEmpty());
  EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(vdOpenGapFilesDlg::kReferenceSliderModeId)->isChecked());
  dlg.hide();
}

TEST_F(vdOpenGapFilesDlgGui, BrowseAsksForAModelFirst) {
  std::vector<vdFileDialogRequest> requests;
  // Answers the first request with the reference path and the second with the compare path, so the
  // clicks must come in that order.
  vdScopedFileDialog answer([&](const vdFileDialogRequest& r, QString* path) {
    requests.push_back(r);
    *path = requests.size() == 1 ? QStringLiteral("/data/ref.vd") : QStringLiteral("/data/com.vd");
    return true;
  });
  vdOpenGapFilesDlg dlg;
  // The dialog is opened before browsing, because opening it later would clear the chosen paths.
  dlg.show();
  dlg.GetDlgItemAs<QPushButton>(vdOpenGapFilesDlg::kReferenceBrowseId)->click();
  dlg.GetDlgItemAs<QPushButton>(vdOpenGapFilesDlg::kCompareBrowseId)->click();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].open);
  EXPECT_EQ(requests[0].defaultExtension, QStringLiteral("vd"));
  // The model filter has to come first in the list, followed somewhere by STL.
  EXPECT_TRUE(requests[0].filter.startsWith(QStringLiteral("Vandrel Model (*.vd)")));
  EXPECT_TRUE(requests[0].filter.contains(QStringLiteral("STL (*.stl)")));
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kReferencePathId)->text(), QStringLiteral("/data/ref.vd"));
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kComparePathId)->text(), QStringLiteral("/data/com.vd"));
  // Paths chosen by browsing enable OK in the same way as paths set directly.
  EXPECT_TRUE(dlg.GetDlgItem(1)->isEnabled());
  dlg.hide();
}

}  // namespace
