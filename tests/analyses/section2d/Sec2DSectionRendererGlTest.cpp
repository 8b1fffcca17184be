// The Section 2D renderer on a real display: a 100 x 60 x 20 box opened in the program and cut
// across by the plane x = 30 straight through the toolkit, its section drawn, probed and picked
// in the program's 3-D view. Frames are drawn by the test with the view's camera and read back;
// screenshots go to the test output folder.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "Sec2DTestBand.h"
#include "api/rwtklInterface.h"
#include "cad/vdCadSysFactory.h"
#include "cad/vdICadSys.h"
#include "controls/vdEdit.h"
#include "core/rwtklColorMap.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "frames/vdStatusBar.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "regions/sec2dCriticalRegion.h"
#include "regions/sec2dCriticalRegionList.h"
#include "regions/vdIRegionHost.h"
#include "section2d/Sec2DSectionFaces.h"
#include "section2d/Sec2DSectionRenderer.h"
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
#include "vdTestView.h"

namespace {

constexpr double kLength = 100.0, kWidth = 60.0, kHeight = 20.0, kCutX = 30.0;

class TestRegionHost : public vdIRegionHost {
 public:
  rwtklHandle GetSession() override { return session; }
  vdISectionFaces* GetSectionFaces() override { return faces.get(); }
  vdIRegionPainter* GetPainter() override { return painter; }

  rwtklHandle session = nullptr;
  std::unique_ptr<Sec2DSectionFaces> faces;
  vdIRegionPainter* painter = nullptr;
};

class TestTool : public pmMetaTool {
 public:
  explicit TestTool(pmMetaHost* host) : pmMetaTool(host), regions(&regionHost) {}
  QString GetName() override { return QStringLiteral("Section 2D renderer test"); }
  void RunCommand(int) override {}
  vdICriticalRegionList* GetCriticalRegionList() override { return &regions; }

  TestRegionHost regionHost;
  sec2dCriticalRegionList regions;
};

// The document side the renderer reads: results flag, outside flag, a real colour band of
// kind 1 and the method dialog.
class TestDoc : public pmMetaDoc {
 public:
  TestDoc(pmMetaTool* tool, CTarvixDoc* doc) : pmMetaDoc(tool, doc) { band = Sec2DTestCreateBand(this); }
  ~TestDoc() override { Sec2DTestDeleteBand(band); }
  vdIPanelDlgColorBand* GetColorBandPanel() override { return band; }
  vdSelectMethodDlg* GetMethodDlg() override { return &method; }
  bool HasResults() override { return results; }
  int GetShowOutOfRange() override { return outside; }
  void SetShowOutOfRange(int show) override { outside = show; }
  void GetResultRange(double* lo, double* hi) override {
    *lo = kHeight;
    *hi = kWidth;
  }
  bool IsSectionAnalysis() override { return true; }

  vdIPanelDlgColorBand* band = nullptr;
  vdSelectMethodDlg method;
  bool results = false;
  int outside = 0;
};

// The view side: the model blended as the analysis draws it, when asked to.
class TestView : public pmMetaView {
 public:
  TestView(pmMetaDoc* doc, CTarvixView* view) : pmMetaView(doc, view) {}
  void DrawTransparentModel() override {
    if (!drawModel) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GetDoc()->GetDocument()->DrawModel();
    glDisable(GL_BLEND);
  }
  bool drawModel = false;
};

bool Near(const QColor& c, const double rgb255[3], int tol = 4) {
  return std::abs(c.red() - rgb255[0]) <= tol && std::abs(c.green() - rgb255[1]) <= tol &&
         std::abs(c.blue() - rgb255[2]) <= tol;
}

std::string Name(const QColor& c) { return c.name().toStdString(); }

class Sec2DSectionRendererGl : public vdtest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (HasFatalFailure()) return;
    m_view = OpenPart(vdtest::MakeBox(kLength, kWidth, kHeight), QStringLiteral("box.vd"));
    ASSERT_NE(m_view, nullptr);
    m_session = m_view->GetDocument()->GetSession();
    ASSERT_EQ(rwtklGetBodyCount(m_session), 1);

