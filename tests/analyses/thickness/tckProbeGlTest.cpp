// The Thickness Checker's probe on a real display: a plate seen from above, the ray probe by
// hover (the facet under the pointer, its label and the status bar), the capped back face that
// probes nothing, and kept sphere probes (Ctrl + click, Backspace, F5). Screenshots go to the
// test output folder of the build tree.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "cad/vdCadSysFactory.h"
#include "controls/vdEdit.h"
#include "core/vdPtrArray.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "display/vdDisplayMesh.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "frames/vdStatusBar.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "plane/vdPlaneWidget.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "thickness/tckDoc.h"
#include "thickness/tckRenderer.h"
#include "thickness/tckView.h"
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

// Whether (x, y) lies in the facet's triangle seen along z.
bool CoversXY(const rwtklLibFacet* f, double x, double y) {
  const double* a = f->Vertex(0)->Position();
  const double* b = f->Vertex(1)->Position();
  const double* c = f->Vertex(2)->Position();
  auto side = [&](const double* p, const double* q) {
    return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
  };
  const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
  return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

void ForEachFacet(rwtklHandle session, const std::function<void(rwtklLibFacet*)>& fn) {
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i)
      for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) fn(body->GetFace(i)->GetFacet(j));
  }
}

bool IsLabelYellow(const QColor& c) {
  return c.red() > 240 && c.green() > 240 && c.blue() > 180 && c.blue() < 225;
}

class tckProbeGl : public vdtest::AppWindowTest {
 protected:
  // The method dialog: the test's method, then Calculate.
  int RunModal(vdDialog& d) override { return CalculateWithMethod(d, m_sphere); }

  // Opens a plate 20 x 20 x 2, runs the checker with Ctrl+T and looks at it from above.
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
    ASSERT_EQ(m_view->GetMouseMode(), 6);  // probe mode after a computation
    m_view->ShowStandardView(3);           // Top: from +Z
    ASSERT_TRUE(WaitForFrame(m_view));
  }
  void SetProbeOnHover(bool hover) {
    m_app->GetOptionsSheet()->m_preferencesPage.m_probeMode = hover ? 0 : 1;
    m_view->OnOptionsChanged();
  }
  // Rests the pointer at the pixel until the hover has probed (or a second has passed).
  void Hover(const QPoint& p) {
    m_renderer->ClearProbe();
    // From a pixel beside it, so that the pointer does move.
    QTest::mouseMove(m_view, p + QPoint(3, 0));
    QTest::qWait(20);
    m_renderer->ClearProbe();
    QCursor::setPos(m_view->mapToGlobal(p));  // the display's pointer agrees
    QTest::mouseMove(m_view, p);
    for (int i = 0; i < 100 && !m_renderer->GetCurrentFacet() && !m_renderer->PickedBackFace(); ++i)
      QTest::qWait(10);
    ASSERT_TRUE(WaitForFrame(m_view));
  }
  void CtrlClick(const QPoint& p) {
    QCursor::setPos(m_view->mapToGlobal(p));
    QTest::mouseMove(m_view, p);
    QTest::mouseClick(m_view, Qt::LeftButton, Qt::ControlModifier, p);
    ASSERT_TRUE(WaitForFrame(m_view));
  }
  void Save(const char* name) {
    m_view->grabFramebuffer().save(
        QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/") + QString::fromLatin1(name), "PNG");
  }

  bool m_sphere = false;
  CTarvixView* m_view = nullptr;
  tckDoc* m_part = nullptr;
  tckRenderer* m_renderer = nullptr;
};

