// Section 2D as a user runs it on a real display: a plate opened from a .vd file, Ctrl+M, the plane
// x = 20 and Calculate; Reset View looks straight at the cut, a probe at a long edge's midpoint
// picks that edge and reads the plate's thickness, a probe on empty space clears the pick, and a
// tool switch and back keeps the results; Locate Critical Regions lists the thin walls and a row
// click picks the region's edge. The screenshots are saved in the test output folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "CTarvixView.h"
#include "controls/vdCriticalRegionListCtrl.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "frames/vdSplitterWnd.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdCriticalPanelFormView.h"
#include "IPlexaCamera.h"
#include "cad/vdCadSysFactory.h"
#include "core/rwtklVector.h"
#include "dialogs/vdDialog.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section2d/Sec2DDoc.h"
#include "section2d/Sec2DView.h"
#include "regions/sec2dCriticalRegion.h"
#include "regions/vdICriticalRegionList.h"
#include "sections/rwtklSectionFace.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

using P = vdCriticalPanelFormView;

using vdtest::WaitForFrame;


class Sec2DToolRoadGl : public vdtest::AppWindowTest {};

TEST_F(Sec2DToolRoadGl, LocateCriticalRegionsListsTheThinWallsAndARowClickPicksItsEdge) {
  constexpr double kT = 8.0;
  CTarvixView* view = OpenPart(vdtest::MakePlate(40.0, 30.0, kT), QStringLiteral("plate.vd"));
  ASSERT_NE(view, nullptr);
  CChildFrame* frame = m_app->GetActiveChildFrame();
  ASSERT_NO_FATAL_FAILURE(PressCtrl(Qt::Key_M));
  CMainFrame* main = m_app->GetMainFrame();
  pmMetaTool* tool = m_app->GetActiveTool();
  ASSERT_NE(tool, nullptr);
  auto* part = dynamic_cast<Sec2DDoc*>(tool->GetActiveDoc());
  ASSERT_NE(part, nullptr);
  part->GetMethodDlg()->SetMethodChoice(vdSelectMethodDlg::kRay);
  part->GetSectionPlanePanel()->SelectPlaneType(32809);  // x = 20
  part->GetSectionPlanePanel()->Apply();
  ASSERT_TRUE(part->HasResults());

  // Locate Critical Regions shows the Section 2D panel (view 3).
  main->OnCommand(vdToolCommand::LocateCriticalRegions);
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetCriticalMode());
  EXPECT_EQ(frame->GetSplitter()->GetCurrentViewId(), 3);
  auto* panel = dynamic_cast<vdCriticalPanelFormView*>(m_app->GetActiveCriticalPanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetKind(), 1);
  auto* first = dynamic_cast<QLineEdit*>(panel->GetDlgItem(P::kFirstCutOff));
  auto* apply = dynamic_cast<QPushButton*>(panel->GetDlgItem(P::kApply));
  ASSERT_TRUE(first && apply);
  first->setFocus();
  first->selectAll();
  QTest::keyClicks(first, QStringLiteral("10"));
  ASSERT_TRUE(apply->isEnabled());
  QTest::mouseClick(apply, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(m_messages->Count(), 0u) << m_messages->LastText().toStdString();
  vdICriticalRegionList* list = tool->GetCriticalRegionList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2);  // the two long walls
  vdCriticalRegionListCtrl* rows = panel->GetListCtrl();
  ASSERT_EQ(rows->GetItemCount(), 2);

  // A click on a row shows its region: its extreme edge becomes the view part's pick.
  const QRect cell = rows->visualRect(rows->model()->index(0, 0));
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QApplication::processEvents();
  auto* region = dynamic_cast<sec2dCriticalRegion*>(list->GetMarker());
  ASSERT_NE(region, nullptr);
  auto* viewPart = dynamic_cast<Sec2DView*>(part->GetActiveView());
  ASSERT_NE(viewPart, nullptr);
  EXPECT_EQ(viewPart->GetPickedEdge(), region->GetExtremeEdge());
  rwtklVector point;
  double value = 0, second = 0;
  ASSERT_TRUE(viewPart->GetRegionValues(&point, &value, &second));
  EXPECT_NEAR(value, kT, 1e-6);
  ASSERT_TRUE(WaitForFrame(view));
  main->grab().save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/sec2d_critical_regions.png"), "PNG");

  // A click in the view on a wall's edge marks that wall's region, then the other wall's.
  viewPart->ResetView();
  ASSERT_TRUE(WaitForFrame(view));
  ASSERT_EQ(view->GetMouseMode(), 6);
  for (const double z : {kT, 0.0, kT}) {
    SCOPED_TRACE(z);
    const double m[3] = {20.0, 14.0, z};
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, vdtest::PixelOf(view, m[0], m[1], m[2]));
    QApplication::processEvents();
    auto* marked = dynamic_cast<sec2dCriticalRegion*>(list->GetMarker());
    ASSERT_NE(marked, nullptr);
    double mid[3];
    marked->GetExtremeEdge()->GetMidpoint(mid);
    EXPECT_NEAR(mid[2], z, 1e-9);
    ASSERT_TRUE(WaitForFrame(view));
  }
}

