// The panel stack in a window: heights, scrolling, clicks on caption bars, colours, and the
// lifetimes of the stack, its window and its sub-panels.
#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "CNativeFormView.h"
#include "controls/vdTabCtrl.h"
#include "dialogs/vdDialog.h"
#include "panels/vdCollapsiblePanel.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSummary.h"
#include "panels/vdPanelFactory.h"
#include "vdPanelTestDoc.h"
#include "vdUiTestApp.h"

namespace L = vdPanelStackLayout;

namespace {

QWidget* Panel(int height) {
  auto* w = new QWidget;
  w->resize(205, height);
  return w;
}

class vdCollapsiblePanelGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    env = std::make_unique<vdPanelTestEnvironment>();
    stack = std::make_unique<vdCollapsiblePanel>();
    stack->ShowInLeftPane("Thickness Checker");
  }
  void TearDown() override {
    stack.reset();
    env.reset();
  }
  // Three expanded sub-panels of 60, 120 and 40 pixels in a stack 300 pixels high.
  void AddThree() {
    a = Panel(60);
    b = Panel(120);
    c = Panel(40);
    EXPECT_EQ(stack->AddPanel("Method", 0, a, 208), 0);
    EXPECT_EQ(stack->AddPanel("Results", 0, b, 204), 1);
    EXPECT_EQ(stack->AddPanel("Summary", 0, c, 207), 2);
    stack->SetHeight(300);
  }
  std::unique_ptr<vdPanelTestEnvironment> env;
  std::unique_ptr<vdCollapsiblePanel> stack;
  QPointer<QWidget> a, b, c;
};

TEST_F(vdCollapsiblePanelGui, ShowsAsTabPage189AndFitsTheLeftColumn) {
  ASSERT_NE(stack->GetWindow(), nullptr);
  EXPECT_EQ(env->tabsAdded, std::vector<int>{189});
  // The window is the template's 150 x 369 dialog units.
  EXPECT_EQ(stack->GetPanelRect().width(), vdDialog::Dlu(0, 0, 150, 369).width());
  ASSERT_FALSE(env->widths.empty());
  EXPECT_EQ(env->widths.back(), stack->GetPanelRect().width());  // no overflow: no scroll bar width
  stack->RemoveFromLeftPane();
  EXPECT_EQ(env->tabsRemoved, std::vector<int>{189});
  EXPECT_EQ(env->widths.back(), 0);
  EXPECT_NE(stack->GetWindow(), nullptr);  // the stack stays
  // The next start shows it again; a second show without removal never doubles the page.
  stack->ShowInLeftPane("Thickness Checker");
  stack->ShowInLeftPane("Thickness Checker");
  EXPECT_EQ(env->tabsAdded, (std::vector<int>{189, 189, 189}));
  EXPECT_EQ(env->tabsRemoved, (std::vector<int>{189, 189}));
}

TEST_F(vdCollapsiblePanelGui, ContentHeightScrollRangeAndTheScrollBar) {
  AddThree();
  EXPECT_EQ(stack->GetContentHeight(), 359);
  EXPECT_EQ(stack->GetScroll().maximum, 14);
  EXPECT_TRUE(stack->IsScrollBarShown());
  stack->FitWidth();
  EXPECT_EQ(env->widths.back(), stack->GetPanelRect().width() + 17);
  // The sub-panels sit below their bars, one after the other.
  EXPECT_EQ(a->y(), stack->GetCaptionRect(0).bottom() + 2);
  EXPECT_EQ(stack->GetCaptionRect(1).top(), 60 + 39 + 20);
  EXPECT_EQ(b->y(), stack->GetCaptionRect(1).bottom() + 2);
  EXPECT_EQ(a->width(), stack->GetCaptionRect(0).width());
  EXPECT_TRUE(a->isVisibleTo(stack->GetWindow()));
}

