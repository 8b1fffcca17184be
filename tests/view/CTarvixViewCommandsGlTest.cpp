// The view's commands in the running program: the enabled and ticked states without a
// document, with a document and no tool, and with a tool that has results; what each command
// does to the camera, the clip state and the probe kind; the sections at the selection; menu
// 8001 at the right-button release.
#include "vdViewAppFixture.h"

#include "IPlexaView.h"
#include "cad/vdICadSys.h"
#include "frames/vdMenu.h"
#include "plane/vdPlaneWidget.h"

#include <QMouseEvent>

#include <map>
#include <string>

namespace {

using vdviewapp::ViewApp;

class CTarvixViewCommandsGl : public ViewApp {};

struct Row {
  unsigned id;
  const char* text;
  // enabled, ticked in the three situations: no document; document, no tool; tool with results
  int noDoc, noTool, results;  // 0 disabled, 1 enabled, 2 enabled and ticked
};

int Code(const vdCommandState& s) { return !s.enabled ? 0 : s.checked ? 2 : 1; }

}  // namespace

TEST_F(CTarvixViewCommandsGl, EnabledAndTickedStatesFollowTheUpdateRules) {
  const Row rows[] = {
      {32772, "perspective", 0, 1, 1},  {32778, "shaded", 0, 2, 2},      {32779, "point cloud", 0, 1, 0},
      {32782, "culling", 0, 2, 2},      {32777, "select", 0, 2, 2},      {32773, "rotate", 0, 1, 1},
      {32775, "zoom dynamic", 0, 1, 1}, {32776, "zoom window", 0, 1, 1}, {32774, "pan", 0, 1, 1},
      {32976, "point click", 0, 0, 1},  {32925, "mouse hover", 0, 0, 1}, {32780, "reset", 0, 1, 1},
      {32784, "zoom to fit", 0, 1, 1},  {32844, "isometric", 0, 1, 1},   {32858, "front", 0, 1, 1},
      {32863, "bottom", 0, 1, 1},       {32951, "section 2d", 0, 0, 0},  {32952, "section 3d", 0, 0, 0},
      {32993, "clip", 0, 1, 1},         {32995, "flip", 0, 0, 0},        {32997, "show cap", 0, 0, 0},
      {32994, "hide plane", 0, 0, 0},   {32998, "clip at selection", 0, 0, 0},
      {57607, "print", 0, 1, 1},        {57609, "preview", 0, 1, 1},     {57606, "page setup", 0, 1, 1},
  };
  for (const Row& r : rows) EXPECT_EQ(Code(State(r.id)), r.noDoc) << r.text << " without a document";
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  for (const Row& r : rows) EXPECT_EQ(Code(State(r.id)), r.noTool) << r.text << " without a tool";
  ASSERT_TRUE(Command(32790));  // the scripted Thickness Checker starts with results
  ASSERT_TRUE(m_app->HasActiveTool());
  for (const Row& r : rows) EXPECT_EQ(Code(State(r.id)), r.results) << r.text << " with results";

  // With clip on: flip, hide plane and the sections (Thickness Checker or none) come on; the
  // cap only where the tool allows it.
  ASSERT_TRUE(Command(32993));
  EXPECT_EQ(Code(State(32993)), 2);
  EXPECT_EQ(Code(State(32995)), 1);
  EXPECT_EQ(Code(State(32951)), 1);
  EXPECT_EQ(Code(State(32952)), 1);
  EXPECT_EQ(Code(State(32994)), 1);
  EXPECT_EQ(Code(State(32997)), 0);
  static_cast<vdviewapp::FakeDoc*>(checker->GetActiveDoc())->canShowCap = true;
  EXPECT_EQ(Code(State(32997)), 1);
  // Another tool: no sections at the selection, no hide plane.
  ASSERT_TRUE(Command(32883));
  ASSERT_EQ(m_app->GetActiveToolName(), QStringLiteral("Section 2D"));
  EXPECT_EQ(Code(State(32951)), 0);
  EXPECT_EQ(Code(State(32994)), 0);
}

