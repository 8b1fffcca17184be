// The summary panel, its result table and the transparency panel in a window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <memory>

#include "controls/vdColorBandStaticCtrl.h"
#include "dialogs/vdResultTableDlg.h"
#include "display/vdBandAreaRows.h"
#include "display/vdColorBand.h"
#include "panels/vdPanelDlgColorBand.h"
#include "panels/vdPanelDlgSummary.h"
#include "panels/vdPanelDlgTransparency.h"
#include "vdDisplayPrecision.h"
#include "vdPanelTestDoc.h"
#include "vdUiTestApp.h"

namespace {

// A band that measures a fixed area per interval.
struct FixedBand : vdColorBand {
  bool AcceptsIntervalCount(int) override { return false; }
  void ComputeBandAreas(vdBandAreaRows& rows) override {
    // Stops one short of the row count, so the last row gets no area from here. Interval 0 gets 10
    // and interval 1 gets 20, which the range table test reads back as " 20.00 ".
    for (int i = 0; i + 1 < rows.GetCount(); ++i) rows.AddArea(i, 10.0 * (i + 1));
  }
  double GetTotalArea() override { return 100.0; }
};

class vdPanelDlgSummaryGui : public ::testing::Test {
 protected:
  // The application has to exist before any widget is built, and the test environment is installed
  // before the first panel. Two decimals are set because the expected texts are spelled that way,
  // such as "0.50 mm" for 0.5.
  void SetUp() override {
    vdEnsureOffscreenApp();
    vdSetDisplayPrecision(2);
    env = std::make_unique<vdPanelTestEnvironment>();
    summary = std::make_unique<vdPanelDlgSummary>(&doc);
    summary->EnsureInitialized();
    doc.summary = summary.get();
  }
  // The panels go first because the environment's destructor puts the previous panel environment
  // back; until then they still work against the test's own one.
  void TearDown() override {
    summary.reset();
    band.reset();
    env.reset();
  }
  void GiveResults() {
    // Without this flag the document's GetResultRange returns without writing to its outputs,
    // whatever minimum and maximum are set.
    doc.hasRange = true;
    doc.rangeMin = 0.5;
    doc.rangeMax = 3.25;
    doc.average = 1.8;
    doc.seconds = 12;
  }
  void GiveBand(double min, double max) {
    band = std::make_unique<vdPanelDlgColorBand>(new FixedBand, &doc);
    band->EnsureInitialized();
    band->ApplyRange(min, max);
    // The document keeps a plain pointer, so the band panel stays owned by the fixture; this is
    // how the summary panel reaches the band through its document.
    doc.colorBand = band.get();
  }
  // Declared ahead of the panels, which are built with its address, so it is destroyed after them.
  vdPanelTestDoc doc;
  std::unique_ptr<vdPanelTestEnvironment> env;
  std::unique_ptr<vdPanelDlgSummary> summary;
  std::unique_ptr<vdPanelDlgColorBand> band;
};

TEST_F(vdPanelDlgSummaryGui, ShowsTheGoldenSummaryText) {
  GiveResults();
  summary->ShowSummary(nullptr);
  EXPECT_EQ(summary->GetText(),
            "Min Thickness:\t0.50 mm\nMax Thickness:\t3.25 mm\nAvg Thickness:\t1.80 mm\nTotal Time:\t12 Sec");
  summary->ClearText();
  // Clearing leaves a fixed run of tabs and a newline, not an empty string.
  EXPECT_EQ(summary->GetText(), "\t\t\t\t\t\t\n");
  // Without results (the range stays at -1).
  vdPanelTestDoc empty;
  vdPanelDlgSummary none(&empty);
  none.ShowSummary(nullptr);
  EXPECT_EQ(none.GetText(), "Analysis could not be performed due to geometry constraints");
  // Into another label (the result table's), the panel's own text is left alone.
  QLabel other;
  summary->ShowSummary(&other);
  EXPECT_TRUE(other.text().startsWith("Min Thickness:\t0.50 mm\n"));
  EXPECT_EQ(summary->GetText(), "\t\t\t\t\t\t\n");
}

TEST_F(vdPanelDlgSummaryGui, TheRangeTableHasOneRowPerInterval) {
  GiveResults();
  GiveBand(0, 4);
  // The document gives this one answer for every interval asked, so the last row shows it too.
  doc.averageInRange = 1.5;
  QTreeWidget list;
  summary->FillRangeTable(&list);
  ASSERT_EQ(list.columnCount(), 3);
  EXPECT_EQ(list.headerItem()->text(0), "Range (mm)");
  EXPECT_EQ(list.headerItem()->text(1), "Area (mm2)");
  EXPECT_EQ(list.columnWidth(0), 85);
  ASSERT_EQ(list.topLevelItemCount(), 4);
  EXPECT_EQ(list.topLevelItem(0)->text(0), " 0.00  -  1.00 ");
  EXPECT_EQ(list.topLevelItem(1)->text(1), " 20.00 ");
  EXPECT_EQ(list.topLevelItem(3)->text(2), " 1.50  ");
  // One average is asked for per row, with the interval's own bounds: the range 0 to 4 in four
  // rows makes index 2 the interval from 2 to 3.
  ASSERT_EQ(doc.averageQueries.size(), 4u);
  EXPECT_EQ(doc.averageQueries[2], std::make_pair(2.0, 3.0));
  // Filling again replaces the rows.
  summary->FillRangeTable(&list);
  EXPECT_EQ(list.topLevelItemCount(), 4);
}

TEST_F(vdPanelDlgSummaryGui, OutsideRowsNeverFormatAMissingAverage) {
  GiveResults();  // results 0.5 .. 3.25
  GiveBand(0.5, 2);
  doc.SetShowOutOfRange(1);
  // The document would answer 2.75 for any interval, so an empty average cell in the first row is
  // the panel's own doing. The second row has results from 2 up to 3.25 and shows the value.
  doc.averageInRange = 2.75;
  QTreeWidget list;
  summary->FillRangeTable(&list);
  ASSERT_EQ(list.topLevelItemCount(), 2);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "< 0.50 ");
  // The smallest result is the band's minimum: nothing lies below, the cell stays empty.
  EXPECT_EQ(list.topLevelItem(0)->text(2), "");
  EXPECT_EQ(list.topLevelItem(1)->text(0), "> 2.00 ");
  EXPECT_EQ(list.topLevelItem(1)->text(2), " 2.75  ");
}

