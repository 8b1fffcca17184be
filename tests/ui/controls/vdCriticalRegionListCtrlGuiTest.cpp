// The critical-region list control over a real thickness region list: sorting by the header,
// the status filter and the row-to-region mapping, status cycling and row colours, in-place
// renames checked against every region of the list, the blink timer driven tick by tick, the
// edit dialog on several rows, and regions deleted under a blinking row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>

#include "../panels/vdRegionUiTestSupport.h"
#include "controls/vdCriticalRegionListCtrl.h"
#include "dialogs/vdEditRegionDlg.h"
#include "regions/vdCriticalRegion.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdStrings.h"
#include "vdUiTestApp.h"

using vdregionui::RegionWorld;

namespace {

const std::string kNotInspected = "Not Inspected";
const std::string kRelevant = "Relevant";
const std::string kIrrelevant = "Irrelevant";

class vdCriticalRegionListCtrlGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    vdSetDisplayPrecision(2);
    vdSetRegionSortKey(1);
    vdCriticalRegionListCtrl::SetBlinkTicks(0);
    // Three bosses of walls 1.2, 0.8 and 1.6 on a 3 thick plate: three regions below 2.
    world = std::make_unique<RegionWorld>(vdregionui::MakeBossPlate({1.2, 0.8, 1.6}));
    world->list->FindBelow(2.0f);
    ASSERT_EQ(world->list->GetCount(), 3);
    ctrl = std::make_unique<vdCriticalRegionListCtrl>();
    ctrl->SetHost(world.get());
    ctrl->SetupColumns();
    ctrl->FillAll();
    ctrl->resize(600, 300);
  }
  void TearDown() override {
    ctrl.reset();
    world.reset();
    vdSetRegionSortKey(1);
  }
  std::vector<QString> Column(int c) const {
    std::vector<QString> texts;
    for (int r = 0; r < ctrl->GetItemCount(); ++r) texts.push_back(ctrl->GetItemText(r, c));
    return texts;
  }
  std::vector<float> RowMinima() const {
    std::vector<float> v;
    for (int r = 0; r < ctrl->GetItemCount(); ++r)
      v.push_back(ctrl->GetRegionAt(ctrl->FindRegionIndex(r))->GetMinimum());
    return v;
  }
  int RowOf(const std::string& name) const {
    for (int r = 0; r < ctrl->GetItemCount(); ++r)
      if (ctrl->GetItemText(r, 0).toStdString() == name) return r;
    return -1;
  }

  std::unique_ptr<RegionWorld> world;
  std::unique_ptr<vdCriticalRegionListCtrl> ctrl;
};

TEST_F(vdCriticalRegionListCtrlGui, RowsShowTheRegionsInListOrderWithTheirTexts) {
  ASSERT_EQ(ctrl->columnCount(), 7);
  EXPECT_EQ(ctrl->headerItem()->text(0), "Region");
  EXPECT_EQ(ctrl->headerItem()->text(1), "Min (mm)");
  EXPECT_EQ(ctrl->headerItem()->text(3), "Area (sq. mm)");
  ASSERT_EQ(ctrl->GetItemCount(), 3);
  for (int r = 0; r < 3; ++r) {
    vdCriticalRegion* region = world->list->GetAt(r);
    EXPECT_EQ(ctrl->GetItemText(r, 0).toStdString(), region->GetName());
    EXPECT_EQ(ctrl->GetItemText(r, 1), QString::asprintf("%- 6.2f", region->GetMinimum()));
    EXPECT_EQ(ctrl->GetItemText(r, 4).toStdString(), kNotInspected);
    EXPECT_EQ(ctrl->FindRegionIndex(r), r);
  }
  // Sorted by minimum at start: 0.8, 1.2, 1.6.
  const std::vector<float> minima = RowMinima();
  EXPECT_NEAR(minima[0], 0.8, 1e-3);
  EXPECT_NEAR(minima[2], 1.6, 1e-3);
  // Setting the columns up again adds none.
  ctrl->SetupColumns();
  EXPECT_EQ(ctrl->columnCount(), 7);
}

