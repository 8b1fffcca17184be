// The Create Plane dialog and the section-plane panel on the offscreen platform: strict and lenient
// point reading (also under a comma-decimal locale), picks that make no plane, Cancel after a mode
// change, stepping with its refusals, the stored step, the resolution, the slider, Change and
// Cancel, the three-point command, the plane state record and states no panel writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstring>
#include <array>
#include <functional>
#include <memory>

#include "common/vdUtils.h"
#include "dialogs/vdCreateSectionPlaneDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistryHost.h"
#include "io/rwtklImpExpData.h"
#include "panels/vdPanelDlgSectionPlane.h"
#include "plane/vdSectionPlane.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// Lets code that knows just the document reach its session; a null document gives a null session.
class Host : public vdToolRegistryHost {
 public:
  CTarvixDoc* GetActiveDoc() override { return nullptr; }
  rwtklHandle GetDocumentSession(CTarvixDoc* doc) override { return doc ? doc->GetSession() : nullptr; }
};

// The least a tool document needs behind it: a fixed name and a command that does nothing.
class Tool : public pmMetaTool {
 public:
  using pmMetaTool::pmMetaTool;
  QString GetName() override { return QStringLiteral("Section Thickness"); }
  void RunCommand(int) override {}
};

// A tool document that records what the panel asks of it.
class Doc : public pmMetaDoc {
 public:
  Doc(pmMetaTool* tool, CTarvixDoc* doc) : pmMetaDoc(tool, doc) {}
  bool HasResults() override { return results; }
  void SetHasResults(bool on) override { results = on; }
  void OnSectionPlaneChanged(intptr_t) override { ++planeChanges; }
  // Counts failed attempts too, and a failure also clears results that were there before.
  bool ComputeTimed() override {
    ++computations;
    results = computeSucceeds;
    return results;
  }
  bool results = false;
  bool computeSucceeds = true;
  int planeChanges = 0;
  int computations = 0;
};

// Opens a small box as a real model and puts a recording document over it. Most tests act on the
// Create Plane dialog through Dlg() and read the resulting plane back from the panel through
// Origin() and Normal().
class SectionPlaneGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(dir.isValid());
    // The registry is redirected into the temporary directory before a panel exists, so a step
    // stored by one test does not reach the next.
    vdRegistry::UseFile(dir.filePath("registry.ini"));
    const QString path = dir.filePath("box.vd");
    // The box (0,0,0)-(10,20,30): centre (5, 10, 15), half diagonal sqrt(1400) / 2.
    ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeBox(10, 20, 30), path.toStdString()));
    model = std::make_unique<CTarvixDoc>();
    ASSERT_TRUE(model->OnOpenDocument(path));
    tool = std::make_unique<Tool>(&host);
    doc = std::make_unique<Doc>(tool.get(), model.get());
  }
  void TearDown() override {
    // Released from the user to the used: the panel works on the document, and the document on the
    // model.
    panel.reset();
    doc.reset();
    model.reset();
    vdRegistry::UseFile(QString());
  }
  // Builds the panel at first use, so a test can prepare the document beforehand. Later calls
  // return the same panel.
  vdPanelDlgSectionPlane& Panel() {
    if (!panel) {
      panel = std::make_unique<vdPanelDlgSectionPlane>(doc.get());
      panel->EnsureInitialized();
    }
    return *panel;
  }
  vdCreateSectionPlaneDlg& Dlg() { return *Panel().GetCreatePlaneDlg(); }
  std::array<double, 3> Origin() {
    // NaN is unequal to everything, itself included, so a coordinate the panel failed to write
    // makes the comparison fail.
    std::array<double, 3> o{NAN, NAN, NAN};
    Panel().GetPlanePoint(o.data());
    return o;
  }
  std::array<double, 3> Normal() {
    std::array<double, 3> n{NAN, NAN, NAN};
    Panel().GetPlaneNormal(n.data());
    return n;
  }

  QTemporaryDir dir;
  // Declared before the tool, which is built over it, so it is destroyed after the tool.
  Host host;
  std::unique_ptr<pmMetaTool> tool;
  std::unique_ptr<CTarvixDoc> model;
  std::unique_ptr<Doc> doc;
  std::unique_ptr<vdPanelDlgSectionPlane> panel;
  // One recorder serves the whole test, hence the Clear calls before steps whose message is
  // checked.
  vdMessageRecorder messages;
};