TEST_F(vdCollapsiblePanelGui, AClickOnACaptionTogglesItAndTheStackReturnsToItsTop) {
  AddThree();
  stack->OnVScroll(L::kLineDown, 0);
  stack->OnVScroll(L::kLineDown, 0);
  EXPECT_EQ(stack->GetScroll().position, 2);
  const int cTopBefore = stack->GetCaptionRect(2).top();
  // A real click on the second bar.
  stack->GetWindow()->show();
  QTest::mouseClick(stack->GetWindow(), Qt::LeftButton, {}, stack->GetCaptionRect(1).center());
  EXPECT_FALSE(stack->IsItemExpanded(1));
  EXPECT_FALSE(b->isVisibleTo(stack->GetWindow()));
  EXPECT_EQ(stack->GetScroll().position, 0);
  EXPECT_EQ(stack->GetScrollOffset(), 0);
  // The bars below move up by the collapsed panel's height (the scroll offset is gone too).
  EXPECT_EQ(stack->GetCaptionRect(2).top(), 60 + 79 + 20);
  EXPECT_LT(stack->GetCaptionRect(2).top(), cTopBefore);
  // 239 pixels of content now fit in 300: no scroll bar.
  EXPECT_EQ(stack->GetContentHeight(), 239);
  EXPECT_FALSE(stack->IsScrollBarShown());
  // A click between the bars toggles nothing.
  EXPECT_FALSE(stack->OnLButtonUp(QPoint(5, 5)));
  stack->ExpandPanel(b, true);
  EXPECT_TRUE(stack->IsItemExpanded(1));
  EXPECT_TRUE(stack->IsScrollBarShown());
}

TEST_F(vdCollapsiblePanelGui, ScrollingMovesTheContentUpInStepsOfFourPixels) {
  AddThree();
  const int aTop = a->y();
  stack->OnVScroll(L::kPageDown, 0);
  EXPECT_EQ(stack->GetScroll().position, 14);
  EXPECT_EQ(stack->GetScrollOffset(), 59);  // (359 - 300) x 14 / 14
  EXPECT_EQ(a->y(), aTop - 59);
  stack->OnVScroll(L::kThumbTrack, 7);
  EXPECT_EQ(stack->GetScroll().position, 7);
  stack->OnVScroll(L::kThumbPosition, 3);  // a released thumb does nothing
  EXPECT_EQ(stack->GetScroll().position, 7);
  stack->OnVScroll(L::kTop, 0);
  EXPECT_EQ(a->y(), aTop);
  // The scroll bar drives the same road.
  stack->GetWindow()->findChild<QScrollBar*>()->setValue(5);
  EXPECT_EQ(stack->GetScroll().position, 5);
}

TEST_F(vdCollapsiblePanelGui, PageDownWithoutOverflowDoesNothing) {
  stack->AddPanel("Method", 0, Panel(60), 208);
  stack->SetHeight(300);
  EXPECT_EQ(stack->GetScroll().maximum, 0);
  stack->OnVScroll(L::kPageDown, 0);
  EXPECT_EQ(stack->GetScroll().position, 0);
  EXPECT_FALSE(stack->IsScrollBarShown());
  stack->FitWidth();
  EXPECT_EQ(env->widths.back(), stack->GetPanelRect().width());
}

TEST_F(vdCollapsiblePanelGui, CaptionsAreCutAt31Characters) {
  stack->AddPanel(QString(40, QChar('x')), 0, nullptr, 0);
  EXPECT_EQ(stack->GetItemCaption(0).size(), 31);
}

TEST_F(vdCollapsiblePanelGui, ADeletedSubPanelLeavesTheStack) {
  AddThree();
  delete b.data();
  ASSERT_EQ(stack->GetItemCount(), 2);
  EXPECT_EQ(stack->GetItemPanel(0), a.data());
  EXPECT_EQ(stack->GetItemPanel(1), c.data());
  // The summary moves up into the second slot; painting and clicking find no dead panel.
  EXPECT_EQ(stack->GetCaptionRect(1).top(), 60 + 39 + 20);
  stack->GetWindow()->show();
  stack->GetWindow()->repaint();
  EXPECT_TRUE(stack->OnLButtonUp(stack->GetCaptionRect(1).center()));
  EXPECT_FALSE(stack->IsItemExpanded(1));
}

TEST_F(vdCollapsiblePanelGui, TheStackNeverDeletesItsSubPanels) {
  AddThree();
  // The form view deletes the window with its frame: the sub-panels survive for their owner.
  delete stack->GetWindow();
  EXPECT_EQ(stack->GetWindow(), nullptr);
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a->parentWidget(), nullptr);
  delete a.data();
  EXPECT_EQ(stack->GetItemCount(), 2);
  // Deleting the stack leaves the remaining panels too.
  stack.reset();
  ASSERT_FALSE(b.isNull());
  delete b.data();
  delete c.data();
}

