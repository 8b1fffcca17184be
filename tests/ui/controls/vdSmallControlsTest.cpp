// The small controls: tab pages, the list's in-place edit and sort arrows, the scaled image, the
// colour button, the label, tool tips and mode cursors.
#include "controls/vdBitmapResource.h"
#include "controls/vdButton.h"
#include "controls/vdControlId.h"
#include "controls/vdCursor.h"
#include "controls/vdImageCtrl.h"
#include "controls/vdLabel.h"
#include "controls/vdListCtrl.h"
#include "controls/vdTabCtrl.h"
#include "controls/vdToolTipCtrl.h"
#include "vdMessageBox.h"
#include "vdStrings.h"
#include "vdUiTestApp.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the small controls one test at a time, with widgets built inside the test and driven by
// direct calls, set widget states or synthetic Qt events. The fixture keeps no state of its own;
// it just makes sure the offscreen application exists before a widget is created. Results are read
// back through getters, grabbed pixels, recorded messages and signal counts. The bitmap registered
// in the cursor test is the one thing set outside a test's own objects, and that test replaces it
// at its end.
class vdSmallControlsGui : public ::testing::Test {
 protected:
  void SetUp() override { vdEnsureOffscreenApp(); }
};

// AddPage selects the page it adds, so after two calls index 1 is current and the first page is
// hidden and disabled. The largest size is taken per dimension, not from one page: 200x100 and
// 150x180 give 200x180.
TEST_F(vdSmallControlsGui, TabPagesShowOneAtATimeAndRemovalSelectsTheLast) {
  QWidget host;
  auto* tabs = new vdTabCtrl(&host);
  auto* a = new QWidget(&host);
  a->resize(200, 100);
  auto* b = new QWidget(&host);
  b->resize(150, 180);
  ASSERT_TRUE(tabs->AddPage(a, 10, "Method"));
  ASSERT_TRUE(tabs->AddPage(b, 20, "Summary"));
  host.show();
  EXPECT_EQ(tabs->GetLargestPageSize(), QSize(200, 180));
  EXPECT_EQ(tabs->GetCurrentIndex(), 1);
  EXPECT_TRUE(a->isHidden());
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(b->isHidden());
  EXPECT_EQ(b->pos(), tabs->GetDisplayRect().topLeft());

  tabs->GetTabBar()->setCurrentIndex(0);  // the user picks the first tab
  EXPECT_FALSE(a->isHidden());
  EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(b->isHidden());

  EXPECT_TRUE(tabs->RemovePage(99));  // absent: the pages stay, the last tab is selected
  EXPECT_EQ(tabs->GetPageCount(), 2);
  EXPECT_EQ(tabs->GetTabBar()->count(), 2);
  EXPECT_EQ(tabs->GetCurrentIndex(), 1);
  EXPECT_FALSE(b->isHidden());
  EXPECT_TRUE(a->isHidden());

  // Pages are removed by the id given to AddPage, not by index: 20 takes out the second page, and
  // the one left, id 10, is shown again.
  EXPECT_TRUE(tabs->RemovePage(20));
  EXPECT_EQ(tabs->GetPageCount(), 1);
  EXPECT_EQ(tabs->GetPageId(0), 10);
  EXPECT_FALSE(a->isHidden());
  EXPECT_TRUE(tabs->RemovePage(10));
  EXPECT_EQ(tabs->GetPageCount(), 0);
  // The page is still read after its removal, so RemovePage has to hide the widget without
  // deleting it.
  EXPECT_TRUE(a->isHidden()) << "removing the last page leaves none shown";
  EXPECT_EQ(tabs->GetCurrentPage(), nullptr);
}

