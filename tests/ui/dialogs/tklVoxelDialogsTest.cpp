// The voxel comparator's two dialogs as a user meets them: the input dialog's read check (base
// file first, folders and pipes refused by their status) and its resolution range; the result
// dialog's legend from the range and from typed limits, and its Close.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "controls/vdColorBandStaticCtrl.h"
#include "dialogs/VoxResultDlg.h"
#include "dialogs/tklVoxelComparatorDlg.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdTestApp.h"

namespace {

// Runs both voxel dialogs without a person at the screen. RunInput installs a modal runner that
// types into the input dialog and clicks OK inside DoModal, while m_messages catches the boxes a
// refused input raises. The browse test answers the file chooser through a scoped replacement, and
// the result dialog gets its range from a RangeOwner that also counts the calls made back to it.
// Each test starts with two real files in its own temporary folder, since the input dialog accepts
// only paths it can read.
class tklVoxelDialogsGui : public ::testing::Test {
 protected:
  // The application has to exist before a widget is built. Precision 2 is what makes the legend
  // texts come out as "-2.00" and "6.00", which the result tests compare literally.
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(m_dir.isValid());
    vdSetDisplayPrecision(2);
    m_current = File("current.xml");
    m_base = File("base.xml");
  }
  // The runner is static, so it outlives the test, and RunInput's lambda refers to that call's
  // locals. Left installed, it would be called by a later DoModal with those locals gone.
  void TearDown() override { vdDialog::SetModalRunner(nullptr); }

  // Creates a small file and returns its full path. The QFile closes when the function returns, so
  // the text is on disk before a dialog looks at it. EXPECT is used because the fatal ASSERT
  // macros cannot stand in a function that returns a value.
  QString File(const char* name) {
    const QString path = m_dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" ?>\n<SESSION> \n</SESSION>\n");
    return path;
  }
  // Fills the three edits as a user types them and presses OK; answers the dialog's result (0
  // while it stays open).
  int RunInput(const QString& current, const QString& base, const QString& resolution,
               tklVoxelComparatorDlg* out = nullptr) {
    // Used when the caller wants just the result. A test that reads the accepted values afterwards
    // passes its own dialog in out, because this one ends with the call.
    tklVoxelComparatorDlg local;
    tklVoxelComparatorDlg& dlg = out ? *out : local;
    vdDialog::SetModalRunner([&](vdDialog& d) {
      d.show();
      auto edit = [&](int id) { return d.GetDlgItemAs<QLineEdit>(id); };
      edit(tklVoxelComparatorDlg::kCurrentPathId)->setText(current);
      edit(tklVoxelComparatorDlg::kBasePathId)->setText(base);
      edit(tklVoxelComparatorDlg::kResolutionId)->setText(resolution);
      // Id 1 is OK. click() runs the handler before it returns, so the visibility read next
      // already shows whether the input was accepted.
      d.GetDlgItemAs<QPushButton>(1)->click();
      const int result = d.isVisible() ? 0 : d.result();
      d.hide();
      return result;
    });
    return dlg.DoModal();
  }

  QTemporaryDir m_dir;
  vdMessageRecorder m_messages;
  QString m_current;
  QString m_base;
};

TEST_F(tklVoxelDialogsGui, InputDialogStartsWithFivePercentAndItsControls) {
  tklVoxelComparatorDlg dlg;
  EXPECT_EQ(dlg.GetTemplateId(), 140);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Voxel Comparator: Browse files"));
  EXPECT_EQ(dlg.GetResolution(), 5.0);
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(1027)->text(), QStringLiteral("5"));
  // 1019 and 1020 are the browse buttons that fill the path edits 1025 and 1026; 1027 holds the
  // resolution and 1 is OK.
  for (int id : {1019, 1020, 1025, 1026, 1027, 1, 2}) EXPECT_NE(dlg.GetDlgItem(id), nullptr) << id;
}

