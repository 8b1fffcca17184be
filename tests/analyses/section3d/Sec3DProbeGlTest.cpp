// Section Thickness probing on a real display: a plate 40 x 30 x 16 cut through its mid-plane
// z = 8 and seen from the top. A probe click on a section triangle picks the triangle under the
// cursor, labels its value at its centroid (the label box is read back) and shows it in the
// status bar; a click on empty space clears both. Reset View turns the camera face-on to the
// plane. The GL selection helper grows its buffer when the hits overflow it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "cad/vdCadSysFactory.h"
#include "common/vdUtils.h"
#include "controls/vdEdit.h"
#include "dialogs/vdDialog.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "frames/vdStatusBar.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "sections/rwtklSectionFace.h"
#include "mesh/rwtklLibVertex.h"
#include "panels/vdCriticalPanelFormView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "core/rwtklVector.h"
#include "panels/vdICriticalPanelHost.h"
#include "framework/vdToolRegistry.h"
#include <QLineEdit>
#include <QTreeWidgetItem>
#include "controls/vdCriticalRegionListCtrl.h"
#include <QPushButton>
#include "panels/vdIPanelDlgSectionPlane.h"
#include "panels/vdPanelDlgSectionPlane.h"
#include "dialogs/vdCreateSectionPlaneDlg.h"
#include "cad/vdICadSys.h"
#include <QComboBox>
#include "regions/vdCriticalRegion.h"
#include "regions/vdICriticalRegionList.h"
#include "section3d/Sec3DDoc.h"
#include "section3d/Sec3DSectionRenderer.h"
#include "section3d/Sec3DView.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdGlSelection.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

using vdtest::PixelOf;
using vdtest::WaitForFrame;

// The GL window point (y upwards) of a model point.
bool Project(CTarvixView* view, const double* p, float window[3]) {
  const float model[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  return view->GetCamera() && view->GetCamera()->Project(model, window);
}

// The point (x, y) lies in the triangle's projection onto z (edges included).
bool TriangleHolds(rwtklLibFacet* f, double x, double y) {
  const double* a = f->Vertex(0)->Position();
  const double* b = f->Vertex(1)->Position();
  const double* c = f->Vertex(2)->Position();
  auto side = [](const double* p, const double* q, double x0, double y0) {
    return (q[0] - p[0]) * (y0 - p[1]) - (q[1] - p[1]) * (x0 - p[0]);
  };
  const double s0 = side(a, b, x, y), s1 = side(b, c, x, y), s2 = side(c, a, x, y);
  const double eps = 1e-9;
  return (s0 >= -eps && s1 >= -eps && s2 >= -eps) || (s0 <= eps && s1 <= eps && s2 <= eps);
}

class Sec3DProbeGl : public vdtest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (HasFatalFailure()) return;
    m_view = OpenPart(vdtest::MakePlate(40.0, 30.0, 16.0), QStringLiteral("plate.vd"));
    ASSERT_NE(m_view, nullptr);
    PressCtrl(Qt::Key_N);
    m_part = dynamic_cast<Sec3DDoc*>(m_app->GetActiveTool() ? m_app->GetActiveTool()->GetActiveDoc() : nullptr);
    ASSERT_NE(m_part, nullptr);
    ASSERT_NE(m_part->GetSectionPlanePanel(), nullptr);
    m_part->GetSectionPlanePanel()->Apply();  // the plane through the centre: z = 8
    ASSERT_TRUE(m_part->HasResults());
    m_toolView = dynamic_cast<Sec3DView*>(m_part->GetActiveView());
    ASSERT_NE(m_toolView, nullptr);
    ASSERT_EQ(m_view->GetMouseMode(), 6);  // probe mode with results
    m_view->ShowStandardView(3);           // Top: from +Z
    ASSERT_TRUE(WaitForFrame(m_view));
  }
  void Click(const QPoint& p) {
    QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_TRUE(WaitForFrame(m_view));
  }
  vdStatusBar* Bar() { return m_app->GetMainFrame()->GetStatusBar(); }

  CTarvixView* m_view = nullptr;
  Sec3DDoc* m_part = nullptr;
  Sec3DView* m_toolView = nullptr;
};

