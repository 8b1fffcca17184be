// The 3-D view on a real display (Xvfb): it clears to the background colour of the options, and
// a document window shows it inside the main window.
#include "CTarvixView.h"
#include "common/vdColorRef.h"
#include "dialogs/vdDialog.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdRegistry.h"
#include "vdTestApp.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Lets Qt paint until the view has drawn a frame (bounded by a number of rounds, not by time).
bool WaitForFrame(CTarvixView* view) {
  for (int round = 0; round < 200 && view->GetPaintCount() == 0; ++round) {
    QApplication::processEvents();
    view->update();
  }
  return view->GetPaintCount() > 0;
}

QRgb Centre(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2); }

class CTarvixViewGl : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    // A gl test without OpenGL fails: it is never skipped.
    ASSERT_TRUE(CTarvixView::IsGlAvailable())
        << "no OpenGL on the platform \"" << QGuiApplication::platformName().toStdString() << '"';
  }
};

TEST_F(CTarvixViewGl, ClearsToTheBackground) {
  struct Case {
    int status;
    vdColorRef colour;
    QColor expected;
  };
  const Case cases[] = {
      {0, vdMakeColorRef(255, 0, 0), CTarvixView::DefaultBackground()},  // option off: the default
      {1, vdMakeColorRef(40, 160, 90), QColor(40, 160, 90)},
  };
  vdOptionsSheet sheet;
  CTarvixView::SetOptionsSheet(&sheet);
  for (const Case& c : cases) {
    sheet.m_displayPage.m_backgroundColorStatus = c.status;
    sheet.m_displayPage.m_backgroundColor = c.colour;
    CTarvixView view;
    view.resize(160, 120);
    view.show();
    ASSERT_TRUE(WaitForFrame(&view));
    EXPECT_EQ(CTarvixView::GetLastCreated(), &view);
    const QImage image = view.grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(Centre(image)).rgb(), c.expected.rgb()) << c.status;
  }
  CTarvixView::SetOptionsSheet(nullptr);
  EXPECT_EQ(CTarvixView::GetLastCreated(), nullptr);  // the views are gone
}

TEST_F(CTarvixViewGl, DocumentWindowShowsItsViewInTheMainWindow) {
  CTarvixApp::SetSplashDelay(0);
  // Start-up finds its settings at the default place (other tests may have pointed the
  // registry elsewhere).
  vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
  vdRegistry::DeleteKey(vdRegistry::ProfileKey() + QLatin1Char('\\') + QStringLiteral("VandrelControlBarState-2.5"));
  const vdDialog::ModalRunner previous = vdDialog::SetModalRunner([](vdDialog&) { return 2; });
  {
    CTarvixApp app(QStringList{});
    ASSERT_TRUE(app.InitInstance());
    static char doc[16];
    CChildFrame* child = app.GetMainFrame()->CreateChildFrame(reinterpret_cast<CTarvixDoc*>(doc));
    ASSERT_NE(child, nullptr);
    CTarvixView* view = child->Get3DView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->window(), app.GetMainFrame());
    app.GetMainFrame()->resize(1000, 700);
    ASSERT_TRUE(WaitForFrame(view));
    EXPECT_TRUE(view->isVisible());
    EXPECT_GT(view->width(), 0);
    const QImage shot = app.GetMainFrame()->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromUtf8(vdtest::OutputDir()) + QStringLiteral("/main_window_document.png")));
  }
  vdDialog::SetModalRunner(previous);
}

}  // namespace
