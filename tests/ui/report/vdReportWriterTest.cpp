// Publishing into report folders: which files land where, refusals, the shell open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "common/vdUtils.h"
#include "report/vdReportEntry.h"
#include "report/vdReportFakes.h"
#include "report/vdReportWriter.h"
#include "report/vdReportXml.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {

// One name shared by the environment variable and the source that reports it, so the two cannot
// drift apart.
constexpr const char* kInstallVariable = "VD_TEST_REPORT_INSTALL";

// Gives each test two filled entries, a fresh temporary folder, a test installation to copy from
// and a recorder that collects messages.
class vdReportWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv(kInstallVariable, QByteArray(VD_REPORT_INSTALL_DIR));
    vdSetInstallVariableSource([](QString* name) {
      *name = QString::fromLatin1(kInstallVariable);
      return true;
    });
    // The fake lives only as long as SetUp, so the entries must hold whatever they need from it
    // once FillFrom returns.
    vdFakeAnalysis a;
    for (const char* title : {"First", "Second"}) {
      QImage model(8, 6, QImage::Format_RGB32);
      model.fill(qRgb(200, 10, 20));
      // The last picture is the one written as _Model.bmp. Its 8 by 6 size differs from the 4 by 4
      // and 3 by 5 of the others, so a mix-up would fail the size check.
      auto* e = new vdReportEntry(QString::fromLatin1(title), QStringLiteral("r"), QImage(4, 4, QImage::Format_RGB32),
                                  QImage(3, 5, QImage::Format_RGB32), model);
      e->FillFrom(a.Source());
      owned.emplace_back(e);
      entries.push_back(e);
    }
  }
  void TearDown() override {
    vdSetInstallVariableSource(nullptr);
    qunsetenv(kInstallVariable);
  }
  // The folder is left unset, because vdReportWriteFolder works it out from the chosen path:
  // Week1.xml gives the folder Week1.
  vdReportWriteContext Context() {
    vdReportWriteContext c;
    c.userName = QStringLiteral("tester");
    c.dateText = QStringLiteral("01/02/2027");
    c.modelUnitName = QStringLiteral("mm");
    return c;
  }
  QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

  // Owns the entries; the next vector holds the same pointers in the form the writer takes, so the
  // two must stay in step.
  std::vector<std::unique_ptr<vdReportEntry>> owned;
  std::vector<vdReportEntry*> entries;
  QTemporaryDir dir;
  vdMessageRecorder messages;
};

// The files copied from the installation beside the report when the box is ticked.
const QStringList kSupport = {"Vandrel_logo.gif", "left.htm", "main.htm", "right.xsl", "top.htm", "vandrel.css"};

TEST_F(vdReportWriterTest, BoxCheckedWritesRightXmlSupportFilesAndPicturesAndOpensMainPage) {
  QStringList opened;
  vdScopedShellOpen shell([&](const QString& p) {
    opened << p;
    return vdShellResult::Opened;
  });
  vdReportWriteContext c = Context();
  const QString path = dir.filePath(QStringLiteral("Week1.xml"));
  // The result is 1 for a written report and 0 for a failed one. With the box ticked the chosen
  // name survives only as the folder's name, and the text becomes right.xml.
  EXPECT_EQ(vdReportWriteFolder(entries, path, true, &c), 1);
  const QString folder = dir.filePath(QStringLiteral("Week1"));
  QStringList expected = kSupport;
  expected << "First_ClrBnd.bmp" << "First_Model.bmp" << "Second_ClrBnd.bmp" << "Second_Model.bmp" << "right.xml";
  // Both lists must be in the same case-sensitive order, with capitals first: Vandrel_logo.gif
  // comes before left.htm.
  expected.sort();
  EXPECT_EQ(Files(folder), expected);
  // The chosen path only names the folder; no file appears at that path itself.
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(opened, QStringList{folder + "/main.htm"});
  EXPECT_EQ(messages.Count(), 0u);
  // The logo is a picture, the model picture reads back in its colour.
  EXPECT_FALSE(QImage(folder + "/Vandrel_logo.gif").isNull());
  const QImage model(folder + "/First_Model.bmp");
  ASSERT_EQ(model.size(), QSize(8, 6));
  // The last pixel of the last row is compared, and the mask leaves out the alpha byte.
  EXPECT_EQ(model.pixel(7, 5) & 0xFFFFFF, qRgb(200, 10, 20) & 0xFFFFFF);
  // No temporary file is left behind.
  for (const QString& f : Files(folder)) EXPECT_FALSE(f.contains(QLatin1String(".tmp")) || f.startsWith(u'.'));
}