TEST_F(Sec3DProbeGl, AClickOnATriangleShowsItsValueAndAClickOnEmptySpaceClearsIt) {
  // The middle of the plate reads its half thickness; near the rim the distance to the side.
  const struct {
    const char* name;
    double x, y;
    bool middle;
  } spots[] = {{"middle", 20.3, 15.2, true}, {"near x = 0", 1.3, 15.2, false}};
  for (const auto& s : spots) {
    SCOPED_TRACE(s.name);
    const QPoint p = PixelOf(m_view, s.x, s.y, 8.0);
    ASSERT_TRUE(m_view->rect().contains(p));
    Click(p);
    rwtklLibFacet* facet = m_toolView->GetPickedFacet();
    ASSERT_NE(facet, nullptr);
    EXPECT_EQ(m_toolView->GetPickedId(), facet->GetId());
    EXPECT_EQ(m_toolView->GetPickPoint(), p);
    EXPECT_EQ(m_part->FindSectionFacet(facet->GetId()), facet);
    double c[3];
    facet->GetCentroid(c);
    EXPECT_NEAR(c[2], 8.0, 1e-9);
    // The picked triangle is the one under the cursor: it holds the model point of the pixel's
    // centre, to within a pixel's width.
    double px = 0, py = 0;
    {
      IPlexaCamera* camera = m_view->GetCamera();
      const float wx = p.x() + 0.5f, wy = static_cast<float>(camera->GetHeight() - 1 - p.y()) + 0.5f;
      const float nearWin[3] = {wx, wy, 0.0f}, farWin[3] = {wx, wy, 1.0f};
      float a[3], b[3];
      ASSERT_TRUE(camera->Unproject(nearWin, a));
      ASSERT_TRUE(camera->Unproject(farWin, b));
      ASSERT_NE(a[2], b[2]);
      const double t = (8.0 - a[2]) / (b[2] - a[2]);  // where the pixel's ray meets z = 8
      px = a[0] + t * (b[0] - a[0]), py = a[1] + t * (b[1] - a[1]);
    }
    EXPECT_TRUE(TriangleHolds(facet, px, py) || std::hypot(c[0] - px, c[1] - py) < 2.0);
    const double value = facet->GetValue();
    EXPECT_NEAR(value, s.middle ? 8.0 : c[0], 0.011);
    EXPECT_EQ(m_toolView->GetRenderer()->GetLabelText(), QString::asprintf("%4.2f mm", value));
    EXPECT_EQ(Bar()->GetValueBox(4)->text(), vdFormatFixed(value, 2));
    EXPECT_EQ(Bar()->GetValueBox(6)->text(), vdFormatNumber(c[0], 2));
    EXPECT_EQ(Bar()->GetValueBox(7)->text(), vdFormatNumber(c[1], 2));
    EXPECT_EQ(Bar()->GetValueBox(8)->text(), vdFormatNumber(c[2], 2));
    // The label's pale box sits right of and above the centroid.
    float w[3];
    ASSERT_TRUE(Project(m_view, c, w));
    const QImage shot = m_view->grabFramebuffer();
    const QPoint inBox(static_cast<int>(w[0]) + 8 + 2, shot.height() - 1 - (static_cast<int>(w[1]) + 8 + 2));
    ASSERT_TRUE(shot.rect().contains(inBox));
    EXPECT_EQ(shot.pixelColor(inBox), QColor(255, 255, 204)) << shot.pixelColor(inBox).name().toStdString();
  }
  m_view->grabFramebuffer().save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/sec3d_probe.png"),
                                 "PNG");

  // Empty space: nothing picked, no label, the status bar's values cleared.
  const QPoint empty(2, 2);
  const QPoint corner = PixelOf(m_view, 0.0, 30.0, 8.0);  // the plate's top-left corner on screen
  ASSERT_TRUE(corner.x() > 4 || corner.y() > 4) << corner.x() << " " << corner.y();
  Click(empty);
  EXPECT_EQ(m_toolView->GetPickedFacet(), nullptr);
  EXPECT_EQ(m_toolView->GetPickedId(), -1);
  EXPECT_EQ(m_toolView->GetPickPoint(), QPoint(0, 0));
  EXPECT_TRUE(m_toolView->GetRenderer()->GetLabelText().isEmpty());
  for (int pane : {4, 6, 7, 8}) EXPECT_TRUE(Bar()->GetValueBox(pane)->text().isEmpty()) << pane;
}

