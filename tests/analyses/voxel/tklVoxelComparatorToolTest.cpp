// The Voxel Comparator's command in the application on the offscreen platform, with the input
// dialog answered in code as a user fills it: inputs it cannot use get their message and leave
// no document behind; a good pair opens one new document, framed on the inputs, with the result
// dialog at the main window's client corner; closing the document closes the dialog.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "IPlexaScene.h"
#include "dialogs/VoxResultDlg.h"
#include "dialogs/tklVoxelComparatorDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "tklVoxelTestFiles.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "voxel/tklToolVoxelComparator.h"
#include "voxel/tklVocDoc.h"

namespace {

// Runs the whole application against files in a temporary folder. Run() stores the three inputs in
// members and sends the command; the modal runner installed in SetUp types them into the input
// dialog and presses OK, so a test never waits for a user. Messages land in the recorder, and the
// tests then look at the open documents and the comparison's part.
class tklVoxelComparatorToolGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(m_dir.isValid());
    CTarvixApp::SetSplashDelay(0);
    // Removed before the application is created, so that a value left in the registry by an
    // earlier run cannot influence this one.
    vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
    // The input dialog as a user fills it; a refused OK leaves it open, and the user cancels.
    m_runner = vdDialog::SetModalRunner([this](vdDialog& d) {
      // Any other modal dialog is answered with 2, the same result as a cancel, and is not
      // counted.
      if (!dynamic_cast<tklVoxelComparatorDlg*>(&d)) return 2;
      ++m_inputDialogs;
      d.show();
      d.GetDlgItemAs<QLineEdit>(tklVoxelComparatorDlg::kCurrentPathId)->setText(m_currentPath);
      d.GetDlgItemAs<QLineEdit>(tklVoxelComparatorDlg::kBasePathId)->setText(m_basePath);
      d.GetDlgItemAs<QLineEdit>(tklVoxelComparatorDlg::kResolutionId)->setText(m_resolution);
      // Button 1 is OK. If the dialog refuses the input it is still visible after the click, and
      // the result becomes 2; otherwise the dialog's own result is passed on.
      d.GetDlgItemAs<QPushButton>(1)->click();
      const int result = d.isVisible() ? 2 : d.result();
      d.hide();
      return result;
    });
    m_app = std::make_unique<CTarvixApp>(QStringList{});
    ASSERT_TRUE(m_app->InitInstance());
    if (vdSplashScreen* splash = vdSplashScreen::GetCurrent()) splash->HideSplashScreen();
    m_app->GetMainFrame()->move(40, 30);
    m_app->GetMainFrame()->resize(1000, 800);
    // The dialog texts the tests expect, such as "2.00", depend on these two decimals.
    vdSetDisplayPrecision(2);
    m_goodCurrent = Path("current.xml");
    m_goodBase = Path("base.xml");
    // Both files hold the same box, so only the values differ: 3 in the current file and 1 in the
    // base give a difference of 2.
    ASSERT_TRUE(tkltest::WriteValuedPart(vdtest::MakeBox(10, 10, 10, 100.0), 3.0, m_goodCurrent.toStdString()));
    ASSERT_TRUE(tkltest::WriteValuedPart(vdtest::MakeBox(10, 10, 10, 100.0), 1.0, m_goodBase.toStdString()));
  }
  // The application goes first, while the runner that captures this fixture is still installed;
  // then the previous runner is put back, so no later test calls into a destroyed fixture.
  void TearDown() override {
    m_app.reset();
    vdDialog::SetModalRunner(m_runner);
  }

  QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
  // Writes the bytes unchanged and returns the full path, so a case table can create its file in
  // place. The file is closed when the function returns. EXPECT is used because ASSERT cannot be
  // used in a function that returns a value.
  QString Text(const char* name, const QByteArray& text) const {
    const QString path = Path(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }
  // The members must be set before the command is sent, since the runner reads them when the
  // dialog comes up.
  void Run(const QString& current, const QString& base, const QString& resolution = QStringLiteral("5")) {
    m_currentPath = current;
    m_basePath = base;
    m_resolution = resolution;
    ASSERT_TRUE(m_app->OnCommand(vdToolCommand::VoxelComparator));
  }
  // Follows the active document, so after a second run it gives the newer comparison. It is null
  // when the tool is not found or has no part of this type there.
  tklVocDoc* ActivePart() const {
    pmMetaTool* tool = m_app->FindTool(QStringLiteral("Voxel Comparator"));
    return tool ? dynamic_cast<tklVocDoc*>(tool->GetActiveDoc()) : nullptr;
  }

  // Declared first and therefore destroyed last, so the files outlast the other members.
  QTemporaryDir m_dir;
  // The runner that was installed before SetUp, not the one the tests use.
  vdDialog::ModalRunner m_runner;
  vdMessageRecorder m_messages;
  std::unique_ptr<CTarvixApp> m_app;
  QString m_currentPath, m_basePath, m_resolution;
  QString m_goodCurrent, m_goodBase;
  int m_inputDialogs = 0;
};

