// The tool/document/view framework's base behaviour that the application, the views and the
// analyses rely on: part and view creation, the active lookups, removal order and ownership,
// the display range, the model box, and the view helpers that act on the 3-D view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/rwtklInterface.h"
#include "common/vdUtils.h"
#include "core/rwtklVector.h"
#include "framework/pmFakeHost.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace {

// Counts the destructions of parts and per-view parts, to show who deletes what.
struct Deaths {
  std::vector<std::string> docs;
  int views = 0;
};

class CountedView : public pmMetaView {
 public:
  CountedView(pmMetaDoc* doc, CTarvixView* view, Deaths* deaths) : pmMetaView(doc, view), m_deaths(deaths) {}
  ~CountedView() override { ++m_deaths->views; }

  // Overrides only the plain form: the 3-D view calls the form with the mouse flags.
  void OnProbe(const QPoint& point) override { probes.push_back(point); }
  using pmMetaView::OnProbe;
  std::vector<QPoint> probes;

 private:
  Deaths* m_deaths;
};

class CountedDoc : public pmMetaDoc {
 public:
  CountedDoc(pmMetaTool* tool, CTarvixDoc* doc, Deaths* deaths) : pmMetaDoc(tool, doc), m_deaths(deaths) {}
  ~CountedDoc() override { m_deaths->docs.push_back(std::to_string(pmFakeHost::IndexOf(GetDocument()))); }
  pmMetaView* CreateView(CTarvixView* view) override {
    return AddView(new CountedView(this, view, m_deaths));
  }
  bool IsRunning() override { return running; }
  bool running = false;

 private:
  Deaths* m_deaths;
};

class CountedTool : public pmMetaTool {
 public:
  CountedTool(pmMetaHost* host, Deaths* deaths) : pmMetaTool(host), m_deaths(deaths) {}
  QString GetName() override { return QStringLiteral("Counted"); }
  void RunCommand(int) override {}
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override {
    return AddToolDoc(new CountedDoc(this, doc, m_deaths));
  }

 private:
  Deaths* m_deaths;
};

// The framework's own base tool, as an analysis that overrides nothing but the pure operations.
class PlainTool : public pmMetaTool {
 public:
  using pmMetaTool::pmMetaTool;
  QString GetName() override { return QStringLiteral("Plain"); }
  void RunCommand(int) override {}
};

class pmMetaFramework : public ::testing::Test {
 protected:
  CTarvixDoc* docA = pmFakeHost::Doc(0);
  CTarvixDoc* docB = pmFakeHost::Doc(1);
  CTarvixDoc* docC = pmFakeHost::Doc(2);
  CTarvixView* view0 = pmFakeHost::View(0);
  CTarvixView* view1 = pmFakeHost::View(1);
  CTarvixView* view2 = pmFakeHost::View(2);

  std::string DocOrder(const pmMetaTool& tool) {
    std::string order;
    for (int i = 0; i < tool.GetDocCount(); ++i)
      order += std::to_string(pmFakeHost::IndexOf(tool.GetDocAt(i)->GetDocument()));
    return order;
  }

  pmFakeHost host;
  Deaths deaths;
};

TEST_F(pmMetaFramework, CreateToolDocMakesOneViewPartPerThreeDView) {
  CountedTool tool(&host, &deaths);
  host.views[docA] = {view0, view1};  // the host lists 3-D views only; the form view gets none
  host.views[docB] = {};
  pmMetaDoc* partA = tool.CreateToolDoc(docA);
  pmMetaDoc* partB = tool.CreateToolDoc(docB);

  ASSERT_EQ(tool.GetDocCount(), 2);
  EXPECT_EQ(tool.GetDocAt(0), partA);
  EXPECT_EQ(tool.GetDocAt(1), partB);
  ASSERT_EQ(partA->GetViewCount(), 2);
  EXPECT_TRUE(partA->GetViewAt(0)->IsForView(view0));
  EXPECT_TRUE(partA->GetViewAt(1)->IsForView(view1));
  EXPECT_EQ(partA->GetViewAt(0)->GetDoc(), partA);
  EXPECT_EQ(partB->GetViewCount(), 0);
  EXPECT_TRUE(partA->IsForDocument(docA));
  EXPECT_EQ(partA->GetTool(), &tool);
  // The parts are the analysis' own classes, created the way the base creates its own.
  EXPECT_NE(dynamic_cast<CountedView*>(partA->GetViewAt(1)), nullptr);
}

