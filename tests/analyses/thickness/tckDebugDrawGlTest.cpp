// The Thickness Checker's debug window drawing in a real 3-D view: a plate 20 x 20 x 2 seen from
// above, a top facet picked with Go; each check box makes its own colour appear in the read-back
// pixels and unchecking it takes it away; a box change repaints the view by itself; Clear and
// Escape leave nothing drawn whatever is checked. Screenshots go to the test output folder of the build tree.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "CTarvixView.h"
#include "cad/vdCadSysFactory.h"
#include "common/vdDebugLog.h"
#include "dialogs/vdDebugToolDlg.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "thickness/tckDebugDrawing.h"
#include "thickness/tckDoc.h"
#include "thickness/tckRenderer.h"
#include "thickness/tckView.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"
#include "vdTestView.h"

namespace {

using vdtest::PixelOf;
using vdtest::ScopedTemp;
using vdtest::WaitForFrame;

int PixelsOf(const QImage& image, const unsigned char* rgb) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) == rgb[0] && qGreen(p) == rgb[1] && qBlue(p) == rgb[2]) ++n;
    }
  return n;
}

bool Is(const QImage& image, const QPoint& at, const unsigned char* rgb) {
  const QRgb p = image.pixel(at);
  return qRed(p) == rgb[0] && qGreen(p) == rgb[1] && qBlue(p) == rgb[2];
}

class tckDebugDrawGl : public vdtest::AppWindowTest {
 protected:
  void SetUp() override {
    // The debug settings beside the program ask for the debug window.
    ASSERT_TRUE(m_dir.isValid());
    vdSetProgramFolder(m_dir.path());
    QFile settings(m_dir.filePath(QStringLiteral("debug.hvs")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(m_dir.path().toUtf8() + "\n\nShow_Debug_UI\n");
    settings.close();
    AppWindowTest::SetUp();
  }
  void TearDown() override {
    AppWindowTest::TearDown();
    vdLogClose();
    vdSetProgramFolder(QString());
  }
  // The method dialog: the test's method, then Calculate.
  int RunModal(vdDialog& d) override { return CalculateWithMethod(d, m_sphere); }

  void OpenAndRun(bool sphere) {
    m_sphere = sphere;
    m_view = OpenPart(vdtest::MakePlate(20.0, 20.0, 2.0), QStringLiteral("plate.vd"));
    ASSERT_NE(m_view, nullptr);
    PressCtrl(Qt::Key_T);
    m_part = dynamic_cast<tckDoc*>(m_app->GetActiveTool() ? m_app->GetActiveTool()->GetActiveDoc() : nullptr);
    ASSERT_NE(m_part, nullptr);
    ASSERT_TRUE(m_part->HasResults());
    auto* toolView = dynamic_cast<tckView*>(m_part->GetActiveView());
    ASSERT_NE(toolView, nullptr);
    m_renderer = toolView->GetRenderer();
    m_view->ShowStandardView(3);  // Top: from +Z
    ASSERT_TRUE(WaitForFrame(m_view));
    m_debug = vdDebugToolDlg::Find(m_part);
    ASSERT_NE(m_debug, nullptr);
    ASSERT_FALSE(m_debug->isHidden());
  }
  // Picks the top face's facet under the plate's centre with Go.
  rwtklLibFacet* PickTopFacet() {
    rwtklLibBody* body = rwtklGetBody(m_app->GetActiveDoc()->GetSession(), 0);
    rwtklLibFace* top = body->GetFace(5);  // +z
    rwtklLibFacet* picked = nullptr;
    for (int i = 0; i < top->GetFacetCount() && !picked; ++i) {
      double c[3];
      top->GetFacet(i)->GetCentroid(c);
      if (c[0] > 6 && c[0] < 14 && c[1] > 6 && c[1] < 14) picked = top->GetFacet(i);
    }
    if (!picked) return nullptr;
    m_debug->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFaceIdEdit)->setText(QStringLiteral("5"));
    m_debug->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFacetIdEdit)->setText(QString::number(picked->GetId()));
    m_debug->GetDlgItemAs<QAbstractButton>(vdDebugToolDlg::kGoId)->click();
    return m_debug->GetPickedFacet() == picked ? picked : nullptr;
  }
  // Clicks the box and lets Qt run until the view has painted by itself (no update of ours).
  bool ToggleAndWaitForRepaint(int boxId) {
    const int before = m_view->GetPaintCount();
    m_debug->GetDlgItemAs<QCheckBox>(boxId)->click();
    for (int round = 0; round < 200 && m_view->GetPaintCount() == before; ++round) QApplication::processEvents();
    return m_view->GetPaintCount() > before;
  }
  QImage Shot(const char* name) {
    const QImage image = m_view->grabFramebuffer();
    image.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/") + QString::fromLatin1(name), "PNG");
    return image;
  }

  bool m_sphere = false;
  CTarvixView* m_view = nullptr;
  tckDoc* m_part = nullptr;
  tckRenderer* m_renderer = nullptr;
  vdDebugToolDlg* m_debug = nullptr;
};