TEST_F(vdCriticalRegionListCtrlGui, HeaderClicksSortReverseAndLeaveTheLastThreeColumnsAlone) {
  const std::vector<QString> start = Column(0);
  // The first click on "Min" (the key at start) reverses the current order.
  ctrl->OnColumnClick(1);
  std::vector<QString> reversed = start;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(Column(0), reversed);
  EXPECT_EQ(ctrl->GetHeaderBitmap(1) != 0, true);
  // "Max" sorts ascending by maximum, a second click reverses.
  ctrl->OnColumnClick(2);
  std::vector<float> maxima;
  for (int r = 0; r < 3; ++r) maxima.push_back(ctrl->GetRegionAt(ctrl->FindRegionIndex(r))->GetMaximum());
  EXPECT_TRUE(std::is_sorted(maxima.begin(), maxima.end()));
  const std::vector<QString> byMax = Column(0);
  ctrl->OnColumnClick(2);
  std::vector<QString> byMaxReversed = byMax;
  std::reverse(byMaxReversed.begin(), byMaxReversed.end());
  EXPECT_EQ(Column(0), byMaxReversed);
  // "Status", "Color", "Comment": nothing changes.
  for (int c : {4, 5, 6}) {
    ctrl->OnColumnClick(c);
    EXPECT_EQ(Column(0), byMaxReversed) << "column " << c;
    EXPECT_EQ(vdGetRegionSortKey(), 2);
  }
}

TEST_F(vdCriticalRegionListCtrlGui, StatusCyclesAndColoursTheRow) {
  const int row = 1;
  EXPECT_FALSE(ctrl->GetRowBackground(row).isValid());
  const std::vector<std::string> expected = {kRelevant, kIrrelevant, kRelevant};
  for (const std::string& s : expected) {
    ctrl->CycleStatus(row);
    EXPECT_EQ(ctrl->GetRegionAt(ctrl->FindRegionIndex(row))->GetStatus(), s);
    EXPECT_EQ(ctrl->GetItemText(row, 4).toStdString(), s);
  }
  EXPECT_EQ(ctrl->GetRowBackground(row), QColor(236, 255, 236));
  ctrl->CycleStatus(row);
  EXPECT_EQ(ctrl->GetRowBackground(row), QColor(255, 242, 242));
  // A status text the cycle does not know stays as it is.
  ctrl->GetRegionAt(ctrl->FindRegionIndex(0))->SetStatus("Odd");
  ctrl->CycleStatus(0);
  EXPECT_EQ(ctrl->GetRegionAt(ctrl->FindRegionIndex(0))->GetStatus(), "Odd");
}

TEST_F(vdCriticalRegionListCtrlGui, ThePressOnTheStatusCellCyclesWithoutSelecting) {
  ctrl->show();
  const QRect cell = ctrl->visualRect(ctrl->model()->index(0, 4));
  QTest::mouseClick(ctrl->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(ctrl->GetRegionAt(ctrl->FindRegionIndex(0))->GetStatus(), kRelevant);
  EXPECT_TRUE(ctrl->selectedItems().isEmpty());
  EXPECT_EQ(ctrl->GetCurrentRegion(), -1);
}

TEST_F(vdCriticalRegionListCtrlGui, AFilteredRowActivatesItsOwnRegion) {
  world->list->GetAt(2)->SetStatus(kRelevant);
  world->list->GetAt(1)->SetStatus(kRelevant);
  ctrl->SetStatusFilter(QString::fromStdString(kRelevant));
  ctrl->Refill();
  ASSERT_EQ(ctrl->GetItemCount(), 2);
  // The second visible row is region 2 of the list, not the list's second region.
  EXPECT_EQ(ctrl->FindRegionIndex(1), 2);
  ctrl->topLevelItem(1)->setSelected(true);
  ctrl->OnClick(1, Qt::NoModifier);
  EXPECT_EQ(ctrl->GetCurrentRegion(), 2);
  EXPECT_EQ(world->list->GetMarker(), world->list->GetAt(2));
  EXPECT_TRUE(world->list->GetAt(2)->IsSelected());
  // Export order: the rows as shown.
  std::vector<vdCriticalRegion*> rows;
  ctrl->GetRegionsInDisplayOrder(&rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], world->list->GetAt(1));
  EXPECT_EQ(rows[1], world->list->GetAt(2));
}

