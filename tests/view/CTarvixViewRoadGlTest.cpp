// The 3-D view on a real display, through the document's open road: the step plate (walls 2 and
// 5) opened from a .vd file, computed by the ray method and shown through the colour band in the
// front and left standard views; two documents sharing the lights and CAD adapters, the first
// one closed.
#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "cad/vdCadSysFactory.h"
#include "cad/vdICadSys.h"
#include "common/vdColorRef.h"
#include "dialogs/vdDialog.h"
#include "display/vdDisplayMesh.h"
#include "display/vdFacetColorBand.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "settings/vdOptionsSheet.h"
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
#include "vdTestView.h"
#include "vdViewTestScene.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

namespace {

using vdtest::ScopedTemp;
using vdtest::WaitForFrame;
using vdtest::PixelOf;

// The step plate turned so that its big faces look along +X, towards the front view's eye:
// (x, y, z) becomes (z, x, y), a rotation. The thin half then lies at y 0..20, the thick half at
// y 20..40, and the riser (facing -y) shows in the left view.
vdtest::Part TurnedStepPlate() {
  vdtest::Part part = vdtest::MakeStepPlate();
  for (vdtest::Body& body : part.bodies)
    for (vdtest::Face& face : body.faces)
      for (vdtest::Point& p : face.points) p = vdtest::Point{p.z, p.x, p.y};
  return part;
}

void ClearMarks(rwtklHandle h) {
  for (int b = 0; b < rwtklGetBodyCount(h); ++b)
    for (int f = 0; f < rwtklGetBody(h, b)->GetFaceCount(); ++f)
      for (int t = 0; t < rwtklGetBody(h, b)->GetFace(f)->GetFacetCount(); ++t)
        rwtklGetBody(h, b)->GetFace(f)->GetFacet(t)->SetDone(0);
}

class CTarvixViewRoadGl : public vdtest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (HasFatalFailure()) return;
    vdOptionsSheet* sheet = m_app->GetOptionsSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->m_displayPage.m_backgroundColorStatus = 1;
    sheet->m_displayPage.m_backgroundColor = vdMakeColorRef(0, 128, 0);
  }
  QString WriteStepPlate(const QString& name, const char* cadName, bool turned = false) {
    const QString path = m_dir.path() + QLatin1Char('/') + name;
    vdtest::VdHeader header;
    header.cadName = cadName;
    EXPECT_TRUE(vdtest::WriteVdFile(turned ? TurnedStepPlate() : vdtest::MakeStepPlate(), path.toStdString(), header));
    return path;
  }
  CChildFrame* FrameOf(CTarvixDoc* doc) {
    for (CChildFrame* f : m_app->GetMainFrame()->GetChildFrames())
      if (f->GetDocument() == doc) return f;
    return nullptr;
  }
  CTarvixDoc* Open(const QString& path) {
    if (!m_app->OpenDocumentFile(path)) return nullptr;
    for (CTarvixDoc* doc : CTarvixDoc::GetDocuments())
      if (doc->GetPathName() == path) return doc;
    return nullptr;
  }

};

}  // namespace