TEST_F(Sec3DProbeGl, ResetViewLooksAlongThePlaneNormal) {
  // Plane normal -> the camera's rotation rows: right (elements 0, 4, 8), up (1, 5, 9) and the
  // normal (2, 6, 10); world Z up, or world Y for a normal along Z.
  const struct {
    const char* name;
    int command;
    double right[3], up[3], normal[3];
  } cases[] = {
      {"XY", 32808, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"YZ", 32809, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"XZ", 32810, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
  };
  vdIPanelDlgSectionPlane* panel = m_part->GetSectionPlanePanel();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel->SelectPlaneType(c.command);
    m_view->ShowStandardView(1);  // Front: anything but face-on
    m_toolView->ResetView();
    double m[16];
    m_view->SaveCamera(m);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m[4 * i + 0], c.right[i], 1e-12) << i;
      EXPECT_NEAR(m[4 * i + 1], c.up[i], 1e-12) << i;
      EXPECT_NEAR(m[4 * i + 2], c.normal[i], 1e-12) << i;
    }
  }
  // Without a current plane Reset View leaves the camera as it is, and a frame still draws.
  panel->DeletePlane();
  m_view->ShowStandardView(1);
  double before[16], after[16];
  m_view->SaveCamera(before);
  m_toolView->ResetView();
  m_view->SaveCamera(after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
  EXPECT_TRUE(WaitForFrame(m_view));
}

TEST_F(Sec3DProbeGl, ASelectionBufferThatOverflowsGrowsAndThePickRunsAgain) {
  ASSERT_TRUE(m_view->MakeCurrent());
  // 600 triangles over the pixel (100, 100), each with its name; 600 hits need 2400 entries,
  // more than the first buffer of 1000 holds. The one nearest the eye is name 42.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 640, 0, 480, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, 640, 480);
  const int count = 600;
  const std::vector<vdGlSelectionHit> hits = vdGlSelect(100, 480 - 100, 5.0, 0u, [] {
    for (int i = 0; i < count; ++i) {
      glLoadName(static_cast<GLuint>(i));
      const double z = i == 42 ? 0.9 : -0.5 + i * 0.001;  // larger z: nearer with this ortho
      glBegin(GL_TRIANGLES);
      glVertex3d(90, 90, z);
      glVertex3d(110, 90, z);
      glVertex3d(100, 110, z);
      glEnd();
    }
  });
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  ASSERT_EQ(hits.size(), static_cast<std::size_t>(count));
  const int best = vdNearestSelectionHit(hits);
  ASSERT_GE(best, 0);
  EXPECT_EQ(hits[static_cast<std::size_t>(best)].names, std::vector<uint32_t>{42u});
  GLint mode = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  EXPECT_EQ(mode, GL_RENDER);
}

TEST_F(Sec3DProbeGl, ACriticalRegionIsPickedWhereItsTrianglesAreAndNowhereElse) {
  // Below 2.0 the section's rim is critical: the triangles within 2 of a side face.
  vdICriticalRegionList* list = m_app->GetActiveTool()->GetCriticalRegionList();
  ASSERT_NE(list, nullptr);
  list->FindBelow(2.0f);
  ASSERT_GE(list->GetCount(), 1);
  for (int i = 0; i < list->GetCount(); ++i) ASSERT_GT(list->GetAt(i)->GetItemCount(), 0) << i;
  const struct {
    const char* name;
    double x, y;
    bool onRegion;
  } spots[] = {{"rim at x = 0", 0.6, 15.2, true}, {"rim at y = 30", 20.3, 29.4, true}, {"middle", 20.3, 15.2, false}};
  for (const auto& s : spots) {
    SCOPED_TRACE(s.name);
    const QPoint p = PixelOf(m_view, s.x, s.y, 8.0);
    ASSERT_TRUE(m_view->rect().contains(p));
    const int index = m_toolView->PickCriticalRegion(p);
    // The critical-regions panel asks the same through the application's host.
    EXPECT_EQ(vdGetAppCriticalPanelHost()->PickRegion(p), index);
    if (!s.onRegion) {
      EXPECT_EQ(index, -1);
      continue;
    }
    ASSERT_GE(index, 0);
    ASSERT_LT(index, list->GetCount());
    // The region holds a triangle within a few pixels of the point, all of whose values are
    // below the cut-off.
    vdCriticalRegion* region = list->GetAt(index);
    bool near = false;
    for (rwtklEntity* e : region->GetItems()) {
      auto* f = static_cast<rwtklLibFacet*>(e);
      EXPECT_LT(f->GetValue(), 2.0 + 0.011);
      double c[3];
      f->GetCentroid(c);
      near = near || std::hypot(c[0] - s.x, c[1] - s.y) < 1.5;
    }
    EXPECT_TRUE(near);
  }
  list->Clear();
  EXPECT_EQ(m_toolView->PickCriticalRegion(PixelOf(m_view, 0.6, 15.2, 8.0)), -1);
}