    m_tool = std::make_unique<TestTool>(m_app.get());
    m_doc = std::make_unique<TestDoc>(m_tool.get(), m_view->GetDocument());
    m_part = std::make_unique<TestView>(m_doc.get(), m_view);
    m_renderer = std::make_unique<Sec2DSectionRenderer>(m_doc.get(), m_part.get());
    m_tool->regionHost.session = m_session;
    m_tool->regionHost.faces = std::make_unique<Sec2DSectionFaces>(m_session);
    m_tool->regionHost.painter = m_renderer->GetRegionPainter();
  }
  void TearDown() override {
    m_renderer.reset();
    m_part.reset();
    m_doc.reset();
    m_tool.reset();
    AppWindowTest::TearDown();
  }

  // The plane x = 30 through the toolkit, by ray (mode 0) or sphere (mode 1), with the values
  // shown as the document part shows them; the band over the result range.
  void Cut(int mode) {
    double point[3] = {kCutX, kWidth / 2, kHeight / 2};
    double normal[3] = {1.0, 0.0, 0.0};
    ASSERT_EQ(rwtklRunSection2D(m_session, point, normal, 1.0, mode, nullptr), 0);
    rwtklComputeSectionEdgeDistances(m_session);
    rwtklSelectSectionEdgeValues(m_session, 0, mode == 1 ? rwtklOpSphere : rwtklOp1Ray);
    m_doc->method.SetMethodChoice(mode == 1 ? 1 : 0);
    m_doc->results = true;
    m_renderer->SetResultsShown(true);
    m_doc->band->ApplyRange(kHeight, kWidth);
  }

  rwtklLoop* OuterLoop() const {
    rwtklLibBody* body = rwtklGetBody(m_session, 0);
    rwtklSectionFace* face = body && body->GetSectionFaceCount() > 0 ? body->GetSectionFace(0) : nullptr;
    return face ? face->GetOuterLoop() : nullptr;
  }

  // The outer-loop edge lying on z = z that contains the point (x, y, z) strictly inside.
  rwtklEdge* EdgeAlongY(double y, double z) const {
    rwtklLoop* loop = OuterLoop();
    for (int i = 0; loop && i < loop->GetEdgeCount(); ++i) {
      rwtklEdge* e = loop->GetEdge(i);
      const double* s = e->GetStart();
      const double* t = e->GetEnd();
      if (std::fabs(s[2] - z) < 1e-9 && std::fabs(t[2] - z) < 1e-9 && std::min(s[1], t[1]) < y &&
          std::max(s[1], t[1]) > y)
        return e;
    }
    return nullptr;
  }
  rwtklEdge* EdgeAlongZ(double y) const {
    rwtklLoop* loop = OuterLoop();
    for (int i = 0; loop && i < loop->GetEdgeCount(); ++i) {
      rwtklEdge* e = loop->GetEdge(i);
      if (std::fabs(e->GetStart()[1] - y) < 1e-9 && std::fabs(e->GetEnd()[1] - y) < 1e-9) return e;
    }
    return nullptr;
  }

  QPoint PixelOfMidpoint(rwtklEdge* e) const {
    double m[3];
    e->GetMidpoint(m);
    return vdtest::PixelOf(m_view, m[0], m[1], m[2]);
  }

  // A frame drawn with the view's camera on a white background, read back (and saved).
  QImage Frame(const std::function<void()>& draw, const char* shotName = nullptr) {
    EXPECT_TRUE(m_view->MakeCurrent());
    IPlexaCamera* camera = m_view->GetCamera();
    camera->Apply();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    draw();
    glFinish();
    const int w = camera->GetWidth(), h = camera->GetHeight();
    QImage image(w, h, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    image = image.mirrored();
    if (shotName) image.save(QString::fromLocal8Bit(vdtest::OutputDir()) + "/" + shotName, "PNG");
    return image;
  }

  // The camera looking at the cut from +X (screen right +Y, up +Z), as the section is seen.
  void LookAlongX() {
    m_view->ShowStandardView(1);
    ASSERT_TRUE(vdtest::WaitForFrame(m_view));
  }

  CTarvixView* m_view = nullptr;
  rwtklHandle m_session = nullptr;
  std::unique_ptr<TestTool> m_tool;
  std::unique_ptr<TestDoc> m_doc;
  std::unique_ptr<TestView> m_part;
  std::unique_ptr<Sec2DSectionRenderer> m_renderer;
};

