// Critical regions in a real document window, as a user finds them: Ctrl+T on the two-boss
// plate, Locate Critical Regions, "Less Than" with a cut-off between the two walls, Apply; the
// list shows the thin boss, a click on its row makes it blink in the 3-D view (two successive
// frames differ where the region is, and nowhere before the click), and Export Regions writes
// the critical-thickness XML. The window is saved as a picture in the test output folder.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "cad/vdCadSysFactory.h"
#include "cad/vdICadSys.h"
#include "controls/vdCriticalRegionListCtrl.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "frames/vdSplashScreen.h"
#include "frames/vdSplitterWnd.h"
#include "mesh/rwtklLibFacet.h"
#include "plane/vdPlaneWidget.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdCriticalPanelFormView.h"
#include "regions/vdCriticalRegion.h"
#include "regions/vdICriticalRegionList.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegionUiTestSupport.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestVdWriter.h"
#include "vdTestView.h"

namespace {

using P = vdCriticalPanelFormView;

// Pixels whose colour differs by more than the tolerance in any channel.
int CountChanged(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      if (std::abs(p.red() - q.red()) > tolerance || std::abs(p.green() - q.green()) > tolerance ||
          std::abs(p.blue() - q.blue()) > tolerance)
        ++n;
    }
  return n;
}

class vdCriticalRegionsInWindowGl : public vdtest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (HasFatalFailure()) return;
    vdSetRegionSortKey(1);
  }
  int RunModal(vdDialog& d) override { return CalculateWithMethod(d); }
  void PressCtrlT() { PressCtrl(Qt::Key_T); }

  // The two-boss plate opened, Ctrl+T, Locate Critical Regions and "Less Than" 1.5 applied: the
  // thin boss is the one region.
  void RunAndApplyLessThanOneAndAHalf(CChildFrame** frame, vdCriticalPanelFormView** panel, vdICriticalRegionList** list) {
    const QString path = m_dir.filePath(QStringLiteral("bosses.vd"));
    ASSERT_TRUE(vdtest::WriteVdFile(vdregionui::MakeTwoBossPlate(1.0, 2.5), path.toStdString()));
    ASSERT_TRUE(m_app->OpenDocumentFile(path));
    *frame = m_app->GetActiveChildFrame();
    ASSERT_NE(*frame, nullptr);
    PressCtrlT();
    pmMetaTool* tool = m_app->GetActiveTool();
    ASSERT_TRUE(tool && tool->GetActiveDoc() && tool->GetActiveDoc()->HasResults());
    m_app->GetMainFrame()->OnCommand(vdToolCommand::LocateCriticalRegions);
    QApplication::processEvents();
    *panel = dynamic_cast<vdCriticalPanelFormView*>(m_app->GetActiveCriticalPanel());
    ASSERT_NE(*panel, nullptr);
    auto* first = dynamic_cast<QLineEdit*>((*panel)->GetDlgItem(P::kFirstCutOff));
    ASSERT_NE(first, nullptr);
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("1.5"));
    QTest::mouseClick(dynamic_cast<QPushButton*>((*panel)->GetDlgItem(P::kApply)), Qt::LeftButton);
    QApplication::processEvents();
    *list = tool->GetCriticalRegionList();
    ASSERT_NE(*list, nullptr);
    ASSERT_EQ((*list)->GetCount(), 1);
  }
};

