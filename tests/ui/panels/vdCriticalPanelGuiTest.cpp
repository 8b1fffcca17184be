// The critical-regions panel of the thickness checker over a real region list: the input checks
// (message 198 for "Between" 2 and 1, and nothing computed), Apply for the four conditions with
// the count, the filter back at "All Status" and Apply disabled, the automatic apply, the range
// text, the export through the file dialog seam (and a failed save naming its path), and Clear
// while a region is marked followed by a draw.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "controls/vdCriticalRegionListCtrl.h"
#include "dialogs/vdDialog.h"
#include "panels/tckCriticalPanelFormView.h"
#include "regions/vdCriticalRegion.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegionUiTestSupport.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdUiTestApp.h"

using vdregionui::RegionWorld;
using P = vdCriticalPanelFormView;

namespace {

// Calls the panel's handlers directly against a small test world and reads the outcome from the
// region list, the row control, the labels and the recorded messages. Enter fills the form and
// refreshes the Apply button, and a test then calls OnApply or another handler. World and panel
// are made anew for each test, and the panel holds the world as its host, so the world has to
// outlive it. Display precision and region sort key are set through free functions outside both
// objects, which is why SetUp fixes them before the panel exists.
class vdCriticalPanelGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    // Two decimals decide the normalised texts checked below: "1.5" comes back as "1.50" after an
    // apply.
    vdSetDisplayPrecision(2);
    vdSetRegionSortKey(1);
    // Boss A 1.0 thick, boss B 2.5 thick, the plate 3.
    world = std::make_unique<RegionWorld>(vdregionui::MakeTwoBossPlate(1.0, 2.5));
    panel = std::make_unique<tckCriticalPanelFormView>();
    // The host must be set before InitializePanel, which takes the CAD system's name from it to
    // set up the export button.
    panel->SetHost(world.get());
    panel->InitializePanel();
  }
  void TearDown() override {
    // The panel goes first because it still points to the world as its host.
    panel.reset();
    world.reset();
    vdSetRegionSortKey(1);
  }
  template <class T>
  T* Item(int id) const {
    // The cast gives null for an unknown id or another control type. Callers use the result
    // unchecked, so id and type must match.
    return dynamic_cast<T*>(panel->GetDlgItem(id));
  }
  // Sets the range first and the texts after its handler has run, then refreshes Apply by hand, so
  // no test depends on signals arriving. The defaults suit a condition with one cut-off: no second
  // value and an area of 0.
  void Enter(int range, const QString& first, const QString& second = QString(), const QString& area = "0") {
    Item<QComboBox>(P::kRange)->setCurrentIndex(range);
    panel->OnRangeChange();
    Item<QLineEdit>(P::kFirstCutOff)->setText(first);
    Item<QLineEdit>(P::kSecondCutOff)->setText(second);
    Item<QLineEdit>(P::kArea)->setText(area);
    panel->UpdateApplyState();
  }
  // Counts the rows shown, not the regions in the list. Tests compare both to see that the panel
  // has followed the list.
  int Rows() const { return panel->GetListCtrl()->GetItemCount(); }

  std::unique_ptr<RegionWorld> world;
  std::unique_ptr<tckCriticalPanelFormView> panel;
};

TEST_F(vdCriticalPanelGui, BetweenTwoAndOneShowsMessage198AndComputesNothing) {
  vdMessageRecorder messages;
  Enter(P::kBetween, "2", "1");
  // The order of the cut-offs is not part of the button state. It is checked only when OnApply
  // runs.
  EXPECT_TRUE(Item<QPushButton>(P::kApply)->isEnabled());
  panel->OnApply();
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), vdLoadString(198));
  EXPECT_EQ(world->list->GetCount(), 0);
  EXPECT_EQ(world->doc.computes, 0);
  EXPECT_EQ(Rows(), 0);
  // The texts are left as typed.
  EXPECT_EQ(Item<QLineEdit>(P::kFirstCutOff)->text(), "2");
}