TEST_F(Sec2DToolRoadGl, CtrlMThenCalculateAndAProbeAtALongEdgeReadsTheThickness) {
  constexpr double kT = 8.0;
  CTarvixView* view = OpenPart(vdtest::MakePlate(40.0, 30.0, kT), QStringLiteral("plate.vd"));
  ASSERT_NE(view, nullptr);
  ASSERT_NO_FATAL_FAILURE(PressCtrl(Qt::Key_M));
  CMainFrame* main = m_app->GetMainFrame();
  ASSERT_EQ(m_app->GetActiveToolName(), QStringLiteral("Section 2D"));
  pmMetaTool* tool = m_app->GetActiveTool();
  auto* part = dynamic_cast<Sec2DDoc*>(tool->GetActiveDoc());
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->HasResults());
  EXPECT_TRUE(view->IsClipOn());
  vdIPanelDlgSectionPlane* panel = part->GetSectionPlanePanel();
  ASSERT_NE(panel, nullptr);
  panel->SelectPlaneType(32809);  // YZ through the model's centre: x = 20
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  EXPECT_EQ(m_messages->Count(), 0u) << m_messages->LastText().toStdString();
  auto* viewPart = dynamic_cast<Sec2DView*>(part->GetActiveView());
  ASSERT_NE(viewPart, nullptr);
  EXPECT_TRUE(viewPart->IsResultsShown());
  EXPECT_EQ(view->GetMouseMode(), 6);  // results shown: the probe

  // Reset View looks along the plane normal: the cut's rectangle faces the viewer.
  viewPart->ResetView();
  ASSERT_TRUE(WaitForFrame(view));
  const QImage shot = view->grabFramebuffer();
  shot.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/sec2d_plate_cut.png"), "PNG");

  // The long edge on top (z = T) nearest the middle of the width.
  rwtklEdge* target = nullptr;
  double best = 1e9;
  rwtklLibBody* body = rwtklGetBody(part->GetSession(), 0);
  ASSERT_NE(body, nullptr);
  ASSERT_GT(body->GetSectionFaceCount(), 0);
  rwtklLoop* outer = body->GetSectionFace(0)->GetOuterLoop();
  ASSERT_NE(outer, nullptr);
  for (int e = 0; e < outer->GetEdgeCount(); ++e) {
    double m[3];
    outer->GetEdge(e)->GetMidpoint(m);
    if (std::fabs(m[2] - kT) > 1e-9) continue;
    if (std::fabs(m[1] - 15.0) < best) best = std::fabs(m[1] - 15.0), target = outer->GetEdge(e);
  }
  ASSERT_NE(target, nullptr);
  double m[3];
  target->GetMidpoint(m);
  const QPoint at = vdtest::PixelOf(view, m[0], m[1], m[2]);
  ASSERT_TRUE(shot.rect().contains(at)) << at.x() << " " << at.y();
  // The edge shows in the band colour of its value.
  vdIPanelDlgColorBand* band = part->GetColorBandPanel();
  ASSERT_NE(band, nullptr);
  double rgb[3] = {0, 0, 0};
  int found = 0;
  band->GetColorForValue(target->GetDisplayValue(), rgb, &found);
  ASSERT_TRUE(found);
  // (The line is a few pixels wide about the projected point; the pick box is 5 x 5.)
  bool coloured = false;
  for (int dy = -2; dy <= 2 && !coloured; ++dy)
    for (int dx = -2; dx <= 2 && !coloured; ++dx) {
      const QColor c = shot.pixelColor(at + QPoint(dx, dy));
      coloured = std::abs(c.red() - rgb[0]) <= 8 && std::abs(c.green() - rgb[1]) <= 8 && std::abs(c.blue() - rgb[2]) <= 8;
    }
  EXPECT_TRUE(coloured) << rgb[0] << " " << rgb[1] << " " << rgb[2];
  viewPart->OnProbe(at);
  rwtklEdge* picked = viewPart->GetPickedEdge();
  ASSERT_NE(picked, nullptr);
  double pm[3];
  picked->GetMidpoint(pm);
  EXPECT_NEAR(pm[2], kT, 1e-9);  // an edge of the top wall
  rwtklVector point;
  double value = 0, second = 0;
  ASSERT_TRUE(viewPart->GetRegionValues(&point, &value, &second));
  EXPECT_NEAR(value, kT, 1e-6);
  EXPECT_NEAR(second, kT, 1e-6);
  // A probe far off the cut clears the pick.
  viewPart->OnProbe(QPoint(3, 3));
  EXPECT_EQ(viewPart->GetPickedEdge(), nullptr);
  EXPECT_FALSE(viewPart->GetRegionValues(&point, &value, &second));
  // A left click in probe mode picks as the probe does.
  viewPart->OnLButtonDown(at);
  ASSERT_NE(viewPart->GetPickedEdge(), nullptr);
  EXPECT_NEAR(viewPart->GetPickedEdge()->GetValue(), kT, 1e-6);
  viewPart->ClearPick();

  // A critical region shown from its list becomes the pick: its extreme edge.
  vdICriticalRegionList* regions = tool->GetCriticalRegionList();
  ASSERT_NE(regions, nullptr);
  regions->FindBelow(10.0f);  // the two long walls (8); the ends read 30
  ASSERT_GT(regions->GetCount(), 0);
  auto* region = dynamic_cast<sec2dCriticalRegion*>(regions->GetAt(0));
  ASSERT_NE(region, nullptr);
  ASSERT_NE(region->GetExtremeEdge(), nullptr);
  // The list control hands the extreme item on as the view part's facet argument.
  viewPart->ShowRegion(reinterpret_cast<rwtklFacet*>(region->GetExtremeItem()), region->GetBox());
  EXPECT_EQ(viewPart->GetPickedEdge(), region->GetExtremeEdge());
  ASSERT_TRUE(viewPart->GetRegionValues(&point, &value, &second));
  EXPECT_NEAR(value, kT, 1e-6);
  regions->Clear();
  viewPart->ClearPick();

  // Another tool and back: the results come back from the snapshot.
  tool->ClearActiveDocs();
  EXPECT_FALSE(part->IsRunning());
  EXPECT_TRUE(part->HasResults());
  main->OnCommand(vdToolCommand::Section2D);  // the menu's command (the key went in above)
  EXPECT_TRUE(part->IsRunning());
  EXPECT_TRUE(part->HasResults());
  EXPECT_EQ(m_messages->Count(), 0u) << m_messages->LastText().toStdString();
}

}  // namespace