TEST_F(Sec2DSectionRendererGl, TheCutShowsItsEdgesInTheirBandColoursAndGreyWithoutResults) {
  Cut(0);
  LookAlongX();
  rwtklEdge* top = EdgeAlongY(25.0, kHeight);
  rwtklEdge* side = EdgeAlongZ(0.0);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(side, nullptr);
  // Across the box: the long edges measure its height, the short ones its width.
  EXPECT_NEAR(top->GetDisplayValue(), kHeight, 1e-6);
  EXPECT_NEAR(side->GetDisplayValue(), kWidth, 1e-6);

  const QImage shot = Frame([&] { m_renderer->DrawScene(); }, "sec2d_box_cut_banded.png");
  for (rwtklEdge* e : {top, side, EdgeAlongY(45.0, 0.0)}) {
    ASSERT_NE(e, nullptr);
    double rgb[3] = {0, 0, 0};
    int found = 0;
    m_doc->band->GetColorForValue(e->GetDisplayValue(), rgb, &found);
    ASSERT_TRUE(found);
    const QPoint p = PixelOfMidpoint(e);
    ASSERT_TRUE(shot.rect().contains(p));
    EXPECT_TRUE(Near(shot.pixelColor(p), rgb)) << Name(shot.pixelColor(p)) << " for " << e->GetDisplayValue();
  }
  // The two ends of the band differ, so the colours above tell the values apart.
  double low[3], high[3];
  int f1 = 0, f2 = 0;
  m_doc->band->GetColorForValue(kHeight, low, &f1);
  m_doc->band->GetColorForValue(kWidth, high, &f2);
  EXPECT_FALSE(Near(QColor(int(low[0]), int(low[1]), int(low[2])), high));

  // Without results on show every loop is grey 0.2.
  m_renderer->SetResultsShown(false);
  const QImage plain = Frame([&] { m_renderer->DrawScene(); }, "sec2d_box_cut_plain.png");
  const double grey[3] = {51, 51, 51};
  for (rwtklEdge* e : {top, side}) EXPECT_TRUE(Near(plain.pixelColor(PixelOfMidpoint(e)), grey, 3));
}

TEST_F(Sec2DSectionRendererGl, SmoothEdgesBlendTheirNeighboursButNeverAValueNobodyMeasured) {
  Cut(0);
  LookAlongX();
  vdDialog::SetModalRunner([](vdDialog&) { return 1; });  // confirm the continuous display
  ASSERT_TRUE(Sec2DTestMakeContinuous(m_doc->band));
  rwtklLoop* loop = OuterLoop();
  rwtklEdge* gap = EdgeAlongY(25.0, kHeight);
  ASSERT_NE(gap, nullptr);
  const int n = loop->GetEdgeCount();
  int i = 0;
  while (loop->GetEdge(i) != gap) ++i;
  rwtklEdge* next = loop->GetEdge((i + 1) % n);
  rwtklEdge* prev = loop->GetEdge((i + n - 1) % n);
  ASSERT_NEAR(next->GetDisplayValue(), kHeight, 1e-6);
  ASSERT_NEAR(prev->GetDisplayValue(), kHeight, 1e-6);
  gap->SetDisplayValue(-1.0);  // this edge was not measured

  // The ramp the renderer uses over the band's limits.
  double lo = 0.0, hi = 0.0;
  m_doc->band->GetMinLimit(&lo);
  m_doc->band->GetMaxLimit(&hi);
  rwtklColorMap map;
  map.SetValueRange(lo, hi);
  map.SetHueRange(0, 165, 255, 100);
  double own[3] = {0, 0, 0};
  ASSERT_TRUE(map.GetColor(kHeight, &own[0], &own[1], &own[2]));

  const QImage shot = Frame([&] { m_renderer->DrawScene(); }, "sec2d_box_cut_smooth.png");
  // The neighbours keep their own colour up to the shared ends (a mean with -1 would leave the
  // band there and fade to grey); the unmeasured edge itself is grey.
  const double grey[3] = {51, 51, 51};
  for (rwtklEdge* e : {next, prev}) {
    const double* end = e == next ? e->GetStart() : e->GetEnd();
    const double* far = e == next ? e->GetEnd() : e->GetStart();
    const double at[3] = {end[0] + 0.1 * (far[0] - end[0]), end[1] + 0.1 * (far[1] - end[1]),
                          end[2] + 0.1 * (far[2] - end[2])};
    const QColor c = shot.pixelColor(vdtest::PixelOf(m_view, at[0], at[1], at[2]));
    EXPECT_TRUE(Near(c, own, 6)) << Name(c);
  }
  const QColor middle = shot.pixelColor(PixelOfMidpoint(gap));
  EXPECT_TRUE(Near(middle, grey, 3)) << Name(middle);
  // Elsewhere the long edges show the colour of their value along their whole length.
  rwtklEdge* far = EdgeAlongY(45.0, 0.0);
  EXPECT_TRUE(Near(shot.pixelColor(PixelOfMidpoint(far)), own, 6))
      << Name(shot.pixelColor(PixelOfMidpoint(far)));
}