TEST_F(vdCriticalRegionListCtrlGui, AClickOnANotInspectedRowMakesItRelevantAndTheSecondClickOnlyRefreshes) {
  ctrl->topLevelItem(0)->setSelected(true);
  ctrl->OnClick(0, Qt::NoModifier);
  vdCriticalRegion* r = world->list->GetAt(0);
  EXPECT_EQ(r->GetStatus(), kRelevant);
  EXPECT_TRUE(ctrl->IsBlinking());
  EXPECT_TRUE(r->GetBlink());
  ctrl->OnTimer(1);
  ctrl->OnTimer(1);
  EXPECT_EQ(vdCriticalRegionListCtrl::GetBlinkTicks(), 2);
  const int refreshes = world->regionHost.redraws;
  ctrl->OnClick(0, Qt::NoModifier);
  // Same region: the view refreshes, the blink is not started again (its ticks go on).
  EXPECT_EQ(world->regionHost.redraws, refreshes + 1);
  EXPECT_EQ(vdCriticalRegionListCtrl::GetBlinkTicks(), 2);
  // Ctrl or Shift: only the list's own selection.
  ctrl->OnClick(1, Qt::ControlModifier);
  EXPECT_EQ(ctrl->GetCurrentRegion(), 0);
  // Below the last row: nothing current.
  ctrl->OnClick(-1, Qt::NoModifier);
  EXPECT_EQ(ctrl->GetCurrentRegion(), -1);
  EXPECT_EQ(world->list->GetMarker(), nullptr);
}

TEST_F(vdCriticalRegionListCtrlGui, TheBlinkRedrawsElevenTimesAndStopsAtTheTwelfthTick) {
  ctrl->topLevelItem(1)->setSelected(true);
  ctrl->OnClick(1, Qt::NoModifier);
  vdCriticalRegion* r = ctrl->GetRegionAt(ctrl->FindRegionIndex(1));
  ASSERT_TRUE(ctrl->IsBlinking());
  const int before = world->viewRedraws;
  for (int tick = 1; tick <= 11; ++tick) {
    ctrl->OnTimer(1);
    EXPECT_TRUE(ctrl->IsBlinking()) << "tick " << tick;
    EXPECT_TRUE(r->GetBlink());
  }
  EXPECT_EQ(world->viewRedraws, before + 11);
  // A tick of another timer does nothing.
  ctrl->OnTimer(7);
  EXPECT_EQ(world->viewRedraws, before + 11);
  ctrl->OnTimer(1);
  EXPECT_FALSE(ctrl->IsBlinking());
  EXPECT_FALSE(r->GetBlink());
  EXPECT_EQ(vdCriticalRegionListCtrl::GetBlinkTicks(), 0);
  // StopBlink redraws once more.
  EXPECT_EQ(world->viewRedraws, before + 12);
  // The real timer runs at 500 ms.
  ctrl->StartBlink();
  EXPECT_TRUE(ctrl->IsBlinking());
  ctrl->Deselect();
  EXPECT_FALSE(ctrl->IsBlinking());
}

TEST_F(vdCriticalRegionListCtrlGui, ARenameIsCheckedAgainstEveryRegionAndOnlyInTheRegionColumn) {
  vdMessageRecorder messages;
  // Only region 0 is shown; region 1's name is hidden by the filter.
  world->list->GetAt(0)->SetStatus(kRelevant);
  ctrl->SetStatusFilter(QString::fromStdString(kRelevant));
  ctrl->Refill();
  ASSERT_EQ(ctrl->GetItemCount(), 1);
  const std::string hidden = world->list->GetAt(1)->GetName();
  const std::string original = world->list->GetAt(0)->GetName();
  ctrl->OnDblClick(0, 0);
  ASSERT_TRUE(ctrl->IsEditing());
  ctrl->GetEdit()->setText(QString::fromStdString(hidden));
  EXPECT_FALSE(ctrl->EndEdit());
  EXPECT_TRUE(ctrl->IsEditing());
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), QString::fromStdString(hidden) + " " + vdLoadString(134));
  EXPECT_EQ(world->list->GetAt(0)->GetName(), original);
  // An empty name: string 136, the box stays.
  ctrl->GetEdit()->setText(QString());
  EXPECT_FALSE(ctrl->EndEdit());
  EXPECT_EQ(messages.LastText(), vdLoadString(136));
  // A new name is taken; the sort key is cleared.
  ctrl->GetEdit()->setText(QStringLiteral("Rib"));
  EXPECT_TRUE(ctrl->EndEdit());
  EXPECT_FALSE(ctrl->IsEditing());
  EXPECT_EQ(world->list->GetAt(0)->GetName(), "Rib");
  EXPECT_EQ(ctrl->GetItemText(0, 0), "Rib");
  EXPECT_EQ(vdGetRegionSortKey(), -1);
  // A comment may be any text, another region's name too.
  ctrl->OnDblClick(0, 6);
  ASSERT_TRUE(ctrl->IsEditing());
  EXPECT_EQ(ctrl->GetEdit()->maxLength(), 255);
  ctrl->GetEdit()->setText(QString::fromStdString(hidden));
  EXPECT_TRUE(ctrl->EndEdit());
  EXPECT_EQ(world->list->GetAt(0)->GetComment(), hidden);
  EXPECT_EQ(messages.Count(), 2u);
  // Other columns do not edit.
  ctrl->OnDblClick(0, 1);
  EXPECT_FALSE(ctrl->IsEditing());
}