// Both paths are readable in all rows, so the resolution alone decides. Both bounds belong to the
// range: 0.5 and 100 pass, while 0.49 and 100.01 are refused, as is text that is no number.
TEST_F(tklVoxelDialogsGui, ResolutionIsAcceptedFromHalfAPercentToAHundred) {
  struct Case {
    const char* text;
    bool accepted;
  } const cases[] = {{"0.5", true}, {"100", true}, {"5", true}, {"0.49", false},
                     {"100.01", false}, {"abc", false}, {"", false}, {"-3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m_messages.Clear();
    tklVoxelComparatorDlg dlg;
    const int result = RunInput(m_current, m_base, QString::fromLatin1(c.text), &dlg);
    if (c.accepted) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(m_messages.Count(), 0u);
      // An exact comparison works here because the expected value is parsed from the same text
      // that was typed.
      EXPECT_EQ(dlg.GetResolution(), QString::fromLatin1(c.text).toDouble());
      EXPECT_EQ(dlg.GetCurrentPath(), m_current);
      EXPECT_EQ(dlg.GetBasePath(), m_base);
    } else {
      EXPECT_EQ(result, 0);  // the dialog stays open
      ASSERT_EQ(m_messages.Count(), 1u);
      EXPECT_TRUE(m_messages.LastText().startsWith(QStringLiteral("Please enter a number")));
    }
  }
  // The loop compares just the start of the message; this run checks the whole sentence with its
  // two bounds.
  m_messages.Clear();
  EXPECT_EQ(RunInput(m_current, m_base, QStringLiteral("0.49")), 0);
  EXPECT_EQ(m_messages.LastText(), QStringLiteral("Please enter a number between 0.5 and 100."));
}

// Each refusal must raise one message naming the path at fault. In the first row both paths are
// bad and the message names the folder given as base, which shows that the base is checked before
// the current file.
TEST_F(tklVoxelDialogsGui, PathsThatCannotBeReadKeepTheDialogOpenBaseFirst) {
  const QString missing = m_dir.filePath(QStringLiteral("missing.xml"));
  const QString folder = m_dir.filePath(QStringLiteral("folder.xml"));
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.xml")));
  const QString fifo = m_dir.filePath(QStringLiteral("pipe.xml"));
  // Opening a pipe for reading waits until somebody writes to it. The dialog therefore has to
  // refuse it from its file status; a check that simply opened the path would hang this test.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString unreadable = File("locked.xml");
  // Mode 0 leaves a regular file that exists but grants nobody read permission, so a test for
  // existence alone would not refuse it.
  ASSERT_EQ(chmod(QFile::encodeName(unreadable).constData(), 0), 0);
  // A path longer than 255 characters is taken whole.
  QString longFolder = m_dir.path();
  while (longFolder.size() < 300) longFolder += QStringLiteral("/a-rather-long-folder-name");
  // Each round of the loop adds 26 characters, so the folder path reaches at least 300 and the
  // file name brings it to 309 or more. The single folder names stay short, since file systems
  // limit those separately.
  ASSERT_TRUE(QDir().mkpath(longFolder));
  const QString longPath = longFolder + QStringLiteral("/base.xml");
  {
    // The block closes the file before the cases run. It stays empty and its row is still
    // accepted, so the read check does not ask for any content.
    QFile file(longPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  struct Case {
    const char* name;
    QString current, base;
    QString named;  // the path the message names; empty: accepted
  } const cases[] = {
      {"both missing: the base is checked first", missing, folder, folder},
      {"missing current", missing, m_base, missing},
      {"folder", m_current, folder, folder},
      {"named pipe", fifo, m_base, fifo},
      {"no read permission", m_current, unreadable, unreadable},
      {"empty path", QString(), m_base, QString()},
      {"long path", m_current, longPath, QStringLiteral("-")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages.Clear();
    tklVoxelComparatorDlg dlg;
    const int result = RunInput(c.current, c.base, QStringLiteral("5"), &dlg);
    // The value "-" marks the row that must be accepted, with the long base path given back uncut.
    // The other rows fall through to the refusal checks, where named is the end of the expected
    // message.
    if (c.named == QStringLiteral("-")) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(dlg.GetBasePath(), c.base);
      continue;
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(m_messages.Count(), 1u);
    EXPECT_EQ(m_messages.LastText(), QStringLiteral("Cannot read ") + c.named);
  }
}

TEST_F(tklVoxelDialogsGui, BrowseButtonsAskForAnExistingVoxelInputFile) {
  std::vector<vdFileDialogRequest> requests;
  // Replaces the file chooser while it is in scope. The request is stored before the answer is
  // picked, so the count is 1 for the first click and 2 for the second; the order of the two
  // clicks below therefore decides which path goes where.
  vdScopedFileDialog answer([&](const vdFileDialogRequest& r, QString* path) {
    requests.push_back(r);
    *path = requests.size() == 1 ? QStringLiteral("/data/current.xml") : QStringLiteral("/data/base.xml");
    return true;
  });
  tklVoxelComparatorDlg dlg;
  dlg.GetDlgItemAs<QPushButton>(1019)->click();
  dlg.GetDlgItemAs<QPushButton>(1020)->click();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].open);
  EXPECT_EQ(requests[0].defaultExtension, QStringLiteral("xml"));
  EXPECT_EQ(requests[0].filter, QStringLiteral("Voxel-input (*.xml);;All Files (*)"));
  // Comparing with the whole mask demands both bits, 0x0800 and 0x1000. A test for non-zero would
  // pass with just one of them.
  EXPECT_EQ(requests[0].flags & 0x1800u, 0x1800u);  // the file and its path must exist
  // A chosen path is available at once, both from the getter and in the edit, without OK being
  // pressed.
  EXPECT_EQ(dlg.GetCurrentPath(), QStringLiteral("/data/current.xml"));
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(1025)->text(), QStringLiteral("/data/current.xml"));
  EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(1026)->text(), QStringLiteral("/data/base.xml"));
}