// A null window makes AddPage ask the page factory for one. With no factory set, or when the
// factory returns null, AddPage answers false and adds no tab.
TEST_F(vdSmallControlsGui, TabPageWithoutWindowIsMadeFromItsId) {
  QWidget host;
  vdTabCtrl tabs(&host);
  EXPECT_FALSE(tabs.AddPage(nullptr, 7, "none")) << "no template to create it from";
  int made = 0;
  tabs.SetPageFactory([&](int id, QWidget* parent) -> QWidget* {
    ++made;
    if (id != 7) return nullptr;
    auto* w = new QWidget(parent);
    vdSetControlId(w, id);
    return w;
  });
  EXPECT_TRUE(tabs.AddPage(nullptr, 7, "made"));
  EXPECT_FALSE(tabs.AddPage(nullptr, 8, "fails"));
  // The factory ran for ids 7 and 8; the first AddPage came before it was set and is not counted.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(tabs.GetPageCount(), 1);
  EXPECT_EQ(vdGetControlId(tabs.GetPage(0)), 7);
}

TEST_F(vdSmallControlsGui, ListEditRefusesEmptyAndTakenNamesAndKeepsTheEditOpen) {
  vdMessageRecorder messages;
  vdListCtrl list;
  list.setColumnCount(3);
  list.InsertItemText(0, "Region 1");
  list.InsertItemText(1, "Region 2");
  list.SetItemText(1, 1, "0.52");
  list.resize(300, 200);
  list.show();

  list.BeginEdit(1, 0, 20);
  ASSERT_TRUE(list.IsEditing());
  // The edit is a child of the list and can be found by its control id; GetEdit has to return that
  // same widget.
  QLineEdit* edit = vdFindControlAs<QLineEdit>(&list, vdListCtrl::kEditId);
  ASSERT_EQ(edit, list.GetEdit());
  EXPECT_EQ(edit->text(), QString("Region 2"));
  // The whole label starts out selected, so typing replaces it.
  EXPECT_EQ(edit->selectedText(), QString("Region 2"));
  EXPECT_EQ(edit->maxLength(), 20);

  struct Case {
    const char* name;
    QString text;
    bool ok;
    QString message;
  };
  // The row being edited is left out of the duplicate check, so its unchanged label is accepted.
  // Other labels are compared without regard to case: "region 1" collides with "Region 1", and the
  // message starts with the text as typed.
  const Case cases[] = {
      {"empty", "", false, vdLoadString(136)},
      {"another item's label, other case", "region 1", false, "region 1 " + vdLoadString(134)},
      {"its own label", "Region 2", true, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused commit leaves the edit open, so the next case goes on in the same edit; a new one
    // is begun just when the case before was accepted.
    if (!list.IsEditing()) list.BeginEdit(1, 0, 20);
    messages.Clear();
    list.GetEdit()->setText(c.text);
    QString out;
    EXPECT_EQ(list.CommitEdit(&out), c.ok);
    EXPECT_EQ(list.IsEditing(), !c.ok);
    EXPECT_EQ(messages.LastText(), c.message);
    if (c.ok) {
      EXPECT_EQ(out, c.text);
    }
  }
  // Row 0, column 1 takes "Region 2" as its text, which is the label of row 1, and is refused
  // although the edited cell is not a label.
  list.BeginEdit(0, 1, 10);
  list.GetEdit()->setText("Region 2");  // any sub-item's text is compared with the items' labels
  QString out;
  EXPECT_FALSE(list.CommitEdit(&out));
  list.GetEdit()->setText("Zone");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  bool result = false;
  // PreTranslateKey's return value says whether the key was used; whether the commit was accepted
  // comes back separately in result. Return stores "Zone" in the cell the edit was opened on.
  EXPECT_TRUE(list.PreTranslateKey(&enter, &out, &result));
  EXPECT_TRUE(result);
  EXPECT_EQ(list.GetItemText(0, 1), QString("Zone"));
  list.BeginEdit(0, 0, 10);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_TRUE(list.PreTranslateKey(&escape, &out, &result));
  EXPECT_FALSE(list.IsEditing());
  EXPECT_FALSE(list.PreTranslateKey(&escape, &out, &result)) << "nothing to cancel";
  EXPECT_EQ(list.GetItemText(0, 0), QString("Region 1"));
}

// The first call on a column gives the descending bitmap and a second call on it turns it to
// ascending. Moving to column 2 clears column 1 back to 0, which stands for no arrow; the
// direction on the new column is left open here.
TEST_F(vdSmallControlsGui, SortArrowFlipsOnTheSameColumn) {
  vdListCtrl list;
  list.setColumnCount(3);
  list.SetSortArrow(1);
  EXPECT_EQ(list.GetHeaderBitmap(1), vdListCtrl::kDescendingBitmap);
  EXPECT_EQ(list.GetHeaderBitmap(0), 0);
  list.SetSortArrow(1);
  EXPECT_EQ(list.GetHeaderBitmap(1), vdListCtrl::kAscendingBitmap);
  list.SetSortArrow(2);
  EXPECT_EQ(list.GetHeaderBitmap(1), 0);
  EXPECT_NE(list.GetHeaderBitmap(2), 0);
}

TEST_F(vdSmallControlsGui, ImageIsScaledToFitAndCentred) {
  struct Case {
    QSize bitmap, target;
    QRect expected;
  };
  // The smaller of the two scale factors is used, enlarging too: 50x50 in 200x100 becomes 100x100
  // at x 50. For 300x100 in 100x100 the factor is 1/3, the height 33, and the top (100 - 33) / 2 =
  // 33 after rounding down. An empty bitmap or target gives a null rectangle.
  const Case cases[] = {
      {{200, 100}, {100, 100}, {0, 25, 100, 50}},
      {{100, 200}, {100, 100}, {25, 0, 50, 100}},
      {{50, 50}, {200, 100}, {50, 0, 100, 100}},
      {{300, 100}, {100, 100}, {0, 33, 100, 33}},
      {{0, 100}, {100, 100}, {}},
      {{100, 100}, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1x%2 in %3x%4").arg(c.bitmap.width()).arg(c.bitmap.height())
                     .arg(c.target.width()).arg(c.target.height()).toStdString());
    EXPECT_EQ(vdImageCtrl::FitRect(c.bitmap, c.target), c.expected);
  }
  vdImageCtrl ctrl;
  ctrl.resize(100, 100);
  QImage bmp(200, 100, QImage::Format_RGB32);
  bmp.fill(Qt::red);
  ctrl.SetBitmap(bmp);
  EXPECT_EQ(ctrl.GetPlacement(), QRect(0, 25, 100, 50));
  // The control keeps the scaled picture, here half of 200x100, and not the bitmap at its full
  // size.
  EXPECT_EQ(ctrl.GetPicture().size(), QSize(100, 50));
  EXPECT_EQ(bmp.size(), QSize(200, 100)) << "the caller keeps its bitmap";
  ctrl.SetBitmap(QImage());
  EXPECT_FALSE(ctrl.GetPicture().isNull()) << "a null bitmap changes nothing";
  ctrl.Clear();
  EXPECT_TRUE(ctrl.GetPicture().isNull());
}

TEST_F(vdSmallControlsGui, ColourButtonShowsItsColourAndACheckerWhenDisabled) {
  vdButton button;
  button.resize(40, 24);
  button.SetColor(QColor(10, 200, 30));
  EXPECT_EQ(button.GetColor(), QColor(10, 200, 30));
  // The sample point comes from FaceRect so that the button's border is not what gets measured.
  const QPoint c = vdButton::FaceRect(button.rect()).center();
  QImage img = button.grab().toImage();
  EXPECT_EQ(QColor(img.pixel(c)), QColor(10, 200, 30));
  EXPECT_EQ(QColor(img.pixel(c + QPoint(1, 0))), QColor(10, 200, 30));
  button.setEnabled(false);
  img = button.grab().toImage();
  const QColor p0(img.pixel(c)), p1(img.pixel(c + QPoint(1, 0)));
  EXPECT_NE(p0, p1) << "neighbouring pixels alternate";
  // Which of the two neighbours carries the colour depends on where the centre falls in the
  // checker, so either one will do.
  EXPECT_TRUE(p0 == QColor(10, 200, 30) || p1 == QColor(10, 200, 30));
}

TEST_F(vdSmallControlsGui, LabelShowsTheHandAndReportsClicksOnlyWithItsSwitch) {
  vdLabel label("help");
  label.resize(40, 20);
  EXPECT_EQ(label.GetBackgroundColor(), QColor(192, 192, 192));
  EXPECT_EQ(label.GetTextColor(), QColor(255, 255, 255));
  // The spy counts over the whole test: the first click must leave it at 0, and the click after
  // the switch is turned on brings it to 1.
  QSignalSpy clicks(&label, &vdLabel::clicked);
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 0);
  label.SetHandCursor(true);
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  label.SetHandCursor(false);
  EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(vdSmallControlsGui, ToolTipsKeepTheRememberedTexts) {
  QWidget page;
  auto* button = new QWidget(&page);
  vdSetControlId(button, 1298);
  auto* check = new QWidget(&page);
  vdSetControlId(check, 1369);
  vdToolTipCtrl tips(&page);
  EXPECT_TRUE(tips.AddTool(1298, "Activates all warning messages"));
  // The true in this call means the text is not remembered, so later relays leave this tool's tip
  // alone.
  EXPECT_TRUE(tips.AddTool(1369, "", true));
  // No child of the page has the id 4242, so there is nothing to attach a tip to.
  EXPECT_FALSE(tips.AddTool(4242, "nobody"));
  EXPECT_TRUE(tips.IsActive());
  EXPECT_EQ(button->toolTip(), QString("Activates all warning messages"));
  QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
  tips.UpdateTipText(&hover, 1369, "Displays important and more relevant results only");
  EXPECT_EQ(check->toolTip(), QString("Displays important and more relevant results only"));
  button->setToolTip("changed elsewhere");
  // Relaying an event writes the remembered texts back, which undoes the change made directly on
  // the button.
  tips.RelayEvent(&hover);
  EXPECT_EQ(button->toolTip(), QString("Activates all warning messages"));
  EXPECT_EQ(check->toolTip(), QString("Displays important and more relevant results only"))
      << "a tool added without remembering keeps what it was last given";
}

TEST_F(vdSmallControlsGui, ModeCursorsAndBitmapCursorsWithWhiteSeeThrough) {
  QImage bmp(4, 2, QImage::Format_RGB32);
  bmp.fill(Qt::white);
  // One step off white in the red channel is enough to stay opaque, so the match has no tolerance.
  bmp.setPixel(1, 0, qRgb(254, 255, 255));
  bmp.setPixel(2, 1, qRgb(0, 0, 0));
  const QImage img = vdCursor::BuildCursorImage(bmp);
  EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(img.pixel(1, 0)), 255) << "only exactly white is transparent";
  EXPECT_EQ(QColor(img.pixel(1, 0)), QColor(254, 255, 255));
  EXPECT_EQ(qAlpha(img.pixel(2, 1)), 255);

  QWidget view;
  vdCursor holder;
  struct Case {
    int mode;
    Qt::CursorShape shape;
  };
  // Modes 5, 42 and 4 end at the arrow. Mode 1 is left for later, because it needs a bitmap
  // registered first.
  for (const Case& c : {Case{0, Qt::CrossCursor}, Case{2, Qt::SizeAllCursor}, Case{3, Qt::SizeVerCursor},
                        Case{5, Qt::ArrowCursor}, Case{42, Qt::ArrowCursor}, Case{4, Qt::ArrowCursor}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(holder.SetForMode(c.mode, &view).shape(), c.shape);
    EXPECT_EQ(view.cursor().shape(), c.shape);
  }
  EXPECT_FALSE(holder.HoldsBitmapCursor()) << "system cursors and a missing bitmap keep no cursor";
  // Once bitmap 188 exists, mode 1 builds a cursor from it and the holder keeps that cursor, with
  // its hot spot in the top left corner.
  vdRegisterBitmapResource(188, bmp);
  EXPECT_EQ(holder.SetForMode(1, &view).shape(), Qt::BitmapCursor);
  EXPECT_TRUE(holder.HoldsBitmapCursor());
  EXPECT_EQ(holder.GetHeldCursor()->hotSpot(), QPoint(0, 0));
  EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
  // The registration is not tied to an object of this test, so a null image takes the bitmap's
  // place before later tests run.
  vdRegisterBitmapResource(188, QImage());
}

}  // namespace