TEST_F(SectionPlaneGui, StrictReadingAcceptsPlainDecimalsOnly) {
  // Blanks around a number are accepted. Refused are exponents, a wrong number of coordinates, a
  // minus inside or without digits, a second point, letters, and decimal commas with semicolons
  // between the coordinates.
  const struct {
    const char* text;
    bool ok;
    float p[3];
  } cases[] = {
      {"1.5, -2, 3", true, {1.5f, -2.0f, 3.0f}},
      {" 0 ,0, 0 ", true, {0, 0, 0}},
      {"1e3, 0, 0", false, {}},
      {"1, 2", false, {}},
      {"1, 2, 3, 4", false, {}},
      {"1-2, 0, 0", false, {}},
      {"1..5, 0, 0", false, {}},
      {"-, 0, 0", false, {}},
      {"a, 0, 0", false, {}},
      {"1,5; 0; 0", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    messages.Clear();
    // The 9s show that a refused text leaves the caller's point alone.
    float p[3] = {9, 9, 9};
    EXPECT_EQ(vdCreateSectionPlaneDlg::ReadPointStrict(QString::fromLatin1(c.text), p), c.ok);
    if (c.ok) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i], c.p[i]);
      EXPECT_EQ(messages.Count(), 0u);
    } else {
      EXPECT_EQ(p[0], 9.0f);
      EXPECT_EQ(messages.LastText(), vdLoadString(133));
    }
  }
}

TEST_F(SectionPlaneGui, StrictReadingIgnoresACommaDecimalLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns a pointer to storage that a later call may overwrite, so the name is copied
  // before the locale is switched.
  const std::string saved = old ? old : "C";
  // The second name is a fallback for systems without the first. Where neither is installed the C
  // locale stays as it was, and just the Qt default locale below is German.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "de_DE");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  float p[3] = {0, 0, 0};
  const bool ok = vdCreateSectionPlaneDlg::ReadPointStrict(QStringLiteral("1.5, 2.25, -3.5"), p);
  // Both locales are restored before the ASSERT, so a failure cannot leave later tests with
  // decimal commas.
  std::setlocale(LC_NUMERIC, saved.c_str());
  QLocale::setDefault(QLocale::c());
  ASSERT_TRUE(ok);
  EXPECT_EQ(p[0], 1.5f);
  EXPECT_EQ(p[1], 2.25f);
  EXPECT_EQ(p[2], -3.5f);
}

TEST_F(SectionPlaneGui, ANewPanelShowsTheXYPlaneThroughTheModelCentre) {
  EXPECT_EQ(Origin(), (std::array<double, 3>{5, 10, 15}));
  EXPECT_EQ(Normal(), (std::array<double, 3>{0, 0, 1}));
  QString type, resolution;
  Panel().GetPlaneTypeText(&type);
  Panel().GetResolutionName(&resolution);
  EXPECT_EQ(type, QStringLiteral("XY Plane"));
  EXPECT_EQ(resolution, QStringLiteral("Medium"));
  // The registry file is new, so this is the default step and not a stored one.
  EXPECT_EQ(Panel().GetOffsetStep(), 10.0f);
  float offset = -1;
  Panel().GetOffset(&offset);
  EXPECT_EQ(offset, 0.0f);
}