TEST_F(Sec3DProbeGl, ClicksInSelectModeDefineTheFaceAndThreePointPlanes) {
  auto* panel = dynamic_cast<vdPanelDlgSectionPlane*>(m_part->GetSectionPlanePanel());
  ASSERT_NE(panel, nullptr);
  vdCreateSectionPlaneDlg* dlg = panel->GetCreatePlaneDlg();
  ASSERT_NE(dlg, nullptr);
  vdIPanelDlgSectionPlane* plane = m_part->GetSectionPlanePanel();
  // Seen from the top with the clip off, the clicks land on the plate's top face z = 16.
  // Before "Change" a click in select mode gives the dialog nothing.
  m_view->GetCadSys()->ResetMouseMode();
  ASSERT_EQ(m_view->GetMouseMode(), 5);
  m_view->SetClipOn(false);
  ASSERT_TRUE(WaitForFrame(m_view));
  const QPoint first = PixelOf(m_view, 20.0, 12.0, 16.0);
  ASSERT_TRUE(m_view->rect().contains(first));
  Click(first);
  EXPECT_TRUE(dlg->GetPickedPoints().empty());
  double o[3] = {0, 0, 0}, n[3] = {0, 0, 0};
  plane->GetPlanePoint(o);
  EXPECT_EQ(o[2], 8.0);  // still through the centre

  // Face selection: the click's model point becomes Point 1 and the plane lies on that face.
  panel->OnChange();
  ASSERT_EQ(m_view->GetMouseMode(), 5);
  dlg->SelectMode(3);
  emit dlg->GetCombo()->activated(3);
  m_view->SetClipOn(false);
  ASSERT_TRUE(WaitForFrame(m_view));
  Click(first);
  ASSERT_EQ(dlg->GetPickedPoints().size(), 1u);
  const vdCreateSectionPlaneDlg::PickedPoint got = dlg->GetPickedPoints()[0];
  EXPECT_EQ(got.name, QStringLiteral(" Point 1"));
  EXPECT_NEAR(got.x, 20.0, 0.2);
  EXPECT_NEAR(got.y, 12.0, 0.2);
  EXPECT_NEAR(got.z, 16.0, 1e-4);
  plane->GetPlanePoint(o);
  EXPECT_NEAR(o[2], 16.0, 1e-4);
  plane->GetPlaneNormal(n);
  EXPECT_EQ(std::fabs(n[0]) + std::fabs(n[1]), 0.0);
  EXPECT_EQ(std::fabs(n[2]), 1.0);

  // Three points clicked one after the other (the dialog moves on by itself) make their plane:
  // (P2 - P1) x (P3 - P1) = (0, 10, 0) x (20, 0, 0), the normal (0, 0, -1).
  dlg->SelectMode(4);
  emit dlg->GetCombo()->activated(4);
  m_view->SetClipOn(false);
  ASSERT_TRUE(WaitForFrame(m_view));
  const double at[3][3] = {{10.0, 10.0, 16.0}, {10.0, 20.0, 16.0}, {30.0, 10.0, 16.0}};
  for (const auto& a : at) Click(PixelOf(m_view, a[0], a[1], a[2]));
  ASSERT_EQ(dlg->GetPickedPoints().size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const auto& e = dlg->GetPickedPoints()[static_cast<std::size_t>(k)];
    EXPECT_EQ(e.name, QStringLiteral(" Point %1").arg(k + 1));
    EXPECT_NEAR(e.x, at[k][0], 0.2) << k;
    EXPECT_NEAR(e.y, at[k][1], 0.2) << k;
    EXPECT_NEAR(e.z, 16.0, 1e-4) << k;
  }
  ASSERT_TRUE(dlg->OnOk());
  EXPECT_EQ(m_messages->Count(), 0u);
  plane->GetPlaneNormal(n);
  EXPECT_NEAR(n[0], 0.0, 1e-6);
  EXPECT_NEAR(n[1], 0.0, 1e-6);
  EXPECT_NEAR(n[2], -1.0, 1e-6);
  QString type;
  plane->GetPlaneTypeText(&type);
  EXPECT_EQ(type, QStringLiteral("Three Point"));
}

