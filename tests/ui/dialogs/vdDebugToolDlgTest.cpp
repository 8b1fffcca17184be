// The Thickness Checker's debug window on the offscreen platform: one window per owner shown
// minimised, Go and Clear on a plate, the saved text's layout, Escape and the owner's end.
#include "dialogs/vdDebugToolDlg.h"

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"
#include "vdUiTestApp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Exercises the debug window that vdDebugToolDlg keeps for each owner, with the address of m_owner
// as the key. SetUp fills a session with a 10 by 10 by 1 plate and takes its first body, on which
// the tests then pick facets. A face and a facet typed into the edits become the picked facet
// through Go, and that pick feeds the two lists, the redraw requests and the saved text. The
// window works on the session's body, so it has to be destroyed before the session.
class vdDebugToolDlgGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    rwtklCreateSession(&m_session);
    // Stops the test if the plate produced nothing, before the body is fetched from an empty
    // session.
    ASSERT_GT(vdtest::FillSession(&m_session, vdtest::MakePlate(10, 10, 1)), 0);
    m_body = rwtklGetBody(&m_session, 0);
    ASSERT_NE(m_body, nullptr);
  }
  void TearDown() override {
    // The window goes first because it was given the body and may hold a picked facet, both
    // belonging to the session. The call is also made after tests that have already destroyed
    // their window, so it must accept an owner without one.
    vdDebugToolDlg::DestroyFor(&m_owner);
    rwtklDestroySession(&m_session);
  }
  // A window closed with Escape is deleted later, by an event that a running event loop would
  // deliver. The tests run no such loop, so they send the pending deletions themselves.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  static QListWidget* List(vdDebugToolDlg* d, int id) { return d->GetDlgItemAs<QListWidget>(id); }

  rwtklSession* m_session = nullptr;
  rwtklLibBody* m_body = nullptr;
  // Only the address matters; it identifies the owner, and the number is not used.
  int m_owner = 0;
};

TEST_F(vdDebugToolDlgGui, FirstRunMakesOneMinimisedWindowPerOwner) {
  vdDebugToolDlg* d = vdDebugToolDlg::ShowFor(&m_owner, m_body);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isMinimized());
  EXPECT_EQ(d->GetTemplateId(), 131);
  EXPECT_EQ(d->windowTitle(), QString());
  EXPECT_EQ(vdDebugToolDlg::ShowFor(&m_owner, m_body), d) << "a second run keeps the window";
  EXPECT_EQ(d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFaceIdEdit)->text(), "1");
  EXPECT_EQ(d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFacetIdEdit)->text(), "1");
  // Hiding keeps the window alive, which is why d can still be asked on the next line.
  vdDebugToolDlg::HideFor(&m_owner);
  EXPECT_FALSE(d->isVisible());
}

TEST_F(vdDebugToolDlgGui, GoFillsBothListsClearEmptiesThem) {
  vdDebugToolDlg* d = vdDebugToolDlg::ShowFor(&m_owner, m_body);
  rwtklLibFacet* first = m_body->GetFace(0)->GetFacet(0);
  d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFaceIdEdit)->setText("0");
  // The facet is named by the id it reports, read from the mesh, so the test does not assume that
  // the id equals its position 0.
  d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFacetIdEdit)->setText(QString::number(first->GetId()));
  d->GetDlgItemAs<QPushButton>(vdDebugToolDlg::kGoId)->click();
  EXPECT_EQ(d->GetPickedFacet(), first);
  // The counts are lower bounds, so further detail lines may be added. The facet id, however, is
  // expected in the third row.
  EXPECT_GT(List(d, vdDebugToolDlg::kTriangleListId)->count(), 5);
  EXPECT_GT(List(d, vdDebugToolDlg::kAlgorithmListId)->count(), 2);
  EXPECT_EQ(List(d, vdDebugToolDlg::kTriangleListId)->item(2)->text(), QStringLiteral("Facet ID: %1").arg(first->GetId()));
  d->GetDlgItemAs<QPushButton>(vdDebugToolDlg::kClearId)->click();
  EXPECT_EQ(d->GetPickedFacet(), nullptr);
  EXPECT_EQ(List(d, vdDebugToolDlg::kTriangleListId)->count(), 0);
}