TEST_F(CTarvixViewCommandsGl, PointCloudGoesBackToShadedWhenAToolRuns) {
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Command(32779));
  EXPECT_EQ(view->GetViewer()->GetDrawMode(), 1);
  EXPECT_EQ(Code(State(32779)), 2);
  ASSERT_TRUE(Command(32790));
  EXPECT_EQ(Code(State(32779)), 0);
  EXPECT_EQ(view->GetViewer()->GetDrawMode(), 3);
  EXPECT_EQ(Code(State(32778)), 2);
}

TEST_F(CTarvixViewCommandsGl, ModeAndProbeCommandsFollowTheirSequences) {
  CTarvixView* view = OpenBox("CREO");
  ASSERT_NE(view, nullptr);
  // Choosing a mode twice goes back to select.
  ASSERT_TRUE(Command(32773));
  EXPECT_EQ(view->GetMouseMode(), 1);
  EXPECT_EQ(Code(State(32773)), 2);
  ASSERT_TRUE(Command(32773));
  EXPECT_EQ(view->GetMouseMode(), 5);
  ASSERT_TRUE(Command(32790));
  // (command) -> (mouse mode, probe by click, point click ticked, mouse hover ticked)
  struct Step {
    unsigned id;
    int mode, click, clickTick, hoverTick;
  } steps[] = {
      {32925, 6, 0, 1, 2},  // hover from select: probe on hover
      {32976, 6, 1, 2, 1},  // point click while hovering: click probing, still probing
      {32976, 5, 1, 1, 1},  // point click again: back to select
      {32976, 6, 1, 2, 1},
      {32925, 6, 0, 1, 2},
      {32925, 5, 0, 1, 1},  // hover again: select
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(Command(s.id));
    EXPECT_EQ(view->GetMouseMode(), s.mode) << s.id;
    EXPECT_EQ(view->GetProbeMode(), s.click) << s.id;
    EXPECT_EQ(Code(State(32976)), s.clickTick) << s.id;
    EXPECT_EQ(Code(State(32925)), s.hoverTick) << s.id;
  }
}

TEST_F(CTarvixViewCommandsGl, StandardViewsPerspectiveCullingAndReset) {
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  IPlexaCamera* camera = view->GetCamera();
  ASSERT_NE(camera, nullptr);
  const std::map<unsigned, int> kinds = {{32845, 1}, {32858, 1}, {32846, 2}, {32857, 2}, {32849, 3}, {32864, 3},
                                         {32850, 4}, {32863, 4}, {32848, 5}, {32862, 5}, {32847, 6}, {32859, 6}};
  for (const auto& [id, kind] : kinds) {
    ASSERT_TRUE(Command(id));
    double record[16];
    ASSERT_TRUE(CTarvixView::GetStandardViewRecord(kind, record));
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(camera->orientation[i], record[i]) << id << " " << i;
  }
  double iso[16];
  ASSERT_TRUE(Command(32844));
  camera->GetOrientation(iso);
  ASSERT_TRUE(Command(32845));
  ASSERT_TRUE(Command(32780));  // Reset without clip and tool: the default orientation
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(camera->orientation[i], iso[i]);

  const bool perspective = camera->IsPerspective();
  ASSERT_TRUE(Command(32772));
  EXPECT_NE(camera->IsPerspective(), perspective);
  const bool culling = view->GetViewer()->IsBackFaceCulling();
  ASSERT_TRUE(Command(32782));
  EXPECT_NE(view->GetViewer()->IsBackFaceCulling(), culling);

  // Reset with clip on looks at the plane face-on: normal (0, 0, 1) towards the eye, +Y up.
  ASSERT_TRUE(Command(32993));
  ASSERT_TRUE(view->IsClipOn());
  ASSERT_TRUE(Command(32780));
  EXPECT_NEAR(camera->orientation[10], 1.0, 1e-12);
  EXPECT_NEAR(camera->orientation[5], 1.0, 1e-12);
  EXPECT_NEAR(camera->orientation[0], 1.0, 1e-12);
  // Flip turns the normal; Reset then looks from below.
  ASSERT_TRUE(Command(32995));
  double n[3];
  view->GetPlaneWidget()->GetNormal(n);
  EXPECT_DOUBLE_EQ(n[2], -1.0);
  ASSERT_TRUE(Command(32780));
  EXPECT_NEAR(camera->orientation[10], -1.0, 1e-12);
}

