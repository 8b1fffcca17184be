// The "Processing..." dialog of staged progress and the splash screen, on widgets.
#include "common/vdMultiProgressIndicator.h"
#include "controls/vdBitmapResource.h"
#include "controls/vdControlId.h"
#include "dialogs/vdMultiProgressDlg.h"
#include "frames/vdSplashScreen.h"
#include "vdUiTestApp.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Searches Qt's list of top-level widgets, which also holds hidden ones, so a null answer means
// that the dialog is gone and not just out of sight.
vdMultiProgressDlg* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<vdMultiProgressDlg*>(w)) return d;
  return nullptr;
}

class vdProgressDialogGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    vdMultiProgressIndicator::SetProgressEnabled(true);
  }
  // Runs after the locals of the test body are destroyed, so it catches a dialog that outlives the
  // indicator which opened it.
  void TearDown() override { EXPECT_EQ(OpenDialog(), nullptr); }
};

TEST_F(vdProgressDialogGui, TheDialogShowsStagesTextsAndClosesWithTheLastIndicator) {
  const int weights[] = {5, 95};
  {
    // Building the indicator opens the dialog at once. The surrounding block ends its life before
    // TearDown looks for leftovers.
    vdMultiProgressIndicator ind(2, weights);
    vdMultiProgressDlg* dlg = OpenDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(ind.GetTitle(), QString("Processing..."));
    ind.SetTitle("Section Thickness");
    EXPECT_EQ(dlg->windowTitle(), QString("Section Thickness"));
    // The first argument picks a row: row 1 fills labels 383 and 385, row 2 fills 384 and 386.
    // Label 387 belongs to neither row and stays empty.
    EXPECT_TRUE(ind.SetTexts(1, "Processing ...", "1/3"));
    EXPECT_TRUE(ind.SetTexts(2, "Body", "2"));
    EXPECT_EQ(dlg->GetDlgItemAs<QLabel>(383)->text(), QString("Processing ..."));
    EXPECT_EQ(dlg->GetDlgItemAs<QLabel>(385)->text(), QString("1/3"));
    EXPECT_EQ(dlg->GetDlgItemAs<QLabel>(384)->text(), QString("Body"));
    EXPECT_EQ(dlg->GetDlgItemAs<QLabel>(386)->text(), QString("2"));
    EXPECT_EQ(dlg->GetDlgItemAs<QLabel>(387)->text(), QString());
    // Stage numbers start at 0, so this is the stage of weight 95, which begins where the first
    // one ends, at 5. Half of it gives 5 + 0.95 * 50 = 52.5, and the bar shows the whole part, 52.
    ind.SetStage(1);
    EXPECT_TRUE(ind.SetPercent(50));
    ind.Continue();  // the posted position arrives with the pump
    EXPECT_EQ(dlg->GetProgressBar()->value(), 52);
    {
      // A nested indicator shares the dialog that is already open, and its end must not close it
      // while the outer indicator still lives.
      vdMultiProgressIndicator inner;
      EXPECT_EQ(OpenDialog(), dlg);
    }
    EXPECT_EQ(OpenDialog(), dlg);
  }
}