TEST_F(CTarvixViewRoadGl, StepPlateShowsItsWallsThroughTheColourBand) {
  CTarvixDoc* doc = Open(WriteStepPlate(QStringLiteral("step.vd"), "CREO", true));
  ASSERT_NE(doc, nullptr);
  CChildFrame* frame = FrameOf(doc);
  ASSERT_NE(frame, nullptr);
  CTarvixView* view = frame->Get3DView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetCadSys(), nullptr);
  EXPECT_EQ(view->GetCadSys()->GetCadName(), "Creo Parametric");

  // The ray method over the document's session; the analysis' colouring by hand.
  rwtklHandle h = doc->GetSession();
  rwtklOperationParams params;
  ASSERT_EQ(rwtklComputeThickness(h, &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
  rwtklApplyDisplayValues(h, &params);
  ClearMarks(h);
  vdviewtest::ExcludeFace(vdviewtest::FindFace(h, 3.5, 20, 10, 0, 1, 0));  // the riser
  ASSERT_TRUE(doc->BuildDisplayMesh());
  // The band reaches the mesh the way the colour-band panel hands it over: through the document.
  vdFacetColorBand band;
  band.texels.assign(std::begin(vdviewtest::kBandTexels), std::end(vdviewtest::kBandTexels));
  band.values.assign(std::begin(vdviewtest::kBand), std::end(vdviewtest::kBand));
  doc->SetFacetColors(band, false);
  ASSERT_NE(doc->GetDisplayMesh()->GetTextureMap().GetTable().size(), 0u);
  doc->ShowResultColors();

  view->setFixedSize(640, 480);
  ASSERT_TRUE(WaitForFrame(view));
  ASSERT_EQ(view->width(), 640);
  ASSERT_EQ(view->height(), 480);
  view->ShowStandardView(1);  // Front: from +X, +Z up
  const QImage shot = view->grabFramebuffer();
  ASSERT_EQ(shot.width(), 640);
  vdviewtest::SaveShot(shot, QStringLiteral("view_step_plate_front.png"));

  const QColor thin = shot.pixelColor(PixelOf(view, 2, 10, 10));
  const QColor thick = shot.pixelColor(PixelOf(view, 5, 30, 10));
  const int thinHue = vdviewtest::HueDistance(thin, vdviewtest::kRedHue);
  const int thickHue = vdviewtest::HueDistance(thick, vdviewtest::kBlueHue);
  EXPECT_TRUE(thinHue >= 0 && thinHue <= 20) << thin.name().toStdString();
  EXPECT_TRUE(thickHue >= 0 && thickHue <= 20) << thick.name().toStdString();
  // The thin half is left of the thick one on the screen, as the front view's axes say.
  EXPECT_LT(PixelOf(view, 2, 10, 10).x(), PixelOf(view, 5, 30, 10).x());

  // The excluded riser faces -y: the left view shows it grey.
  view->ShowStandardView(6);
  const QImage side = view->grabFramebuffer();
  vdviewtest::SaveShot(side, QStringLiteral("view_step_plate_left.png"));
  const QColor riser = side.pixelColor(PixelOf(view, 3.5, 20, 10));
  EXPECT_TRUE(vdviewtest::IsGrey(riser)) << riser.name().toStdString();
  EXPECT_EQ(shot.pixelColor(3, 3).rgb(), QColor(0, 128, 0).rgb());
  EXPECT_EQ(m_messages->Count(), 0u);
}

// Two documents share the lights; the second one's adapter replaces the factory's current one
// while the first view still holds its own. Closing the first leaves the second drawing as before.
TEST_F(CTarvixViewRoadGl, ClosingOneOfTwoDocumentsLeavesTheOtherDrawing) {
  CTarvixDoc* first = Open(WriteStepPlate(QStringLiteral("first.vd"), "CREO"));
  ASSERT_NE(first, nullptr);
  CTarvixView* firstView = FrameOf(first)->Get3DView();
  ASSERT_TRUE(WaitForFrame(firstView));
  CTarvixDoc* second = Open(WriteStepPlate(QStringLiteral("second.vd"), "PROE"));
  ASSERT_NE(second, nullptr);
  CTarvixView* secondView = FrameOf(second)->Get3DView();
  ASSERT_NE(firstView, secondView);
  ASSERT_TRUE(WaitForFrame(secondView));
  EXPECT_EQ(CTarvixView::GetSharedLightUsers(), 2);
  EXPECT_EQ(vdGetLiveCadSysCount(), 2);
  EXPECT_EQ(firstView->GetCadSys()->GetCadName(), "Creo Parametric");
  EXPECT_EQ(secondView->GetCadSys()->GetCadName(), "Pro/ENGINEER");
  EXPECT_EQ(CTarvixView::GetLastCreated(), secondView);

  // Background off: the adapter paints; with the model in the middle.
  m_app->GetOptionsSheet()->m_displayPage.m_backgroundColorStatus = 0;
  const QImage before = secondView->grabFramebuffer();
  const QPoint middle = PixelOf(secondView, 20, 10, 5);
  const QColor model = before.pixelColor(middle);
  EXPECT_TRUE(vdviewtest::IsGrey(model)) << model.name().toStdString();
  // Creo's gradient is grey, so tell the model from it by the lighting of the skin.
  EXPECT_NE(model.rgb(), before.pixelColor(2, middle.y()).rgb());
  // The gradient runs from (60, 60, 60) at the top to (100, 100, 100) at the bottom.
  EXPECT_NEAR(before.pixelColor(2, 0).red(), 60, 2);
  EXPECT_NEAR(before.pixelColor(2, before.height() - 1).red(), 100, 2);
  EXPECT_EQ(before.pixelColor(2, 0).red(), before.pixelColor(2, 0).blue());

  ASSERT_TRUE(FrameOf(first)->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(CTarvixDoc::GetDocuments().size(), 1u);
  EXPECT_EQ(CTarvixView::GetSharedLightUsers(), 1);
  EXPECT_EQ(vdGetLiveCadSysCount(), 1);  // the Creo adapter went with its last view
  EXPECT_EQ(CTarvixView::GetLastCreated(), secondView);

  const QImage after = secondView->grabFramebuffer();
  vdviewtest::SaveShot(after, QStringLiteral("view_second_after_close.png"));
  EXPECT_EQ(after.pixelColor(middle).rgb(), model.rgb());
  // Still lit by the shared lights: the top face is well above what the ambient light gives.
  EXPECT_GT(after.pixelColor(middle).value(), 150);
  EXPECT_EQ(after.pixelColor(2, middle.y()).rgb(), before.pixelColor(2, middle.y()).rgb());
  EXPECT_EQ(m_messages->Count(), 0u);

  // The default orientation the reset gives is drawn unmirrored (a proper rotation).
  secondView->ResetCamera();
  secondView->grabFramebuffer();
  const double* m = secondView->GetCamera()->orientation;
  const double det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                     m[8] * (m[1] * m[6] - m[5] * m[2]);
  EXPECT_NEAR(det, 1.0, 1e-9);
}

namespace {

void Send(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void LeftDrag(QWidget* target, const QPoint& from, const QPoint& to) {
  Send(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Send(target, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  Send(target, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Send(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

std::vector<double> Orientation(CTarvixView* view) {
  std::vector<double> m(16);
  view->SaveCamera(m.data());
  return m;
}

}  // namespace

// Two documents of one CAD system share one adapter: a drag moves the camera of the view it
// happens in, never the other one. An empty document's view does not move at all.
TEST_F(CTarvixViewRoadGl, SharedAdapterMovesTheViewItIsUsedIn) {
  CTarvixDoc* first = Open(WriteStepPlate(QStringLiteral("a.vd"), "UNKNOWN CAD"));
  CTarvixDoc* second = Open(WriteStepPlate(QStringLiteral("b.vd"), "unknown cad"));
  ASSERT_TRUE(first && second);
  CTarvixView* a = FrameOf(first)->Get3DView();
  CTarvixView* b = FrameOf(second)->Get3DView();
  a->setFixedSize(320, 240);
  b->setFixedSize(320, 240);
  ASSERT_TRUE(WaitForFrame(a) && WaitForFrame(b));
  ASSERT_EQ(a->GetCadSys(), b->GetCadSys());
  EXPECT_EQ(a->GetCadSys()->GetCadName(), "");  // the default adapter
  const std::vector<double> aBefore = Orientation(a), bBefore = Orientation(b);
  // The default adapter paints the three-stop gradient when the option colour is off.
  m_app->GetOptionsSheet()->m_displayPage.m_backgroundColorStatus = 0;
  const QImage shot = a->grabFramebuffer();
  ASSERT_EQ(shot.height(), 240);
  const QColor top = shot.pixelColor(1, 0), bottom = shot.pixelColor(1, shot.height() - 1);
  EXPECT_NEAR(top.red(), 51, 2);
  EXPECT_NEAR(top.blue(), 102, 2);
  EXPECT_NEAR(bottom.red(), 172, 2);
  EXPECT_NEAR(bottom.blue(), 192, 2);
  const QColor stop = shot.pixelColor(1, shot.height() * 3 / 4);  // y = -0.5
  EXPECT_NEAR(stop.red(), 73, 3);

  LeftDrag(b, QPoint(100, 100), QPoint(160, 120));  // select mode: the default adapter rotates
  EXPECT_NE(Orientation(b), bBefore);
  EXPECT_EQ(Orientation(a), aBefore);
  const double width = a->GetCamera()->right - a->GetCamera()->left;
  QWheelEvent wheel(QPointF(50, 50), a->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(a, &wheel);
  EXPECT_LT(a->GetCamera()->right - a->GetCamera()->left, width);
  EXPECT_EQ(Orientation(a), aBefore);

  // The newest view goes: the notice passes to the one before it.
  EXPECT_EQ(CTarvixView::GetLastCreated(), b);
  ASSERT_TRUE(FrameOf(second)->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CTarvixView::GetLastCreated(), a);
  LeftDrag(a, QPoint(100, 100), QPoint(130, 100));  // the adapter still works for the survivor
  EXPECT_NE(Orientation(a), aBefore);

  // An empty document: nothing to look at, so nothing moves (and nothing divides by zero).
  m_app->NewDocument();
  CTarvixView* empty = m_app->GetActive3DView();
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(empty, a);
  ASSERT_TRUE(WaitForFrame(empty));
  empty->SetCadSystem(QStringLiteral("DEFAULT"));
  const std::vector<double> emptyBefore = Orientation(empty);
  const double emptyWidth = empty->GetCamera()->right - empty->GetCamera()->left;
  LeftDrag(empty, QPoint(10, 10), QPoint(200, 150));
  QApplication::sendEvent(empty, &wheel);
  EXPECT_EQ(Orientation(empty), emptyBefore);
  EXPECT_EQ(empty->GetCamera()->right - empty->GetCamera()->left, emptyWidth);
  EXPECT_TRUE(WaitForFrame(empty));
}
