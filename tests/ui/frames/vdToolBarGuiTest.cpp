// Tool bars: buttons from their resource, pictures from bitmaps (with the mask colour replaced)
// or drawn, and the command a button reports.
#include "controls/vdBitmapResource.h"
#include "frames/vdToolBar.h"
#include "vdTestApp.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

class vdToolBarGui : public ::testing::Test {
 protected:
  void SetUp() override { vdtest::EnsureApp(); }
};

TEST_F(vdToolBarGui, ButtonsFromTheResource) {
  QMainWindow frame;
  vdToolBar bar;
  ASSERT_TRUE(bar.CreateToolBar(&frame, 298, 59426, 61679));
  EXPECT_EQ(bar.windowTitle(), QStringLiteral("View"));
  EXPECT_EQ(bar.GetControlId(), 59426);
  EXPECT_EQ(bar.objectName(), QStringLiteral("vdToolBar59426"));
  EXPECT_EQ(bar.GetToolGroup(), 0u);
  // Reset, a separator, then the mouse modes and zoom to fit.
  const QList<QAction*> actions = bar.actions();
  ASSERT_EQ(actions.size(), 8);
  EXPECT_EQ(actions[0]->data().toUInt(), 32780u);
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[7]->data().toUInt(), 32784u);
  unsigned got = 0;
  QObject::connect(&bar, &vdToolBar::CommandTriggered, [&](unsigned id) { got = id; });
  bar.FindCommand(32773)->trigger();
  EXPECT_EQ(got, 32773u);
  EXPECT_EQ(bar.FindCommand(57607), nullptr);

  vdToolBar unknown;
  EXPECT_FALSE(unknown.CreateToolBar(&frame, 128, 1, 61679));
}

TEST_F(vdToolBarGui, OnlyTheExactMaskColourBecomesButtonFace) {
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(192, 192, 192));
  image.setPixel(1, 0, qRgb(192, 192, 193));
  image.setPixel(2, 0, qRgb(10, 20, 30));
  const QColor face(236, 233, 216);
  const QImage out = vdToolBar::ReplaceMaskColor(image, face);
  EXPECT_EQ(out.pixel(0, 0), face.rgb());
  EXPECT_EQ(out.pixel(1, 0), qRgb(192, 192, 193));
  EXPECT_EQ(out.pixel(2, 0), qRgb(10, 20, 30));
}

TEST_F(vdToolBarGui, BitmapsGiveTheButtonPicturesElseTheyAreDrawn) {
  QMainWindow frame;
  vdToolBar bar;
  ASSERT_TRUE(bar.CreateToolBar(&frame, 364, 59424, 33008));  // two buttons
  // Drawn pictures until bitmaps exist.
  EXPECT_FALSE(bar.GetButtonImage(0, 0).isNull());
  EXPECT_EQ(bar.GetButtonImage(0, 1).size(), QSize(vdToolBar::kImageWidth, vdToolBar::kImageHeight));

  // A normal bitmap of two buttons: left half red, right half the mask grey.
  QImage strip(2 * vdToolBar::kImageWidth, vdToolBar::kImageHeight, QImage::Format_RGB32);
  strip.fill(qRgb(192, 192, 192));
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < vdToolBar::kImageWidth; ++x) strip.setPixel(x, y, qRgb(200, 0, 0));
  vdRegisterBitmapResource(9360, strip);
  EXPECT_TRUE(bar.SetImageLists(9360, 0, 0));
  EXPECT_EQ(bar.GetButtonImage(0, 0).pixel(3, 3), qRgb(200, 0, 0));
  EXPECT_EQ(bar.GetButtonImage(0, 1).pixel(3, 3), QApplication::palette().color(QPalette::Button).rgb());

  // A bitmap too small for the buttons is refused; the drawn pictures stay.
  vdRegisterBitmapResource(9361, QImage(5, 5, QImage::Format_RGB32));
  EXPECT_FALSE(bar.SetImageLists(9361, 0, 0));
  EXPECT_NE(bar.GetButtonImage(0, 0).pixel(3, 3), qRgb(200, 0, 0));
  vdRegisterBitmapResource(9360, QImage());
  vdRegisterBitmapResource(9361, QImage());
}

}  // namespace
