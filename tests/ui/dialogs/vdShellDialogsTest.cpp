// The shell dialogs: the loading notice's Cancel rules, the settings-error dialog's buttons, the
// exit confirmation and the warnings with "Do not show again".
#include "common/vdUtils.h"
#include "controls/vdControlId.h"
#include "dialogs/vdCloseWarningMsgDlg.h"
#include "dialogs/vdOpenPartNotifyDlg.h"
#include "dialogs/vdSettingsErrMsgDlg.h"
#include "dialogs/vdShowWarningsDlg.h"
#include "frames/vdMainWindowLookup.h"
#include "settings/vdOptionsSheet.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdUiTestApp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Settings and registry of the test's own; nothing of a user's real settings is touched.
class vdShellDialogsGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    ASSERT_TRUE(m_dir.isValid());
    vdRegistry::UseFile(m_dir.filePath("registry.ini"));
    // A home of the test's own, so the default settings path is private to this test.
    m_savedHome = qgetenv("HOME");
    QDir().mkpath(m_dir.filePath("home"));
    qputenv("HOME", m_dir.filePath("home").toLocal8Bit());
    // The leftovers are removed after HOME has been redirected, so the deletion works on the
    // test's own folder. Moving it above the qputenv call would aim it at the user's settings.
    QDir(vdGetAppDataFolder() + "/Vandrel").removeRecursively();
  }
  void TearDown() override {
    vdDialog::SetModalRunner(nullptr);
    // The lookup installed by a test refers to a window local to that test, so it must be gone
    // before other code asks for the main window.
    vdSetMainWindowLookup(nullptr);
    vdOpenPartNotifyDlg::Instance().DestroyWindow();
    // This must come before HOME is restored below, for the same reason as in SetUp but in the
    // opposite order.
    QDir(vdGetAppDataFolder() + "/Vandrel").removeRecursively();
    vdRegistry::UseFile(QString());
    qputenv("HOME", m_savedHome);
  }
  // The path stays empty when the registry holds none, so an empty answer stands for "nothing
  // stored" in the tests below.
  static QString RegistryPath() {
    QString p;
    vdOptionsSheet::ReadSettingsPath(&p);
    return p;
  }
  static QString DefaultPath() { return vdGetDefaultSettingsPath("Vandrel"); }
  static void Click(QWidget* dlg, int id) {
    auto* b = qobject_cast<QPushButton*>(vdFindControl(dlg, id));
    // A fatal assertion leaves just this helper and not the calling test, which goes on without
    // the click and then fails on its own checks.
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  QTemporaryDir m_dir;
  QByteArray m_savedHome;
};

