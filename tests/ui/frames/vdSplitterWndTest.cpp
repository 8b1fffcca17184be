// The child frame's splitter: alternative views by id, and the collapse button on its bar.
#include "controls/vdControlId.h"
#include "frames/vdSplitterHandle.h"
#include "frames/vdSplitterWnd.h"
#include "vdUiTestApp.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a real one-row, two-column splitter in an offscreen application, with mouse events sent
// to the bar between the columns. Each test starts with view 1 in the left pane and that pane at
// width 0. Clicks are placed relative to the bar's centre, and the outcome is read from the
// collapsed state and column width together. The last test instead swaps views in the left pane
// and follows the control id from one to the other.
class vdSplitterWndGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    // The widths after a toggle build on this base: 100 + 240 = 340 expanded, 100 + 8 = 108
    // collapsed.
    vdSplitterWnd::SetCollapseBaseWidth(100);
    m_split = std::make_unique<vdSplitterWnd>(1, 2);
    m_split->ReserveViews(5);
    ASSERT_EQ(m_split->AddView(0, 0, [](QWidget* p) { return new QWidget(p); }), 1);
    ASSERT_TRUE(m_split->CreateView(0, 1, [](QWidget* p) { return new QWidget(p); }));
    m_split->SetColumnWidth(0, 0);  // the left pane starts collapsed
    m_split->resize(800, 600);
    m_split->show();
    // Bar() and AboveCentre() read the handle's size, so the layout must be settled before a test
    // clicks.
    m_split->RecalcLayout();
  }
  void TearDown() override { m_split.reset(); }

  vdSplitterHandle* Bar() { return static_cast<vdSplitterHandle*>(m_split->handle(1)); }
  // Widget y grows downwards, so a positive dy lies above the centre and a negative one below.
  QPoint AboveCentre(int dy) { return QPoint(Bar()->width() / 2, Bar()->height() / 2 - dy); }
  void Click(const QPoint& p) { QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, p); }

  std::unique_ptr<vdSplitterWnd> m_split;
};

TEST_F(vdSplitterWndGui, CollapseButtonTogglesWithinFortyFourPixelsOfTheBarCentre) {
  m_split->SetResizable(true);
  m_split->EnableCollapseButton(true);
  ASSERT_EQ(m_split->GetColumnWidth(0), 0);
  ASSERT_EQ(Bar()->width(), vdSplitterWnd::kBarSize);

  Click(AboveCentre(43));
  EXPECT_FALSE(m_split->IsCollapsed());
  EXPECT_EQ(m_split->GetColumnWidth(0), 100 + 240);
  // 43 below the centre checks the button's other half; this second toggle gives 108, not the
  // initial 0.
  Click(AboveCentre(-43));
  EXPECT_TRUE(m_split->IsCollapsed());
  EXPECT_EQ(m_split->GetColumnWidth(0), 100 + 8);

  Click(AboveCentre(44));  // the bar outside the button: an ordinary drag, no toggle
  EXPECT_TRUE(m_split->IsCollapsed());
  EXPECT_EQ(m_split->GetColumnWidth(0), 108);
  EXPECT_FALSE(Bar()->IsDragging());
}

TEST_F(vdSplitterWndGui, ADragThatEndsOverTheButtonDoesNotToggle) {
  m_split->SetResizable(true);
  m_split->EnableCollapseButton(true);
  QTest::mousePress(Bar(), Qt::LeftButton, Qt::NoModifier, AboveCentre(200));
  EXPECT_TRUE(Bar()->IsDragging());
  // A move has no button of its own; the held left button goes in the second argument, which makes
  // this a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(AboveCentre(0)), Bar()->mapToGlobal(QPointF(AboveCentre(0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Bar(), &move);
  QTest::mouseRelease(Bar(), Qt::LeftButton, Qt::NoModifier, AboveCentre(0));
  EXPECT_TRUE(m_split->IsCollapsed());
  EXPECT_FALSE(Bar()->IsDragging());
  Click(AboveCentre(0));  // the next plain click does toggle
  EXPECT_FALSE(m_split->IsCollapsed());
}

TEST_F(vdSplitterWndGui, OutsideCriticalModeTheBarTakesNoClicks) {
  struct Case {
    const char* name;
    bool resizable, button;
  };
  for (const Case& c : {Case{"not resizable", false, true}, Case{"button disabled", true, false},
                        Case{"neither", false, false}}) {
    SCOPED_TRACE(c.name);
    m_split->SetResizable(c.resizable);
    m_split->EnableCollapseButton(c.button);
    Click(AboveCentre(0));
    EXPECT_TRUE(m_split->IsCollapsed());
    // Still 0 and not 108: a collapse applied again would pass the check above but change the
    // width.
    EXPECT_EQ(m_split->GetColumnWidth(0), 0);
  }
}

TEST_F(vdSplitterWndGui, TheBarWearsTheCriticalColoursOnlyWhileResizable) {
  const QColor bar(204, 197, 151);
  // Pixel (1, 5) is near the bar's top, far from the button around its centre.
  EXPECT_NE(QColor(Bar()->grab().toImage().pixel(1, 5)), bar);
  m_split->SetResizable(true);
  EXPECT_EQ(QColor(Bar()->grab().toImage().pixel(1, 5)), bar);
}

TEST_F(vdSplitterWndGui, AlternativeViewsSwitchByIdAndAFailedViewKeepsThePrevious) {
  QWidget* first = m_split->GetView(1);
  ASSERT_NE(first, nullptr);
  // Read before any switch, because the id passes to whichever view is shown.
  const int paneId = vdGetControlId(m_split->GetPane(0, 0));
  EXPECT_EQ(m_split->GetPane(0, 0), first);

  EXPECT_EQ(m_split->AddView(0, 0, [](QWidget*) { return nullptr; }), -1);
  EXPECT_FALSE(first->isHidden());
  EXPECT_EQ(m_split->GetPane(0, 0), first);

  QWidget* second = nullptr;
  // The failed attempt used up no id, so this view gets 2.
  EXPECT_EQ(m_split->AddView(0, 0, [&](QWidget* p) { return second = new QWidget(p); }), 2);
  EXPECT_TRUE(first->isHidden());
  EXPECT_EQ(vdGetControlId(first), 0);
  EXPECT_EQ(m_split->GetPane(0, 0), second);
  EXPECT_EQ(vdGetControlId(second), paneId);

  m_split->ShowView(1);
  EXPECT_FALSE(first->isHidden());
  EXPECT_TRUE(second->isHidden());
  EXPECT_EQ(m_split->GetCurrentViewId(), 1);
  m_split->ShowView(9);  // no such view: nothing changes
  EXPECT_EQ(m_split->GetCurrentViewId(), 1);
  EXPECT_EQ(m_split->GetView(0), nullptr);
  // Room was reserved for five views, but only ids 1 and 2 exist.
  EXPECT_EQ(m_split->GetView(3), nullptr);
  EXPECT_EQ(m_split->GetViewCount(), 2);
}

}  // namespace