TEST_F(Sec2DSectionRendererGl, ZoomedInTheEdgesDrawFourPixelsWide) {
  Cut(0);
  LookAlongX();
  IPlexaCamera* camera = m_view->GetCamera();
  const double h = camera->halfSize;
  rwtklEdge* top = EdgeAlongY(25.0, kHeight);
  ASSERT_NE(top, nullptr);
  const struct {
    double halfWidth;  // of the view volume, in half sizes
    float lineWidth;
  } cases[] = {{1.0, 2.5f}, {0.66, 2.5f}, {0.6, 4.0f}, {0.25, 4.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.halfWidth);
    camera->left = camera->bottom = -c.halfWidth * h;
    camera->right = camera->top = c.halfWidth * h;
    const QImage shot = Frame([&] { m_renderer->DrawScene(); });
    EXPECT_FLOAT_EQ(m_renderer->LastEdgeLineWidth(), c.lineWidth);
    EXPECT_TRUE(m_renderer->LastEdgesDepthTested());
    // Wide or narrow, the edge shows its band colour.
    double rgb[3] = {0, 0, 0};
    int found = 0;
    m_doc->band->GetColorForValue(kHeight, rgb, &found);
    EXPECT_TRUE(Near(shot.pixelColor(PixelOfMidpoint(top)), rgb, 6))
        << Name(shot.pixelColor(PixelOfMidpoint(top)));
  }
}

TEST_F(Sec2DSectionRendererGl, TheOverlayPassDrawsTheEdgesAndTheProbeOverTheModel) {
  Cut(0);
  LookAlongX();
  rwtklEdge* top = EdgeAlongY(25.0, kHeight);
  ASSERT_NE(top, nullptr);
  m_renderer->ProbeAt(PixelOfMidpoint(top));
  ASSERT_EQ(m_renderer->GetPickedEdge(), top);
  const QImage shot = Frame([&] { m_renderer->DrawOverlay(); }, "sec2d_box_cut_overlay.png");
  EXPECT_EQ(m_renderer->GetLastProbeKind(), 1);
  double rgb[3] = {0, 0, 0};
  int found = 0;
  m_doc->band->GetColorForValue(kWidth, rgb, &found);
  rwtklEdge* side = EdgeAlongZ(0.0);
  EXPECT_TRUE(Near(shot.pixelColor(PixelOfMidpoint(side)), rgb))
      << Name(shot.pixelColor(PixelOfMidpoint(side)));
  double m[3];
  top->GetMidpoint(m);
  const QColor shaft = shot.pixelColor(vdtest::PixelOf(m_view, kCutX, m[1], kHeight / 2));
  EXPECT_GT(shaft.green(), 200) << Name(shaft);
  EXPECT_LT(shaft.red(), 180) << Name(shaft);

  // Without results the overlay draws no edge and no probe.
  m_doc->results = false;
  const QImage none = Frame([&] { m_renderer->DrawOverlay(); });
  EXPECT_EQ(none.pixelColor(PixelOfMidpoint(side)), QColor(Qt::white));
  EXPECT_EQ(none.pixelColor(vdtest::PixelOf(m_view, kCutX, m[1], kHeight / 2)), QColor(Qt::white));
}

