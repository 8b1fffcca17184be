// The options sheet over a real 3-D view (Xvfb): File > Options with a step plate open, a custom
// background chosen and OK: the view clears to it at once; three decimal places reach the displayed
// values; a screenshot of every tab is saved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

#include "CTarvixView.h"
#include "common/vdUtils.h"
#include "controls/vdControlId.h"
#include "dialogs/options/vdOptionsPageDlg.h"
#include "dialogs/options/vdOptionsSheetDlg.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// Pumps events until the view has painted the given number of further frames. With a paint count
// of 7 and one frame asked for, the target is 8. The limit of 400 rounds turns a view that never
// paints into a false result instead of a hang.
bool WaitForFrames(CTarvixView* view, int frames) {
  const int target = view->GetPaintCount() + frames;
  for (int round = 0; round < 400 && view->GetPaintCount() < target; ++round) {
    QApplication::processEvents();
    // The update is requested after the events are handled, so the next round has a paint to
    // process.
    view->update();
  }
  return view->GetPaintCount() >= target;
}

class vdOptionsSheetGl : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(CTarvixView::IsGlAvailable());
    ASSERT_TRUE(m_dir.isValid());
    // The registry file and HOME are redirected before the application object exists, so its
    // start-up already works with the temporary folder.
    vdRegistry::UseFile(m_dir.filePath("registry.ini"));
    m_savedHome = qgetenv("HOME");
    QDir().mkpath(m_dir.filePath("home"));
    qputenv("HOME", m_dir.filePath("home").toLocal8Bit());
    CTarvixApp::SetSplashDelay(0);
    // Takes the place of the modal loop: the sheet is shown, m_body drives it and control returns
    // at once. A sheet the body leaves open is rejected, so the command that opened it can finish.
    m_previousRunner = vdDialog::SetModalRunner([this](vdDialog& d) {
      auto* sheet = dynamic_cast<vdOptionsSheetDlg*>(&d);
      // Dialogs other than the options sheet are answered with 2 without being shown, so none can
      // block the test.
      if (!sheet) return 2;
      sheet->show();
      if (m_body) m_body(*sheet);
      if (sheet->isVisible()) sheet->reject();
      return sheet->result();
    });
    m_messages = std::make_unique<vdMessageRecorder>();
    m_app = std::make_unique<CTarvixApp>(QStringList{});
    ASSERT_TRUE(m_app->InitInstance());
    const std::string path = m_dir.filePath("step.vd").toStdString();
    ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeStepPlate(), path, vdtest::VdHeader()));
    ASSERT_TRUE(m_app->OpenDocumentFile(QString::fromStdString(path)));
    m_view = m_app->GetActive3DView();
    ASSERT_NE(m_view, nullptr);
    m_app->GetMainFrame()->resize(900, 700);
    ASSERT_TRUE(WaitForFrames(m_view, 1));
  }
  void TearDown() override {
    // The application goes first, while the message recorder and the modal runner are still in
    // place to catch what its shutdown may raise.
    m_app.reset();
    m_messages.reset();
    vdDialog::SetModalRunner(m_previousRunner);
    vdRegistry::UseFile(QString());
    qputenv("HOME", m_savedHome);
  }
  template <class T>
  static T* Item(vdOptionsSheetDlg& s, int page, int id) {
    // The page is made active before its window is searched. EXPECT is used because ASSERT cannot
    // return from a function that yields a value.
    EXPECT_TRUE(s.SetActivePage(page));
    return vdFindControlAs<T>(s.GetPageWindow(page), id);
  }

  QTemporaryDir m_dir;
  QByteArray m_savedHome;
  std::unique_ptr<vdMessageRecorder> m_messages;
  vdDialog::ModalRunner m_previousRunner;
  std::unique_ptr<CTarvixApp> m_app;
  CTarvixView* m_view = nullptr;
  std::function<void(vdOptionsSheetDlg&)> m_body;
};

TEST_F(vdOptionsSheetGl, CustomBackgroundAndDecimalPlacesReachTheViewAtOk) {
  // Answers the colour dialog with a fixed colour and an accepted result, so the click on the
  // colour control needs no user.
  vdScopedColorDialog colours([](uint32_t, uint32_t* chosen) {
    *chosen = vdMakeColorRef(200, 30, 60);
    return true;
  });
  bool ran = false;
  m_body = [&](vdOptionsSheetDlg& s) {
    ran = true;
    for (int i = 0; i < vdOptionsApply::kPageCount; ++i) {
      // A failing ASSERT in here leaves only the lambda, so the test body goes on. The ran flag
      // shows that the lambda was entered, not that it finished.
      ASSERT_TRUE(s.SetActivePage(i));
      s.resize(520, 420);
      // Lets the resize and the layout take effect before the page is grabbed.
      QApplication::processEvents();
      EXPECT_TRUE(s.grab().save(QString::fromUtf8(vdtest::OutputDir()) + QStringLiteral("/options_tab_%1.png").arg(i)));
    }
    Item<QAbstractButton>(s, 3, 1260)->click();
    Item<QAbstractButton>(s, 3, 1019)->click();
    Item<QSpinBox>(s, 3, 1258)->setValue(3);
    // This control is looked up on the sheet itself, not on a page. Its click closes the sheet
    // with result 1.
    vdFindControlAs<QAbstractButton>(&s, 1)->click();
    EXPECT_EQ(s.result(), 1);
  };
  // The command returns only after the runner has run m_body, so the choices are already applied
  // on the next line.
  EXPECT_TRUE(m_app->GetMainFrame()->OnCommand(32829));
  ASSERT_TRUE(ran);
  EXPECT_EQ(m_messages->Count(), 0u) << m_messages->LastText().toStdString();
  // The framebuffer holds the last painted frame, so one more must be drawn after OK before its
  // colour means anything.
  ASSERT_TRUE(WaitForFrames(m_view, 1));
  const QImage image = m_view->grabFramebuffer();
  ASSERT_FALSE(image.isNull());
  // A pixel close to the corner is expected to show background, not the part. Going through QColor
  // sets both alphas to opaque, so only the colour is compared.
  EXPECT_EQ(QColor(image.pixel(2, 2)).rgb(), QColor(200, 30, 60).rgb());
  EXPECT_EQ(vdGetDisplayPrecision(), 3);
  EXPECT_EQ(vdFormatNumber(1.23456), QStringLiteral("1.235"));
}

}  // namespace