TEST_F(vdCollapsiblePanelGui, DeletingTheStackTakesItsWindowOutOfTheLeftPane) {
  AddThree();
  QPointer<QWidget> window = stack->GetWindow();
  QWidget formView;
  window->setParent(&formView);  // as the tab control makes it a page
  stack.reset();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(env->tabsRemoved, std::vector<int>{189});
  ASSERT_FALSE(a.isNull());
  delete a.data();
  delete b.data();
  delete c.data();
}

TEST_F(vdCollapsiblePanelGui, ARealFormViewKeepsNoPageOfADeletedStack) {
  AddThree();
  CNativeFormView form;
  ASSERT_EQ(form.InsertPanelTab(stack->GetWindow(), 189, "Thickness Checker"), 1);
  ASSERT_EQ(form.GetTabCtrl()->GetPageCount(), 1);
  // The application's own road finds the form view that holds the window.
  vdPanelEnvironment app;
  app.removeLeftPaneTab = vdApplicationPanelEnvironment().removeLeftPaneTab;
  const vdPanelEnvironment old = vdSetPanelEnvironment(app);
  stack.reset();
  vdSetPanelEnvironment(old);
  EXPECT_EQ(form.GetTabCtrl()->GetPageCount(), 0);
  ASSERT_FALSE(a.isNull());
  delete a.data();
  delete b.data();
  delete c.data();
}

TEST_F(vdCollapsiblePanelGui, FactoriesAndDeletesClearTheCallersPointer) {
  vdICollapsiblePanel* created = nullptr;
  vdCreateCollapsiblePanel(&created);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetDC(), nullptr);  // no window before ShowInLeftPane
  vdDeleteCollapsiblePanel(created);
  EXPECT_EQ(created, nullptr);
  vdDeleteCollapsiblePanel(created);  // null accepted

  vdPanelTestDoc doc;
  vdIPanelDlgSummary* summary = nullptr;
  vdCreatePanelDlgSummary(&summary, &doc);
  ASSERT_NE(summary, nullptr);
  vdDeletePanelDlg(summary);
  EXPECT_EQ(summary, nullptr);
  vdDeletePanelDlg(summary);

  // A panel deleted through its interface (virtual destructor) also leaves its stack.
  vdIPanelDlgColorBand* band = nullptr;
  vdCreatePanelDlgColorBand(&band, vdAnalysisThickness, &doc);
  ASSERT_NE(band, nullptr);
  doc.stack = stack.get();
  band->AddToPanel("Results", 0, 204);
  ASSERT_EQ(stack->GetItemCount(), 1);
  vdDeletePanelDlg(band);
  EXPECT_EQ(band, nullptr);
  EXPECT_EQ(stack->GetItemCount(), 0);
  vdIPanelDlg* generic = nullptr;
  vdDeletePanelDlg(generic);
}

TEST_F(vdCollapsiblePanelGui, ColoursFollowTheAdapterOrTheDefaults) {
  EXPECT_EQ(stack->GetColors().background, vdMakeColorRef(100, 149, 237));
  EXPECT_EQ(stack->GetColors().caption, vdMakeColorRef(200, 215, 245));
  EXPECT_EQ(stack->GetColors().text, vdMakeColorRef(0, 0, 128));
  vdPanelEnvironment creo;
  creo.stackColors = [](vdPanelStackColors* c) {
    c->background = vdMakeColorRef(128, 128, 128);
    c->caption = vdMakeColorRef(206, 206, 213);
    c->text = vdMakeColorRef(10, 10, 10);
    return true;
  };
  const vdPanelEnvironment old = vdSetPanelEnvironment(creo);
  stack->AddPanel("Method", 0, Panel(60), 208);
  stack->GetWindow()->show();
  stack->GetWindow()->repaint();
  const QImage shot = stack->GetWindow()->grab().toImage();
  vdSetPanelEnvironment(old);
  EXPECT_EQ(stack->GetColors().background, vdMakeColorRef(128, 128, 128));
  EXPECT_EQ(QColor(shot.pixel(3, 3)), QColor(128, 128, 128));
  const QRect bar = stack->GetCaptionRect(0);
  EXPECT_EQ(QColor(shot.pixel(bar.left() + 2, bar.bottom() - 2)), QColor(206, 206, 213));
}

}  // namespace
