// The Thickness Checker as a user runs it on a real display: a step plate (walls 2 and 5) opened
// from a .vd file, Ctrl+T, Return in the method dialog, and the two walls show in two band hues.
// The screenshot is saved in the test output folder of the build tree.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "cad/vdCadSysFactory.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "display/vdDisplayMesh.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "plane/vdPlaneWidget.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "settings/vdColorBandPage.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "thickness/tckDoc.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"
#include "vdTestView.h"

namespace {

using vdtest::ScopedTemp;
using vdtest::WaitForFrame;
using vdtest::PixelOf;
using vdtest::HueDistance;

// A small step plate (steps 3 long, 3 wide) turned so that its tops look along +X, towards the
// front view's eye: (x, y, z) becomes (z, x, y). By ray every value lies in 2..6 (tops 2 and 5,
// riser and sides 3, ends 6), so with four equal intervals the thin wall takes the first colour
// and the thick one the third.
vdtest::Part TurnedStepPlate() {
  vdtest::Part part = vdtest::MakeStepPlate(3.0, 3.0, 2.0, 5.0, 0.5);
  for (vdtest::Body& body : part.bodies)
    for (vdtest::Face& face : body.faces)
      for (vdtest::Point& p : face.points) p = vdtest::Point{p.z, p.x, p.y};
  return part;
}

class tckToolRoadGl : public vdtest::AppWindowTest {
 protected:
  // The method dialog is answered as a user does: it shows, and Return presses Calculate.
  int RunModal(vdDialog& d) override {
    if (dynamic_cast<vdSelectMethodDlg*>(&d)) ++m_methodDialogs;
    return CalculateWithMethod(d);
  }

  // Opens the turned step plate from a .vd file in a 640 x 480 view and presses Ctrl+T in the
  // main window, as a user does.
  void OpenStepPlateAndPressCtrlT(CTarvixDoc** doc, CTarvixView** view) {
    const QString path = m_dir.filePath(QStringLiteral("step.vd"));
    ASSERT_TRUE(vdtest::WriteVdFile(TurnedStepPlate(), path.toStdString()));
    ASSERT_TRUE(m_app->OpenDocumentFile(path));
    *doc = m_app->GetActiveDoc();
    ASSERT_NE(*doc, nullptr);
    CChildFrame* frame = m_app->GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    *view = frame->Get3DView();
    ASSERT_NE(*view, nullptr);
    (*view)->setFixedSize(640, 480);
    ASSERT_TRUE(WaitForFrame(*view));
    CMainFrame* main = m_app->GetMainFrame();
    main->activateWindow();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_T, Qt::ControlModifier);
  }

  int m_methodDialogs = 0;
};

TEST_F(tckToolRoadGl, CtrlTThenReturnShowsBothWallsInTheirBandColours) {
  CTarvixDoc* doc = nullptr;
  CTarvixView* view = nullptr;
  OpenStepPlateAndPressCtrlT(&doc, &view);
  if (HasFatalFailure()) return;

  EXPECT_EQ(m_methodDialogs, 1);
  ASSERT_EQ(m_app->GetActiveToolName(), QStringLiteral("Thickness Checker"));
  auto* part = dynamic_cast<tckDoc*>(m_app->GetActiveTool()->GetActiveDoc());
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(part->HasResults());
  double lo = 0, hi = 0;
  part->GetResultRange(&lo, &hi);
  EXPECT_NEAR(lo, 2.0, 1e-6);
  EXPECT_NEAR(hi, 6.0, 1e-6);

  ASSERT_NE(doc->GetDisplayMesh(), nullptr);
  EXPECT_TRUE(doc->GetDisplayMesh()->GetResultColors());
  EXPECT_NE(doc->GetDisplayMesh()->GetTextureMap().GetTable().size(), 0u);
  view->ShowStandardView(1);  // Front: from +X, +Z up
  ASSERT_TRUE(WaitForFrame(view));
  const QImage shot = view->grabFramebuffer();
  shot.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/tck_step_plate_ctrl_t.png"),
            "PNG");

  const std::vector<vdColorRef> band = vdColorBandPage::DefaultColors(4);
  const int thinHue = vdColorRefToQColor(band[0]).hsvHue();
  const int thickHue = vdColorRefToQColor(band[2]).hsvHue();
  ASSERT_GT(HueDistance(thinHue, thickHue), 40);
  const QColor thin = shot.pixelColor(PixelOf(view, 2, 1.5, 1.5));
  const QColor thick = shot.pixelColor(PixelOf(view, 5, 4.5, 1.5));
  EXPECT_LE(HueDistance(thin.hsvHue(), thinHue), 15) << thin.name().toStdString();
  EXPECT_LE(HueDistance(thick.hsvHue(), thickHue), 15) << thick.name().toStdString();
  EXPECT_GT(thin.hsvSaturation(), 100);
  EXPECT_GT(thick.hsvSaturation(), 100);
  EXPECT_EQ(m_messages->Count(), 0u);

  // The ray preset of the colour-band options narrows the band the results are shown in.
  vdColorBandPage& page = m_app->GetOptionsSheet()->m_colorBandPage;
  page.m_presetStatus[0] = 1;
  page.m_presetMin[0] = 2.5;
  page.m_presetMax[0] = 4.5;
  part->GetDisplayRange(&lo, &hi);
  EXPECT_EQ(lo, 2.5);
  EXPECT_EQ(hi, 4.5);
  page.m_presetStatus[0] = 0;
  part->GetDisplayRange(&lo, &hi);
  EXPECT_NEAR(lo, 2.0, 1e-6);
}

// With the "clip" region view, showing a region clips through its own facet: the first region
// shown after the run, with no facet picked before, already turns the view, clips at a plane that
// holds the facet's ray and brings the facet to the middle of the view.
TEST_F(tckToolRoadGl, ShowingARegionWithTheClipViewClipsThroughThatRegionsFacet) {
  CTarvixDoc* doc = nullptr;
  CTarvixView* view = nullptr;
  OpenStepPlateAndPressCtrlT(&doc, &view);
  if (HasFatalFailure()) return;
  ASSERT_EQ(m_app->GetActiveToolName(), QStringLiteral("Thickness Checker"));
  ASSERT_FALSE(view->IsClipOn());

  vdOptionsSheet* sheet = m_app->GetOptionsSheet();
  sheet->m_criticalThicknessPage.m_animation = 0;
  sheet->m_criticalThicknessPage.m_regionView = 1;
  sheet->m_criticalThicknessPage.m_viewAngle = 0;
  // A facet of the thin wall's top (value 2), away from the part's centre.
  rwtklLibFacet* facet = nullptr;
  rwtklLibBody* body = rwtklGetBody(doc->GetSession(), 0);
  for (int i = 0; i < body->GetFaceCount() && !facet; ++i)
    for (int j = 0; j < body->GetFace(i)->GetFacetCount() && !facet; ++j) {
      rwtklLibFacet* f = body->GetFace(i)->GetFacet(j);
      double c[3];
      f->GetCentroid(c);
      if (std::fabs(f->Value() - 2.0) < 1e-6 && c[1] < 1.5) facet = f;
    }
  ASSERT_NE(facet, nullptr);
  double box[6];
  facet->GetBox(box);
  view->ShowRegion(facet, box);

  vdtest::ExpectClippedThroughFacet(view, facet);
}

}  // namespace
