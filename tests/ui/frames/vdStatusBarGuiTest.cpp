// The status bar's value boxes: created with the first value, emptied but never created by
// ClearValues, numbers at the display precision.
#include "common/vdUtils.h"
#include "controls/vdEdit.h"
#include "frames/vdStatusBar.h"
#include "vdTestApp.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

// Shows measurements in a nine-pane status bar and reads back the label panes (1, 3, 5) and the
// value boxes (2, 4, 6, 7, 8). A read-out creates the boxes when they are first needed, and later
// read-outs and ClearValues work on those same boxes. Number formatting depends on a display
// precision source shared by the whole program, so tests set it before showing values and TearDown
// clears it.
class vdStatusBarGui : public ::testing::Test {
 protected:
  // The frame is a member, so the application must exist before the fixture is constructed.
  static void SetUpTestSuite() { vdtest::EnsureApp(); }
  void SetUp() override {
    m_bar = new vdStatusBar(&m_frame);
    // The frame takes ownership of the bar here, so m_bar is never deleted by the fixture.
    m_frame.setStatusBar(m_bar);
    ASSERT_TRUE(m_bar->SetIndicators({0, 104, 105, 61657, 61658, 61659, 61660, 61663, 61664}));
    m_bar->SetPaneCount(9);
    m_bar->SetBackgroundColor(0xE6CFCF);
    m_bar->SetPaneStyles(vdStatusBar::kNoBorders);
    m_frame.resize(1400, 300);
  }
  void TearDown() override { vdSetDisplayPrecisionSource({}); }

  QMainWindow m_frame;
  vdStatusBar* m_bar = nullptr;
};

TEST_F(vdStatusBarGui, ClearValuesBeforeAnyValueCreatesNoBox) {
  m_bar->ClearValues();
  EXPECT_FALSE(m_bar->HasValueBoxes());
  EXPECT_EQ(m_bar->GetValueBox(4), nullptr);
  for (int pane : {1, 3, 5}) EXPECT_TRUE(m_bar->GetPaneText(pane).isEmpty());
}

TEST_F(vdStatusBarGui, PanesTakeTheWidthOfTheirIndicatorBlanks) {
  // 33 blanks (105) are wider than 17 (61657).
  EXPECT_GT(m_bar->GetPaneRect(2).width(), m_bar->GetPaneRect(3).width());
  // Starts at 1: the style of pane 0 is not checked.
  for (int pane = 1; pane < 9; ++pane) EXPECT_EQ(m_bar->GetPaneStyle(pane), vdStatusBar::kNoBorders);
}

TEST_F(vdStatusBarGui, ThicknessAndSphereReadOuts) {
  vdSetDisplayPrecisionSource([] { return 3; });
  const double p[3] = {12.0, -0.5, 100.25};
  m_bar->ShowThickness(1.23456, p);
  // Stops the test here if no boxes exist, since the lines below dereference them.
  ASSERT_TRUE(m_bar->HasValueBoxes());
  EXPECT_TRUE(m_bar->GetPaneText(1).isEmpty());
  EXPECT_EQ(m_bar->GetPaneText(3), QStringLiteral("Thickness: "));
  EXPECT_EQ(m_bar->GetPaneText(5), QStringLiteral("Coordinates: "));
  // Thickness has no contact distance, so label 1 and box 2 stay blank although the box exists.
  EXPECT_TRUE(m_bar->GetValueBox(2)->text().isEmpty());
  // Three decimals round 1.23456 up to 1.235.
  EXPECT_EQ(m_bar->GetValueBox(4)->text(), QStringLiteral("1.235"));
  EXPECT_EQ(m_bar->GetValueBox(6)->text(), QStringLiteral("12.000"));
  EXPECT_EQ(m_bar->GetValueBox(7)->text(), QStringLiteral("-0.500"));
  EXPECT_EQ(m_bar->GetValueBox(8)->text(), QStringLiteral("100.250"));
  EXPECT_TRUE(m_bar->GetValueBox(4)->isReadOnly());
  // The colour was set in SetUp, before this box existed, so a box must pick it up when created.
  EXPECT_EQ(m_bar->GetValueBox(4)->GetBackgroundColor(), 0xE6CFCFu);

  // Changing the source between read-outs shows that the precision is not fixed at box creation:
  // 12.0 reads "12.000" above and "12.0" below.
  vdSetDisplayPrecisionSource([] { return 1; });
  m_bar->ShowSphere(0.26, 4.0, p);
  EXPECT_EQ(m_bar->GetPaneText(1), QStringLiteral("Contact Distance: "));
  EXPECT_EQ(m_bar->GetPaneText(3), QStringLiteral("Diameter:"));
  EXPECT_EQ(m_bar->GetValueBox(2)->text(), QStringLiteral("0.3"));
  EXPECT_EQ(m_bar->GetValueBox(4)->text(), QStringLiteral("4.0"));
  EXPECT_EQ(m_bar->GetValueBox(6)->text(), QStringLiteral("12.0"));

  m_bar->ClearValues();
  EXPECT_TRUE(m_bar->HasValueBoxes());  // emptied, not destroyed
  for (int pane : {2, 4, 6, 7, 8}) EXPECT_TRUE(m_bar->GetValueBox(pane)->text().isEmpty()) << pane;
  for (int pane : {1, 3, 5}) EXPECT_TRUE(m_bar->GetPaneText(pane).isEmpty()) << pane;
}

TEST_F(vdStatusBarGui, BoxesLieInsideTheirPanes) {
  m_frame.show();
  const double p[3] = {1, 2, 3};
  m_bar->ShowThickness(2.0, p);
  m_bar->LayoutBoxes();
  for (int pane : {2, 4, 6, 7, 8}) {
    const QRect paneRect = m_bar->GetPaneRect(pane);
    const QRect box = m_bar->GetValueBox(pane)->geometry();
    EXPECT_TRUE(paneRect.contains(box)) << pane;
    // Containment alone is not enough, because a box of zero width could still count as inside its
    // pane.
    EXPECT_FALSE(box.isEmpty()) << pane;
  }
}

}  // namespace