// Plays the comparator behind the result dialog: it supplies the range, counts the requests to
// show and to draw, and brings the dialog back when it knows one.
class RangeOwner : public VoxResultDlg::Owner {
 public:
  bool GetRange(double* minimum, double* maximum) override {
    // A false answer leaves both outputs untouched, so the dialog has to go by the return value
    // and not by the numbers.
    if (!has) return false;
    *minimum = lo;
    *maximum = hi;
    return true;
  }
  void ShowResultDialog() override {
    ++shown;
    if (dialog) dialog->showNormal();
  }
  void DrawComparison() override { ++drawn; }
  bool has = true;
  // The span of 8 divides into eight steps of exactly 1, which keeps the expected legend values
  // easy to read.
  double lo = -2.0, hi = 6.0;
  int shown = 0, drawn = 0;
  // Not owned. It is set after construction because the dialog needs its owner first; while it is
  // null, ShowResultDialog merely counts.
  VoxResultDlg* dialog = nullptr;
};

TEST_F(tklVoxelDialogsGui, ResultLegendShowsNineValuesOfTheRange) {
  RangeOwner owner;
  // The texts are checked without showing the dialog, so they must be in place after construction.
  // That is why each changed range below gets a new dialog.
  VoxResultDlg dlg(&owner);
  EXPECT_EQ(dlg.GetTemplateId(), 143);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Voxel Comparator"));
  EXPECT_FALSE(dlg.isModal());
  EXPECT_EQ(dlg.GetMinimumText(), QStringLiteral("-2.00"));
  EXPECT_EQ(dlg.GetMaximumText(), QStringLiteral("6.00"));
  // The legend's inner values are minimum + k * (maximum - minimum) / 8. With -2 and 6, k = 1
  // gives -1.00 and k = 7 gives 5.00; the two limits complete the nine.
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(dlg.GetLegendText(k), QString::asprintf("%4.2f mm", -2.0 + k)) << k;
    EXPECT_EQ(dlg.GetDlgItemAs<QLabel>(1034 + k)->text(), dlg.GetLegendText(k));
  }
  // The colour band in its initial state: four stripes, editing off.
  auto* band = dlg.GetDlgItemAs<vdColorBandStaticCtrl>(1032);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->GetBandColors().GetColors().size(), 4u);
  // The minimum sits above the legend, the maximum below it.
  EXPECT_LT(dlg.GetDlgItem(1033)->y(), dlg.GetDlgItem(1035)->y());
  // Ids do not follow the screen order: 1033 is on top, 1035 to 1041 run downwards, and the
  // maximum, 1034, comes last.
  for (int id = 1035; id < 1041; ++id) EXPECT_LT(dlg.GetDlgItem(id)->y(), dlg.GetDlgItem(id + 1)->y());
  EXPECT_LT(dlg.GetDlgItem(1041)->y(), dlg.GetDlgItem(1034)->y());

  // Identical inputs: nine zeros.
  owner.lo = owner.hi = 0.0;
  VoxResultDlg zeros(&owner);
  EXPECT_EQ(zeros.GetMinimumText(), QStringLiteral("0.00"));
  EXPECT_EQ(zeros.GetMaximumText(), QStringLiteral("0.00"));
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(zeros.GetLegendText(k), QStringLiteral("0.00 mm"));

  // No counted cell: every text stays empty (never 1e9 and -1e9).
  owner.has = false;
  // lo and hi still hold 0 here, so the empty texts can come only from GetRange answering false.
  VoxResultDlg empty(&owner);
  EXPECT_TRUE(empty.GetMinimumText().isEmpty());
  EXPECT_TRUE(empty.GetMaximumText().isEmpty());
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(empty.GetLegendText(k).isEmpty());
}