TEST_F(vdCriticalRegionsInWindowGl, ApplyListsTheThinBossAClickBlinksItAndExportWritesIt) {
  const QString path = m_dir.filePath(QStringLiteral("bosses.vd"));
  ASSERT_TRUE(vdtest::WriteVdFile(vdregionui::MakeTwoBossPlate(1.0, 2.5), path.toStdString()));
  ASSERT_TRUE(m_app->OpenDocumentFile(path));
  CChildFrame* frame = m_app->GetActiveChildFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetSplitter()->GetCurrentViewId(), 1);

  PressCtrlT();
  pmMetaTool* tool = m_app->GetActiveTool();
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->GetActiveDoc() && tool->GetActiveDoc()->HasResults());

  // Locate Critical Regions: the left pane shows the checker's panel (view 2).
  m_app->GetMainFrame()->OnCommand(vdToolCommand::LocateCriticalRegions);
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetCriticalMode());
  EXPECT_EQ(frame->GetSplitter()->GetCurrentViewId(), 2);
  auto* panel = dynamic_cast<vdCriticalPanelFormView*>(m_app->GetActiveCriticalPanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetKind(), 0);
  EXPECT_TRUE(panel->isVisible());

  // "Less Than" 1.5 typed and applied with the mouse.
  auto* first = dynamic_cast<QLineEdit*>(panel->GetDlgItem(P::kFirstCutOff));
  auto* apply = dynamic_cast<QPushButton*>(panel->GetDlgItem(P::kApply));
  ASSERT_TRUE(first && apply);
  EXPECT_EQ(dynamic_cast<QComboBox*>(panel->GetDlgItem(P::kRange))->currentIndex(), P::kLessThan);
  // The computation applied the panel once already (its empty cut-off became "0.00").
  first->setFocus();
  first->selectAll();
  QTest::keyClicks(first, QStringLiteral("1.5"));
  EXPECT_EQ(first->text(), "1.5");
  ASSERT_TRUE(apply->isEnabled());
  QTest::mouseClick(apply, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(m_messages->Count(), 0u) << m_messages->LastText().toStdString();

  vdICriticalRegionList* list = tool->GetCriticalRegionList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 1);
  vdCriticalRegion* region = list->GetAt(0);
  EXPECT_NEAR(region->GetMinimum(), 1.0, 1e-3);
  vdCriticalRegionListCtrl* rows = panel->GetListCtrl();
  ASSERT_EQ(rows->GetItemCount(), 1);
  EXPECT_EQ(rows->GetItemText(0, 0), "Area.0");

  // Before the click two frames are the same picture.
  CTarvixView* view = frame->Get3DView();
  ASSERT_NE(view, nullptr);
  const QImage still1 = view->grabFramebuffer();
  const QImage still2 = view->grabFramebuffer();
  EXPECT_EQ(CountChanged(still1, still2, 8), 0);
  EXPECT_EQ(CountChanged(still1, still2, 20), 0);

  // A click on the row blinks the region and turns the camera to it.
  double before[16], after[16];
  ASSERT_NE(view->GetCamera(), nullptr);
  view->GetCamera()->GetOrientation(before);
  const QRect cell = rows->visualRect(rows->model()->index(0, 0));
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QApplication::processEvents();
  EXPECT_TRUE(rows->IsBlinking());
  EXPECT_TRUE(region->GetBlink());
  EXPECT_EQ(list->GetMarker(), region);
  EXPECT_EQ(region->GetStatus(), "Relevant");
  view->GetCamera()->GetOrientation(after);
  EXPECT_FALSE(std::equal(before, before + 16, after)) << "the camera did not turn to the region";
  const QImage blink1 = view->grabFramebuffer();
  const QImage blink2 = view->grabFramebuffer();
  // The region's front faces are lit by the dim region light only, so its two blink colours
  // come out dark (about 41, 10, 41 and 41, 10, 10 on the thin boss' wall): 20 levels apart in
  // blue is well above the noise of two identical frames (none).
  const int changed = CountChanged(blink1, blink2, 20);
  EXPECT_GT(changed, 100) << "pixels that blink";
  // The region is a small part of the picture: the rest stays.
  EXPECT_LT(changed, blink1.width() * blink1.height() / 4);
  // Where it blinks, one frame is the red blink colour's and the other the magenta's: the blue
  // channel differs, red stays strong.
  int redToMagenta = 0;
  for (int y = 0; y < blink1.height(); ++y)
    for (int x = 0; x < blink1.width(); ++x) {
      const QColor a = blink1.pixelColor(x, y), b = blink2.pixelColor(x, y);
      if (std::abs(a.blue() - b.blue()) > 20 && std::abs(a.red() - b.red()) < 8 && a.red() > a.green() + 20)
        ++redToMagenta;
    }
  EXPECT_GT(redToMagenta, 100);
  blink1.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/critical_region_blink_a.png"),
              "PNG");
  blink2.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/critical_region_blink_b.png"),
              "PNG");
  m_app->GetMainFrame()->grab().save(
      QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/critical_regions_window.png"), "PNG");

  // Export Regions: a Creo model writes the relevant row and the summary.
  const QString xmlPath = m_dir.filePath(QStringLiteral("regions.xml"));
  vdScopedFileDialog files([&](const vdFileDialogRequest&, QString* chosen) {
    *chosen = xmlPath;
    return true;
  });
  auto* exportButton = dynamic_cast<QPushButton*>(panel->GetDlgItem(P::kExport));
  ASSERT_NE(exportButton, nullptr);
  ASSERT_TRUE(exportButton->isVisible());
  ASSERT_TRUE(exportButton->isEnabled());
  QTest::mouseClick(exportButton, Qt::LeftButton);
  QFile xml(xmlPath);
  ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
  const QByteArray text = xml.readAll();
  EXPECT_TRUE(text.contains("<VDAnnotationDetails Title=\"Area.0\"")) << text.constData();
  EXPECT_TRUE(text.contains("Thickness=\"1.00\"")) << text.constData();
  EXPECT_TRUE(text.contains("<VDAnnotationSummary Title=\"summary\"")) << text.constData();
  EXPECT_EQ(m_messages->Count(), 0u);

  // The blink stops by itself after the twelfth tick.
  for (int i = 0; i < 12; ++i) rows->OnTimer(1);
  EXPECT_FALSE(rows->IsBlinking());
  EXPECT_FALSE(region->GetBlink());

  // Leaving critical mode goes back to the analysis panels.
  m_app->GetMainFrame()->OnCommand(vdToolCommand::LocateCriticalRegions);
  QApplication::processEvents();
  EXPECT_FALSE(m_app->GetCriticalMode());
  EXPECT_EQ(frame->GetSplitter()->GetCurrentViewId(), 1);

  // The regions hold facets of this document's session: when its analysis closes (another
  // frame activated, the document closed) they go, rows and all.
  m_app->ClearActiveToolDocs();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(rows->GetItemCount(), 0);
  EXPECT_EQ(list->GetMarker(), nullptr);
}