TEST_F(tckProbeGl, HoverProbesTheFacetUnderThePointerAndTheCappedBackFaceNothing) {
  OpenAndRun(false);
  SetProbeOnHover(true);
  const double x = 10.3, y = 9.6;
  const QPoint p = PixelOf(m_view, x, y, 2.0);
  ASSERT_TRUE(m_view->rect().contains(p));
  // The facet under the pointer takes the id 100 (and the one that had it, its id): probing
  // with the cap shown must still find it, whatever its id.
  CTarvixDoc* doc = m_app->GetActiveDoc();
  rwtklLibFacet* under = nullptr;
  rwtklLibFacet* hundred = nullptr;
  rwtklLibFace* top = rwtklGetBody(doc->GetSession(), 0)->GetFace(5);
  for (int i = 0; i < top->GetFacetCount(); ++i) {
    if (CoversXY(top->GetFacet(i), x, y) && !under) under = top->GetFacet(i);
  }
  ForEachFacet(doc->GetSession(), [&](rwtklLibFacet* f) {
    if (f->GetId() == 100) hundred = f;
  });
  ASSERT_NE(under, nullptr);
  if (hundred) hundred->SetId(under->GetId());
  under->SetId(100);
  m_view->SetShowCap(true);
  Hover(p);

  // The top facet whose triangle holds the point under the pointer.
  rwtklLibFacet* facet = m_renderer->GetCurrentFacet();
  ASSERT_NE(facet, nullptr);
  EXPECT_EQ(facet->GetFace()->GetId(), 5);  // +z
  EXPECT_TRUE(CoversXY(facet, x, y));
  EXPECT_EQ(facet, under);
  EXPECT_EQ(m_renderer->GetPickedId(), 100);
  EXPECT_FALSE(m_renderer->PickedBackFace());
  EXPECT_NEAR(facet->GetDisplayValue(), 2.0, 1e-6);
  // Its value as the label at the ray's origin, and in the status bar.
  const std::vector<QString> labels = m_renderer->GetLabelTexts();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0], QStringLiteral("2.00 mm"));
  vdStatusBar* bar = m_app->GetMainFrame()->GetStatusBar();
  ASSERT_TRUE(bar->HasValueBoxes());
  EXPECT_EQ(bar->GetValueBox(4)->text(), QStringLiteral("2.00"));
  // The label box shows beside the probed point (it starts 8 pixels right of and above it).
  const QImage shot = m_view->grabFramebuffer();
  Save("tck_probe_ray_hover.png");
  const double* o = facet->RayOrigin();
  const QPoint at = PixelOf(m_view, o[0], o[1], o[2]);
  const QColor label = shot.pixelColor(at.x() + 12, at.y() - 12);
  EXPECT_TRUE(IsLabelYellow(label)) << label.name().toStdString();
  const QColor away = shot.pixelColor(at.x() - 12, at.y() + 12);
  EXPECT_FALSE(IsLabelYellow(away)) << away.name().toStdString();

  // Clipped at z = 1 with the cap: looking down, the pointer meets the cut model's bottom from
  // inside, the cap's back face, and nothing is probed.
  const double origin[3] = {10.0, 10.0, 1.0}, normal[3] = {0.0, 0.0, 1.0};
  m_view->GetPlaneWidget()->SetPlane(origin, normal);
  m_view->SetClipOn(true);
  m_view->GetPlaneWidget()->SetVisible(false, false);
  ASSERT_TRUE(WaitForFrame(m_view));
  Hover(p);
  EXPECT_TRUE(m_renderer->PickedBackFace());
  EXPECT_EQ(m_renderer->GetCurrentFacet(), nullptr);
  EXPECT_EQ(m_renderer->GetPickedId(), -1);
  EXPECT_TRUE(m_renderer->GetLabelTexts().empty());
  const QImage capped = m_view->grabFramebuffer();
  Save("tck_probe_capped_back_face.png");
  EXPECT_FALSE(IsLabelYellow(capped.pixelColor(at.x() + 12, at.y() - 12)));
  // Without the cap the same pointer probes the bottom through the cut.
  m_view->SetShowCap(false);
  ASSERT_TRUE(WaitForFrame(m_view));
  Hover(p);
  ASSERT_NE(m_renderer->GetCurrentFacet(), nullptr);
  EXPECT_EQ(m_renderer->GetCurrentFacet()->GetFace()->GetId(), 4);  // -z

  // Results hidden and shown again through the view part.
  ASSERT_NE(doc->GetDisplayMesh(), nullptr);
  m_part->GetActiveView()->SetResultsShown(0);
  EXPECT_FALSE(doc->GetDisplayMesh()->GetResultColors());
  ASSERT_TRUE(WaitForFrame(m_view));
  m_part->GetActiveView()->SetResultsShown(1);
  EXPECT_TRUE(doc->GetDisplayMesh()->GetResultColors());
  EXPECT_EQ(m_messages->Count(), 0u);
}