TEST_F(vdReportWriterTest, WithoutTheInstallationNothingIsCopiedAndNothingOpened) {
  // The source still names the variable, but it no longer has a value, so the lookup finds no
  // installation.
  qunsetenv(kInstallVariable);
  int opened = 0;
  vdScopedShellOpen shell([&](const QString&) {
    ++opened;
    return vdShellResult::Opened;
  });
  vdReportWriteContext c = Context();
  // Missing support files do not fail the report: the result is still 1, right.xml and the
  // pictures are there, and no message is raised.
  EXPECT_EQ(vdReportWriteFolder(entries, dir.filePath(QStringLiteral("N.xml")), true, &c), 1);
  EXPECT_EQ(Files(dir.filePath(QStringLiteral("N"))),
            (QStringList{"First_ClrBnd.bmp", "First_Model.bmp", "Second_ClrBnd.bmp", "Second_Model.bmp", "right.xml"}));
  EXPECT_EQ(opened, 0);  // no main.htm to open
  EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(vdReportWriterTest, BoxUncheckedWritesTheChosenNameAndPicturesOnly) {
  vdReportWriteContext c = Context();
  EXPECT_EQ(vdReportWriteFolder(entries, dir.filePath(QStringLiteral("Week1.xml")), false, &c), 1);
  EXPECT_EQ(Files(dir.filePath(QStringLiteral("Week1"))),
            (QStringList{"First_ClrBnd.bmp", "First_Model.bmp", "Second_ClrBnd.bmp", "Second_Model.bmp", "Week1.xml"}));
}

TEST_F(vdReportWriterTest, RepublishingOverwritesAndEqualOrOddTitlesStayInsideApart) {
  vdReportWriteContext c = Context();
  const QString path = dir.filePath(QStringLiteral("R.xml"));
  ASSERT_EQ(vdReportWriteFolder(entries, path, false, &c), 1);
  // Used as it stands, this title would put the pictures one level above the report folder. The
  // slash becomes an underscore, giving .._x, and the second entry gets .._x_2 so that it does not
  // overwrite the first.
  entries[0]->SetTitle(QStringLiteral("../x"));
  entries[1]->SetTitle(QStringLiteral("../x"));
  ASSERT_EQ(vdReportWriteFolder(entries, path, false, &c), 1);
  QFile text(dir.filePath(QStringLiteral("R/R.xml")));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QByteArray bytes = text.readAll();
  // The text keeps the title unchanged; only the file names are altered.
  EXPECT_TRUE(bytes.contains("<identity>../x</identity>"));
  EXPECT_FALSE(bytes.contains("<identity>First</identity>"));  // the earlier report was replaced
  EXPECT_TRUE(bytes.contains("<imageModel>.._x_Model.bmp</imageModel>"));
  EXPECT_TRUE(bytes.contains("<imageModel>.._x_2_Model.bmp</imageModel>"));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("R/.._x_Model.bmp"))));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("R/.._x_2_Model.bmp"))));
  // From folder R, "../x_Model.bmp" would land here, so this file must not exist, nor any other
  // file beside R.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x_Model.bmp"))));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(vdReportWriterTest, AFolderThatCannotBeCreatedIsReportedWithItsPathAndNothingIsWritten) {
  // A plain file takes the name that would have to be a folder, so plain/Week1 cannot be created
  // below it.
  QFile blocker(dir.filePath(QStringLiteral("plain")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  vdReportWriteContext c = Context();
  const QString path = dir.filePath(QStringLiteral("plain/Week1.xml"));
  EXPECT_EQ(vdReportWriteFolder(entries, path, true, &c), 0);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_TRUE(messages.LastText().startsWith(QLatin1String("Could Not Create Directory")));
  EXPECT_TRUE(messages.LastText().contains(dir.filePath(QStringLiteral("plain/Week1"))));
  // Only the blocking file remains, so nothing was written elsewhere instead.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain"});
}

TEST_F(vdReportWriterTest, TextThatCannotBeWrittenGives61574AndZero) {
  vdReportWriteContext c = Context();
  // The text's name is taken by a folder: the text cannot replace it.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("W/W.xml")));
  // The folder W is already there, so this failure comes from the text alone, and the message
  // names the text's full path inside W.
  EXPECT_EQ(vdReportWriteFolder(entries, dir.filePath(QStringLiteral("W.xml")), false, &c), 0);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), "Could not generate report at : " + dir.filePath(QStringLiteral("W/W.xml")));
}

