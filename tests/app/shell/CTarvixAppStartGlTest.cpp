// Start-up on a real X display (Xvfb): the main window appears with the no-document menu, the
// automation tokens shape it as on the offscreen platform, and closing asks first.
#include "common/vdUtils.h"
#include "dialogs/vdDialog.h"
#include "frames/vdMenu.h"
#include "frames/vdStatusBar.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "shell/vdMenuTestUtil.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vdtest::PopupItems;
using vdtest::TopLevelTexts;

// Each test starts the application through Start() with the modal runner of vdDialog replaced, so
// a dialog is recorded by its template id and answered with m_dialogAnswer instead of waiting for
// a user.
class CTarvixAppStartGl : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    CTarvixApp::SetSplashDelay(0);
    // Stored settings would leak from an earlier run into the checks on menus and bars, so both
    // are removed before the application reads them.
    vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
    vdRegistry::DeleteKey(vdRegistry::ProfileKey() + QLatin1Char('\\') + vdGetBarStateKey());
    m_previousRunner = vdDialog::SetModalRunner([this](vdDialog& d) {
      m_dialogs.push_back(d.GetTemplateId());
      return m_dialogAnswer;
    });
  }
  void TearDown() override {
    // The application goes first, while the recording runner can still answer a dialog raised on
    // the way down. The runner captures this fixture, so it must be replaced before the fixture
    // ends.
    m_app.reset();
    vdDialog::SetModalRunner(m_previousRunner);
  }
  // Callers test the result for null, because EXPECT_TRUE lets a failed InitInstance carry on to
  // the return. Reset m_app before calling this again: the assignment builds the new application
  // before it destroys the old one.
  CMainFrame* Start(const QStringList& args = {}) {
    m_app = std::make_unique<CTarvixApp>(args);
    EXPECT_TRUE(m_app->InitInstance());
    return m_app->GetMainFrame();
  }

  std::unique_ptr<CTarvixApp> m_app;
  vdDialog::ModalRunner m_previousRunner;
  std::vector<int> m_dialogs;
  // The answer goes back as the dialog's result; for the exit question 2 means "&No" and 1 means
  // "&Yes".
  int m_dialogAnswer = 2;
};

TEST_F(CTarvixAppStartGl, StartWithoutFileShowsTheMainWindowAndAsksBeforeExit) {
  // On another platform plugin the checks below would say nothing about a real display, so the
  // test stops here.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  CMainFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_TRUE(frame->GetChildFrames().empty());
  EXPECT_EQ(TopLevelTexts(frame->menuBar()), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
  QMenu* file = frame->menuBar()->actions().at(0)->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(PopupItems(file), (QStringList{QStringLiteral("&Import Results..."), QStringLiteral("-"),
                                           QStringLiteral("E&xit")}));
  // The shortcut has no entry in the File menu checked above, so its action is looked up by object
  // name among the frame's children.
  QAction* accel = frame->findChild<QAction*>(QStringLiteral("AccelFileOpen"));
  ASSERT_NE(accel, nullptr);
  EXPECT_EQ(accel->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  for (int b = 0; b < CMainFrame::kBarCount; ++b)
    EXPECT_FALSE(frame->IsBarShown(static_cast<CMainFrame::Bar>(b))) << b;

  // Pending show, layout and paint events are handled first, so that the picture shows the
  // finished window.
  QApplication::processEvents();
  const QImage shot = frame->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromUtf8(vdtest::OutputDir()) + QStringLiteral("/start_no_document_xvfb.png")));

  // "&No" keeps the program open; "&Yes" lets it close.
  m_dialogAnswer = 2;
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(m_dialogs, std::vector<int>{372});
  EXPECT_TRUE(frame->isVisible());
  m_dialogAnswer = 1;
  EXPECT_TRUE(frame->close());
  // The list is not cleared between the two attempts, so the second 372 proves that closing asks
  // again after a refusal.
  EXPECT_EQ(m_dialogs, (std::vector<int>{372, 372}));
  EXPECT_FALSE(frame->isVisible());
}

TEST_F(CTarvixAppStartGl, AutomationTokensOnARealDisplay) {
  struct Case {
    QStringList args;
    // An empty list means a menu bar without any top-level menu, as "-gapcmd" leaves it.
    QStringList topLevel;
    bool statusBar;
    QString caption;  // after the open road's caption update
    QString message;  // the one message of the start; empty: none
  };
  const std::vector<Case> cases = {
      // The gap command starts the gap analysis, which asks for its two files (the test's dialog
      // runner answers Cancel): no message.
      {{QStringLiteral("-gapcmd")}, {}, true, QStringLiteral("Vandrel"), QString()},
      {{QStringLiteral("-nomenubar")}, {QStringLiteral("&File")}, true, QStringLiteral("Vandrel"), QString()},
      {{QStringLiteral("-nostatusbar")}, {QStringLiteral("&File"), QStringLiteral("&Help")}, false,
       QStringLiteral("Vandrel"), QString()},
      {{QStringLiteral("-notoolbar"), QStringLiteral("-title"), QStringLiteral("Bracket 7")},
       {QStringLiteral("&File"), QStringLiteral("&Help")}, true, QStringLiteral("Bracket 7"), QString()},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
    // It is created before Start and anew for each case, so the count covers one start only.
    vdMessageRecorder messages;  // a message box on the real display would wait for a user
    CMainFrame* frame = Start(c.args);
    EXPECT_EQ(messages.Count(), c.message.isEmpty() ? 0u : 1u) << what;
    EXPECT_EQ(messages.LastText(), c.message) << what;
    ASSERT_NE(frame, nullptr) << what;
    EXPECT_TRUE(frame->isVisible()) << what;
    EXPECT_EQ(TopLevelTexts(frame->menuBar()), c.topLevel) << what;
    EXPECT_EQ(frame->GetStatusBar()->isVisible(), c.statusBar) << what;
    // Updating the caption here shows that a "-title" text survives the update, and that without
    // one the caption is the program name.
    m_app->UpdateCaption();
    EXPECT_EQ(frame->windowTitle(), c.caption) << what;
    // The old application must be gone before the next Start, which would otherwise construct its
    // successor beside it.
    m_app.reset();
  }
}

}  // namespace