TEST_F(tklVoxelComparatorToolGui, InputsThatCannotBeUsedGetTheirMessageAndLeaveNoDocument) {
  const QString fifo = Path("pipe.xml");
  // Opening a pipe for reading normally blocks until someone writes to it. Nobody does here, so a
  // command that simply opened the path would hang the test instead of reporting it.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.xml")));
  const QByteArray header = "<?xml version=\"1.0\" ?>\n<SESSION> \n";
  // One complete triangle with its value. Its first 60 bytes end inside the second point, which
  // makes the truncated case; the whole text without the closing SESSION tag makes another.
  const QByteArray triangle =
      "<TRIANGLE> \n\t<POINT> 0.0\t 0.0\t 0.0 </POINT>\n\t<POINT> 1.0\t 0.0\t 0.0 </POINT>\n"
      "\t<POINT> 0.0\t 1.0\t 0.0 </POINT>\n\t<VALUE> 1.0 </VALUE>\n</TRIANGLE> \n";
  const QString notLoaded = vdLoadString(61547);
  const QString geometry = vdLoadString(61573);
  ASSERT_EQ(notLoaded, QStringLiteral("Error! \n Could not load Model in Vandrel"));
  struct Case {
    const char* name;
    QString current, base, resolution;
    QString message;
  } const cases[] = {
      {"missing file", Path("missing.xml"), m_goodBase, "5", QStringLiteral("Cannot read ") + Path("missing.xml")},
      {"folder", m_goodCurrent, Path("folder.xml"), "5", QStringLiteral("Cannot read ") + Path("folder.xml")},
      {"named pipe", fifo, m_goodBase, "5", QStringLiteral("Cannot read ") + fifo},
      {"resolution below its range", m_goodCurrent, m_goodBase, "0.49",
       QStringLiteral("Please enter a number between 0.5 and 100.")},
      {"resolution above its range", m_goodCurrent, m_goodBase, "100.01",
       QStringLiteral("Please enter a number between 0.5 and 100.")},
      {"empty file", m_goodCurrent, Text("empty.xml", ""), "5", notLoaded},
      {"a file of another kind", Text("part.vd", "2.5"), m_goodBase, "5", notLoaded},
      {"truncated xml", m_goodCurrent, Text("cut.xml", header + triangle.left(60)), "5", notLoaded},
      {"xml without its closing tag", Text("open.xml", header + triangle), m_goodBase, "5", notLoaded},
      {"corrupt stl", m_goodCurrent, Text("bad.stl", "solid x\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 zz\n"),
       "5", notLoaded},
      {"a base without triangles", m_goodCurrent, Text("none.xml", header + "</SESSION>\n"), "5", geometry},
  };
  // All cases share one application, so a document or child window left behind by one would also
  // show up in the next. The messages are cleared each time to make the count of one apply to a
  // single case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages.Clear();
    Run(c.current, c.base, c.resolution);
    ASSERT_EQ(m_messages.Count(), 1u);
    EXPECT_EQ(m_messages.LastText(), c.message);
    EXPECT_TRUE(CTarvixDoc::GetDocuments().empty());
    EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
    EXPECT_FALSE(m_app->HasActiveTool());
  }
  // One dialog for each of the eleven cases: a refused resolution is cancelled in the same dialog
  // and does not bring up a second one.
  EXPECT_EQ(m_inputDialogs, 11);
}