// In critical-regions mode a click in the 3-D view picks the region under it: its row is selected
// and it becomes the marked region; a click on a wall that is no region marks nothing.
TEST_F(vdCriticalRegionsInWindowGl, AClickInTheViewOnTheThinBossSelectsItsRow) {
  CChildFrame* frame = nullptr;
  vdCriticalPanelFormView* panel = nullptr;
  vdICriticalRegionList* list = nullptr;
  RunAndApplyLessThanOneAndAHalf(&frame, &panel, &list);
  if (HasFatalFailure()) return;
  EXPECT_EQ(list->GetMarker(), nullptr);

  // From -X the thin boss (x 10..11, y 8..12, z 3..9) shows its thin wall; the thick boss behind
  // it (x 40..42.5, y 6..14) shows its wall beside it.
  CTarvixView* view = frame->Get3DView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetMouseMode(), 6);
  view->ShowStandardView(2);
  ASSERT_TRUE(vdtest::WaitForFrame(view));
  vdCriticalRegionListCtrl* rows = panel->GetListCtrl();
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, vdtest::PixelOf(view, 40.0, 7.0, 6.0));
  QApplication::processEvents();
  EXPECT_EQ(list->GetMarker(), nullptr);
  EXPECT_TRUE(rows->selectedItems().isEmpty());

  ASSERT_TRUE(vdtest::WaitForFrame(view));
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, vdtest::PixelOf(view, 10.0, 10.0, 6.0));
  QApplication::processEvents();
  EXPECT_EQ(list->GetMarker(), list->GetAt(0));
  const QList<QTreeWidgetItem*> selected = rows->selectedItems();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0]->text(0), QStringLiteral("Area.0"));
}

// Clip At Selection with a region selected in the list and no facet picked in the view (none
// was, or a click on empty space dropped it): the command is offered, and it clips through the
// selected region's facet and brings it to the middle of the view.
TEST_F(vdCriticalRegionsInWindowGl, ClipAtSelectionClipsThroughTheRegionSelectedInTheList) {
  CChildFrame* frame = nullptr;
  vdCriticalPanelFormView* panel = nullptr;
  vdICriticalRegionList* list = nullptr;
  RunAndApplyLessThanOneAndAHalf(&frame, &panel, &list);
  if (HasFatalFailure()) return;
  vdCriticalRegion* region = list->GetAt(0);
  double regionNormal[3];
  region->Select(regionNormal);
  auto* facet = dynamic_cast<rwtklLibFacet*>(region->GetExtremeItem());
  ASSERT_NE(facet, nullptr);

  CTarvixView* view = frame->Get3DView();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->IsClipOn());
  vdCommandState state;
  ASSERT_TRUE(view->GetCommandState(32998, &state));
  EXPECT_TRUE(state.enabled);
  ASSERT_TRUE(view->OnCommand(32998));

  vdtest::ExpectClippedThroughFacet(view, facet);
}

}  // namespace
