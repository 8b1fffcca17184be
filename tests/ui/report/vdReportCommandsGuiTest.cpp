// Add to Report and the Report Manager as commands of the application, offscreen (no GL context).
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "dialogs/vdDialog.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "report/vdReportEntry.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// Starts the real application object without a GL context and drives its two report commands.
// SetUp swaps the modal loop for a runner that notes each dialog's template id, while m_messages
// collects the message boxes, so a test sees what the user would have been shown without anything
// blocking. The commands are then run with no document, with an opened plate, and with an entry in
// the document's list.
class vdReportCommandsGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    CTarvixApp::SetSplashDelay(0);
    // A settings path stored by an earlier run would otherwise carry over into this one.
    vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
    m_previousRunner = vdDialog::SetModalRunner([this](vdDialog& d) {
      m_dialogs.push_back(d.GetTemplateId());
      // 2 is the result of the Cancel button, so a recorded dialog changes nothing.
      return 2;
    });
    m_app = std::make_unique<CTarvixApp>(QStringList{});
    ASSERT_TRUE(m_app->InitInstance());
    // The splash screen would take the next key press of a later test.
    if (vdSplashScreen* splash = vdSplashScreen::GetCurrent()) splash->HideSplashScreen();
  }
  void TearDown() override {
    // The application goes first, while the runner that captures this fixture is still in place;
    // the runner must not stay installed after the fixture is gone.
    m_app.reset();
    vdDialog::SetModalRunner(m_previousRunner);
  }
  std::unique_ptr<CTarvixApp> m_app;
  vdDialog::ModalRunner m_previousRunner;
  std::vector<int> m_dialogs;
  vdMessageRecorder m_messages;
  QTemporaryDir m_dir;
};

TEST_F(vdReportCommandsGui, NoSnapshotMeansMessage61530AndNoDialog) {
  m_app->RunAddToReport();  // no document, no view
  EXPECT_EQ(m_messages.LastText(), "Error while generating view of the model");
  const QString path = m_dir.filePath(QStringLiteral("plate.vd"));
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeStepPlate(), path.toStdString()));
  ASSERT_TRUE(m_app->OpenDocumentFile(path));
  m_messages.Clear();
  m_app->RunAddToReport();  // a view without a GL context on the offscreen platform
  EXPECT_EQ(m_messages.LastText(), "Error while generating view of the model");
  EXPECT_TRUE(m_dialogs.empty());
}

TEST_F(vdReportCommandsGui, ReportManagerAsksTheDocumentsList) {
  const QString path = m_dir.filePath(QStringLiteral("plate.vd"));
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeStepPlate(), path.toStdString()));
  ASSERT_TRUE(m_app->OpenDocumentFile(path));
  CTarvixDoc* doc = m_app->GetActiveDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(m_app->IsReportListEmpty(doc));
  m_app->OnCommand(33011);
  EXPECT_TRUE(m_messages.LastText().startsWith(QLatin1String("Report Manager does not contain any analysis data.")));
  EXPECT_TRUE(m_dialogs.empty());
  // One entry is enough to turn the same command from a message into a dialog.
  doc->GetReportList().Append(new vdReportEntry(QStringLiteral("A"), QString(), QImage(), QImage(), QImage()));
  EXPECT_FALSE(m_app->IsReportListEmpty(doc));
  m_app->OnCommand(33011);
  EXPECT_EQ(m_dialogs, std::vector<int>{367});
}

}  // namespace
