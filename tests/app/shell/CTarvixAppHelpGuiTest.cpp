// Help Topics, Tutorials, the options pages' help topics and F1: the page comes from the folder
// variable that the active 3-D view's adapter names; without a document nothing happens.
#include "CTarvixView.h"
#include "dialogs/vdDialog.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdTestApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The pointer leads to 16 static bytes where no document was ever constructed, so it may only be
// stored and compared; reading a member through it would be undefined behaviour. Each call gives
// the same address.
CTarvixDoc* FakeDoc() {
  static char storage[16];
  return reinterpret_cast<CTarvixDoc*>(storage);
}

// The two scoped hooks are members, so they are in place before SetUp starts the application and
// go only after TearDown has destroyed it.
class CTarvixAppHelpGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    CTarvixApp::SetSplashDelay(0);
    vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
    // Every modal dialog is answered with 2 at once, so none can wait for a user and stall the
    // run.
    m_previousRunner = vdDialog::SetModalRunner([](vdDialog&) { return 2; });
    m_app = std::make_unique<CTarvixApp>(QStringList{});
    ASSERT_TRUE(m_app->InitInstance());
    qputenv("ENV_VD_HELP_PROE", "/opt/vd-help");
  }
  void TearDown() override {
    // The application goes first, while the runner still answers any dialog its shutdown might
    // raise.
    m_app.reset();
    qunsetenv("ENV_VD_HELP_PROE");
    vdDialog::SetModalRunner(m_previousRunner);
  }
  // Naming the PROE system gives the view the adapter whose help variable is ENV_VD_HELP_PROE. A
  // null result means that no frame or view was made, so callers assert on it before going on.
  CTarvixView* OpenProEDocument() {
    CChildFrame* child = m_app->GetMainFrame()->CreateChildFrame(FakeDoc());
    if (!child || !child->Get3DView()) return nullptr;
    child->Get3DView()->SetCadSystem(QStringLiteral("PROE"));
    return child->Get3DView();
  }
  // The key is sent to the native window rather than to a widget, so Qt delivers it as it would a
  // real press, passing it on from widget to widget until one accepts it.
  void PressF1() {
    QWindow* window = m_app->GetMainFrame()->windowHandle();
    ASSERT_NE(window, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
  }

  std::unique_ptr<CTarvixApp> m_app;
  vdDialog::ModalRunner m_previousRunner;
  QStringList m_opened;
  int m_folderDialogs = 0;
  // The callbacks write to m_opened and m_folderDialogs, which are declared above them and so are
  // built earlier and destroyed later.
  vdScopedShellOpen m_shell{[this](const QString& page) {
    m_opened << page;
    return vdShellResult::Opened;
  }};
  // False stands for a cancelled question; the output string is left untouched.
  vdScopedFolderDialog m_folders{[this](const QString&, const QString&, QString*) {
    ++m_folderDialogs;
    return false;
  }};
};

TEST_F(CTarvixAppHelpGui, WithoutADocumentNothingOpens) {
  // True means only that the command was handled, not that a page opened; the empty list below
  // shows that.
  EXPECT_TRUE(m_app->GetMainFrame()->OnCommand(32796));
  EXPECT_TRUE(m_app->GetMainFrame()->OnCommand(32953));
  EXPECT_FALSE(m_app->ShowHelpTopic(QStringLiteral("Display.htm")));
  PressF1();
  EXPECT_TRUE(m_opened.isEmpty());
  EXPECT_EQ(m_folderDialogs, 0);  // not even the folder question
}

TEST_F(CTarvixAppHelpGui, PagesOfTheActiveAdaptersFolder) {
  ASSERT_NE(OpenProEDocument(), nullptr);
  struct Case {
    const char* what;
    std::function<void()> action;
    QString page;
  };
  const Case cases[] = {
      {"Help Topics", [this] { m_app->GetMainFrame()->OnCommand(32796); }, QStringLiteral("/opt/vd-help/Help/Index.htm")},
      {"Tutorials", [this] { m_app->GetMainFrame()->OnCommand(32953); },
       QStringLiteral("/opt/vd-help/Tutorials/Index.htm")},
      {"help topic", [this] { m_app->ShowHelpTopic(QStringLiteral("Display.htm")); },
       QStringLiteral("/opt/vd-help/Help/HelpFiles/Display.htm")},
      // One page per press, although the key travels on through the widgets.
      {"F1", [this] { PressF1(); }, QStringLiteral("/opt/vd-help/Help/Index.htm")},
  };
  for (const Case& c : cases) {
    // Starting empty lets the comparison with a one-element list catch a page opened twice as well
    // as a wrong one.
    m_opened.clear();
    c.action();
    EXPECT_EQ(m_opened, QStringList{c.page}) << c.what;
  }
  EXPECT_EQ(m_folderDialogs, 0);
}

TEST_F(CTarvixAppHelpGui, UnsetVariableAsksForTheFolder) {
  ASSERT_NE(OpenProEDocument(), nullptr);
  // The variable goes after the document is open, so the test holds only if the folder is looked
  // up at the request and not remembered from the opening.
  qunsetenv("ENV_VD_HELP_PROE");
  EXPECT_FALSE(m_app->OnHelpTopics());  // the folder question was cancelled
  EXPECT_EQ(m_folderDialogs, 1);
  EXPECT_TRUE(m_opened.isEmpty());
}

}  // namespace