TEST_F(Sec3DProbeGl, TrianglesWithoutAValueAreNeitherDrawnNorPickedAndZeroIs) {
  // The triangles around the plate's middle get the values of the table in turn.
  const double mx = 20.3, my = 15.2;
  std::vector<rwtklLibFacet*> around;
  rwtklHandle session = m_part->GetSession();
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      for (int t = 0; t < face->GetFacetCount(); ++t) {
        double c[3];
        face->GetFacet(t)->GetCentroid(c);
        if (std::hypot(c[0] - mx, c[1] - my) < 3.0) around.push_back(face->GetFacet(t));
      }
    }
  }
  ASSERT_FALSE(around.empty());
  const QPoint p = PixelOf(m_view, mx, my, 8.0);
  const struct {
    double value;
    bool picked;
    const char* label;
  } cases[] = {{-1.0, false, ""}, {-2.0, false, ""}, {0.0, true, "0.00 mm"}, {3.25, true, "3.25 mm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    for (rwtklLibFacet* f : around) f->SetValue(c.value);
    Click(p);
    EXPECT_EQ(m_toolView->GetPickedFacet() != nullptr, c.picked);
    EXPECT_EQ(m_toolView->GetRenderer()->GetLabelText(), QString::fromLatin1(c.label));
    if (c.picked) {
      ASSERT_NE(Bar()->GetValueBox(4), nullptr);
      EXPECT_DOUBLE_EQ(m_toolView->GetPickedFacet()->GetValue(), c.value);
      EXPECT_EQ(Bar()->GetValueBox(4)->text(), vdFormatFixed(c.value, 2));
    } else {
      // The value boxes exist only once a value was shown.
      vdEdit* box = Bar()->GetValueBox(4);
      EXPECT_TRUE(!box || box->text().isEmpty());
      // Not drawn: no grey triangle (the colour of a value outside the band) shows there.
      const QColor seen = m_view->grabFramebuffer().pixelColor(p);
      EXPECT_NE(seen, QColor(171, 171, 171)) << seen.name().toStdString();
    }
  }
}

TEST_F(Sec3DProbeGl, AProbeClickInCriticalModeSelectsTheRegionUnderIt) {
  m_app->GetMainFrame()->OnCommand(vdToolCommand::LocateCriticalRegions);
  QApplication::processEvents();
  ASSERT_TRUE(m_app->GetCriticalMode());
  auto* panel = dynamic_cast<vdCriticalPanelFormView*>(m_app->GetActiveCriticalPanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetKind(), 2);
  using P = vdCriticalPanelFormView;
  auto* cutOff = dynamic_cast<QLineEdit*>(panel->GetDlgItem(P::kFirstCutOff));
  auto* apply = dynamic_cast<QPushButton*>(panel->GetDlgItem(P::kApply));
  ASSERT_TRUE(cutOff && apply);
  cutOff->setText(QStringLiteral("2"));
  emit cutOff->textEdited(cutOff->text());
  ASSERT_TRUE(apply->isEnabled());
  apply->click();
  QApplication::processEvents();
  vdICriticalRegionList* list = m_app->GetActiveTool()->GetCriticalRegionList();
  ASSERT_GE(list->GetCount(), 1);
  EXPECT_FALSE(list->IsAnySelected());

  m_view->ShowStandardView(3);
  ASSERT_TRUE(WaitForFrame(m_view));
  ASSERT_EQ(m_view->GetMouseMode(), 6);
  // The regions are drawn over the section triangles they lie on, in their colour.
  const QImage regions = m_view->grabFramebuffer();
  regions.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/sec3d_regions.png"), "PNG");
  EXPECT_EQ(regions.pixelColor(PixelOf(m_view, 0.6, 15.2, 8.0)), QColor(128, 128, 10))
      << regions.pixelColor(PixelOf(m_view, 0.6, 15.2, 8.0)).name().toStdString();
  EXPECT_NE(regions.pixelColor(PixelOf(m_view, 20.3, 15.2, 8.0)), QColor(128, 128, 10));
  // The middle is no region: nothing marked.
  Click(PixelOf(m_view, 20.3, 15.2, 8.0));
  EXPECT_EQ(list->GetMarker(), nullptr);
  // The rim is: its region is marked and its row selected.
  m_view->ShowStandardView(3);
  ASSERT_TRUE(WaitForFrame(m_view));
  const QPoint rim = PixelOf(m_view, 0.6, 15.2, 8.0);
  const int index = m_toolView->PickCriticalRegion(rim);
  ASSERT_GE(index, 0);
  Click(rim);
  vdCriticalRegion* region = list->GetAt(index);
  EXPECT_EQ(list->GetMarker(), region);
  vdCriticalRegionListCtrl* rows = panel->GetListCtrl();
  const QList<QTreeWidgetItem*> selected = rows->selectedItems();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0]->text(0), QString::fromStdString(region->GetName()));
}