TEST_F(vdReportWriterTest, PublishThroughTheDialogSeamWithTheBoxRule) {
  // The seam below captures this by reference, so each new assignment decides what the next dialog
  // returns.
  struct Answer {
    QString path;
    QString filter;
    bool box;
  } answer;
  int dialogs = 0;
  vdScopedFileDialog files([&](const vdFileDialogRequest& r, QString* chosen) {
    ++dialogs;
    // These checks run at every showing, so the request must be the same each time, whatever was
    // answered before.
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.defaultExtension, "xml");
    EXPECT_EQ(r.filter, "xml (*.xml)");
    EXPECT_EQ(r.checkBoxText, "Open using default XSL");
    EXPECT_TRUE(r.checkBoxChecked);
    EXPECT_EQ(r.checkBoxFilter, "xml (*.xml)");
    *chosen = answer.path;
    if (r.checkBoxResult) *r.checkBoxResult = answer.box;
    if (r.selectedFilter) *r.selectedFilter = answer.filter;
    // An empty path stands for a cancelled dialog.
    return !answer.path.isEmpty();
  });
  QStringList opened;
  vdScopedShellOpen shell([&](const QString& p) {
    opened << p;
    return vdShellResult::Opened;
  });
  // A path ending in .XML with no filter named is turned down: the result is 0 and the folder
  // stays empty, although the box is ticked.
  answer = {dir.filePath(QStringLiteral("Up.XML")), QString(), true};
  EXPECT_EQ(vdReportPublish(entries), 0);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  answer = {QString(), QString(), true};
  EXPECT_EQ(vdReportPublish(entries), 0);  // cancelled
  answer = {dir.filePath(QStringLiteral("A.xml")), QStringLiteral("xml (*.xml)"), true};
  EXPECT_EQ(vdReportPublish(entries), 1);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("A/right.xml"))));
  EXPECT_EQ(opened, QStringList{dir.filePath(QStringLiteral("A/main.htm"))});
  answer = {dir.filePath(QStringLiteral("B.xml")), QStringLiteral("xml (*.xml)"), false};
  EXPECT_EQ(vdReportPublish(entries), 1);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("B/B.xml"))));
  // Still the one opening from A, because B was published with the box unticked.
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(dialogs, 4);

  // Batch runs write the report but open nothing.
  vdSetMessageMode(vdMessageMode::Batch);
  // The same kind of answer opened main.htm for A, so only the batch mode can account for the
  // unchanged count.
  answer = {dir.filePath(QStringLiteral("C.xml")), QStringLiteral("xml (*.xml)"), true};
  EXPECT_EQ(vdReportPublish(entries), 1);
  // The mode outlasts the call, so it is put back straight away.
  vdSetMessageMode(vdMessageMode::Recording);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("C/right.xml"))));
  EXPECT_EQ(opened.size(), 1);
}

}  // namespace