TEST_F(tckDebugDrawGl, EachBoxDrawsItsColourAndUncheckingTakesItAway) {
  struct Box {
    int id;
    const unsigned char* rgb;
    const char* shot;
  };
  const Box boxes[] = {
      {vdDebugToolDlg::kShowRaySphereId, tckDebugDrawing::kRaySphereColour, "tck_debug_ray.png"},
      {vdDebugToolDlg::kShowTessellationId, tckDebugDrawing::kTessellationColour, "tck_debug_tessellation.png"},
      {vdDebugToolDlg::kShowMidSurfaceId, tckDebugDrawing::kMidSurfaceColour, "tck_debug_mid_surface.png"},
  };
  OpenAndRun(false);
  rwtklLibFacet* picked = PickTopFacet();
  ASSERT_NE(picked, nullptr);
  const QImage plain = Shot("tck_debug_none.png");
  for (const Box& b : boxes) EXPECT_EQ(PixelsOf(plain, b.rgb), 0) << b.shot << ": no box checked yet";

  for (const Box& b : boxes) {
    SCOPED_TRACE(b.shot);
    ASSERT_TRUE(ToggleAndWaitForRepaint(b.id)) << "checking the box repaints the view";
    const QImage on = Shot(b.shot);
    EXPECT_GT(PixelsOf(on, b.rgb), 0);
    for (const Box& other : boxes) {
      if (other.id != b.id) {
        EXPECT_EQ(PixelsOf(on, other.rgb), 0) << other.shot;
      }
    }
    ASSERT_TRUE(ToggleAndWaitForRepaint(b.id)) << "unchecking the box repaints the view";
    EXPECT_EQ(PixelsOf(Shot("tck_debug_unchecked.png"), b.rgb), 0);
  }

  // Seen from above the ray runs straight down from the picked facet's ray origin: its end point
  // covers that pixel.
  ASSERT_TRUE(ToggleAndWaitForRepaint(vdDebugToolDlg::kShowRaySphereId));
  const double* o = picked->RayOrigin();
  const QImage ray = Shot("tck_debug_ray.png");
  EXPECT_TRUE(Is(ray, PixelOf(m_view, o[0], o[1], o[2]), tckDebugDrawing::kRaySphereColour));

  // Clear: nothing picked, nothing drawn, although the box stays checked.
  m_debug->GetDlgItemAs<QAbstractButton>(vdDebugToolDlg::kClearId)->click();
  ASSERT_TRUE(WaitForFrame(m_view));
  EXPECT_EQ(PixelsOf(Shot("tck_debug_cleared.png"), tckDebugDrawing::kRaySphereColour), 0);
  EXPECT_EQ(m_messages->Count(), 0u);
}

TEST_F(tckDebugDrawGl, TheSphereMethodDrawsTheInscribedSphere) {
  OpenAndRun(true);
  rwtklLibFacet* picked = PickTopFacet();
  ASSERT_NE(picked, nullptr);
  ASSERT_TRUE(ToggleAndWaitForRepaint(vdDebugToolDlg::kShowRaySphereId));
  const QImage on = Shot("tck_debug_sphere.png");
  // The wire sphere of radius 1 on the mid-plane below the facet: its outline lies within one
  // unit of the centre, seen from above, and reaches nearly that far.
  const tckDebugDrawing d = m_renderer->GetDebugDrawing();
  ASSERT_TRUE(d.hasSphere);
  EXPECT_NEAR(2.0 * d.sphereRadius, 2.0, 1e-6);
  const QPoint centre = PixelOf(m_view, d.sphereCentre[0], d.sphereCentre[1], d.sphereCentre[2]);
  const QPoint rim = PixelOf(m_view, d.sphereCentre[0] + 1.0, d.sphereCentre[1], d.sphereCentre[2]);
  const int radius = static_cast<int>(std::hypot(rim.x() - centre.x(), rim.y() - centre.y()));
  ASSERT_GT(radius, 5);
  int inside = 0, outside = 0, nearRim = 0;
  for (int y = 0; y < on.height(); ++y)
    for (int x = 0; x < on.width(); ++x) {
      if (!Is(on, QPoint(x, y), tckDebugDrawing::kRaySphereColour)) continue;
      const int dx = x - centre.x(), dy = y - centre.y();
      const int r2 = dx * dx + dy * dy;
      if (r2 <= (radius + 2) * (radius + 2))
        ++inside;
      else
        ++outside;
      if (r2 >= (radius - 3) * (radius - 3)) ++nearRim;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(nearRim, 0);
  ASSERT_TRUE(ToggleAndWaitForRepaint(vdDebugToolDlg::kShowRaySphereId));
  EXPECT_EQ(PixelsOf(Shot("tck_debug_sphere_off.png"), tckDebugDrawing::kRaySphereColour), 0);

  // Checked again, then Escape: the window goes and the view repaints without its sphere.
  ASSERT_TRUE(ToggleAndWaitForRepaint(vdDebugToolDlg::kShowRaySphereId));
  ASSERT_GT(PixelsOf(Shot("tck_debug_sphere.png"), tckDebugDrawing::kRaySphereColour), 0);
  const int before = m_view->GetPaintCount();
  QTest::keyClick(m_debug, Qt::Key_Escape);
  m_debug = nullptr;
  for (int round = 0; round < 200 && m_view->GetPaintCount() == before; ++round) QApplication::processEvents();
  EXPECT_GT(m_view->GetPaintCount(), before);
  EXPECT_EQ(PixelsOf(Shot("tck_debug_sphere_escaped.png"), tckDebugDrawing::kRaySphereColour), 0);
  EXPECT_EQ(m_messages->Count(), 0u);
}

}  // namespace