TEST_F(vdCriticalPanelGui, WrongInputsShowTheirMessageAndFindNothing) {
  struct Case {
    const char* name;
    int range;
    const char* first;
    const char* second;
    const char* area;
    unsigned message;
  };
  // The equal pair is written "1" and "1.000" so that only a comparison as numbers, not as texts,
  // finds them equal. Message 198 thus covers equal cut-offs as well as reversed ones.
  const Case cases[] = {
      {"letters", P::kLessThan, "abc", "", "0", 61637},
      {"negative", P::kGreaterThan, "-1", "", "0", 61637},
      {"second not a number", P::kOutside, "1", "x", "0", 61637},
      {"equal cut-offs", P::kBetween, "1", "1.000", "0", 198},
      {"area", P::kLessThan, "2", "", "big", 61690},
  };
  for (const Case& c : cases) {
    // A new recorder for each case makes the count of one belong to that case alone.
    vdMessageRecorder messages;
    Enter(c.range, c.first, c.second, c.area);
    panel->OnApply();
    ASSERT_EQ(messages.Count(), 1u) << c.name;
    EXPECT_EQ(messages.LastText(), vdLoadString(c.message)) << c.name;
    EXPECT_EQ(world->list->GetCount(), 0) << c.name;
  }
}

TEST_F(vdCriticalPanelGui, ApplyLessThanListsTheThinBossAndNormalisesTheTexts) {
  vdMessageRecorder messages;
  // Starts from a filter other than the first entry, otherwise the check that Apply puts it back
  // would prove nothing.
  Item<QComboBox>(P::kStatusFilter)->setCurrentIndex(3);  // "Irrelevant"
  panel->OnFilterChange();
  // The empty area is accepted as zero and comes back as "0.00".
  Enter(P::kLessThan, "1.5", "", "");
  panel->OnApply();
  EXPECT_EQ(messages.Count(), 0u);
  // Boss A's two opposite walls are one region.
  ASSERT_EQ(world->list->GetCount(), 1);
  EXPECT_EQ(world->list->GetAt(0)->GetName(), "Area.0");
  EXPECT_NEAR(world->list->GetAt(0)->GetMinimum(), 1.0, 1e-3);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Item<QLabel>(P::kRegionCount)->text(), "1");
  EXPECT_EQ(Item<QLineEdit>(P::kFirstCutOff)->text(), "1.50");
  EXPECT_EQ(Item<QLineEdit>(P::kArea)->text(), "0.00");
  EXPECT_FALSE(Item<QPushButton>(P::kApply)->isEnabled());
  // The filter is back at "All Status".
  EXPECT_EQ(Item<QComboBox>(P::kStatusFilter)->currentIndex(), 0);
  EXPECT_EQ(panel->GetListCtrl()->GetStatusFilter(), vdLoadString(61654));
  // The document already has results, so the regions are found without a new computation.
  EXPECT_EQ(world->doc.computes, 0);
  QString range;
  panel->GetRangeText(&range);
  EXPECT_EQ(range, "Less Than 1.50");
}

TEST_F(vdCriticalPanelGui, OutsideListsBothEndsInOneListAndBetweenTheMiddle) {
  // Of the wall thicknesses 1.0, 2.5 and 3, the cut-offs 1.5 and 2.8 take in 1.0 and 3 and leave
  // out 2.5.
  Enter(P::kOutside, "1.5", "2.8");
  panel->OnApply();
  // Below 1.5: boss A; above 2.8: the plate and the bosses' other walls.
  ASSERT_GE(world->list->GetCount(), 2);
  EXPECT_EQ(Rows(), world->list->GetCount());
  EXPECT_EQ(Item<QLabel>(P::kRegionCount)->text(), QString::number(world->list->GetCount()));
  QString range;
  panel->GetRangeText(&range);
  EXPECT_EQ(range, "Outside 1.50 & 2.80");
  // Only 2.5 lies between 2 and 2.9. The second apply replaces the earlier regions, and naming
  // starts again at "Area.0".
  Enter(P::kBetween, "2", "2.9");
  panel->OnApply();
  ASSERT_EQ(world->list->GetCount(), 1);
  EXPECT_NEAR(world->list->GetAt(0)->GetMinimum(), 2.5, 1e-3);
  EXPECT_EQ(world->list->GetAt(0)->GetName(), "Area.0");
}