TEST_F(vdPanelDlgSummaryGui, TheResultTableFillsItselfFromTheSummaryPanel) {
  GiveResults();
  GiveBand(0, 4);
  vdResultTableDlg table(nullptr, summary.get());
  table.EnsureInitialized();
  EXPECT_EQ(table.GetList()->topLevelItemCount(), 4);
  EXPECT_TRUE(table.GetSummaryText()->text().startsWith("Min Thickness:\t0.50 mm"));
  EXPECT_EQ(table.GetDlgItem(vdResultTableDlg::kListId), table.GetList());
  EXPECT_EQ(table.GetTemplateId(), 172);
  // Without an active analysis the table opens empty.
  vdResultTableDlg lonely;
  lonely.EnsureInitialized();
  EXPECT_EQ(lonely.GetList()->topLevelItemCount(), 0);
  // ">>" runs it modally and shows the button again.
  int ran = 0;
  // The runner stands in for the modal loop, so the checks inside it run while the dialog counts
  // as open; there the button must be hidden.
  const vdDialog::ModalRunner old = vdDialog::SetModalRunner([&](vdDialog& dlg) {
    ++ran;
    EXPECT_EQ(dlg.GetTemplateId(), 172);
    EXPECT_TRUE(summary->GetDlgItem(vdPanelDlgSummary::kTableButtonId)->isHidden());
    return 2;
  });
  summary->OnShowTable();
  // The runner captures locals by reference, so the old one is put back before they go out of
  // scope.
  vdDialog::SetModalRunner(old);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(summary->GetDlgItem(vdPanelDlgSummary::kTableButtonId)->isHidden());
}

TEST_F(vdPanelDlgSummaryGui, TransparencySliderSetsTheModelTransparency) {
  std::vector<float> seen;
  const vdPanelDlgTransparency::Sink old =
      vdPanelDlgTransparency::SetSink([&](pmMetaDoc*, float t) { seen.push_back(t); });
  {
    // The inner scope destroys the panel while the recording sink is still installed; the old sink
    // returns only afterwards, before the vector it writes to is gone.
    vdPanelDlgTransparency panel(&doc);
    panel.EnsureInitialized();
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);  // starts opaque
    panel.GetSlider()->setValue(40);
    // The slider counts in percent of opacity: 40 of 100 reaches the sink as 0.4, and the reset to
    // 100 as 1.0.
    EXPECT_FLOAT_EQ(seen.back(), 0.4f);
    EXPECT_EQ(panel.GetTipText(), "40%");
    panel.ResetTransparency();
    EXPECT_EQ(panel.GetSlider()->value(), 100);
    EXPECT_EQ(panel.GetSlider()->maximum(), 100);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  }
  vdPanelDlgTransparency::SetSink(old);
}

}  // namespace