TEST_F(vdShellDialogsGui, LoadingNoticeCancelsOnClickAndEscapeButNotOnEnterOrSpace) {
  QMainWindow main;
  main.resize(640, 480);
  main.show();
  // The notice is a single shared object, so each round must destroy its window; TearDown does so
  // again in case a round ended early.
  vdOpenPartNotifyDlg& notice = vdOpenPartNotifyDlg::Instance();
  struct Case {
    const char* name;
    std::function<void(QWidget* window, QWidget* cancel)> act;
    bool cancels;
  };
  const Case cases[] = {
      {"click", [](QWidget*, QWidget* c) { QTest::mouseClick(c, Qt::LeftButton); }, true},
      {"Escape", [](QWidget* w, QWidget*) { QTest::keyClick(w, Qt::Key_Escape); }, true},
      {"Enter on Cancel", [](QWidget*, QWidget* c) { QTest::keyClick(c, Qt::Key_Return); }, false},
      {"keypad Enter on Cancel", [](QWidget*, QWidget* c) { QTest::keyClick(c, Qt::Key_Enter); }, false},
      {"Space on Cancel", [](QWidget*, QWidget* c) { QTest::keyClick(c, Qt::Key_Space); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notice.ShowModeless(&main);
    ASSERT_TRUE(notice.IsWindowVisible());
    QProgressBar* bar = notice.GetProgressCtrl();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    // Step 3 of 12 gives 25 percent. The return value 1 tells the loader to go on, 0 to stop.
    EXPECT_EQ(notice.OnLoadProgress(3, 12), 1);
    EXPECT_EQ(bar->value(), 25);
    QWidget* cancel = notice.GetWindow()->GetDlgItem(vdOpenPartNotifyDlg::kCancelId);
    ASSERT_NE(cancel, nullptr);
    // The focus is placed on Cancel so that Enter and Space meet the case where an ordinary push
    // button could react to them.
    cancel->setFocus();
    c.act(notice.GetWindow(), cancel);
    // Even at the last step the callback reports the cancel as soon as the notice is hidden.
    EXPECT_EQ(notice.OnLoadProgress(12, 12), c.cancels ? 0 : 1);
    EXPECT_EQ(notice.IsWindowVisible(), !c.cancels);
    notice.DestroyWindow();
    EXPECT_FALSE(notice.HasWindow());
  }
}

TEST_F(vdShellDialogsGui, SettingsErrorContinueWritesTheDefaultsOnlyWhenNoFileIsThere) {
  vdMessageRecorder messages;
  vdOptionsSheet sheet;
  {
    vdSettingsErrMsgDlg dlg(sheet);
    EXPECT_EQ(dlg.GetMessageText(), vdLoadString(182));
    dlg.show();
    // No file exists at the default path yet, so Continue writes one with the defaults, stores its
    // path in the registry and hands the path to the sheet.
    Click(&dlg, vdSettingsErrMsgDlg::kContinueId);
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_FALSE(dlg.isVisible());
  }
  EXPECT_TRUE(vdOptionsSheet::IsSettingsFile(DefaultPath()));
  EXPECT_EQ(RegistryPath(), DefaultPath());
  EXPECT_EQ(sheet.GetSettingsPath(), DefaultPath());

  QFile f(DefaultPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("<TarnSettings><Display><DecimalPlaces>4</DecimalPlaces></Display></TarnSettings>");
  f.close();
  // Clearing the stored path makes the later check meaningful: the path found then must have been
  // written by the second Continue.
  vdRegistry::DeleteKey(vdRegistry::ProgramKey());
  vdSettingsErrMsgDlg again(sheet);
  again.show();
  Click(&again, vdSettingsErrMsgDlg::kContinueId);
  EXPECT_EQ(again.result(), 1);
  QFile g(DefaultPath());
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  // Four decimals differ from the default of two, so finding them shows that the file was not
  // overwritten.
  EXPECT_TRUE(g.readAll().contains("<DecimalPlaces>4</DecimalPlaces>")) << "an existing file is kept";
  EXPECT_EQ(RegistryPath(), DefaultPath());
  EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(vdShellDialogsGui, SettingsErrorLoadTakesOnlySettingsFiles) {
  const QString good = m_dir.filePath("mine.vdopt");
  const QString foreign = m_dir.filePath("other.vdopt");
  const QString wrongExtension = m_dir.filePath("mine.xml");
  {
    vdOptionsSheet writer;
    writer.m_displayPage.m_decimalPlaces = 4;
    ASSERT_TRUE(writer.SaveSettings(good));
    // The contents are those of a valid settings file, so the refusal of this one rests on its
    // extension alone.
    ASSERT_TRUE(writer.SaveSettings(wrongExtension));
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Report/>");
  }
  struct Case {
    const char* name;
    QString chosen;  // empty: the file dialog is cancelled
    int result;      // 0: the dialog stays open
    unsigned message;
  };
  const Case cases[] = {
      {"file dialog cancelled", QString(), 0, 0},
      {"not a settings file", foreign, 0, 181},
      {"another extension", wrongExtension, 0, 61546},
      {"a settings file", good, 1, 0},
  };
  // The order of the cases matters: the good file comes last because it stores its path in the
  // registry, which is not cleared between rounds, while the refused cases expect no path there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdMessageRecorder messages;
    vdOptionsSheet sheet;
    // Stands in for the file dialog. Answering false means the user cancelled, and the path is
    // then left untouched.
    vdScopedFileDialog files([&](const vdFileDialogRequest& r, QString* path) {
      EXPECT_TRUE(r.open);
      EXPECT_EQ(r.defaultExtension, QString("vdopt"));
      if (c.chosen.isEmpty()) return false;
      *path = c.chosen;
      return true;
    });
    vdSettingsErrMsgDlg dlg(sheet);
    dlg.show();
    Click(&dlg, vdSettingsErrMsgDlg::kLoadId);
    EXPECT_EQ(dlg.result(), c.result);
    EXPECT_EQ(dlg.isVisible(), c.result == 0);
    EXPECT_EQ(messages.LastText(), c.message ? vdLoadString(c.message) : QString());
    if (c.result == 1) {
      EXPECT_EQ(sheet.m_displayPage.GetDecimalPlaces(), 4);
      EXPECT_EQ(RegistryPath(), good);
    } else {
      // A refused or cancelled load must leave no trace: the sheet keeps its default of two
      // decimals and the registry still has no path.
      EXPECT_EQ(sheet.m_displayPage.GetDecimalPlaces(), 2);
      EXPECT_EQ(RegistryPath(), QString());
    }
    dlg.hide();
  }
}

TEST_F(vdShellDialogsGui, SettingsErrorCancelAsksTheMainWindowToCloseAndStaysOpen) {
  vdOptionsSheet sheet;
  vdSettingsErrMsgDlg dlg(sheet);
  int requests = 0;
  // The callback takes over the close request and does nothing but count, so the test can see that
  // button, Escape and close box each ask once and that none of them closes the dialog by itself.
  dlg.SetCloseRequest([&](vdSettingsErrMsgDlg&) { ++requests; });
  dlg.show();
  Click(&dlg, vdSettingsErrMsgDlg::kCancelId);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  dlg.close();
  EXPECT_EQ(requests, 3);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 0);
  dlg.hide();
}

// A main window whose close asks the user, as the main frame does.
class AskingMainWindow : public QMainWindow {
 public:
  bool answerYes = false;

 protected:
  // An ignored close event keeps the window open, which stands for a user who answers No to the
  // exit question.
  void closeEvent(QCloseEvent* e) override {
    if (answerYes)
      e->accept();
    else
      e->ignore();
  }
};

TEST_F(vdShellDialogsGui, SettingsErrorEndsOnlyWhenTheMainWindowReallyCloses) {
  AskingMainWindow main;
  main.show();
  // No close request is set on the dialog in this test, so its own handling runs and finds the
  // window to close through this lookup.
  vdSetMainWindowLookup([&] { return &main; });
  vdOptionsSheet sheet;
  vdSettingsErrMsgDlg dlg(sheet);
  dlg.show();
  Click(&dlg, vdSettingsErrMsgDlg::kCancelId);
  // Lets work queued by the click run before the result is checked, so that a close which comes
  // late is not missed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(dlg.isVisible()) << "the user said No to exiting";
  EXPECT_TRUE(main.isVisible());
  main.answerYes = true;
  Click(&dlg, vdSettingsErrMsgDlg::kCancelId);
  QCoreApplication::processEvents();
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(dlg.isVisible());
  // Result 2 marks the end by Cancel, unlike 1, which Continue and a successful load give.
  EXPECT_EQ(dlg.result(), 2);
}

TEST_F(vdShellDialogsGui, CloseWarningAnswersYesWithOneAndDefaultsToNo) {
  vdCloseWarningMsgDlg dlg;
  auto* no = qobject_cast<QPushButton*>(dlg.GetDlgItem(2));
  ASSERT_NE(no, nullptr);
  EXPECT_TRUE(no->isDefault());
  EXPECT_EQ(dlg.windowTitle(), QString("Vandrel"));
  for (int button : {1, 2}) {
    vdDialog::SetModalRunner([&](vdDialog& d) {
      d.show();
      // The same dialog object is opened twice, so this also shows that the focus returns to No
      // after an earlier answer of Yes.
      EXPECT_EQ(d.focusWidget(), no) << "the focus starts on No";
      Click(&d, button);
      return d.result();
    });
    EXPECT_EQ(dlg.DoModal(), button);
  }
}

TEST_F(vdShellDialogsGui, WarningRemembersDoNotShowAgainWhateverTheAnswer) {
  const QString key = "CriticalReset";
  EXPECT_EQ(vdShowWarningsDlg::ReadShowFlag(key), 1) << "no stored value: show";
  struct Step {
    const char* name;
    bool tick;
    int button;
    bool expectedGoOn;
    int storedFlag;
  };
  // The second step has to come last, since ticking the box turns the warning off for this key and
  // no dialog would appear after it. Its stored 0 also shows that the tick counts even when the
  // answer is No.
  const Step steps[] = {
      {"Yes without the box", false, 1, true, 1},
      {"No with the box", true, 2, false, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    int shown = 0;
    vdDialog::SetModalRunner([&](vdDialog& d) {
      ++shown;
      d.show();
      EXPECT_EQ(d.windowTitle(), QString("Warning"));
      if (s.tick) static_cast<QCheckBox*>(d.GetDlgItem(vdShowWarningsDlg::kCheckId))->setChecked(true);
      Click(&d, s.button);
      return d.result();
    });
    EXPECT_EQ(vdShowWarningsDlg::Confirm(vdLoadString(165), key), s.expectedGoOn);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(vdShowWarningsDlg::ReadShowFlag(key), s.storedFlag);
  }
  int shown = 0;
  // This runner would answer No and count the call. Confirm returning true with a count of zero
  // therefore proves that the stored flag decided and no dialog ran.
  vdDialog::SetModalRunner([&](vdDialog&) { return ++shown, 2; });
  EXPECT_TRUE(vdShowWarningsDlg::Confirm(vdLoadString(165), key)) << "not shown again: goes ahead";
  EXPECT_EQ(shown, 0);
  // The flags are kept per key, so turning off one warning leaves the others on.
  EXPECT_EQ(vdShowWarningsDlg::ReadShowFlag("Continuous"), 1);
  // The value "x7" does not start with a digit and so reads as 0, which turns the warning off. A
  // missing value, by contrast, reads as 1.
  ASSERT_EQ(vdRegWriteString(vdHKEY_CURRENT_USER, "x7", vdShowWarningsDlg::WarningsKey(), "Continuous"), 1);
  EXPECT_EQ(vdShowWarningsDlg::ReadShowFlag("Continuous"), 0) << "read as a decimal number";
}

}  // namespace