TEST_F(tckProbeGl, CtrlClickKeepsNumberedSpheresBackspaceRemovesTheLastF5All) {
  OpenAndRun(true);
  SetProbeOnHover(false);
  const QPoint spots[3] = {PixelOf(m_view, 7.3, 8.1, 2.0), PixelOf(m_view, 12.2, 9.4, 2.0),
                           PixelOf(m_view, 9.6, 13.3, 2.0)};
  // A plain click probes: the live sphere's label, without a number.
  QTest::mouseMove(m_view, spots[0]);
  QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, spots[0]);
  ASSERT_TRUE(WaitForFrame(m_view));  // the frame shows the values in the status bar
  ASSERT_NE(m_renderer->GetCurrentFacet(), nullptr);
  EXPECT_EQ(m_renderer->GetSphereCount(), 0);
  EXPECT_EQ(m_renderer->GetLabelTexts(), std::vector<QString>{QStringLiteral("2.00 mm")});
  vdStatusBar* bar = m_app->GetMainFrame()->GetStatusBar();
  ASSERT_TRUE(bar->HasValueBoxes());
  EXPECT_EQ(bar->GetValueBox(4)->text(), QStringLiteral("2.00"));  // the diameter

  for (const QPoint& p : spots) CtrlClick(p);
  ASSERT_EQ(m_renderer->GetSphereCount(), 3);
  const std::vector<QString> labels = m_renderer->GetLabelTexts();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0], QStringLiteral("2.00 mm (1)"));
  EXPECT_EQ(labels[1], QStringLiteral("2.00 mm (2)"));
  EXPECT_EQ(labels[2], QStringLiteral("2.00 mm (3)"));
  vdDoubleArray diameters, distances, cx, cy, cz;
  ASSERT_TRUE(m_renderer->GetProbeSpheres(&diameters, &distances, &cx, &cy, &cz));
  ASSERT_EQ(diameters.GetCount(), 3);
  EXPECT_NEAR(diameters[0], 2.0, 1e-6);
  EXPECT_NEAR(cz[1], 1.0, 1e-6);  // on the mid-plane
  Save("tck_probe_kept_spheres.png");

  // The same spot again, and the background beside the plate: nothing more is kept.
  CtrlClick(spots[1]);
  CtrlClick(PixelOf(m_view, 30.0, 10.0, 2.0));
  EXPECT_EQ(m_renderer->GetSphereCount(), 3);

  // With the contact distance as the sphere result, the labels show it.
  m_part->GetMethodDlg()->SetContactDistance(true);
  EXPECT_TRUE(m_renderer->GetLabelTexts()[0].endsWith(QStringLiteral(" mm (1)")));
  m_part->GetMethodDlg()->SetContactDistance(false);

  QTest::keyClick(m_view, Qt::Key_Backspace);
  EXPECT_EQ(m_renderer->GetSphereCount(), 2);
  EXPECT_EQ(m_renderer->GetLabelTexts().back(), QStringLiteral("2.00 mm (2)"));
  QTest::keyClick(m_view, Qt::Key_F5);
  EXPECT_EQ(m_renderer->GetSphereCount(), 0);
  EXPECT_EQ(m_renderer->GetCurrentFacet(), nullptr);
  EXPECT_TRUE(m_renderer->GetLabelTexts().empty());
  EXPECT_EQ(m_messages->Count(), 0u);
}

}  // namespace
