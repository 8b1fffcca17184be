// The application's start-up and shut-down on the offscreen platform: the main window, its
// menus, the automation tokens, the exit confirmation, the tool-bar groups over child frames,
// the saved bar state, the active-document tracking and the child frame's failure road.
#include "CNativeFormView.h"
#include "CTarvixView.h"
#include "cad/vdCatiaSys.h"
#include "common/vdUtils.h"
#include "dialogs/vdDialog.h"
#include "frames/vdMenu.h"
#include "frames/vdSplashScreen.h"
#include "frames/vdSplitterWnd.h"
#include "frames/vdStatusBar.h"
#include "frames/vdToolBar.h"
#include "framework/vdToolRegistry.h"
#include "settings/vdAppConfig.h"
#include "dialogs/options/vdOptionsSheetDlg.h"
#include "shell/CAboutDlg.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "shell/vdMenuTestUtil.h"
#include "vdEvents.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"
#include "vdTestApp.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vdtest::PopupItems;
using vdtest::TopLevelTexts;

// Documents are opaque to the shell: frames only keep and compare the pointer.
CTarvixDoc* FakeDoc(int i) {
  static char storage[4][16];
  return reinterpret_cast<CTarvixDoc*>(storage[i]);
}

class ShellGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    CTarvixApp::SetSplashDelay(0);
    // A splash that an earlier test in this process left up would count as this start's.
    HideLeftSplash();
    // Start-up finds its settings at the default place (other tests may have pointed the
    // registry elsewhere).
    vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
    // Every test starts from the default docking.
    vdRegistry::DeleteKey(vdRegistry::ProfileKey() + QLatin1Char('\\') + vdGetBarStateKey());
    m_previousRunner = vdDialog::SetModalRunner([this](vdDialog& d) {
      m_dialogs.push_back(d.GetTemplateId());
      return m_dialogAnswer;
    });
  }
  void TearDown() override {
    HideLeftSplash();
    m_app.reset();
    vdDialog::SetModalRunner(m_previousRunner);
    vdSetMessageMode(vdMessageMode::Interactive);
  }
  static void HideLeftSplash() {
    if (vdSplashScreen* splash = vdSplashScreen::GetCurrent()) splash->HideSplashScreen();
  }

  CTarvixApp* Start(const QStringList& args = {}) {
    m_app = std::make_unique<CTarvixApp>(args);
    EXPECT_TRUE(m_app->InitInstance());
    return m_app.get();
  }
  CMainFrame* Frame() const { return m_app->GetMainFrame(); }

  std::unique_ptr<CTarvixApp> m_app;
  vdDialog::ModalRunner m_previousRunner;
  std::vector<int> m_dialogs;
  int m_dialogAnswer = 2;
  vdMessageRecorder m_messages;
};