TEST_F(SectionPlaneGui, PicksThatMakeNoPlaneAreRefusedAndStartAgain) {
  const struct {
    const char* name;
    float p[3][3];
  } cases[] = {
      {"Point 1 = Point 3", {{1, 1, 1}, {2, 1, 1}, {1, 1, 1}}},
      {"Point 2 = Point 3", {{1, 1, 1}, {2, 1, 1}, {2, 1, 1}}},
      {"on one line", {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    Dlg().SelectMode(4);
    // SelectMode is followed by the handler throughout these tests, which stands for the user's
    // choice in the combo box.
    Dlg().OnPlaneModeChanged(4);
    for (int k = 0; k < 3; ++k) {
      Dlg().SetCurrentPointIndex(k);
      Dlg().AddPickedPoint(c.p[k]);
    }
    EXPECT_EQ(messages.LastText(), vdLoadString(61562));
    // A refusal drops all three picks, not just the offending one: the edits are emptied and
    // picking restarts at Point 1.
    EXPECT_TRUE(Dlg().GetPickedPoints().empty());
    for (int e = 0; e < 3; ++e) EXPECT_TRUE(Dlg().GetEdit(e)->text().isEmpty());
    EXPECT_EQ(Dlg().GetCurrentPointIndex(), 0);
  }
  // The same through SetPickedPoint, which checks every pair (Point 2 = Point 3 too).
  messages.Clear();
  Dlg().OnPlaneModeChanged(4);
  const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
  // Null leaves Points 2 and 3 out, so they can be picked separately below.
  Dlg().SetPlanePoints(a, nullptr, nullptr);
  Dlg().SetCurrentPointIndex(1);
  Dlg().SetPickedPoint(b);
  Dlg().SetCurrentPointIndex(2);
  Dlg().SetPickedPoint(b);
  EXPECT_EQ(messages.LastText(), vdLoadString(61562));
}

TEST_F(SectionPlaneGui, ThreePointsMakeTheirPlaneAndCancelAfterAModeChangeGoesBack) {
  Dlg().SelectMode(4);
  Dlg().OnPlaneModeChanged(4);
  const float p[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (int k = 0; k < 3; ++k) {
    Dlg().SetCurrentPointIndex(k);
    Dlg().AddPickedPoint(p[k]);
  }
  ASSERT_TRUE(Dlg().OnOk());
  // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1).
  EXPECT_EQ(Normal(), (std::array<double, 3>{0, 0, 1}));
  QString type;
  Panel().GetPlaneTypeText(&type);
  EXPECT_EQ(type, QStringLiteral("Three Point"));
  EXPECT_EQ(Dlg().GetPickedPoints().size(), 3u);

  // Back to XY through the centre, then Change, Three Point and Cancel: XY again, points 2 and 3 off.
  Dlg().SelectMode(0);
  Dlg().OnPlaneModeChanged(0);
  ASSERT_TRUE(Dlg().OnOk());
  // OnChange marks the state Cancel returns to, here the XY plane just confirmed, not the earlier
  // three-point plane.
  Panel().OnChange();
  Dlg().SelectMode(4);
  Dlg().OnPlaneModeChanged(4);
  Dlg().OnCancel();
  EXPECT_EQ(Dlg().GetMode(), 0);
  // The edits for Points 2 and 3 belong to the three-point mode and have to be disabled again with
  // it.
  EXPECT_FALSE(Dlg().GetEdit(1)->isEnabled());
  EXPECT_FALSE(Dlg().GetEdit(2)->isEnabled());
  EXPECT_EQ(Origin(), (std::array<double, 3>{5, 10, 15}));
  EXPECT_EQ(Normal(), (std::array<double, 3>{0, 0, 1}));
}

TEST_F(SectionPlaneGui, ChangeThenCancelBringsBackThePlaneAndItsResults) {
  doc->results = true;
  Panel().OnChange();
  Dlg().SelectMode(1);
  Dlg().OnPlaneModeChanged(1);  // rebuilds: results off
  EXPECT_FALSE(doc->results);
  Dlg().OnCancel();
  EXPECT_EQ(Normal(), (std::array<double, 3>{0, 0, 1}));
  EXPECT_FALSE(doc->results);  // "Change" cleared the flag that results had been shown
  // Results shown when the plane is rebuilt inside Change come back at Cancel.
  Panel().OnChange();
  // Set after OnChange this time, so the results are present when the rebuild for mode 2 clears
  // them, and Cancel can bring them back.
  doc->results = true;
  Dlg().OnPlaneModeChanged(2);
  Dlg().OnCancel();
  EXPECT_TRUE(doc->results);
}

TEST_F(SectionPlaneGui, StepsMoveThePlaneAndRefuseBadSteps) {
  Panel().SetOffsetStepText(QStringLiteral("5"));
  // The step text is read when the plane moves. From the centre z = 15 one step of 5 leads to 20;
  // the two steps back end at 10, offset -5.
  EXPECT_TRUE(Panel().StepPlane(1));
  EXPECT_EQ(Origin()[2], 20.0);
  float offset = 0;
  Panel().GetOffset(&offset);
  EXPECT_EQ(offset, 5.0f);
  EXPECT_TRUE(Panel().StepPlane(-1));
  EXPECT_TRUE(Panel().StepPlane(-1));
  Panel().GetOffset(&offset);
  EXPECT_EQ(offset, -5.0f);
  EXPECT_GE(doc->planeChanges, 3);

  const struct {
    const char* text;
    unsigned message;
  } refused[] = {{"abc", 62015}, {"0", 62013}, {"-1", 62013}, {"1000.5", 62014}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text);
    messages.Clear();
    Panel().SetOffsetStepText(QString::fromLatin1(r.text));
    EXPECT_FALSE(Panel().StepPlane(1));
    EXPECT_EQ(messages.LastText(), vdLoadString(r.message));
    // A refused step falls back to the last good one, and the edit shows it again with two
    // decimals.
    EXPECT_EQ(Panel().GetOffsetStep(), 5.0f);
    EXPECT_EQ(Panel().GetStepEdit()->text(), QStringLiteral("5.00"));
    EXPECT_EQ(Origin()[2], 10.0);
  }
  // 1000 is accepted, but leaves the model cube: 61668 and the plane stays.
  messages.Clear();
  Panel().SetOffsetStepText(QStringLiteral("1000"));
  EXPECT_FALSE(Panel().StepPlane(1));
  EXPECT_EQ(messages.LastText(), vdLoadString(61668));
  EXPECT_EQ(Origin()[2], 10.0);
  // The step itself is within its limit and is kept, although the move it was meant for was
  // refused.
  EXPECT_EQ(Panel().GetOffsetStep(), 1000.0f);
}

TEST_F(SectionPlaneGui, TheStepIsStoredAndAStoredStepOutOfRangeGivesTen) {
  Panel().SetOffsetStepText(QStringLiteral("2.5"));
  // The step reaches the registry through a move of the plane; setting the text is not what is
  // checked here.
  EXPECT_TRUE(Panel().StepPlane(1));
  QString stored;
  ASSERT_TRUE(vdRegReadString(vdHKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Halvorn Software\\Vandrel"),
                              QStringLiteral("OffSet"), &stored));
  EXPECT_EQ(stored, QStringLiteral("2.5"));
  EXPECT_EQ(vdPanelDlgSectionPlane::ReadStoredStep(), 2.5f);
  // "nan" and "inf" are the subtle cases, because common number parsers accept them. NaN also
  // makes every ordered comparison false, so a plain check for too small or too large would let it
  // through.
  for (const char* bad : {"0", "-3", "1000.5", "abc", "nan", "inf"}) {
    SCOPED_TRACE(bad);
    // The value comes before the key and the entry name here, whereas reading takes key and entry
    // name first.
    vdRegWriteString(vdHKEY_CURRENT_USER, QString::fromLatin1(bad), QStringLiteral("SOFTWARE\\Halvorn Software\\Vandrel"),
                     QStringLiteral("OffSet"));
    EXPECT_EQ(vdPanelDlgSectionPlane::ReadStoredStep(), 10.0f);
  }
}

TEST_F(SectionPlaneGui, ResolutionStepWithoutACameraUsesHalfTheModelDiagonal) {
  // Half the diagonal of the box is sqrt(1400) / 2, about 18.71. The factors are percentages of
  // it, so Medium gives 0.0004 * 18.71, about 0.0075.
  const double half = std::sqrt(10.0 * 10 + 20 * 20 + 30 * 30) / 2;
  const struct {
    int level;
    double factor;
    const char* name;
  } cases[] = {{1, 0.08, "Coarse"}, {2, 0.04, "Medium"}, {3, 0.02, "Fine"}};
  for (const auto& c : cases) {
    Panel().SetResolutionLevel(c.level);
    EXPECT_NEAR(Panel().GetResolutionStep(), c.factor / 100 * half, 1e-15);
    QString name;
    Panel().GetResolutionName(&name);
    EXPECT_EQ(name, QString::fromLatin1(c.name));
  }
}

TEST_F(SectionPlaneGui, ReleasingTheSliderClearsTheResultsAndCalculateComputesOnce) {
  doc->results = true;
  Panel().OnSliderReleased();
  EXPECT_FALSE(doc->results);
  Panel().OnCalculate();
  EXPECT_EQ(doc->computations, 1);
  // The first calculation set the results, so the counter has to stay at one.
  Panel().OnCalculate();  // results present: nothing
  EXPECT_EQ(doc->computations, 1);
  // A failed computation leaves the panel (and its Calculate button) on show.
  doc->results = false;
  doc->computeSucceeds = false;
  Panel().show();
  Panel().Apply();
  EXPECT_EQ(doc->computations, 2);
  EXPECT_TRUE(Panel().isVisible());
}

TEST_F(SectionPlaneGui, ThePlaneStateRoundTripsAndStatesNoPanelWritesGiveTheDefault) {
  Dlg().SelectMode(4);
  Dlg().OnPlaneModeChanged(4);
  // The points lie at z = 1, away from the centre at z = 15, so a restored plane cannot be
  // mistaken for the default one.
  const float p[3][3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  for (int k = 0; k < 3; ++k) {
    Dlg().SetCurrentPointIndex(k);
    Dlg().AddPickedPoint(p[k]);
  }
  ASSERT_TRUE(Dlg().OnOk());
  Panel().SetResolutionLevel(3);
  rwtklImpExpData record;
  Panel().SaveState(&record);
  // A second panel on the same document starts with its own defaults, so what it shows after
  // RestoreState comes from the record.
  vdPanelDlgSectionPlane other(doc.get());
  other.EnsureInitialized();
  other.RestoreState(&record);
  EXPECT_EQ(other.GetCreatePlaneDlg()->GetMode(), 4);
  EXPECT_EQ(other.GetSlider()->value(), 3);
  float q[3][3];
  other.GetCreatePlaneDlg()->GetPlanePoints(q[0], q[1], q[2]);
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q[k][i], p[k][i]);

  // These write straight into the record's bytes: the mode is an integer at 0, the slider position
  // an integer at 40, and the offsets 8 and 36 between them hold point coordinates. memcpy avoids
  // any demand on alignment.
  const auto putInt = [&](int at, int32_t v) { std::memcpy(record.m_section->m_partB + at, &v, 4); };
  const auto putFloat = [&](int at, float v) { std::memcpy(record.m_section->m_partB + at, &v, 4); };
  const struct {
    const char* name;
    std::function<void()> spoil;
  } bad[] = {
      {"mode 5", [&] { putInt(0, 5); }},
      {"mode -1", [&] { putInt(0, -1); }},
      {"slider 0", [&] { putInt(40, 0); }},
      {"slider 4", [&] { putInt(40, 4); }},
      {"NaN point", [&] { putFloat(8, NAN); }},
      {"infinite point", [&] { putFloat(36, INFINITY); }},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    // Saving again undoes the previous damage, so each round has a single bad entry.
    Panel().SaveState(&record);
    b.spoil();
    vdPanelDlgSectionPlane restored(doc.get());
    restored.EnsureInitialized();
    restored.RestoreState(&record);
    // One bad entry discards the whole record. With slider 0 the stored mode 4 was still valid,
    // yet the panel shows mode 0, Medium and the model centre.
    EXPECT_EQ(restored.GetCreatePlaneDlg()->GetMode(), 0);
    EXPECT_EQ(restored.GetSlider()->value(), 2);
    float c[3];
    restored.GetCreatePlaneDlg()->GetPlanePoints(c, nullptr, nullptr);
    EXPECT_EQ(c[0], 5.0f);
    EXPECT_EQ(c[1], 10.0f);
    EXPECT_EQ(c[2], 15.0f);
  }
}

TEST_F(SectionPlaneGui, PicksFollowTheDialogsOwnFocusMovesAndTheEditsFocus) {
  // Three picks in a row fill Point 1, 2 and 3: the dialog moves its own focus (and with it the
  // current point) after each, also while it is hidden and gets no focus events.
  ASSERT_FALSE(Dlg().isVisible());
  Dlg().SelectMode(4);
  Dlg().OnPlaneModeChanged(4);
  EXPECT_EQ(Dlg().GetCurrentPointIndex(), 0);
  const float p[3][3] = {{0, 0, 3}, {4, 0, 3}, {0, 5, 3}};
  for (int k = 0; k < 3; ++k) {
    // No point index is set by hand here, unlike in the tests above; the dialog has to advance it.
    Dlg().AddPickedPoint(p[k]);
    EXPECT_EQ(Dlg().GetEdit(k)->text(), vdCreateSectionPlaneDlg::FormatPoint(p[k])) << k;
    // The index goes 0, 1, 2 and then stays at 2, so a fourth pick would replace Point 3.
    EXPECT_EQ(Dlg().GetCurrentPointIndex(), k < 2 ? k + 1 : 2) << k;
  }
  EXPECT_EQ(Dlg().GetPickedPoints().size(), 3u);
  EXPECT_EQ(Normal(), (std::array<double, 3>{0, 0, 1}));  // (4, 0, 0) x (0, 5, 0), unit

  // A focus-in on an edit makes it the current point: the next pick replaces that point only.
  const struct {
    int edit;
    float q[3];
  } focus[] = {{1, {7, 0, 3}}, {0, {1, 1, 3}}, {2, {0, 9, 3}}};
  for (const auto& f : focus) {
    SCOPED_TRACE(f.edit);
    // The dialog is hidden and gets no real focus, so the event is sent to the edit directly.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(Dlg().GetEdit(f.edit), &in);
    EXPECT_EQ(Dlg().GetCurrentPointIndex(), f.edit);
    // The remainder picks the two other edits: for edit 1 these are 2 and 0. Their texts are
    // copied before the pick to prove that it leaves them alone.
    const QString others[2] = {Dlg().GetEdit((f.edit + 1) % 3)->text(), Dlg().GetEdit((f.edit + 2) % 3)->text()};
    Dlg().AddPickedPoint(f.q);
    EXPECT_EQ(Dlg().GetEdit(f.edit)->text(), vdCreateSectionPlaneDlg::FormatPoint(f.q));
    EXPECT_EQ(Dlg().GetEdit((f.edit + 1) % 3)->text(), others[0]);
    EXPECT_EQ(Dlg().GetEdit((f.edit + 2) % 3)->text(), others[1]);
  }
  // Face selection keeps filling Point 1: each pick rebuilds the plane at once.
  Dlg().SelectMode(3);
  Dlg().OnPlaneModeChanged(3);
  EXPECT_EQ(Dlg().GetCurrentPointIndex(), 0);
  // The point lies on the box's top face, z = 30.
  const float face[3] = {5, 12, 30};
  for (int k = 0; k < 2; ++k) {
    Dlg().AddPickedPoint(face);
    EXPECT_EQ(Dlg().GetCurrentPointIndex(), 0) << k;
  }
  // The second pick replaced the first instead of being added to it.
  EXPECT_EQ(Dlg().GetPickedPoints().size(), 1u);
  EXPECT_EQ(Origin(), (std::array<double, 3>{5, 12, 30}));
  const std::array<double, 3> n = Normal();  // the box's top face, whichever way it faces
  EXPECT_EQ(std::fabs(n[0]) + std::fabs(n[1]), 0.0);
  EXPECT_EQ(std::fabs(n[2]), 1.0);
}

TEST_F(SectionPlaneGui, EditsAndModeChoicesEnableOkOnlyWhenTheyDifferFromTheShownState) {
  Panel().OnChange();  // shows the dialog: XY through the centre (5, 10, 15), OK off
  ASSERT_TRUE(Dlg().isVisible());
  ASSERT_FALSE(Dlg().GetOkButton()->isEnabled());
  const struct {
    int edit;
    const char* text;
    bool enabled;
  } edits[] = {
      {0, "5.000000, 10.000000, 15.000000", false},
      {0, "5, 10, 15", false},
      {1, "", false},
      {0, "5, 10", true},  // lenient: z reads 0
      {0, "5, 10, 15.5", true},
      {2, "0, 0, 1", true},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.text);
    // Switched off before each case, so an enabled button can come only from this edit.
    Dlg().GetOkButton()->setEnabled(false);
    const QString before = Dlg().GetEdit(0)->text();
    Dlg().GetEdit(e.edit)->setText(QString::fromLatin1(e.text));
    // setText does not emit textEdited, which is reserved for typing, so the signal is sent by
    // hand.
    emit Dlg().GetEdit(e.edit)->textEdited(QString::fromLatin1(e.text));
    EXPECT_EQ(Dlg().GetOkButton()->isEnabled(), e.enabled);
    // Puts the shown text back, so each case differs from that state by one edit.
    Dlg().GetEdit(e.edit)->setText(e.edit == 0 ? before : QString());
  }
  // A mode chosen in the combo box: OK exactly when it is not the shown mode.
  const struct {
    int mode;
    bool enabled;
  } modes[] = {{4, true}, {0, false}, {1, true}, {0, false}};
  // The button is not reset between these rounds: returning to mode 0 must itself switch it off
  // after mode 4 or 1 switched it on.
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    Dlg().SelectMode(m.mode);
    // Selecting from code does not emit activated, so the user's choice is signalled explicitly.
    emit Dlg().GetCombo()->activated(m.mode);
    EXPECT_EQ(Dlg().GetOkButton()->isEnabled(), m.enabled);
  }
  Dlg().OnCancel();
  EXPECT_FALSE(Dlg().isVisible());
}