TEST_F(pmMetaFramework, BaseToolCreatesBasePartsAndViews) {
  PlainTool tool(&host);
  host.views[docA] = {view0, view1, view2};
  pmMetaDoc* part = tool.CreateToolDoc(docA);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetViewCount(), 3);
  EXPECT_EQ(part->FindView(view2), part->GetViewAt(2));
  EXPECT_EQ(part->FindView(pmFakeHost::View(5)), nullptr);
  tool.RemoveAllDocs();
}

TEST_F(pmMetaFramework, ActiveDocIsThePartOfTheHostsActiveDocument) {
  CountedTool tool(&host, &deaths);
  pmMetaDoc* partA = tool.CreateToolDoc(docA);
  pmMetaDoc* partB = tool.CreateToolDoc(docB);
  pmMetaDoc* partNull = tool.CreateToolDoc(nullptr);

  struct Case {
    const char* name;
    CTarvixDoc* active;
    pmMetaDoc* expected;
  };
  const Case cases[] = {
      {"first document", docA, partA},
      {"second document", docB, partB},
      {"document without a part", docC, nullptr},
      // A part made for a null document must not answer while no document is active.
      {"no active document", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.activeDoc = c.active;
    EXPECT_EQ(tool.GetActiveDoc(), c.expected);
  }
  EXPECT_EQ(tool.FindDoc(nullptr), partNull);
}

TEST_F(pmMetaFramework, ActiveViewFollowsTheKindOfTheFocusedView) {
  CountedTool tool(&host, &deaths);
  host.views[docA] = {view0, view1};
  host.views[docB] = {view2};
  pmMetaDoc* partA = tool.CreateToolDoc(docA);
  pmMetaDoc* partEmpty = tool.CreateToolDoc(docC);

  struct Case {
    const char* name;
    pmMetaDoc* part;
    bool hasActiveView;
    CTarvixView* focused3d;
    pmMetaView* expected;
  };
  const Case cases[] = {
      {"second 3-D view focused", partA, true, view1, partA->GetViewAt(1)},
      {"first 3-D view focused", partA, true, view0, partA->GetViewAt(0)},
      {"left-pane form view focused gives the first part", partA, true, nullptr, partA->GetViewAt(0)},
      {"a view of another document", partA, true, view2, nullptr},
      {"no active view", partA, false, nullptr, nullptr},
      {"form view focused, part without views", partEmpty, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.hasActiveView = c.hasActiveView;
    host.activeView3d = c.focused3d;
    EXPECT_EQ(c.part->GetActiveView(), c.expected);
  }
}

TEST_F(pmMetaFramework, RemoveDocDeletesThatPartWithItsViewsAndKeepsTheOrder) {
  CountedTool tool(&host, &deaths);
  host.views[docB] = {view0, view1};
  tool.CreateToolDoc(docA);
  tool.CreateToolDoc(docB);
  tool.CreateToolDoc(docC);

  tool.RemoveDoc(pmFakeHost::Doc(6));  // no part: nothing happens
  EXPECT_EQ(DocOrder(tool), "012");
  EXPECT_TRUE(deaths.docs.empty());

  tool.RemoveDoc(docB);
  EXPECT_EQ(DocOrder(tool), "02");
  EXPECT_EQ(deaths.docs, std::vector<std::string>{"1"});
  EXPECT_EQ(deaths.views, 2);
  EXPECT_EQ(tool.FindDoc(docB), nullptr);

  tool.RemoveDoc(docB);  // a second close of the same document is harmless
  EXPECT_EQ(DocOrder(tool), "02");
}

TEST_F(pmMetaFramework, RemoveAllDocsEmptiesTheListAndAcceptsNewParts) {
  CountedTool tool(&host, &deaths);
  for (int i = 0; i < 12; ++i) tool.CreateToolDoc(pmFakeHost::Doc(i % 8));  // past the first growth
  EXPECT_EQ(tool.RemoveAllDocs(), 0);
  EXPECT_EQ(tool.GetDocCount(), 0);
  EXPECT_EQ(deaths.docs.size(), 12u);
  EXPECT_EQ(tool.GetDocAt(0), nullptr);
  tool.CreateToolDoc(docA);
  EXPECT_EQ(DocOrder(tool), "0");
}

TEST_F(pmMetaFramework, ToolRunsWhileAnyOfItsPartsRuns) {
  CountedTool tool(&host, &deaths);
  auto* partA = static_cast<CountedDoc*>(tool.CreateToolDoc(docA));
  auto* partB = static_cast<CountedDoc*>(tool.CreateToolDoc(docB));
  EXPECT_FALSE(tool.IsRunning());
  partB->running = true;
  EXPECT_TRUE(tool.IsRunning());
  partA->running = true;
  partB->running = false;
  EXPECT_TRUE(tool.IsRunning());
  // A running part goes with its document, and with it the tool's running state.
  tool.RemoveDoc(docA);
  EXPECT_FALSE(tool.IsRunning());
}

// A part with a fixed result range and colour-band options.
class RangeDoc : public pmMetaDoc {
 public:
  RangeDoc(double resultMin, double resultMax, double optionMin, double optionMax)
      : pmMetaDoc(nullptr, nullptr), m_result{resultMin, resultMax}, m_option{optionMin, optionMax} {}
  void GetResultRange(double* minimum, double* maximum) override {
    *minimum = m_result[0];
    *maximum = m_result[1];
  }
  void GetColorBandOptions(double* minimum, double* maximum) override {
    *minimum = m_option[0];
    *maximum = m_option[1];
  }

 private:
  double m_result[2];
  double m_option[2];
};

// A part without results: the base range query leaves its outputs alone.
class NoResultDoc : public pmMetaDoc {
 public:
  NoResultDoc() : pmMetaDoc(nullptr, nullptr) {}
  void GetColorBandOptions(double* minimum, double* maximum) override {
    *minimum = 5.0;
    *maximum = 6.0;
  }
};

TEST(pmMetaDisplayRange, ColourBandOptionsApplyOnlyToAWideEnoughRange) {
  struct Case {
    const char* name;
    int precision;
    double resultMin, resultMax, optionMin, optionMax;
    double expectMin, expectMax;
  };
  const Case cases[] = {
      {"options not set keep the result range", 2, 1.0, 3.0, -1.0, -1.0, 1.0, 3.0},
      {"both options replace the range", 2, 1.0, 3.0, 0.5, 2.5, 0.5, 2.5},
      {"only the minimum set", 2, 1.0, 3.0, 2.0, -1.0, 2.0, 3.0},
      {"only the maximum set", 2, 1.0, 3.0, -1.0, 4.0, 1.0, 4.0},
      {"options that invert fall back", 2, 1.0, 3.0, 2.5, 2.0, 1.0, 3.0},
      {"a set minimum above the result maximum falls back", 2, 1.0, 3.0, 5.0, -1.0, 1.0, 3.0},
      {"a zero option is a value, not unset", 2, 1.0, 3.0, 0.0, -1.0, 0.0, 3.0},
      // Tolerance at 2 places is 0.005: a range of 0.004 shows as one number.
      {"narrower than the display tolerance ignores the options", 2, 1.0, 1.004, 0.0, 9.0, 1.0, 1.004},
      {"exactly the tolerance is still too narrow", 0, 1.0, 1.5, 0.0, 9.0, 1.0, 1.5},
      {"the same range is wide enough at more places", 3, 1.0, 1.004, 0.0, 9.0, 0.0, 9.0},
      {"an empty range stays", 2, 2.0, 2.0, 0.0, 9.0, 2.0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdSetDisplayPrecisionSource([&c] { return c.precision; });
    RangeDoc part(c.resultMin, c.resultMax, c.optionMin, c.optionMax);
    double minimum = 99.0, maximum = 99.0;
    part.GetDisplayRange(&minimum, &maximum);
    EXPECT_DOUBLE_EQ(minimum, c.expectMin);
    EXPECT_DOUBLE_EQ(maximum, c.expectMax);
  }
  vdSetDisplayPrecisionSource(nullptr);

  // Without results both ends start at 0, and a range of zero width ignores the options.
  NoResultDoc empty;
  double minimum = 99.0, maximum = 99.0;
  empty.GetDisplayRange(&minimum, &maximum);
  EXPECT_EQ(minimum, 0.0);
  EXPECT_EQ(maximum, 0.0);
}

TEST_F(pmMetaFramework, ModelBoxIsTheUnionOfTheBodiesOfTheSession) {
  rwtklSession* sessionVar = nullptr;
  rwtklHandle session = rwtklCreateSession(&sessionVar);
  PlainTool tool(&host);
  pmMetaDoc* part = tool.CreateToolDoc(docA);

  // Without a session, and with a session without bodies, the box is left as it was.
  double box[6] = {7, 7, 7, 7, 7, 7};
  part->GetModelBox(box);
  host.sessions[docA] = session;
  EXPECT_EQ(part->GetSession(), session);
  part->GetModelBox(box);
  for (double v : box) EXPECT_EQ(v, 7.0);

  // Two boxes apart: (0..2, 0..3, 0..4) and (5..6, -1..0, 1..2).
  vdtest::Part first = vdtest::MakeBox(2.0, 3.0, 4.0);
  vdtest::Part second = vdtest::MakeBox(1.0, 1.0, 1.0);
  vdtest::Translate(second, 5.0, -1.0, 1.0);
  first.bodies.push_back(second.bodies.front());
  ASSERT_GT(vdtest::FillSession(session, first), 0);

  part->GetModelBox(box);
  const double expected[6] = {0.0, -1.0, 0.0, 6.0, 3.0, 4.0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(box[k], expected[k], 1e-6) << k;

  tool.RemoveAllDocs();
  rwtklDestroySession(session);
}

TEST_F(pmMetaFramework, UpdateViewsAndSessionGoThroughTheDocument) {
  PlainTool tool(&host);
  pmMetaDoc* part = tool.CreateToolDoc(docB);
  pmMetaDoc* orphan = tool.CreateToolDoc(nullptr);
  part->UpdateViews();
  orphan->UpdateViews();  // no document: nothing to update
  EXPECT_EQ(host.TakeLog(), "update-doc1");
  EXPECT_EQ(orphan->GetSession(), nullptr);
  tool.RemoveAllDocs();
}

TEST_F(pmMetaFramework, ClipPlaneIsStoredAndPutBack) {
  PlainTool tool(&host);
  host.views[docA] = {view0};
  pmMetaView* view = tool.CreateToolDoc(docA)->GetViewAt(0);
  ASSERT_NE(view, nullptr);

  const double* origin = view->GetStoredClipOrigin();
  const double* normal = view->GetStoredClipNormal();
  EXPECT_EQ(origin[0], 0.0);
  EXPECT_EQ(origin[2], 0.0);
  EXPECT_EQ(normal[2], 1.0);

  // Restoring before any save puts the initial plane on the manipulator.
  host.widgetNormal[0] = 1.0;
  host.widgetNormal[2] = 0.0;
  view->RestoreClipPlane();
  EXPECT_EQ(host.widgetNormal[0], 0.0);
  EXPECT_EQ(host.widgetNormal[2], 1.0);

  const double movedOrigin[3] = {1.5, -2.0, 3.25};
  const double movedNormal[3] = {0.0, 1.0, 0.0};
  for (int k = 0; k < 3; ++k) {
    host.widgetOrigin[k] = movedOrigin[k];
    host.widgetNormal[k] = movedNormal[k];
  }
  view->SaveClipPlane();
  // The user moves the plane; restoring brings back the saved one.
  host.widgetOrigin[0] = 100.0;
  host.widgetNormal[1] = 0.0;
  view->RestoreClipPlane();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(host.widgetOrigin[k], movedOrigin[k]);
    EXPECT_EQ(host.widgetNormal[k], movedNormal[k]);
  }

  // A view without a manipulator keeps what was stored.
  host.hasPlaneWidget = false;
  view->SaveClipPlane();
  EXPECT_EQ(view->GetStoredClipOrigin()[2], 3.25);
  tool.RemoveAllDocs();
}

TEST_F(pmMetaFramework, ViewHelpersActOnTheirOwnThreeDView) {
  PlainTool tool(&host);
  host.views[docA] = {view0, view1};
  pmMetaView* view = tool.CreateToolDoc(docA)->GetViewAt(1);

  host.centreAnswer = true;
  EXPECT_TRUE(view->Pick(QPoint(12, 34)));
  host.centreAnswer = false;
  EXPECT_FALSE(view->Pick(QPoint(5, 6)));
  view->ResetView();
  view->ShowResultScene();
  view->ShowModelScene();
  view->Redraw();
  EXPECT_EQ(host.TakeLog(),
            "centre-view1@12,34 centre-view1@5,6 reset-camera1 result-scene1 model-scene1 redraw-view1");

  for (int k = 0; k < 16; ++k) host.camera[k] = k + 1.0;
  double record[16] = {};
  view->SaveCamera(record);
  EXPECT_EQ(record[15], 16.0);
  record[3] = 0.0;
  view->RestoreCamera(record);
  EXPECT_EQ(host.camera[3], 0.0);
  EXPECT_EQ(host.TakeLog(), "set-camera1");

  // Without a camera the caller's record stays as it was.
  host.hasCamera = false;
  double untouched[16];
  for (double& v : untouched) v = -7.0;
  view->SaveCamera(untouched);
  EXPECT_EQ(untouched[0], -7.0);
  tool.RemoveAllDocs();
}

TEST_F(pmMetaFramework, MouseFormsReachAnAnalysisThatOverridesThePlainForm) {
  CountedTool tool(&host, &deaths);
  host.views[docA] = {view0};
  auto* view = static_cast<CountedView*>(tool.CreateToolDoc(docA)->GetViewAt(0));
  pmMetaView* base = view;
  base->OnProbe(0x0001u, 40, 50);
  base->OnProbe(QPoint(1, 2));
  ASSERT_EQ(view->probes.size(), 2u);
  EXPECT_EQ(view->probes[0], QPoint(40, 50));
  EXPECT_EQ(view->probes[1], QPoint(1, 2));
  EXPECT_EQ(base->OnAreaSelected(QPoint(0, 0), QPoint(9, 9)), 0);
}

TEST_F(pmMetaFramework, ToolWithoutHostFindsNoActivePart) {
  PlainTool tool(nullptr);
  tool.CreateToolDoc(docA);
  EXPECT_EQ(tool.GetActiveDoc(), nullptr);
  EXPECT_EQ(tool.GetDocAt(0)->GetActiveView(), nullptr);
  EXPECT_EQ(tool.GetDocAt(0)->GetSession(), nullptr);
  tool.RemoveAllDocs();
}

}  // namespace