TEST_F(ShellGui, StartWithoutFileShowsTheNoDocumentMenu) {
  CTarvixApp* app = Start();
  CMainFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vandrel"));
  EXPECT_TRUE(frame->GetChildFrames().empty());
  EXPECT_EQ(app->GetActiveDoc(), nullptr);
  EXPECT_EQ(app->GetActive3DView(), nullptr);
  EXPECT_EQ(app->GetActiveView(), nullptr);
  EXPECT_TRUE(app->GetActiveToolName().isEmpty());
  EXPECT_FALSE(app->HasActiveTool());
  EXPECT_EQ(app->GetActiveCriticalPanel(), nullptr);

  // No Tools pop-up; File without Open and without the recent-file entry.
  EXPECT_EQ(TopLevelTexts(frame->menuBar()), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
  QMenu* file = frame->menuBar()->actions().at(0)->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(PopupItems(file), (QStringList{QStringLiteral("&Import Results..."), QStringLiteral("-"),
                                           QStringLiteral("E&xit")}));

  // Every tool bar is hidden until a document window exists.
  for (int b = 0; b < CMainFrame::kBarCount; ++b)
    EXPECT_FALSE(frame->IsBarShown(static_cast<CMainFrame::Bar>(b))) << b;
  EXPECT_TRUE(frame->GetStatusBar()->isVisible());
  // The five tools exist, found by name without regard to case.
  EXPECT_NE(app->FindTool(QStringLiteral("thickness checker")), nullptr);
  EXPECT_NE(app->FindTool(QStringLiteral("Gap Analysis ...")), nullptr);
  EXPECT_EQ(app->GetToolRegistry()->GetToolCount(), 5);

  frame->resize(900, 600);
  QApplication::processEvents();
  const QString shot = QString::fromUtf8(vdtest::OutputDir()) + QStringLiteral("/main_window_no_document.png");
  EXPECT_TRUE(frame->grab().save(shot));
}

// A batch start shows neither the splash screen nor the window, runs the batch job once the
// tools exist and ends with the job's status without a message loop; an interactive start shows
// both and runs no job.
TEST_F(ShellGui, BatchStartRunsTheJobWithoutWindowOrSplash) {
  struct Case {
    QStringList args;
    bool batch;
  };
  const Case cases[] = {{{QStringLiteral("-batch")}, true}, {{QStringLiteral("/Batch")}, true}, {{}, false}};
  for (const Case& c : cases) {
    const std::string what = c.args.join(' ').toStdString();
    int jobs = 0;
    bool toolsExisted = false;
    const CTarvixApp::BatchRunner previous = CTarvixApp::SetBatchRunner([&](CTarvixApp& app) {
      ++jobs;
      toolsExisted = app.FindTool(QStringLiteral("Thickness Checker")) != nullptr;
      return 7;
    });
    CTarvixApp* app = Start(c.args);
    EXPECT_EQ(app->IsBatchMode(), c.batch) << what;
    EXPECT_EQ(Frame()->isVisible(), !c.batch) << what;
    EXPECT_EQ(vdSplashScreen::GetCurrent() != nullptr, !c.batch) << what;
    EXPECT_EQ(jobs, c.batch ? 1 : 0) << what;
    if (c.batch) {
      EXPECT_TRUE(toolsExisted) << what;
      EXPECT_EQ(app->Run(), 7) << what;
    }
    if (vdSplashScreen* splash = vdSplashScreen::GetCurrent()) splash->HideSplashScreen();
    m_app.reset();
    CTarvixApp::SetBatchRunner(previous);
  }
}

TEST_F(ShellGui, CtrlOStaysBoundToFileOpen) {
  int opens = 0;
  CTarvixApp::DocumentHooks hooks;
  hooks.fileOpen = [&](CTarvixApp&) { ++opens; };
  const CTarvixApp::DocumentHooks previous = CTarvixApp::SetDocumentHooks(hooks);
  Start();
  QAction* accel = Frame()->findChild<QAction*>(QStringLiteral("AccelFileOpen"));
  ASSERT_NE(accel, nullptr);
  EXPECT_EQ(accel->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(accel->shortcutContext(), Qt::WindowShortcut);
  accel->trigger();
  EXPECT_EQ(opens, 1);
  // With a document in the active window File Open is disabled, for the key as for the menu.
  ASSERT_NE(Frame()->CreateChildFrame(FakeDoc(0)), nullptr);
  accel->trigger();
  EXPECT_EQ(opens, 1);
  CTarvixApp::SetDocumentHooks(previous);
}

TEST_F(ShellGui, StartFromCatiaV6KeepsOpen) {
  Start({QStringLiteral("-VDONCATIAV6")});
  QMenu* file = Frame()->menuBar()->actions().at(0)->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(PopupItems(file), (QStringList{QStringLiteral("&Open...\tCtrl+O"), QStringLiteral("&Import Results..."),
                                           QStringLiteral("-"), QStringLiteral("E&xit")}));
}

TEST_F(ShellGui, AutomationTokens) {
  struct Case {
    QStringList args;
    QStringList topLevel;
    bool statusBar;
    bool barsWithDocument;
  };
  const std::vector<Case> cases = {
      {{}, {QStringLiteral("&File"), QStringLiteral("&Help")}, true, true},
      {{QStringLiteral("-nostatusbar")}, {QStringLiteral("&File"), QStringLiteral("&Help")}, false, true},
      // No group shows a bar again, also not a new document window.
      {{QStringLiteral("/notoolbar")}, {QStringLiteral("&File"), QStringLiteral("&Help")}, true, false},
      {{QStringLiteral("-nomenubar")}, {QStringLiteral("&File")}, true, true},
      // Every item of the menu is gone.
      {{QStringLiteral("-gapcmd")}, {}, true, true},
  };
  for (const Case& c : cases) {
    Start(c.args);
    const QString what = c.args.join(QLatin1Char(' '));
    EXPECT_EQ(TopLevelTexts(Frame()->menuBar()), c.topLevel) << what.toStdString();
    EXPECT_EQ(Frame()->GetStatusBar()->isVisible(), c.statusBar) << what.toStdString();
    ASSERT_NE(Frame()->CreateChildFrame(FakeDoc(0)), nullptr);
    EXPECT_EQ(Frame()->IsBarShown(CMainFrame::kStandard), c.barsWithDocument) << what.toStdString();
    m_app.reset();
  }
}

TEST_F(ShellGui, GapCommandRunsTheGapAnalysisLast) {
  CTarvixApp* app = Start({QStringLiteral("-gapcmd")});
  EXPECT_TRUE(app->GetGapCommand());
  EXPECT_EQ(app->GetToolRegistry()->GetPendingToolName(), QString::fromUtf8(vdToolName::GapAnalysis));
}

TEST_F(ShellGui, TitleSetsTheCaptionOnceADocumentOpened) {
  CTarvixApp* app = Start({QStringLiteral("-title"), QStringLiteral("Bracket 7")});
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Vandrel"));  // no document yet
  app->UpdateCaption();  // what the open road calls after a document opened
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Bracket 7"));

  m_app.reset();
  app = Start();
  app->UpdateCaption();
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Vandrel"));
}

TEST_F(ShellGui, ExitAsksAndNoKeepsTheProgramOpen) {
  Start();
  ASSERT_NE(Frame()->CreateChildFrame(FakeDoc(0)), nullptr);
  m_dialogAnswer = 2;  // "&No"
  EXPECT_FALSE(Frame()->close());
  EXPECT_EQ(m_dialogs, std::vector<int>{372});
  EXPECT_TRUE(Frame()->isVisible());
  EXPECT_EQ(Frame()->GetChildFrames().size(), 1u);

  m_dialogAnswer = 1;  // "&Yes"
  EXPECT_TRUE(Frame()->close());
  EXPECT_EQ(m_dialogs, (std::vector<int>{372, 372}));
  EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(ShellGui, ToolBarGroupsFollowDocumentWindows) {
  Start();
  CMainFrame* frame = Frame();
  const CMainFrame::Bar general[] = {CMainFrame::kStandard, CMainFrame::kReport, CMainFrame::kAnalyze,
                                     CMainFrame::kView, CMainFrame::kStandardViews, CMainFrame::kClip};
  CChildFrame* first = frame->CreateChildFrame(FakeDoc(0));
  CChildFrame* second = frame->CreateChildFrame(FakeDoc(1));
  ASSERT_TRUE(first && second);
  for (CMainFrame::Bar b : general) EXPECT_TRUE(frame->IsBarShown(b)) << b;
  EXPECT_FALSE(frame->IsBarShown(CMainFrame::kProbe));
  EXPECT_FALSE(frame->IsBarShown(CMainFrame::kLocate));
  EXPECT_FALSE(frame->IsBarShown(CMainFrame::kQATesting));
  EXPECT_EQ(frame->GetCurrentMenu(), frame->GetDocumentMenu());

  // Any tool group shows both per-tool bars; hiding them hides both.
  for (unsigned group = 1; group <= 4; ++group) {
    frame->ShowToolToolBars(group);
    EXPECT_TRUE(frame->IsBarShown(CMainFrame::kProbe)) << group;
    EXPECT_TRUE(frame->IsBarShown(CMainFrame::kLocate)) << group;
    frame->HideToolToolBars();
    EXPECT_FALSE(frame->IsBarShown(CMainFrame::kProbe));
    EXPECT_FALSE(frame->IsBarShown(CMainFrame::kLocate));
  }

  // Closing one of two documents hides every bar although a document remains open.
  frame->ShowToolToolBars(1);
  delete second;
  for (int b = 0; b < CMainFrame::kBarCount; ++b)
    EXPECT_FALSE(frame->IsBarShown(static_cast<CMainFrame::Bar>(b))) << b;
  EXPECT_EQ(frame->GetChildFrames().size(), 1u);
  EXPECT_EQ(frame->GetCurrentMenu(), frame->GetDocumentMenu());
  delete first;
  EXPECT_EQ(frame->GetCurrentMenu(), frame->GetNoDocumentMenu());

  // The toggle commands and "Show All" act at any time.
  EXPECT_TRUE(frame->OnCommand(32981));
  EXPECT_TRUE(frame->IsBarShown(CMainFrame::kStandard));
  EXPECT_TRUE(frame->OnCommand(32981));
  EXPECT_FALSE(frame->IsBarShown(CMainFrame::kStandard));
  EXPECT_TRUE(frame->OnCommand(32992));
  for (CMainFrame::Bar b : general) EXPECT_TRUE(frame->IsBarShown(b)) << b;
}

TEST_F(ShellGui, QATestingBarOnlyWithTheExactAccessCode) {
  const QString code = QStringLiteral("Qx7-test");  // a test code of 8 characters
  const QString previous = vdSetQAAccessCode(code);
  struct Case {
    QString value;
    bool shown;
  };
  const std::vector<Case> cases = {
      {code, true}, {code + QLatin1Char('x'), false}, {code.left(7), false}, {QString(), false}};
  Start();
  for (const Case& c : cases) {
    if (c.value.isNull())
      qunsetenv("QA_TESTING");
    else
      qputenv("QA_TESTING", c.value.toUtf8());
    CChildFrame* child = Frame()->CreateChildFrame(FakeDoc(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Frame()->IsBarShown(CMainFrame::kQATesting), c.shown) << c.value.toStdString();
    delete child;
  }
  qunsetenv("QA_TESTING");
  vdSetQAAccessCode(previous);
}

TEST_F(ShellGui, SavedBarStateIsRestoredUnlessItNamesAnUnknownBar) {
  Start();
  Frame()->addToolBar(Qt::BottomToolBarArea, Frame()->GetToolBar(CMainFrame::kStandard));
  m_app.reset();  // the window saves its bar state when it goes

  Start();
  EXPECT_EQ(Frame()->toolBarArea(Frame()->GetToolBar(CMainFrame::kStandard)), Qt::BottomToolBarArea);
  m_app.reset();

  // A state saved by a build with another bar is not applied: the default docking stays.
  const QString key = vdGetBarStateKey();
  const QString ids = vdRegistry::GetProfileString(key, QStringLiteral("BarIds"));
  ASSERT_FALSE(ids.isEmpty());
  vdRegistry::WriteProfileString(key, QStringLiteral("BarIds"), ids + QStringLiteral(",59500"));
  Start();
  EXPECT_EQ(Frame()->toolBarArea(Frame()->GetToolBar(CMainFrame::kStandard)), Qt::TopToolBarArea);
  EXPECT_EQ(Frame()->toolBarArea(Frame()->GetToolBar(CMainFrame::kLocate)), Qt::RightToolBarArea);
}

TEST_F(ShellGui, VerifyBarStateChecksEveryId) {
  Start();
  const QString key = QStringLiteral("VerifyBarStateTest");
  struct Case {
    const char* ids;
    bool accepted;
  };
  const Case cases[] = {
      {"59392,59424,59425", true},
      {"59392,0,59428", true},          // 0 separates rows
      {"59392,59500", false},           // a bar this window does not have
      {"124928", true},                 // 0x10000 + 59392: counted by its low word
      {"59392,abc", false},
      {"", false},
  };
  for (const Case& c : cases) {
    vdRegistry::WriteProfileString(key, QStringLiteral("BarIds"), QString::fromLatin1(c.ids));
    vdRegistry::WriteProfileString(key, QStringLiteral("State"), QStringLiteral("AAAA"));
    EXPECT_EQ(Frame()->VerifyBarState(key), c.accepted) << c.ids;
  }
  vdRegistry::DeleteKey(vdRegistry::ProfileKey() + QLatin1Char('\\') + key);
}

TEST_F(ShellGui, ActiveDocumentIsTrackedWhileTheWindowIsHidden) {
  CTarvixApp* app = Start();
  Frame()->hide();
  CChildFrame* first = Frame()->CreateChildFrame(FakeDoc(0));
  CChildFrame* second = Frame()->CreateChildFrame(FakeDoc(1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Frame()->GetMdiArea()->activeSubWindow(), nullptr);
  EXPECT_EQ(app->GetActiveDoc(), FakeDoc(1));
  EXPECT_EQ(app->GetActive3DView(), second->Get3DView());
  EXPECT_EQ(app->GetActiveView(), second->Get3DView());
  app->ActivateChildFrame(first);
  EXPECT_EQ(app->GetActiveDoc(), FakeDoc(0));
  delete first;
  EXPECT_EQ(app->GetActiveDoc(), FakeDoc(1));
  delete second;
  EXPECT_EQ(app->GetActiveDoc(), nullptr);
  EXPECT_EQ(app->GetActive3DView(), nullptr);
}

TEST_F(ShellGui, ChildFrameLayout) {
  Start();
  CChildFrame* child = Frame()->CreateChildFrame(FakeDoc(0));
  ASSERT_NE(child, nullptr);
  QApplication::processEvents();
  ASSERT_NE(child->Get3DView(), nullptr);
  ASSERT_NE(child->GetNativeFormView(), nullptr);
  EXPECT_EQ(child->GetFormView(), static_cast<QWidget*>(child->GetNativeFormView()));
  EXPECT_EQ(child->GetDocument(), FakeDoc(0));
  // The left pane starts closed; the 3-D view fills the client area.
  EXPECT_EQ(child->GetSplitter()->GetColumnWidth(0), 0);
  EXPECT_GT(child->GetSplitter()->GetColumnWidth(1), 0);
  // No close box of its own.
  EXPECT_FALSE(child->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(child->isMaximized());
}

// The splitter bar can be dragged, and shows its collapse button, exactly while critical-regions
// mode is on: after a command and before the frame handles input.
TEST_F(ShellGui, SplitterBarFollowsCriticalMode) {
  CTarvixApp* app = Start();
  CChildFrame* child = Frame()->CreateChildFrame(FakeDoc(0));
  ASSERT_NE(child, nullptr);
  vdSplitterWnd* splitter = child->GetSplitter();
  EXPECT_FALSE(splitter->IsResizable());
  EXPECT_FALSE(splitter->IsCollapseButtonEnabled());

  EXPECT_TRUE(Frame()->OnCommand(32956));  // Locate Critical Regions
  ASSERT_TRUE(app->GetCriticalMode());
  EXPECT_TRUE(splitter->IsResizable());
  EXPECT_TRUE(splitter->IsCollapseButtonEnabled());

  app->GetToolRegistry()->CloseActiveTool();  // leaves the mode, without a routed command
  ASSERT_FALSE(app->GetCriticalMode());
  // The splash screen takes the first click for itself.
  if (vdSplashScreen* splash = vdSplashScreen::GetCurrent()) splash->HideSplashScreen();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(child, &press);
  EXPECT_FALSE(splitter->IsResizable());
  EXPECT_FALSE(splitter->IsCollapseButtonEnabled());
}

// A document window whose 3-D view cannot be made is abandoned with the open road's message,
// and nothing refers to a missing view afterwards.
TEST_F(ShellGui, ChildFrameWithoutViewFailsCleanly) {
  CTarvixApp* app = Start();
  const CChildFrame::ViewFactory previous = CChildFrame::SetViewFactory([](QWidget*) { return nullptr; });
  m_messages.Clear();
  EXPECT_EQ(Frame()->CreateChildFrame(FakeDoc(0)), nullptr);
  CChildFrame::SetViewFactory(previous);
  ASSERT_EQ(m_messages.Count(), 1u);
  EXPECT_EQ(m_messages.LastText(), vdLoadString(61700));
  EXPECT_TRUE(Frame()->GetChildFrames().empty());
  EXPECT_EQ(app->GetActiveChildFrame(), nullptr);
  EXPECT_EQ(app->GetActive3DView(), nullptr);
  EXPECT_EQ(app->GetActiveDoc(), nullptr);
  for (int b = 0; b < CMainFrame::kBarCount; ++b)
    EXPECT_FALSE(Frame()->IsBarShown(static_cast<CMainFrame::Bar>(b))) << b;
  EXPECT_EQ(Frame()->GetCurrentMenu(), Frame()->GetNoDocumentMenu());
  // The next window opens normally.
  EXPECT_NE(Frame()->CreateChildFrame(FakeDoc(0)), nullptr);
}

TEST_F(ShellGui, DocumentsCloseWithTheirFramesAtShutDown) {
  std::vector<CTarvixDoc*> closed;
  const CChildFrame::CloseDocumentHandler previous =
      CChildFrame::SetCloseDocumentHandler([&](CTarvixDoc* doc) { closed.push_back(doc); });
  Start();
  ASSERT_NE(Frame()->CreateChildFrame(FakeDoc(0)), nullptr);
  ASSERT_NE(Frame()->CreateChildFrame(FakeDoc(1)), nullptr);
  ASSERT_NE(Frame()->CreateChildFrame(FakeDoc(2)), nullptr);
  // The program goes with its windows open: every document is closed exactly once.
  m_app.reset();
  EXPECT_EQ(closed.size(), 3u);
  CChildFrame::SetCloseDocumentHandler(previous);
}

TEST_F(ShellGui, HotKeysOnlyWhileTheWindowIsNotMinimised) {
  Start();
  CMainFrame* frame = Frame();
  frame->activateWindow();
  QApplication::processEvents();
  frame->RegisterHotKeys();
  EXPECT_TRUE(frame->AreHotKeysRegistered());
  frame->showMinimized();
  QApplication::processEvents();
  EXPECT_FALSE(frame->AreHotKeysRegistered());
  // Without a document window a hotkey does nothing.
  frame->RegisterHotKeys();
  EXPECT_EQ(frame->OnHotKey(CMainFrameHotKeys::kCtrlT), 0);
  EXPECT_EQ(frame->GetHotKeyDispatcher().GetLastHotKeyId(), CMainFrameHotKeys::kNone);
}

// Before every hotkey the view's adapter forgets the buttons and keys it holds as pressed (the
// chord of the hotkey never comes back as key-up); "nohotkeys" stops only what follows.
TEST_F(ShellGui, HotKeysClearTheAdaptersHeldInput) {
  for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("-nohotkeys")}}) {
    Start(args);
    CChildFrame* child = Frame()->CreateChildFrame(FakeDoc(0));
    ASSERT_TRUE(child && child->Get3DView());
    child->Get3DView()->SetCadSystem(QStringLiteral("CATIA"));
    auto* catia = dynamic_cast<vdCatiaSys*>(child->Get3DView()->GetCadSys());
    ASSERT_NE(catia, nullptr);
    auto& held = const_cast<vdEvents&>(catia->GetEvents());
    held.Add(17);  // Ctrl, still held when the hotkey fires
    Frame()->RegisterHotKeys();  // as when the window is active
    Frame()->OnHotKey(CMainFrameHotKeys::kCtrlR);
    EXPECT_EQ(catia->GetEvents().GetCount(), 0) << args.join(' ').toStdString();
    m_app.reset();
  }
}

}  // namespace

namespace {

// File > Options: the settings are read again and the options sheet opens over them, titled with
// the settings file's name, its five tabs in order; Cancel changes nothing and says nothing.
TEST_F(ShellGui, OptionsCommandOpensTheOptionsSheet) {
  Start();
  m_messages.Clear();
  QString title;
  QStringList tabs;
  const vdDialog::ModalRunner fixture = vdDialog::SetModalRunner([&](vdDialog& d) {
    auto* sheet = dynamic_cast<vdOptionsSheetDlg*>(&d);
    EXPECT_NE(sheet, nullptr);
    if (!sheet) return 2;
    EXPECT_EQ(vdOptionsSheetDlg::Current(), sheet);
    sheet->EnsureInitialized();
    title = sheet->windowTitle();
    tabs = sheet->GetTabTexts();
    sheet->reject();
    return sheet->result();
  });
  EXPECT_TRUE(Frame()->OnCommand(32829));
  vdDialog::SetModalRunner(fixture);
  EXPECT_EQ(title, QStringLiteral("Options( tarnsettings.vdopt )"));
  EXPECT_EQ(tabs, (QStringList{"Preferences", "Color Band", "Critical Thickness", "Display", "PLM Tracking"}));
  EXPECT_EQ(vdOptionsSheetDlg::Current(), nullptr);
  EXPECT_EQ(m_messages.Count(), 0u);
}

// The About box the command shows holds the program's version, the same one the debug log and the
// version text of the utilities give, and its build line.
TEST_F(ShellGui, AboutBoxShowsVersionAndBuild) {
  Start();
  QString shown;
  const vdDialog::ModalRunner fixture = vdDialog::SetModalRunner([&](vdDialog& d) {
    m_dialogs.push_back(d.GetTemplateId());
    if (auto* label = d.GetDlgItemAs<QLabel>(CAboutDlg::kVersionId)) shown = label->text();
    return 1;
  });
  EXPECT_TRUE(Frame()->OnCommand(57664));
  vdDialog::SetModalRunner(fixture);
  EXPECT_EQ(m_dialogs, std::vector<int>{100});
  const QStringList lines = shown.split(u'\n');
  ASSERT_EQ(lines.size(), 2) << shown.toStdString();
  EXPECT_EQ(lines[0], vdGetVersionText());
  EXPECT_EQ(lines[0], QStringLiteral("Version :  ") + QString::fromLatin1(vdVersionFull));
  EXPECT_EQ(lines[1], QStringLiteral("Build Day: 15-11-2017 17.30,  Build Code: 5456"));
}

}  // namespace

namespace {

// Menu items and tool-bar buttons take their enabling and check marks from the command-update
// rules; a command nothing handles yet is shown disabled.
TEST_F(ShellGui, CommandUpdateReachesMenusAndToolBars) {
  Start();
  ASSERT_NE(Frame()->CreateChildFrame(FakeDoc(0)), nullptr);
  vdMenu* menu = Frame()->GetDocumentMenu();
  ASSERT_EQ(Frame()->GetCurrentMenu(), menu);
  vdMenu* view = menu->GetSubMenu(1);
  ASSERT_NE(view, nullptr);
  vdMenu* toolbars = view->GetSubMenu(0);
  ASSERT_NE(toolbars, nullptr);
  Frame()->OnCommand(32982);  // hide the View bar
  emit toolbars->aboutToShow();
  struct Case {
    unsigned id;
    bool enabled;
    bool checked;
  };
  const Case toggles[] = {{32981, true, true}, {32982, true, false}, {32992, true, false}};
  for (const Case& c : toggles) {
    QAction* a = toolbars->FindCommand(c.id).front();
    EXPECT_EQ(a->isEnabled(), c.enabled) << c.id;
    EXPECT_EQ(a->isChecked(), c.checked) << c.id;
  }
  vdMenu* analysis = menu->GetSubMenu(2);
  ASSERT_NE(analysis, nullptr);
  emit analysis->aboutToShow();
  // A document is active: the analyses can start; no tool runs, so nothing to locate.
  EXPECT_TRUE(analysis->FindCommand(32790).front()->isEnabled());
  EXPECT_FALSE(analysis->FindCommand(32790).front()->isChecked());
  EXPECT_FALSE(analysis->FindCommand(32956).front()->isEnabled());

  Frame()->UpdateToolBarStates();
  EXPECT_TRUE(Frame()->GetToolBar(CMainFrame::kAnalyze)->FindCommand(32790)->isEnabled());
  EXPECT_TRUE(Frame()->GetToolBar(CMainFrame::kView)->FindCommand(32780)->isEnabled());  // Reset
  EXPECT_FALSE(Frame()->GetToolBar(CMainFrame::kLocate)->FindCommand(32956)->isEnabled());
}

}  // namespace

namespace {

TEST_F(ShellGui, RecentFilesAppearInTheDocumentMenuAndOpen) {
  std::vector<QString> opened;
  CTarvixApp::DocumentHooks hooks;
  hooks.openDocumentFile = [&](CTarvixApp&, const QString& path) {
    opened.push_back(path);
    return path != QLatin1String("/gone.vd");
  };
  const CTarvixApp::DocumentHooks previous = CTarvixApp::SetDocumentHooks(hooks);
  vdRegistry::DeleteKey(vdRegistry::ProfileKey() + QStringLiteral("\\Recent File List"));
  CTarvixApp* app = Start();
  vdMenu* file = Frame()->GetDocumentMenu()->GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  // Nothing yet: the disabled placeholder.
  ASSERT_EQ(file->FindCommand(57616).size(), 1u);
  emit file->aboutToShow();
  EXPECT_FALSE(file->FindCommand(57616).front()->isEnabled());

  app->AddToRecentFileList(QStringLiteral("/gone.vd"));
  app->AddToRecentFileList(QStringLiteral("/parts/bracket.vd"));
  ASSERT_EQ(file->FindCommand(57616).size(), 1u);
  ASSERT_EQ(file->FindCommand(57617).size(), 1u);
  EXPECT_TRUE(file->FindCommand(57618).empty());
  const int first = file->actions().indexOf(file->FindCommand(57616).front());
  EXPECT_EQ(file->GetItemText(first), QStringLiteral("&1 /parts/bracket.vd"));
  EXPECT_EQ(file->GetItemText(first + 1), QStringLiteral("&2 /gone.vd"));

  EXPECT_TRUE(Frame()->OnCommand(57616));
  EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("/parts/bracket.vd")});
  // A file that no longer opens leaves the list.
  EXPECT_TRUE(Frame()->OnCommand(57617));
  EXPECT_EQ(app->GetRecentFiles().Entries(), QStringList{QStringLiteral("/parts/bracket.vd")});
  EXPECT_TRUE(file->FindCommand(57617).empty());

  // The list is kept for the next start.
  m_app.reset();
  app = Start();
  EXPECT_EQ(app->GetRecentFiles().Entries(), QStringList{QStringLiteral("/parts/bracket.vd")});
  CTarvixApp::SetDocumentHooks(previous);
}

}  // namespace