TEST_F(Sec2DSectionRendererGl, OutsideTheRangeOnlyTheValuesBeyondTheBandAreColoured) {
  Cut(0);
  LookAlongX();
  // The band from 10 to 40 with the outside display: 60 lies above it, 20 inside.
  m_doc->band->SetRange(10.0, 40.0);
  m_doc->outside = 1;
  rwtklEdge* top = EdgeAlongY(25.0, kHeight);
  rwtklEdge* side = EdgeAlongZ(kWidth);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(side, nullptr);
  double above[3] = {0, 0, 0};
  int found = 0;
  m_doc->band->GetOutsideColor(kWidth, above, &found);
  const QImage shot = Frame([&] { m_renderer->DrawScene(); }, "sec2d_box_cut_outside.png");
  const double grey[3] = {51, 51, 51};
  EXPECT_TRUE(Near(shot.pixelColor(PixelOfMidpoint(top)), grey, 3))
      << Name(shot.pixelColor(PixelOfMidpoint(top)));
  if (found) {
    EXPECT_TRUE(Near(shot.pixelColor(PixelOfMidpoint(side)), above))
        << Name(shot.pixelColor(PixelOfMidpoint(side)));
  } else {
    // The panel's outside display is off: every edge stays grey.
    EXPECT_TRUE(Near(shot.pixelColor(PixelOfMidpoint(side)), grey, 3));
  }
}

TEST_F(Sec2DSectionRendererGl, APickAtALongEdgeMidpointProbesItWithAnArrowToTheOppositeWall) {
  Cut(0);
  LookAlongX();
  for (const double y : {5.0, 25.0, 55.0}) {
    SCOPED_TRACE(y);
    rwtklEdge* top = EdgeAlongY(y, kHeight);
    ASSERT_NE(top, nullptr);
    const QPoint p = PixelOfMidpoint(top);
    m_renderer->ProbeAt(p);
    EXPECT_FALSE(m_renderer->IsPickPending());
    ASSERT_EQ(m_renderer->GetPickedEdge(), top);
    EXPECT_EQ(m_renderer->DecodeEdge(m_renderer->GetPickedName()), top);
    EXPECT_EQ(m_renderer->GetPickPoint(), p);

    const QImage shot = Frame([&] { m_renderer->DrawScene(); }, "sec2d_box_cut_arrow.png");
    ASSERT_EQ(m_renderer->GetLastProbeKind(), 1);
    const Sec2DSectionRenderer::Arrow& a = m_renderer->GetLastArrow();
    double m[3];
    top->GetMidpoint(m);
    // From the midpoint straight down across the wall; the cone's tip on the bottom face.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.start[i], m[i], 1e-9);
    EXPECT_NEAR(a.dir[2], -1.0, 1e-9);
    EXPECT_NEAR(a.tip[0], kCutX, 1e-6);
    EXPECT_NEAR(a.tip[1], m[1], 1e-6);
    EXPECT_NEAR(a.tip[2], 0.0, 1e-6);
    EXPECT_NEAR(a.shaftEnd[2] - a.headLength, 0.0, 1e-6);
    // The shaft is drawn in the probe's green halfway down.
    const QPoint mid = vdtest::PixelOf(m_view, kCutX, m[1], kHeight / 2);
    const QColor c = shot.pixelColor(mid);
    EXPECT_GT(c.green(), 200) << Name(c);
    EXPECT_LT(c.red(), 180) << Name(c);
    EXPECT_EQ(m_renderer->GetLabelText(), QStringLiteral("20.00 ") + vdGetModelUnitName());
  }
  // The status bar shows the value.
  vdStatusBar* bar = m_app->GetMainFrame()->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->HasValueBoxes());
  EXPECT_EQ(bar->GetValueBox(4)->text(), QStringLiteral("20.00"));
  EXPECT_EQ(bar->GetValueBox(6)->text().trimmed(), QStringLiteral("30.00"));  // at the midpoint

  // A click on empty space clears the pick, and the next frame the status bar's values.
  m_renderer->ProbeAt(QPoint(3, 3));
  EXPECT_EQ(m_renderer->GetPickedEdge(), nullptr);
  EXPECT_EQ(m_renderer->GetPickedName(), -1);
  EXPECT_EQ(m_renderer->GetPickPoint(), QPoint(0, 0));
  Frame([&] { m_renderer->DrawScene(); });
  EXPECT_EQ(m_renderer->GetLastProbeKind(), 0);
  EXPECT_TRUE(bar->GetValueBox(4)->text().isEmpty());
  EXPECT_TRUE(m_renderer->GetLabelText().isEmpty());
}