TEST_F(vdCriticalPanelGui, AnAreaAboveTheRegionsKeepsNone) {
  // The same cut-off with no area limit finds the thin boss, so here it is the area alone that
  // drops it.
  Enter(P::kLessThan, "1.5", "", "100000");
  panel->OnApply();
  EXPECT_EQ(world->list->GetCount(), 0);
  EXPECT_EQ(Rows(), 0);
}

TEST_F(vdCriticalPanelGui, WithoutResultsApplyLetsTheAnalysisCompute) {
  // Without results OnApply asks for one computation, and the list is still empty when it returns.
  world->doc.results = false;
  Enter(P::kLessThan, "1.5");
  panel->OnApply();
  EXPECT_EQ(world->doc.computes, 1);
  EXPECT_EQ(world->list->GetCount(), 0);
}

TEST_F(vdCriticalPanelGui, TheAutomaticApplyFindsWithoutRedrawing) {
  Enter(P::kLessThan, "1.5");
  // Read after Enter, so only redraws caused by the apply itself would show up as a difference.
  const int redraws = world->viewRedraws;
  panel->ApplyCriticalThickness();
  EXPECT_EQ(world->list->GetCount(), 1);
  EXPECT_EQ(world->viewRedraws, redraws);
}

TEST_F(vdCriticalPanelGui, ExportWritesTheListedRowsAndAFailedSaveNamesItsPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Enter(P::kLessThan, "1.5");
  panel->OnApply();
  ASSERT_EQ(Rows(), 1);
  // The angle brackets test the escaping. In an XML attribute "<" must be escaped while ">" may
  // stay as it is, so both spellings are accepted below.
  panel->GetListCtrl()->GetRegionAt(0)->SetComment("wall <A>");
  QString target = dir.filePath("regions.xml");
  // The target is captured by reference, so assigning a new path to it redirects the next export
  // without another dialog hook.
  vdScopedFileDialog files([&](const vdFileDialogRequest& r, QString* chosen) {
    EXPECT_FALSE(r.open);
    *chosen = target;
    return true;
  });
  // One recorder spans the three exports, so its count runs on: 0 after the good save, then 1,
  // then 2.
  vdMessageRecorder messages;
  panel->OnExportRegions();
  EXPECT_EQ(messages.Count(), 0u);
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  EXPECT_TRUE(xml.contains("<VDAnnotationData>")) << xml.constData();
  EXPECT_TRUE(xml.contains("Title=\"Area.0\"")) << xml.constData();
  EXPECT_TRUE(xml.contains("Comment=\"wall &lt;A>\"") || xml.contains("Comment=\"wall &lt;A&gt;\""))
      << xml.constData();
  EXPECT_FALSE(xml.contains("VDAnnotationSummary"));  // CATIA: no summary

  // A folder that does not exist: the message names the path, nothing is written.
  target = dir.filePath("missing/regions.xml");
  panel->OnExportRegions();
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_TRUE(messages.LastText().contains(target)) << messages.LastText().toStdString();
  EXPECT_FALSE(QFile::exists(target));

  // An upper-case extension is refused before anything is written.
  target = dir.filePath("regions2.XML");
  panel->OnExportRegions();
  EXPECT_EQ(messages.Count(), 2u);
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(vdCriticalPanelGui, TheExportButtonFollowsTheCadSystemAndTheRows) {
  world->cadName = "NX";
  panel->InitializePanel();
  // The panel itself is never shown here, so isVisible would be false for any control. isHidden
  // tells whether the button was hidden explicitly.
  EXPECT_TRUE(Item<QPushButton>(P::kExport)->isHidden());
  world->cadName = "CATIA V6";
  panel->InitializePanel();
  Enter(P::kLessThan, "1.5");
  panel->OnApply();
  // With this CAD name the button stays disabled even after an apply that lists the thin boss.
  EXPECT_FALSE(Item<QPushButton>(P::kExport)->isEnabled());
  world->cadName = "Creo Parametric";
  panel->InitializePanel();
  panel->OnApply();
  EXPECT_FALSE(Item<QPushButton>(P::kExport)->isHidden());
  Enter(P::kLessThan, "1.5");
  panel->OnApply();
  EXPECT_TRUE(Item<QPushButton>(P::kExport)->isEnabled());
  EXPECT_TRUE(Item<QCheckBox>(P::kSummaryOnly)->isEnabled());
}

TEST_F(vdCriticalPanelGui, ClearWhileARegionIsMarkedThenDrawIsClean) {
  Enter(P::kLessThan, "1.5");
  panel->OnApply();
  vdCriticalRegionListCtrl* ctrl = panel->GetListCtrl();
  ASSERT_EQ(ctrl->GetItemCount(), 1);
  // OnClick is called directly, without a mouse event that would select the row, so the row is
  // selected first.
  ctrl->topLevelItem(0)->setSelected(true);
  ctrl->OnClick(0, Qt::NoModifier);
  ASSERT_EQ(world->list->GetMarker(), world->list->GetAt(0));
  ASSERT_TRUE(ctrl->IsBlinking());
  world->list->Draw();
  ASSERT_FALSE(world->painter.calls.empty());
  EXPECT_EQ(world->painter.calls.back(), "end");
  // Matches by prefix, since a recorded call may carry more text after its name.
  EXPECT_NE(std::find_if(world->painter.calls.begin(), world->painter.calls.end(),
                         [](const std::string& c) { return c.rfind("highlight", 0) == 0; }),
            world->painter.calls.end());
  // The marker points to a region of the list, so clearing has to drop it and stop the blinking
  // together. The draw that follows then paints nothing.
  panel->ClearRegions();
  EXPECT_EQ(world->list->GetMarker(), nullptr);
  EXPECT_FALSE(ctrl->IsBlinking());
  world->painter.calls.clear();
  world->list->Draw();
  EXPECT_TRUE(world->painter.calls.empty());
  // Found again, marked, then the list is cleared under the panel (an analysis recomputing).
  panel->OnApply();
  Enter(P::kLessThan, "1.5");
  panel->OnApply();
  ctrl->topLevelItem(0)->setSelected(true);
  ctrl->OnClick(0, Qt::NoModifier);
  // This clears the list itself and bypasses the panel's ClearRegions. The timer tick, the
  // deselection and the draw below then run with the marked region already gone from the list.
  world->list->Clear();
  ctrl->OnTimer(1);
  ctrl->Deselect();
  world->list->Draw();
  // The label still shows the old count because the panel was not the one that cleared the list.
  EXPECT_EQ(Item<QLabel>(P::kRegionCount)->text(), "1");
}

TEST_F(vdCriticalPanelGui, ResetWithRegionsAsksAndCancelKeepsThem) {
  Enter(P::kLessThan, "1.5");
  panel->OnApply();
  ASSERT_EQ(world->list->GetCount(), 1);
  int asked = 0;
  int answer = 2;
  // The runner answers in place of a modal loop that would wait for a user. It reads the answer by
  // reference: 2 cancels and keeps the regions, 1 confirms and clears them.
  const auto previous = vdDialog::SetModalRunner([&](vdDialog&) {
    ++asked;
    return answer;
  });
  panel->OnReset();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(world->list->GetCount(), 1);
  EXPECT_EQ(Rows(), 1);
  answer = 1;
  panel->OnReset();
  // Put back before the test ends, because the runner refers to local variables of this function.
  vdDialog::SetModalRunner(previous);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(world->list->GetCount(), 0);
  EXPECT_EQ(Rows(), 0);
  // Reset writes a plain "0", unlike the "0.00" that an apply leaves.
  EXPECT_EQ(Item<QLineEdit>(P::kArea)->text(), "0");
}

}  // namespace
