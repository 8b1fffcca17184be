// The Thickness Checker's debug window as a run makes it: only with "Show_Debug_UI" in the debug
// settings, once per document, minimised, hidden by the reset, destroyed with the document part;
// after Escape the next run makes a new one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

#include "common/vdDebugLog.h"
#include "dialogs/vdDebugToolDlg.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "framework/vdToolRegistryHost.h"
#include "thickness/tckDoc.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

class Host : public vdToolRegistryHost {
 public:
  CTarvixDoc* GetActiveDoc() override { return activeDoc; }
  rwtklHandle GetDocumentSession(CTarvixDoc* doc) override { return doc ? doc->GetSession() : nullptr; }
  CTarvixDoc* activeDoc = nullptr;
};

class tckDebugWindowGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(dir.isValid());
    vdSetProgramFolder(dir.path());
    vdDialog::SetModalRunner([](vdDialog&) { return 1; });  // the method question: Calculate
  }
  void TearDown() override {
    tools.reset();
    doc.reset();
    vdLogClose();
    vdDialog::SetModalRunner(nullptr);
    vdSetProgramFolder(QString());
  }
  void DebugSettings(const QByteArray& third) {
    QFile settings(dir.filePath("debug.hvs"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(dir.path().toUtf8() + "\n\n" + third + "\n");
  }
  void Open() {
    const QString path = dir.filePath("plate.vd");
    ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(10, 10, 1), path.toStdString()));
    doc = std::make_unique<CTarvixDoc>();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    tools = std::make_unique<vdToolRegistry>(&host);
    vdCreateAnalysisTools(&host, tools.get());
    tools->AddToolDocs(doc.get());
    host.activeDoc = doc.get();
    checker = static_cast<tckDoc*>(tools->GetToolAt(0)->FindDoc(doc.get()));
    ASSERT_NE(checker, nullptr);
  }
  void Run() { EXPECT_TRUE(tools->OnCommand(vdToolCommand::ThicknessChecker)); }

  QTemporaryDir dir;
  Host host;
  std::unique_ptr<CTarvixDoc> doc;
  std::unique_ptr<vdToolRegistry> tools;
  tckDoc* checker = nullptr;
  vdMessageRecorder messages;
};

TEST_F(tckDebugWindowGui, OnlyShowDebugUiMakesTheWindow) {
  DebugSettings("");
  Open();
  Run();
  EXPECT_EQ(vdDebugToolDlg::Find(checker), nullptr);
}

TEST_F(tckDebugWindowGui, FirstRunMakesItMinimisedGoFillsTheListsResetHidesIt) {
  DebugSettings("Show_Debug_UI");
  Open();
  Run();
  QPointer<vdDebugToolDlg> d = vdDebugToolDlg::Find(checker);
  ASSERT_FALSE(d.isNull());
  EXPECT_TRUE(d->isMinimized());
  EXPECT_EQ(d->GetBody(), rwtklGetBody(doc->GetSession(), 0));
  d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFaceIdEdit)->setText("0");
  d->GetDlgItemAs<QLineEdit>(vdDebugToolDlg::kFacetIdEdit)->setText("0");
  d->OnGo();
  ASSERT_NE(d->GetPickedFacet(), nullptr);
  EXPECT_FALSE(d->TriangleLines().isEmpty());
  EXPECT_FALSE(d->AlgorithmLines().isEmpty());
  Run();  // Ctrl+T again closes the tool: the reset hides the window
  EXPECT_FALSE(d->isVisible());
  Run();
  EXPECT_EQ(vdDebugToolDlg::Find(checker), d.data()) << "one window per document";
  // Closing the document with the window open deletes it with the document part.
  tools.reset();
  EXPECT_TRUE(d.isNull());
}

TEST_F(tckDebugWindowGui, EscapeThenANewRunThenClosingTheDocument) {
  DebugSettings("show_debug_ui");
  Open();
  Run();
  QPointer<vdDebugToolDlg> d = vdDebugToolDlg::Find(checker);
  ASSERT_FALSE(d.isNull());
  d->reject();  // Escape
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(d.isNull());
  Run();  // closes the tool (reset with no window)
  Run();  // a new run makes a new window
  QPointer<vdDebugToolDlg> again = vdDebugToolDlg::Find(checker);
  EXPECT_FALSE(again.isNull());
  tools.reset();
  doc.reset();
  EXPECT_TRUE(again.isNull());
}

}  // namespace