TEST_F(Sec2DSectionRendererGl, APickedEdgeWithoutValueShowsNoProbeAndClearsTheStatusBar) {
  Cut(0);
  LookAlongX();
  vdStatusBar* bar = m_app->GetMainFrame()->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  for (const double stored : {-1.0, -2.0}) {
    SCOPED_TRACE(stored);
    rwtklEdge* top = EdgeAlongY(25.0, kHeight);
    ASSERT_NE(top, nullptr);
    top->SetValue(kHeight);
    m_renderer->ProbeAt(PixelOfMidpoint(top));
    ASSERT_EQ(m_renderer->GetPickedEdge(), top);
    Frame([&] { m_renderer->DrawScene(); });
    ASSERT_EQ(m_renderer->GetLastProbeKind(), 1);
    ASSERT_FALSE(bar->GetValueBox(4)->text().isEmpty());
    // Not computed (-1), or stored as -2 and read as -1.
    top->SetValue(stored);
    top->SetDisplayValue(-1.0);
    Frame([&] { m_renderer->DrawScene(); });
    EXPECT_EQ(m_renderer->GetLastProbeKind(), 0);
    EXPECT_TRUE(bar->GetValueBox(4)->text().isEmpty());
    EXPECT_TRUE(m_renderer->GetLabelText().isEmpty());
  }
}

TEST_F(Sec2DSectionRendererGl, ALeftClickProbesOnlyInProbeMode) {
  Cut(0);
  LookAlongX();
  vdICadSys* cad = m_view->GetCadSys();
  ASSERT_NE(cad, nullptr);
  rwtklEdge* top = EdgeAlongY(25.0, kHeight);
  ASSERT_NE(top, nullptr);
  const QPoint p = PixelOfMidpoint(top);
  // Select mode places plane points (there is no plane panel here): the pick stays as it was.
  cad->SetMouseMode(5);
  ASSERT_EQ(m_view->GetMouseMode(), 5);
  m_renderer->HandleMouse(p);
  EXPECT_EQ(m_renderer->GetPickedEdge(), nullptr);
  cad->SetMouseMode(6);
  ASSERT_EQ(m_view->GetMouseMode(), 6);
  m_renderer->HandleMouse(p);
  EXPECT_EQ(m_renderer->GetPickedEdge(), top);
  EXPECT_EQ(m_renderer->GetPickPoint(), p);
}