TEST_F(vdCriticalRegionListCtrlGui, EnterInTheEditBoxEndsTheEditAndEscapeCancelsIt) {
  ctrl->show();
  ctrl->OnDblClick(0, 0);
  ASSERT_TRUE(ctrl->IsEditing());
  ctrl->GetEdit()->setText(QStringLiteral("Boss"));
  QTest::keyClick(ctrl->GetEdit(), Qt::Key_Return);
  EXPECT_FALSE(ctrl->IsEditing());
  EXPECT_EQ(world->list->GetAt(0)->GetName(), "Boss");
  ctrl->OnDblClick(1, 0);
  ctrl->GetEdit()->setText(QStringLiteral("Never"));
  QTest::keyClick(ctrl->GetEdit(), Qt::Key_Escape);
  EXPECT_FALSE(ctrl->IsEditing());
  EXPECT_NE(world->list->GetAt(1)->GetName(), "Never");
}

TEST_F(vdCriticalRegionListCtrlGui, TheEditDialogOnThreeRowsSetsTheStatusAndKeepsTheComments) {
  for (int i = 0; i < 3; ++i) world->list->GetAt(i)->SetComment("note " + std::to_string(i));
  ctrl->FillAll();
  for (int r = 0; r < 3; ++r) ctrl->topLevelItem(r)->setSelected(true);
  int seenStatus = -1;
  const auto previous = vdDialog::SetModalRunner([&](vdDialog& d) {
    auto* dlg = dynamic_cast<vdEditRegionDlg*>(&d);
    if (!dlg) return 2;
    d.EnsureInitialized();
    auto* combo = d.GetDlgItemAs<QComboBox>(vdEditRegionDlg::kStatusId);
    seenStatus = combo->currentIndex();
    combo->setCurrentIndex(3);
    return dlg->OnOK() ? 1 : 2;
  });
  ctrl->OnEditRegion();
  vdDialog::SetModalRunner(previous);
  EXPECT_EQ(seenStatus, 0);  // several rows: no status to start from
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(world->list->GetAt(i)->GetStatus(), kIrrelevant);
    EXPECT_EQ(world->list->GetAt(i)->GetComment(), "note " + std::to_string(i));
    EXPECT_EQ(ctrl->GetItemText(i, 4).toStdString(), kIrrelevant);
  }
}

TEST_F(vdCriticalRegionListCtrlGui, RegionsDeletedUnderABlinkingRowAreForgotten) {
  ctrl->topLevelItem(0)->setSelected(true);
  ctrl->OnClick(0, Qt::NoModifier);
  ASSERT_TRUE(ctrl->IsBlinking());
  ASSERT_NE(world->list->GetMarker(), nullptr);
  // The list is cleared behind the control's back (an analysis recomputing): the blinking
  // region and the mark go; the timer stops without touching the freed region.
  world->list->Clear();
  EXPECT_FALSE(ctrl->IsBlinking());
  EXPECT_EQ(world->list->GetMarker(), nullptr);
  ctrl->OnTimer(1);
  ctrl->StopBlink();
  ctrl->Deselect();
  world->list->Draw();
  SUCCEED();
}

}  // namespace