// Follows one window through a chain of actions and checks after each whether a redraw was
// requested and how the three boxes stand.
TEST_F(vdDebugToolDlgGui, EveryChangeOfABoxOrOfThePickedFacetAsksForARedraw) {
  vdDebugToolDlg* d = vdDebugToolDlg::ShowFor(&m_owner, m_body);
  int redraws = 0;
  d->SetRedrawHandler([&] { ++redraws; });
  auto box = [d](int id) { return d->GetDlgItemAs<QCheckBox>(id); };
  // Calls OnGo directly after filling the edits; the button itself is covered by the test of the
  // lists.
  auto go = [d](const char* face, int facet) {
    d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFaceIdEdit)->setText(face);
    d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFacetIdEdit)->setText(QString::number(facet));
    d->OnGo();
  };
  const int id = m_body->GetFace(0)->GetFacet(0)->GetId();
  // ray, tessellation and mid are the states expected after act, not before it.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool redraw;
    int ray, tessellation, mid;
  };
  // The order of the rows matters, as each starts from the state the last one left. Going outside
  // the body asks for no redraw, yet the Clear after it does, so the failed Go has kept the
  // earlier pick. The second Clear finds nothing picked and stays quiet.
  const Step steps[] = {
      {"Show Ray/Sphere on", [&] { box(vdDebugToolDlg::kShowRaySphereId)->click(); }, true, 1, 0, 0},
      {"Show Tessellation on", [&] { box(vdDebugToolDlg::kShowTessellationId)->click(); }, true, 1, 1, 0},
      {"Show Mid-Surface on", [&] { box(vdDebugToolDlg::kShowMidSurfaceId)->click(); }, true, 1, 1, 1},
      {"Show Ray/Sphere off", [&] { box(vdDebugToolDlg::kShowRaySphereId)->click(); }, true, 0, 1, 1},
      {"Go on a facet", [&] { go("0", id); }, true, 0, 1, 1},
      {"Go outside the body", [&] { go("9999", 0); }, false, 0, 1, 1},
      {"Clear", [&] { d->OnClear(); }, true, 0, 1, 1},
      {"Clear with nothing picked", [&] { d->OnClear(); }, false, 0, 1, 1},
      {"Go on the facet again", [&] { go("0", id); }, true, 0, 1, 1},
      {"the body goes", [&] { d->SetBody(nullptr); }, true, 0, 1, 1},
  };
  for (const Step& step : steps) {
    const int before = redraws;
    step.act();
    // Tests for at least one request, since an action may ask for more than one redraw.
    EXPECT_EQ(redraws > before, step.redraw) << step.what;
    EXPECT_EQ(d->GetShowRaySphere(), step.ray) << step.what;
    EXPECT_EQ(d->GetShowTessellation(), step.tessellation) << step.what;
    EXPECT_EQ(d->GetShowMidSurface(), step.mid) << step.what;
  }
  // The last step took the body away, and a pick must not outlast the body its facet belongs to.
  EXPECT_EQ(d->GetPickedFacet(), nullptr);
  // Escape with a picked facet: the hidden window's drawing goes from the views.
  d->SetBody(m_body);
  go("0", id);
  ASSERT_NE(d->GetPickedFacet(), nullptr);
  const int before = redraws;
  // Turns null when the window is destroyed, while the plain pointer d would be left dangling.
  QPointer<vdDebugToolDlg> gone = d;
  d->reject();
  EXPECT_GT(redraws, before);
  // reject hides the window at once but leaves the deletion to Flush, so the hidden state has to
  // be checked before it.
  EXPECT_TRUE(gone->isHidden());
  Flush();
  EXPECT_TRUE(gone.isNull());
}

