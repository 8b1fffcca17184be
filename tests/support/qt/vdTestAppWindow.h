// The running program for tests of its windows: the application started with its main window
// shown (no splash, the settings path of an earlier run forgotten, the CAD system reset), TEMP
// pointing at a folder of the test's own, messages recorded instead of shown, and dialogs run
// modally handed to RunModal. Fixtures derive from it and add their parts and helpers.
//
// Header only: it needs the program's folders, which only the executables that link them have.
// User-interface thread only.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "CTarvixView.h"
#include "cad/vdCadSysFactory.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "frames/vdSplashScreen.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"
#include "vdTestPart.h"
#include "vdTestVdWriter.h"
#include "vdTestView.h"

namespace vdtest {

class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    // A window test without OpenGL fails: it is never skipped.
    ASSERT_TRUE(CTarvixView::IsGlAvailable())
        << "no OpenGL on the platform \"" << QGuiApplication::platformName().toStdString() << '"';
    ASSERT_TRUE(m_dir.isValid());
    m_temp = std::make_unique<ScopedTemp>(m_dir.path());
    CTarvixApp::SetSplashDelay(0);
    vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
    m_runner = vdDialog::SetModalRunner([this](vdDialog& d) { return RunModal(d); });
    m_messages = std::make_unique<vdMessageRecorder>();
    vdResetCadSysFactory();
    m_app = std::make_unique<CTarvixApp>(StartArguments());
    ASSERT_TRUE(m_app->InitInstance());
    // The splash takes the first click to go away; the tests click the views.
    if (vdSplashScreen* splash = vdSplashScreen::GetCurrent()) splash->HideSplashScreen();
    m_app->GetMainFrame()->resize(1200, 900);
    m_app->GetMainFrame()->show();
    vdSetDisplayPrecision(2);
  }
  void TearDown() override {
    m_app.reset();
    vdResetCadSysFactory();
    m_messages.reset();
    vdDialog::SetModalRunner(m_runner);
    vdSetMessageMode(vdMessageMode::Interactive);
    m_temp.reset();
  }

  // The program's command line (without the program's name); none by default.
  virtual QStringList StartArguments() const { return {}; }

  // Answers a dialog the program runs modally; by default every dialog is cancelled (2).
  virtual int RunModal(vdDialog&) { return 2; }

  // The method dialog answered as a user does: it shows, the sphere method is chosen when asked
  // (else the dialog's own choice stands), and Return presses Calculate. Other dialogs are
  // cancelled.
  static int CalculateWithMethod(vdDialog& d, bool sphere = false) {
    auto* dlg = dynamic_cast<vdSelectMethodDlg*>(&d);
    if (!dlg) return 2;
    d.show();
    if (sphere) dlg->GetDlgItemAs<QAbstractButton>(vdSelectMethodDlg::kSphereId)->click();
    QTest::keyClick(&d, Qt::Key_Return);
    const int result = d.result();
    d.hide();
    return result;
  }

  // Writes the part as a .vd file of the test's folder, opens it and gives its 3-D view the size;
  // the view once it has drawn a frame, or null.
  CTarvixView* OpenPart(const Part& part, const QString& fileName, int width = 640, int height = 480) {
    const QString path = m_dir.filePath(fileName);
    if (!WriteVdFile(part, path.toStdString()) || !m_app->OpenDocumentFile(path)) return nullptr;
    CChildFrame* frame = m_app->GetActiveChildFrame();
    CTarvixView* view = frame ? frame->Get3DView() : nullptr;
    if (!view) return nullptr;
    view->setFixedSize(width, height);
    return WaitForFrame(view) ? view : nullptr;
  }

  // Makes the main window the active one and presses Ctrl with the key there. Other windows on
  // the same X server (tests run side by side) may take the focus back: it asks a few times.
  void PressCtrl(Qt::Key key) {
    CMainFrame* main = m_app->GetMainFrame();
    bool active = false;
    for (int attempt = 0; attempt < 10 && !active; ++attempt) {
      main->raise();
      main->activateWindow();
      QApplication::setActiveWindow(main);
      active = QTest::qWaitForWindowActive(main, 1000);
    }
    ASSERT_TRUE(active);
    QTest::keyClick(main, key, Qt::ControlModifier);
    QApplication::processEvents();
  }

  QTemporaryDir m_dir;
  std::unique_ptr<ScopedTemp> m_temp;
  vdDialog::ModalRunner m_runner;
  std::unique_ptr<vdMessageRecorder> m_messages;
  std::unique_ptr<CTarvixApp> m_app;
};

}  // namespace vdtest