TEST_F(Sec3DProbeGl, BelowHalfOpacityTheSectionShowsThroughTheModel) {
  // From below, the bottom face z = 0 hides the section at z = 8 unless the model is mostly
  // transparent, when the section is drawn without depth testing, in its band colour.
  vdIPanelDlgColorBand* band = m_part->GetColorBandPanel();
  ASSERT_NE(band, nullptr);
  const double v = m_part->GetValueAt(rwtklVector(20.0, 15.0, 8.0));
  ASSERT_GT(v, 0.0);
  double rgb[3] = {0, 0, 0};
  int found = 0;
  band->GetColorForValue(v, rgb, &found);
  ASSERT_TRUE(found);
  const QColor sectionColour(static_cast<int>(std::lround(rgb[0])), static_cast<int>(std::lround(rgb[1])),
                             static_cast<int>(std::lround(rgb[2])));
  const struct {
    float transparency;
    bool seen;
  } cases[] = {{1.0f, false}, {0.3f, true}, {0.6f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transparency);
    m_toolView->SetTransparency(c.transparency);
    m_view->ShowStandardView(4);  // Bottom: from -Z
    ASSERT_TRUE(WaitForFrame(m_view));
    const QColor at = m_view->grabFramebuffer().pixelColor(PixelOf(m_view, 20.0, 15.0, 8.0));
    const bool same = std::abs(at.red() - sectionColour.red()) <= 3 && std::abs(at.green() - sectionColour.green()) <= 3 &&
                      std::abs(at.blue() - sectionColour.blue()) <= 3;
    EXPECT_EQ(same, c.seen) << at.name().toStdString() << " " << sectionColour.name().toStdString();
  }
}

TEST_F(Sec3DProbeGl, F7DrawsTheSectionTrianglesOutlinesInBlue) {
  auto blueAround = [this](const QImage& shot) {
    const QPoint c = PixelOf(m_view, 20.0, 15.0, 8.0);
    int blue = 0;
    for (int dy = -20; dy <= 20; ++dy)
      for (int dx = -20; dx <= 20; ++dx) {
        const QColor q = shot.pixelColor(c + QPoint(dx, dy));
        if (q.red() < 40 && q.green() < 40 && q.blue() > 200) ++blue;
      }
    return blue;
  };
  const int before = blueAround(m_view->grabFramebuffer());
  EXPECT_EQ(before, 0);
  m_toolView->ToggleAlternateDisplay();
  EXPECT_TRUE(m_toolView->IsOutlineOn());
  ASSERT_TRUE(WaitForFrame(m_view));
  const QImage on = m_view->grabFramebuffer();
  on.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/sec3d_outlines.png"), "PNG");
  EXPECT_GT(blueAround(on), 40);
  m_toolView->ToggleAlternateDisplay();
  ASSERT_TRUE(WaitForFrame(m_view));
  EXPECT_EQ(blueAround(m_view->grabFramebuffer()), 0);
}

}  // namespace
