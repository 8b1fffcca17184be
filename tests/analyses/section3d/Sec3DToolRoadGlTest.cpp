// Section Thickness as a user runs it on a real display: a plate opened from a .vd file, Ctrl+N,
// Calculate with the plane through its mid-plane, and the cut shows in the band colours, seen
// from the top. The screenshot is saved in the test output folder of the build tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "core/rwtklVector.h"
#include "cad/vdCadSysFactory.h"
#include "dialogs/vdDialog.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section3d/Sec3DDoc.h"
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

using vdtest::PixelOf;
using vdtest::WaitForFrame;

class Sec3DToolRoadGl : public vdtest::AppWindowTest {};

TEST_F(Sec3DToolRoadGl, CtrlNThenCalculateShowsTheMidPlaneCutInBandColours) {
  CTarvixView* view = OpenPart(vdtest::MakePlate(40.0, 30.0, 16.0), QStringLiteral("plate.vd"));
  ASSERT_NE(view, nullptr);
  ASSERT_NO_FATAL_FAILURE(PressCtrl(Qt::Key_N));
  ASSERT_EQ(m_app->GetActiveToolName(), QStringLiteral("Section Thickness"));
  auto* part = dynamic_cast<Sec3DDoc*>(m_app->GetActiveTool()->GetActiveDoc());
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->HasResults());
  EXPECT_TRUE(view->IsClipOn());
  vdIPanelDlgSectionPlane* panel = part->GetSectionPlanePanel();
  ASSERT_NE(panel, nullptr);
  panel->Apply();  // the plane through the model centre: the plate's mid-plane z = 8
  ASSERT_TRUE(part->HasResults());
  EXPECT_EQ(m_messages->Count(), 0u);
  EXPECT_FALSE(view->IsShowCap());

  view->ShowStandardView(3);  // Top: from +Z
  ASSERT_TRUE(WaitForFrame(view));
  const QImage shot = view->grabFramebuffer();
  shot.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/sec3d_plate_mid_plane.png"), "PNG");

  // The middle of the plate reads 8 (half of 16, the largest value: the band's top colour); the
  // rim reads little (the band's bottom colour). Both are the colours the band gives them.
  vdIPanelDlgColorBand* band = part->GetColorBandPanel();
  ASSERT_NE(band, nullptr);
  // Spots in the middle of the first two intervals, on the rim where the value is the distance
  // to the side face, and the plate's middle.
  double lo0 = 0, hi0 = 0, lo1 = 0, hi1 = 0;
  band->GetInterval(0, &lo0, &hi0);
  band->GetInterval(1, &lo1, &hi1);
  ASSERT_LT(hi1, 8.0);
  const struct {
    double x, y;
  } spots[] = {{20.0, 15.0}, {(lo0 + hi0) / 2, 15.0}, {20.0, (lo1 + hi1) / 2}};
  for (const auto& s : spots) {
    SCOPED_TRACE(testing::Message() << s.x << " " << s.y << " " << lo0 << " " << hi0 << " " << lo1 << " " << hi1);
    const double v = part->GetValueAt(rwtklVector(s.x, s.y, 8.0));
    ASSERT_GT(v, 0.0);
    double rgb[3] = {0, 0, 0};
    int found = 0;
    band->GetColorForValue(v, rgb, &found);
    ASSERT_TRUE(found);
    const QPoint p = PixelOf(view, s.x, s.y, 8.0);
    ASSERT_TRUE(shot.rect().contains(p));
    const QColor c = shot.pixelColor(p);
    EXPECT_NEAR(c.red(), rgb[0], 3) << c.name().toStdString();
    EXPECT_NEAR(c.green(), rgb[1], 3) << c.name().toStdString();
    EXPECT_NEAR(c.blue(), rgb[2], 3) << c.name().toStdString();
  }
  // Middle and rim differ in colour.
  EXPECT_NE(shot.pixelColor(PixelOf(view, 20.0, 15.0, 8.0)), shot.pixelColor(PixelOf(view, spots[1].x, 15.0, 8.0)));
}

}  // namespace