// The cases spoil one field at a time: a face below and above the range, then a facet below and
// above it on face 0, then text that is no number. Nothing is picked beforehand, so a null pick
// means that none of them selected anything.
TEST_F(vdDebugToolDlgGui, GoIgnoresAFaceOrFacetOutsideTheBody) {
  vdDebugToolDlg* d = vdDebugToolDlg::ShowFor(&m_owner, m_body);
  const struct {
    const char* face;
    const char* facet;
  } cases[] = {{"-1", "0"}, {"9999", "0"}, {"0", "-5"}, {"0", "999999"}, {"x", "0"}};
  for (const auto& c : cases) {
    d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFaceIdEdit)->setText(c.face);
    d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFacetIdEdit)->setText(c.facet);
    d->OnGo();
    EXPECT_EQ(d->GetPickedFacet(), nullptr) << c.face << "/" << c.facet;
  }
}

TEST_F(vdDebugToolDlgGui, SaveWritesTheLayout) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tri.txt");
  // Must be in place before Save is clicked. It checks what the window asks for and answers with a
  // path in the temporary folder.
  vdScopedFileDialog files([&](const vdFileDialogRequest& r, QString* chosen) {
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.defaultExtension, "txt");
    EXPECT_EQ(r.initialFolder, "TriangleData");
    *chosen = path;
    return true;
  });
  vdDebugToolDlg* d = vdDebugToolDlg::ShowFor(&m_owner, m_body);
  d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFaceIdEdit)->setText("0");
  d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFacetIdEdit)->setText(QString::number(m_body->GetFace(0)->GetFacet(0)->GetId()));
  // Picks a facet first, so that there are details to save.
  d->OnGo();
  d->GetDlgItemAs<QPushButton>(vdDebugToolDlg::kSaveId)->click();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // The detail lines come from the window's own methods, so this test fixes the headings, the
  // order and the line breaks, not the wording of the details.
  QString expected = "Selected Triangle Details:\n--------------------------\n";
  for (const QString& l : d->TriangleLines()) expected += l + "\n";
  // The last triangle line already ends its row, so these two breaks leave two empty lines before
  // the second heading.
  expected += "\n\nAlgorithm Related Details:\n--------------------------\n";
  for (const QString& l : d->AlgorithmLines()) expected += l + "\n";
  EXPECT_EQ(text, expected);
}

TEST_F(vdDebugToolDlgGui, EscapeDestroysTheWindowAndTheNextRunMakesANewOne) {
  QPointer<vdDebugToolDlg> d = vdDebugToolDlg::ShowFor(&m_owner, m_body);
  // The window starts minimised; it is restored so that the key reaches it as it would for a user.
  d->showNormal();
  QTest::keyClick(d.data(), Qt::Key_Escape);
  Flush();
  EXPECT_TRUE(d.isNull());
  // The owner's entry must go together with the window, or the next ShowFor would hand out a
  // deleted one.
  EXPECT_EQ(vdDebugToolDlg::Find(&m_owner), nullptr);
  vdDebugToolDlg::HideFor(&m_owner);  // the owner's reset finds nothing
  vdDebugToolDlg* again = vdDebugToolDlg::ShowFor(&m_owner, m_body);
  ASSERT_NE(again, nullptr);
  vdDebugToolDlg::DestroyFor(&m_owner);
  EXPECT_EQ(vdDebugToolDlg::Find(&m_owner), nullptr);
}

TEST_F(vdDebugToolDlgGui, CloseBoxDoesNothingOwnerEndDestroys) {
  QPointer<vdDebugToolDlg> d = vdDebugToolDlg::ShowFor(&m_owner, m_body);
  d->showNormal();
  // close() is refused and the window stays visible, unlike with Escape.
  d->close();
  EXPECT_TRUE(d->isVisible());
  vdDebugToolDlg::DestroyFor(&m_owner);
  // No Flush is needed here: DestroyFor deletes at once. TearDown relies on this, as it destroys
  // the session straight afterwards.
  EXPECT_TRUE(d.isNull());
}

}  // namespace