TEST_F(SectionPlaneGui, TheStepAndPlusMinusButtonsCarryTheirToolTipsAndUnits) {
  const struct {
    int id;
    int text;
  } tips[] = {{vdPanelDlgSectionPlane::kStepEdit, 61579},
              {vdPanelDlgSectionPlane::kPlus, 61580},
              {vdPanelDlgSectionPlane::kMinus, 61581}};
  for (const auto& t : tips) {
    QWidget* control = Panel().GetDlgItem(t.id);
    ASSERT_NE(control, nullptr) << t.id;
    EXPECT_EQ(control->toolTip(), vdLoadString(t.text)) << t.id;
    // A tip overwritten elsewhere comes back with the next event the panel sees.
    control->setToolTip(QString());
    QEvent any(QEvent::ToolTip);
    // The event goes to the panel, not to the control, and the panel has to renew the control's
    // tip while handling it.
    QCoreApplication::sendEvent(&Panel(), &any);
    EXPECT_EQ(control->toolTip(), vdLoadString(t.text)) << t.id;
  }
  for (int id : {vdPanelDlgSectionPlane::kOffsetUnit, vdPanelDlgSectionPlane::kStepUnit}) {
    // The cast gives null for a missing control as well as for one that is no label, so the next
    // check covers both.
    auto* label = qobject_cast<QLabel*>(Panel().GetDlgItem(id));
    ASSERT_NE(label, nullptr) << id;
    EXPECT_EQ(label->text(), QStringLiteral("mm")) << id;
  }
}

}  // namespace
