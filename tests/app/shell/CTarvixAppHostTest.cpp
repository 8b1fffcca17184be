// The application answers the framework's questions about a real document and its 3-D view:
// the analyses reach the session, the camera, the plane manipulator and the scenes only this way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "CTarvixView.h"
#include "dialogs/vdDialog.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// Each test gets a real 20 x 10 x 4 box, written to a temporary folder and opened through the
// application. The document and view pointers are borrowed: they must not be used once m_app is
// reset.
class CTarvixAppHostGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    CTarvixApp::SetSplashDelay(0);
    ASSERT_TRUE(m_dir.isValid());
    m_previousRunner = vdDialog::SetModalRunner([](vdDialog&) { return 2; });
    // Made before the application and released after it, so the recorder is there for start-up and
    // shutdown too.
    m_messages = std::make_unique<vdMessageRecorder>();
    m_app = std::make_unique<CTarvixApp>(QStringList{});
    ASSERT_TRUE(m_app->InitInstance());
    const std::string path = (m_dir.path() + QStringLiteral("/plate.vd")).toStdString();
    ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeBox(20, 10, 4), path, vdtest::VdHeader()));
    ASSERT_TRUE(m_app->OpenDocumentFile(QString::fromStdString(path)));
    m_doc = m_app->GetActiveDoc();
    m_view = m_app->GetActive3DView();
    ASSERT_NE(m_doc, nullptr);
    ASSERT_NE(m_view, nullptr);
  }
  void TearDown() override {
    m_app.reset();
    m_messages.reset();
    vdDialog::SetModalRunner(m_previousRunner);
  }

  QTemporaryDir m_dir;
  std::unique_ptr<vdMessageRecorder> m_messages;
  vdDialog::ModalRunner m_previousRunner;
  std::unique_ptr<CTarvixApp> m_app;
  CTarvixDoc* m_doc = nullptr;
  CTarvixView* m_view = nullptr;
};

TEST_F(CTarvixAppHostGui, ToolPartsReachTheDocumentsSession) {
  EXPECT_EQ(m_app->GetDocumentSession(m_doc), m_doc->GetSession());
  // A null document is a valid question and gives a null session.
  EXPECT_EQ(m_app->GetDocumentSession(nullptr), nullptr);
  pmMetaTool* checker = m_app->FindTool(QStringLiteral("Thickness Checker"));
  ASSERT_NE(checker, nullptr);
  // The tool has a part for the document as soon as it is open; no analysis has been started here.
  pmMetaDoc* part = checker->FindDoc(m_doc);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetSession(), m_doc->GetSession());
  // The model box comes from the session the part reaches.
  double box[6];
  // The box holds the three minima and then the three maxima: entries 3 and 0 span x, 20 long, and
  // entries 5 and 2 span z, 4 high.
  part->GetModelBox(box);
  EXPECT_NEAR(box[3] - box[0], 20.0, 1e-4);
  EXPECT_NEAR(box[5] - box[2], 4.0, 1e-4);
}

// The camera exists once the view has its GL context: a real display.
class CTarvixAppHostGl : public CTarvixAppHostGui {};

TEST_F(CTarvixAppHostGl, CameraOrientationRoundTrips) {
  m_view->show();
  QApplication::processEvents();
  double saved[16];
  ASSERT_TRUE(m_app->GetCameraOrientation(m_view, saved));
  // A quarter turn about z with 1, 2, 3 in the last row. Transposing it would swap the 1 at index
  // 1 with the -1 at index 4, so a mix-up of rows and columns fails the comparison.
  double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  m_app->SetCameraOrientation(m_view, turned);
  double now[16];
  ASSERT_TRUE(m_app->GetCameraOrientation(m_view, now));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(now[i], turned[i], 1e-12) << i;
  EXPECT_FALSE(m_app->GetCameraOrientation(nullptr, now));
}

TEST_F(CTarvixAppHostGui, PlaneWidgetRoundTrips) {
  const double origin[3] = {5, 2, 1};
  // The normal already has unit length, so normalising it on the way would not change the result.
  const double normal[3] = {0, 0, 1};
  m_app->SetPlaneWidget(m_view, origin, normal);
  // The arrays start at zero, so a call that returned true without filling them would fail at
  // o[0], which must be 5.
  double o[3] = {}, n[3] = {};
  ASSERT_TRUE(m_app->GetPlaneWidget(m_view, o, n));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(o[i], origin[i], 1e-9);
    EXPECT_NEAR(n[i], normal[i], 1e-9);
  }
  // Without a view there is no plane to report, and the call says so by returning false.
  EXPECT_FALSE(m_app->GetPlaneWidget(nullptr, o, n));
}

}  // namespace