TEST_F(CTarvixViewCommandsGl, ClipCommandsSwitchPlaneAndCap) {
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  vdPlaneWidget* widget = view->GetPlaneWidget();
  ASSERT_TRUE(Command(32993));
  EXPECT_TRUE(view->IsClipOn());
  EXPECT_TRUE(widget->IsPlaneShown());
  EXPECT_TRUE(widget->AreHandlesShown());
  ASSERT_TRUE(Command(32994));  // hide plane
  EXPECT_FALSE(widget->IsPlaneShown());
  EXPECT_EQ(Code(State(32994)), 2);
  ASSERT_TRUE(Command(32997));  // show cap
  EXPECT_TRUE(view->IsShowCap());
  EXPECT_EQ(Code(State(32997)), 2);
  ASSERT_TRUE(Command(32993));
  EXPECT_FALSE(view->IsClipOn());
  EXPECT_FALSE(widget->IsPlaneShown());
  EXPECT_EQ(Code(State(32997)), 0);
  // Under another tool, Clip shows the plane without handles.
  ASSERT_TRUE(Command(32883));
  ASSERT_TRUE(Command(32993));
  EXPECT_TRUE(view->IsClipOn());
  EXPECT_TRUE(widget->IsPlaneShown());
  EXPECT_FALSE(widget->AreHandlesShown());
}

TEST_F(CTarvixViewCommandsGl, SectionAtSelectionHandsThePlaneCornersToTheSection) {
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  float stored[3][3] = {};
  int calls = 0;
  const CTarvixApp::ThreePointHook previous = CTarvixApp::SetThreePointHook([&](const float points[3][3]) {
    ++calls;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) stored[i][j] = points[i][j];
  });
  ASSERT_TRUE(Command(32993));
  ASSERT_TRUE(Command(32951));
  EXPECT_EQ(calls, 1);
  const vdPlaneWidget* widget = view->GetPlaneWidget();
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(stored[0][j], static_cast<float>(widget->GetCorner(2)[j]));
    EXPECT_FLOAT_EQ(stored[1][j], static_cast<float>(widget->GetCorner(1)[j]));
    EXPECT_FLOAT_EQ(stored[2][j], static_cast<float>(widget->GetCorner(0)[j]));
  }
  EXPECT_EQ(m_app->GetActiveToolName(), QStringLiteral("Section 2D"));
  ASSERT_EQ(section2d->panel.types.size(), 1u);
  EXPECT_EQ(section2d->panel.types[0], 32815);
  EXPECT_EQ(section2d->panel.applies, 1);
  // Section Thickness the same way.
  ASSERT_TRUE(Command(32883));  // closes Section 2D
  ASSERT_TRUE(Command(32952));
  EXPECT_EQ(m_app->GetActiveToolName(), QStringLiteral("Section Thickness"));
  EXPECT_EQ(sectionThickness->panel.applies, 1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(m_messages->Count(), 0u);
  CTarvixApp::SetThreePointHook(previous);
}

TEST_F(CTarvixViewCommandsGl, RightButtonReleaseOpensMenu8001WithTheViewCommands) {
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  const QPoint at(320, 240);
  QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  EXPECT_EQ(view->GetLastContextMenu(), nullptr);  // not at the press
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(view, &release);
  vdMenu* menu = view->GetLastContextMenu();
  ASSERT_NE(menu, nullptr);
  vdMenu* popup = menu->GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  std::vector<unsigned> ids;
  for (QAction* a : popup->actions())
    if (!a->isSeparator()) ids.push_back(a->data().toUInt());
  const std::vector<unsigned> expected = {32777, 32773, 32774, 32775, 32776, 32780, 32784, 32844, 32858,
                                          32857, 32859, 32862, 32864, 32863, 32778, 32779, 32772, 32782,
                                          32976, 32925, 32951, 32952, 32993, 32995, 32997, 32994, 32998};
  EXPECT_EQ(ids, expected);
  // Its states are the view's: shaded ticked, probe kinds off without results.
  for (QAction* a : popup->actions()) {
    if (a->data().toUInt() == 32778) {
      EXPECT_TRUE(a->isChecked());
    }
    if (a->data().toUInt() == 32976) {
      EXPECT_FALSE(a->isEnabled());
    }
  }
  // An item runs its command.
  for (QAction* a : popup->actions())
    if (a->data().toUInt() == 32773) a->trigger();
  EXPECT_EQ(view->GetMouseMode(), 1);
  popup->close();
}