TEST_F(Sec2DSectionRendererGl, TheSphereDiscTouchesThePickedEdgeAtItsMidpoint) {
  Cut(1);
  LookAlongX();
  rwtklEdge* bottom = EdgeAlongY(35.0, 0.0);
  ASSERT_NE(bottom, nullptr);
  ASSERT_NEAR(bottom->GetValue(), kHeight, 1e-6);  // away from the ends the circle spans the height
  m_renderer->ProbeAt(PixelOfMidpoint(bottom));
  ASSERT_EQ(m_renderer->GetPickedEdge(), bottom);
  const QImage shot = Frame([&] { m_renderer->DrawScene(); }, "sec2d_box_cut_disc.png");
  ASSERT_EQ(m_renderer->GetLastProbeKind(), 2);
  const Sec2DSectionRenderer::Disc& d = m_renderer->GetLastDisc();
  double m[3];
  bottom->GetMidpoint(m);
  EXPECT_NEAR(d.radius, kHeight / 2, 1e-6);
  EXPECT_NEAR(d.centre[0], kCutX, 1e-9);
  EXPECT_NEAR(d.centre[1], m[1], 1e-9);
  EXPECT_NEAR(d.centre[2], kHeight / 2, 1e-6);
  // Touching: the centre lies one radius from the edge's line, straight over its midpoint.
  double dir[3];
  bottom->GetDirection(dir);
  const double cm[3] = {d.centre[0] - m[0], d.centre[1] - m[1], d.centre[2] - m[2]};
  EXPECT_NEAR(std::sqrt(cm[0] * cm[0] + cm[1] * cm[1] + cm[2] * cm[2]), d.radius, 1e-9);
  EXPECT_NEAR(cm[0] * dir[0] + cm[1] * dir[1] + cm[2] * dir[2], 0.0, 1e-9);
  // The disc is filled in the probe's green; outside it the background stays.
  const QColor inside = shot.pixelColor(vdtest::PixelOf(m_view, kCutX, m[1], kHeight / 2));
  EXPECT_GT(inside.green(), 200) << Name(inside);
  EXPECT_LT(inside.red(), 180) << Name(inside);
  const QColor beyond = shot.pixelColor(vdtest::PixelOf(m_view, kCutX, m[1] + d.radius + 3.0, kHeight / 2));
  EXPECT_EQ(beyond, QColor(Qt::white)) << Name(beyond);
}

TEST_F(Sec2DSectionRendererGl, BelowTransparency045TheEdgesShowThroughTheModel) {
  Cut(0);
  // Seen from above the +X side: the bottom edge of the cut lies behind the box's top face.
  const double s = std::sqrt(0.5);
  const double record[16] = {0, -s, s, 0, 1, 0, 0, 0, 0, s, s, 0, 0, 0, 0, 1};
  m_view->RestoreCamera(record);
  ASSERT_TRUE(vdtest::WaitForFrame(m_view));
  m_part->drawModel = true;
  rwtklEdge* bottom = EdgeAlongY(25.0, 0.0);
  ASSERT_NE(bottom, nullptr);
  double rgb[3] = {0, 0, 0};
  int found = 0;
  m_doc->band->GetColorForValue(bottom->GetDisplayValue(), rgb, &found);
  ASSERT_TRUE(found);
  const QPoint p = PixelOfMidpoint(bottom);

  m_renderer->SetTransparency(1.0f);
  const QImage hidden = Frame([&] { m_renderer->DrawScene(); }, "sec2d_box_cut_opaque.png");
  EXPECT_TRUE(m_renderer->LastEdgesDepthTested());
  EXPECT_FALSE(Near(hidden.pixelColor(p), rgb, 10)) << Name(hidden.pixelColor(p));
  EXPECT_NE(hidden.pixelColor(p), QColor(Qt::white)) << "the model covers the edge";

  m_renderer->SetTransparency(0.3f);
  const QImage through = Frame([&] { m_renderer->DrawScene(); }, "sec2d_box_cut_transparent.png");
  EXPECT_FALSE(m_renderer->LastEdgesDepthTested());
  EXPECT_FLOAT_EQ(m_renderer->LastEdgeLineWidth(), 2.5f);
  EXPECT_TRUE(Near(through.pixelColor(p), rgb, 6)) << Name(through.pixelColor(p));
}