TEST_F(tklVoxelDialogsGui, CalculateSpreadsTheLegendOverTheTypedLimits) {
  RangeOwner owner;
  VoxResultDlg dlg(&owner);
  // Without this link the owner could not show the dialog again, and the visibility checks after
  // Calculate and Close depend on that.
  owner.dialog = &dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto* minimum = dlg.GetDlgItemAs<QLineEdit>(1033);
  auto* maximum = dlg.GetDlgItemAs<QLineEdit>(1034);
  // keyClicks inserts into the text already there, so "-2.00" must go before the new limit is
  // typed.
  minimum->clear();
  QTest::keyClicks(minimum, QStringLiteral("0"));
  maximum->clear();
  QTest::keyClicks(maximum, QStringLiteral("8"));
  QTest::mouseClick(dlg.GetDlgItemAs<QPushButton>(1030), Qt::LeftButton);
  EXPECT_EQ(dlg.GetMinimumText(), QStringLiteral("0.00"));
  EXPECT_EQ(dlg.GetMaximumText(), QStringLiteral("8.00"));
  // From 0 to 8 the step is (8 - 0) / 8 = 1, so value k reads k with two decimals. The typed "0"
  // and "8" were rewritten in the same format.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(dlg.GetLegendText(k), QString::asprintf("%d.00 mm", k)) << k;
  EXPECT_EQ(owner.shown, 1);
  EXPECT_EQ(owner.drawn, 1);
  EXPECT_TRUE(dlg.isVisible());  // shown again after the OK handling

  // Close minimises: the dialog lives on and comes back in its normal state when shown again.
  QTest::mouseClick(dlg.GetDlgItemAs<QPushButton>(1031), Qt::LeftButton);
  EXPECT_TRUE(dlg.windowState() & Qt::WindowMinimized);
  // showNormal in the owner clears the minimised state; the same dialog object is used throughout.
  owner.ShowResultDialog();
  EXPECT_FALSE(dlg.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(dlg.isVisible());
}

}  // namespace