TEST_F(vdProgressDialogGui, CancelAndEscapeCancelWhileEnterAndSpaceDoNothing) {
  // One way of acting on the dialog and whether it must count as a cancel. Each action gets both
  // the dialog and its Cancel button and uses the one it needs.
  struct Case {
    const char* name;
    std::function<void(vdMultiProgressDlg*, QWidget* cancel)> act;
    bool cancels;
  };
  const Case cases[] = {
      {"Enter", [](vdMultiProgressDlg*, QWidget* c) { QTest::keyClick(c, Qt::Key_Return); }, false},
      {"Space", [](vdMultiProgressDlg*, QWidget* c) { QTest::keyClick(c, Qt::Key_Space); }, false},
      {"Enter on the dialog", [](vdMultiProgressDlg* d, QWidget*) { QTest::keyClick(d, Qt::Key_Enter); }, false},
      {"click", [](vdMultiProgressDlg*, QWidget* c) { QTest::mouseClick(c, Qt::LeftButton); }, true},
      {"Escape", [](vdMultiProgressDlg* d, QWidget*) { QTest::keyClick(d, Qt::Key_Escape); }, true},
      {"close box", [](vdMultiProgressDlg* d, QWidget*) { d->close(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new indicator for each case gives a new cancel state; a shared one would carry the cancel
    // of "click" over into the cases after it.
    vdMultiProgressIndicator ind(1, nullptr);
    vdMultiProgressDlg* dlg = OpenDialog();
    ASSERT_NE(dlg, nullptr);
    QWidget* cancel = dlg->GetDlgItem(2);
    ASSERT_NE(cancel, nullptr);
    // Space presses a focused push button by Qt's own rules, so with the focus here the keyboard
    // cases show that this dialog suppresses that.
    cancel->setFocus();
    c.act(dlg, cancel);
    // Continue pumps the events and answers false once the user has cancelled, which is how a
    // running job learns that it should stop.
    EXPECT_EQ(ind.Continue(), !c.cancels);
    EXPECT_TRUE(dlg->isVisible()) << "cancel never closes the dialog";
  }
}

TEST_F(vdProgressDialogGui, PumpingDropsInputToOtherWindows) {
  QWidget other;
  auto* button = new QPushButton("Start another run", &other);
  button->resize(100, 30);
  other.show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  vdMultiProgressIndicator ind(1, nullptr);
  const QPointF at(10, 10);
  // The events are posted, not sent, so they wait in the queue until Continue pumps it.
  // QTest::mouseClick would deliver them directly and bypass the pump under test. The queue takes
  // ownership of both events.
  QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  // The click on the foreign window is swallowed: it neither reaches the button nor counts as a
  // cancel of the running job.
  EXPECT_TRUE(ind.Continue());
  EXPECT_EQ(clicks, 0);
}

TEST_F(vdProgressDialogGui, WorkerThreadsPostPositionsThatArriveOnThePump) {
  vdMultiProgressIndicator ind(1, nullptr);
  ind.SetStage(0);
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([&ind, t] {
      // Worker t sets t * 5 up to 60 + t * 5, so the last positions of the eight workers are 60,
      // 65 and so on up to 95.
      for (int i = 0; i <= 60; ++i) ind.SetPercent(i + t * 5);
    });
  // All workers must be joined before the pump runs, so that every position is already queued, and
  // before the indicator they refer to goes out of scope.
  for (std::thread& w : workers) w.join();
  ind.Continue();
  // Positions are posted in the order they were set: the bar ends at the last one, which is the
  // last step (60) of whichever worker finished last, never at an older one or at none.
  const int value = OpenDialog()->GetProgressBar()->value();
  EXPECT_GE(value, 60);
  EXPECT_LE(value, 95);
  // The last positions are all multiples of 5, so a value such as 63 would show that a later
  // position was lost.
  EXPECT_EQ(value % 5, 0) << value;
  ind.SetPercent(250);
  ind.Continue();
  EXPECT_EQ(OpenDialog()->GetProgressBar()->value(), 100) << "held at the end of the bar";
}

class vdSplashScreenGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    QImage picture(463, 304, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The picture is registered before the splash is enabled, because enabling supplies a built-in
    // picture when none is there for the id.
    vdRegisterBitmapResource(vdSplashScreen::kBitmapId, picture);
    vdSplashScreen::EnableSplashScreen(true);
  }
  void TearDown() override {
    // A failed assertion can leave a splash up, so it is hidden here. The null image then takes
    // the picture away for the tests that follow.
    if (vdSplashScreen* s = vdSplashScreen::GetCurrent()) s->HideSplashScreen();
    vdSplashScreen::EnableSplashScreen(false);
    vdRegisterBitmapResource(vdSplashScreen::kBitmapId, QImage());
  }
};

TEST_F(vdSplashScreenGui, SplashShowsTheBitmapAndGoesOnItsTimerOrTheFirstInput) {
  QWidget elsewhere;
  elsewhere.show();
  struct Case {
    const char* name;
    std::function<void(vdSplashScreen*)> act;
  };
  // The timer case calls the handler directly, so the test doesn't wait out the 2000 ms. The last
  // case types into another window, since input anywhere in the program ends the splash.
  const Case cases[] = {
      {"timer tick", [](vdSplashScreen* s) { s->OnTimer(); }},
      {"click on the splash", [](vdSplashScreen* s) { QTest::mouseClick(s, Qt::LeftButton); }},
      {"right click on the splash", [](vdSplashScreen* s) { QTest::mouseClick(s, Qt::RightButton); }},
      {"key press in another window", [&](vdSplashScreen*) { QTest::keyClick(&elsewhere, Qt::Key_A); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdSplashScreen::ShowSplashScreen();
    vdSplashScreen* s = vdSplashScreen::GetCurrent();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->size(), QSize(463, 304));
    EXPECT_EQ(s->GetTimerInterval(), 2000);
    EXPECT_TRUE(s->IsTimerActive());
    vdSplashScreen::ShowSplashScreen();
    EXPECT_EQ(vdSplashScreen::GetCurrent(), s) << "one splash at a time";
    c.act(s);
    EXPECT_EQ(vdSplashScreen::GetCurrent(), nullptr);
    // No event loop runs here, so deletions put off with deleteLater are carried out by hand
    // before the next round shows a new splash.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(vdSplashScreenGui, NoSplashWhenDisabledOrWithoutItsBitmap) {
  vdSplashScreen::EnableSplashScreen(false);
  vdSplashScreen::ShowSplashScreen();
  EXPECT_EQ(vdSplashScreen::GetCurrent(), nullptr);
  vdSplashScreen::EnableSplashScreen(true);
  // Registering a null image removes the picture, so this second half has the splash enabled but
  // nothing to show.
  vdRegisterBitmapResource(vdSplashScreen::kBitmapId, QImage());
  vdSplashScreen::ShowSplashScreen();
  EXPECT_EQ(vdSplashScreen::GetCurrent(), nullptr);
  // With no splash up the key is not consumed, and the caller can pass it on as usual.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  EXPECT_FALSE(vdSplashScreen::PreTranslateAppMessage(&key)) << "nothing to take the key";
}

}  // namespace

namespace {

// Rows of the picture where something other than the background gradient was drawn.
int RowsWithText(const QImage& img, int top, int bottom) {
  int rows = 0;
  for (int y = top; y < bottom; ++y) {
    // Column 0 serves as the background sample. That works because the gradient runs vertically,
    // so a row without text has one colour along its whole width.
    const QRgb background = img.pixel(0, y);
    for (int x = 1; x < img.width(); ++x) {
      if (img.pixel(x, y) != background) {
        // One differing pixel is enough; leaving the row here counts it once however much text it
        // holds.
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST(vdSplashScreenBuiltIn, EnablingProvidesTheDrawnPictureUnlessOneIsThere) {
  vdEnsureOffscreenApp();
  // This test uses no fixture, so it clears the id itself; a picture left there would keep the
  // built-in one from being provided.
  vdRegisterBitmapResource(vdSplashScreen::kBitmapId, QImage());
  vdSplashScreen::EnableSplashScreen(true);
  const QImage img = vdLoadBitmapResource(vdSplashScreen::kBitmapId);
  ASSERT_FALSE(img.isNull()) << "start-up without picture files still has a splash";
  EXPECT_EQ(img.size(), QSize(463, 304));
  EXPECT_EQ(img.depth(), 24);
  // A vertical gradient: the same colour along a row, lighter at the top than at the bottom.
  EXPECT_EQ(img.pixel(3, 10), img.pixel(459, 10));
  EXPECT_GT(qGray(img.pixel(3, 10)), qGray(img.pixel(3, 290)));
  EXPECT_EQ(RowsWithText(img, 25, 155), 0) << "the band of the version line is left free";
  EXPECT_GT(RowsWithText(img, 160, 240), 10) << "the program's name";
  EXPECT_GT(RowsWithText(img, 240, 290), 5) << "its version";

  vdSplashScreen::ShowSplashScreen();
  ASSERT_NE(vdSplashScreen::GetCurrent(), nullptr);
  EXPECT_EQ(vdSplashScreen::GetCurrent()->size(), QSize(463, 304));
  vdSplashScreen::GetCurrent()->HideSplashScreen();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A picture already registered for the id is kept.
  QImage own(40, 30, QImage::Format_RGB32);
  own.fill(Qt::red);
  vdRegisterBitmapResource(vdSplashScreen::kBitmapId, own);
  // Enabling a second time must not replace the 40 x 30 picture with the built-in one of 463 x
  // 304.
  vdSplashScreen::EnableSplashScreen(true);
  EXPECT_EQ(vdLoadBitmapResource(vdSplashScreen::kBitmapId).size(), QSize(40, 30));

  vdSplashScreen::EnableSplashScreen(false);
  vdRegisterBitmapResource(vdSplashScreen::kBitmapId, QImage());
}

}  // namespace