TEST_F(tklVoxelComparatorToolGui, AGoodPairOpensOneFramedDocumentWithTheResultDialog) {
  Run(m_goodCurrent, m_goodBase);
  EXPECT_EQ(m_messages.Count(), 0u) << m_messages.LastText().toStdString();
  ASSERT_EQ(CTarvixDoc::GetDocuments().size(), 1u);
  EXPECT_FALSE(m_app->HasActiveTool());  // the comparator never counts as running
  CTarvixDoc* doc = m_app->GetActiveDoc();
  ASSERT_EQ(doc, CTarvixDoc::GetDocuments().front());
  // Both boxes span 0 to 10 on each axis, so their union is that same box.
  double box[6] = {0, 0, 0, 0, 0, 0};
  ASSERT_NE(doc->GetBoundsScene(), nullptr);
  ASSERT_TRUE(doc->GetBoundsScene()->GetBoundingBox(box));
  const double expected[6] = {0, 0, 0, 10, 10, 10};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << i;

  tklVocDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->IsRunning());
  // A QPointer turns null when its dialog is deleted, which lets the end of the test check the
  // deletion without touching a dangling pointer.
  QPointer<VoxResultDlg> dialog = part->GetResultDialog();
  ASSERT_FALSE(dialog.isNull());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->GetMinimumText(), QStringLiteral("2.00"));
  EXPECT_EQ(dialog->GetMaximumText(), QStringLiteral("2.00"));
  // With minimum and maximum both 2 there is no range to divide, so all seven values in between
  // are 2 as well.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(dialog->GetLegendText(k), QStringLiteral("2.00 mm"));
  // 5 pixels right of the main window's client corner (below its menu bar), in screen pixels.
  CMainFrame* main = m_app->GetMainFrame();
  // QRect::bottom() is the last row inside the rectangle, hence the added 1: a menu bar at 0 with
  // a height of 22 has its bottom at 21, and the client area starts at 22. Without a visible menu
  // bar it starts at 0.
  const int top = main->menuWidget() && main->menuWidget()->isVisible() ? main->menuWidget()->geometry().bottom() + 1 : 0;
  EXPECT_EQ(dialog->pos(), main->mapToGlobal(QPoint(5, top)));

  // A second run opens another document with its own comparison and dialog.
  Run(m_goodBase, m_goodCurrent);
  ASSERT_EQ(CTarvixDoc::GetDocuments().size(), 2u);
  tklVocDoc* second = ActivePart();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, part);
  ASSERT_NE(second->GetResultDialog(), nullptr);
  // The swapped files turn the difference around: 1 - 3 = -2.
  EXPECT_EQ(second->GetResultDialog()->GetMinimumText(), QStringLiteral("-2.00"));

  // Closing the first document closes its result dialog.
  for (CChildFrame* frame : main->GetChildFrames())
    if (frame->GetDocument() == doc) frame->close();
  // Lets the work posted by the close finish before the document and the dialog are checked.
  QApplication::processEvents();
  EXPECT_EQ(CTarvixDoc::GetDocuments().size(), 1u);
  EXPECT_TRUE(dialog.isNull());
}

// Unlike the unusable inputs, this pair gives its message and still keeps the new document and its
// result dialog, whose texts stay empty instead of showing numbers.
TEST_F(tklVoxelComparatorToolGui, NoCountedCellSaysSoAndLeavesTheLegendEmpty) {
  const QString far = Path("far.xml");
  // A single triangle starting at 20 on each axis, clear of the other file's box, which ends at
  // 10.
  ASSERT_TRUE(tkltest::WriteTriangles({{{20, 20, 20}, {21, 20, 20}, {20, 21, 20}, 1.0}}, far.toStdString()));
  const QString negative = Path("negative.xml");
  ASSERT_TRUE(tkltest::WriteValuedPart(vdtest::MakeBox(10, 10, 10, 100.0), -1.0, negative.toStdString()));
  Run(far, negative);
  ASSERT_EQ(m_messages.Count(), 1u);
  EXPECT_EQ(m_messages.LastText(), vdLoadString(61573));
  ASSERT_EQ(CTarvixDoc::GetDocuments().size(), 1u);
  tklVocDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->GetResultDialog(), nullptr);
  EXPECT_TRUE(part->GetResultDialog()->GetMinimumText().isEmpty());
  EXPECT_TRUE(part->GetResultDialog()->GetMaximumText().isEmpty());
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(part->GetResultDialog()->GetLegendText(k).isEmpty());
}

TEST_F(tklVoxelComparatorToolGui, CancelledInputOpensNothing) {
  // Replaces the fixture's runner with one that cancels without showing the dialog. The call
  // returns the fixture's runner, which is put back after the command.
  vdDialog::ModalRunner answer = vdDialog::SetModalRunner([](vdDialog&) { return 2; });
  // A cancelled command still counts as handled, so the result is true.
  ASSERT_TRUE(m_app->OnCommand(vdToolCommand::VoxelComparator));
  vdDialog::SetModalRunner(answer);
  EXPECT_TRUE(CTarvixDoc::GetDocuments().empty());
  EXPECT_EQ(m_messages.Count(), 0u);
}

}  // namespace