TEST_F(Sec2DSectionRendererGl, AnOverflowingSelectionBufferGrowsAndThePickStillFindsTheEdge) {
  Cut(0);
  LookAlongX();
  // A second body whose one section face is a star of 400 edges through one point: far more
  // hits in the pick box than 1000 buffer entries hold.
  rwtklLibBody* body = rwtklAddBody(m_session, 7, 0, nullptr, 1.0);
  ASSERT_NE(body, nullptr);
  rwtklSectionFace* face = body->AddSectionFace();
  auto* star = new rwtklLoop;
  const double c[3] = {kCutX, kWidth / 2, kHeight / 2};
  for (int k = 0; k < 400; ++k) {
    const double a = 2.0 * M_PI * k / 400;
    const double p[3] = {kCutX, c[1] + 8.0 * std::cos(a), c[2] + 8.0 * std::sin(a)};
    star->AddEdge(new rwtklEdge(c, p, k));
  }
  face->SetOuterLoop(star);
  m_renderer->ProbeAt(vdtest::PixelOf(m_view, c[0], c[1], c[2]));
  // Every star edge lies at the same depth: the first one drawn is the nearest hit.
  EXPECT_EQ(m_renderer->GetPickedEdge(), star->GetEdge(0));
  Sec2DEdgeNames names(m_session);
  EXPECT_EQ(m_renderer->GetPickedName(), names.Encode(1, 0, 0, 0));
}

TEST_F(Sec2DSectionRendererGl, CriticalRegionsDrawTheirEdgesAndArePickedByIndex) {
  Cut(0);
  LookAlongX();
  // Edges below 25: the two long runs (top and bottom), each its own region.
  m_tool->regions.FindBelow(25.0f);
  ASSERT_EQ(m_tool->regions.GetCount(), 2);
  rwtklEdge* top = EdgeAlongY(25.0, kHeight);
  rwtklEdge* bottom = EdgeAlongY(25.0, 0.0);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  auto holds = [](vdCriticalRegion* r, rwtklEdge* e) {
    for (rwtklEntity* item : r->GetItems())
      if (item == e) return true;
    return false;
  };
  const int topRegion = holds(m_tool->regions.GetAt(0), top) ? 0 : 1;
  ASSERT_TRUE(holds(m_tool->regions.GetAt(topRegion), top));
  ASSERT_TRUE(holds(m_tool->regions.GetAt(1 - topRegion), bottom));

  EXPECT_EQ(m_renderer->PickCriticalRegion(PixelOfMidpoint(top)), topRegion);
  EXPECT_EQ(m_renderer->PickCriticalRegion(PixelOfMidpoint(bottom)), 1 - topRegion);
  EXPECT_EQ(m_renderer->PickCriticalRegion(PixelOfMidpoint(EdgeAlongZ(0.0))), -1);
  EXPECT_EQ(m_renderer->PickCriticalRegion(QPoint(3, 3)), -1);

  // Drawn, the regions show their colour on their edges and nothing on the others.
  const QImage shot = Frame([&] { m_tool->regions.Draw(); }, "sec2d_box_cut_regions.png");
  const float* colour = m_tool->regions.GetAt(topRegion)->GetDrawColor();
  const double rgb[3] = {colour[0] * 255.0, colour[1] * 255.0, colour[2] * 255.0};
  EXPECT_TRUE(Near(shot.pixelColor(PixelOfMidpoint(top)), rgb, 6))
      << Name(shot.pixelColor(PixelOfMidpoint(top)));
  EXPECT_EQ(shot.pixelColor(PixelOfMidpoint(EdgeAlongZ(0.0))), QColor(Qt::white));
}

// A widget that records the rectangles it was asked to paint.
class PaintRecorder : public QWidget {
 public:
  std::vector<QRect> rects;

 protected:
  void paintEvent(QPaintEvent* event) override { rects.push_back(event->rect()); }
};

TEST(Sec2DSectionRendererCornerGl, TheCornerIsRepaintedAtOnceAndAlone) {
  vdtest::EnsureApp();
  PaintRecorder widget;
  widget.resize(200, 100);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  QApplication::processEvents();
  widget.rects.clear();
  Sec2DSectionRenderer::RepaintCorner(&widget);
  // Painted before the call returns (no event loop ran), only the 5 x 5 corner.
  ASSERT_EQ(widget.rects.size(), 1u);
  EXPECT_EQ(widget.rects[0], QRect(0, 0, 5, 5));
  Sec2DSectionRenderer::RepaintCorner(nullptr);  // no widget: nothing to do
}

}  // namespace
