// Export Results and Import Results inside the running application (offscreen): an analysis
// written to an exchange file comes back in a new document with its tool active and its values.
#include "document/vdExchangeCommands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "api/rwtklInterface.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// Collects the values in body, face and facet order. Comparing two of these lists therefore checks
// the number of facets and their order as well as the values.
std::vector<double> FacetValues(CTarvixDoc* doc) {
  std::vector<double> values;
  rwtklHandle h = doc->GetSession();
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int f = 0; f < body->GetFaceCount(); ++f) {
      rwtklLibFace* face = body->GetFace(f);
      for (int j = 0; j < face->GetFacetCount(); ++j) values.push_back(face->GetFacet(j)->GetValue());
    }
  }
  return values;
}

class vdExchangeCommandsGui : public ::testing::Test {
 protected:
  // The dialog runner and the message recorder are in place before any application starts, so
  // neither a dialog nor a message box can wait for a user during start-up.
  void SetUp() override {
    vdtest::EnsureApp();
    CTarvixApp::SetSplashDelay(0);
    ASSERT_TRUE(m_dir.isValid());
    // The method dialog answers Calculate with the fields as they are.
    m_previousRunner = vdDialog::SetModalRunner([](vdDialog&) { return 1; });
    m_messages = std::make_unique<vdMessageRecorder>();
  }
  void TearDown() override {
    // The application goes first, while the recorder and the replaced runner are still active;
    // anything it shows while closing is then caught too. The previous runner comes back last.
    m_app.reset();
    m_messages.reset();
    vdDialog::SetModalRunner(m_previousRunner);
  }
  QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
  // Starts the application with the model as its command-line argument. The fixture keeps
  // ownership, so the returned pointer is valid until TearDown. EXPECT is used because a gtest
  // ASSERT cannot stand in a function that returns a value.
  CTarvixApp* StartOn(const QString& model) {
    m_app = std::make_unique<CTarvixApp>(QStringList{model});
    EXPECT_TRUE(m_app->InitInstance());
    return m_app.get();
  }

  QTemporaryDir m_dir;
  std::unique_ptr<CTarvixApp> m_app;
  std::unique_ptr<vdMessageRecorder> m_messages;
  vdDialog::ModalRunner m_previousRunner;
};

TEST_F(vdExchangeCommandsGui, ExportedResultsComeBackWithTheirToolAndValues) {
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeStepPlate(), Path("step.vd").toStdString()));
  CTarvixApp* app = StartOn(Path("step.vd"));
  CTarvixDoc* source = app->GetActiveDoc();
  ASSERT_NE(source, nullptr);
  // Nothing to export before an analysis ran: no file, no message.
  EXPECT_FALSE(vdExportResultsTo(*app, Path("none.vdx")));
  EXPECT_FALSE(QFile::exists(Path("none.vdx")));
  EXPECT_EQ(m_messages->Count(), 0u);

  pmMetaTool* checker = app->FindTool(QString::fromLatin1(vdToolName::ThicknessChecker));
  ASSERT_NE(checker, nullptr);
  // The choices must be made before the command runs, because the runner accepts the dialog
  // without touching its fields. Both must also come back from the exchange file, where they are
  // checked again.
  checker->GetActiveDoc()->GetMethodDlg()->SetMethodChoice(vdSelectMethodDlg::kSphere);
  checker->GetActiveDoc()->GetMethodDlg()->SetContactDistance(true);
  ASSERT_TRUE(app->OnCommand(vdToolCommand::ThicknessChecker));
  ASSERT_EQ(app->GetActiveTool(), checker);
  ASSERT_TRUE(checker->GetActiveDoc()->HasResults());
  // Taken before the export, as the reference for the imported document.
  const std::vector<double> values = FacetValues(source);
  ASSERT_TRUE(vdExportResultsTo(*app, Path("step.vdx")));
  EXPECT_EQ(m_messages->Count(), 0u) << m_messages->LastText().toStdString();

  // Opening the exchange file is an import: a new document with the checker active again.
  ASSERT_TRUE(app->OpenDocumentFile(Path("step.vdx")));
  CTarvixDoc* imported = app->GetActiveDoc();
  ASSERT_NE(imported, nullptr);
  ASSERT_NE(imported, source);
  // Import mode lasts only while the file is being opened and must be off again afterwards.
  EXPECT_FALSE(app->GetImportMode());
  ASSERT_EQ(app->GetActiveTool(), checker);
  // The tool object is the same as before, but its active part now belongs to the imported
  // document, so it has to be fetched again.
  pmMetaDoc* part = checker->GetActiveDoc();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetDocument(), imported);
  EXPECT_TRUE(part->HasResults());
  EXPECT_EQ(part->GetMethodDlg()->GetMethodChoice(), vdSelectMethodDlg::kSphere);
  EXPECT_TRUE(part->GetMethodDlg()->IsContactDistance());
  EXPECT_EQ(FacetValues(imported), values);
  EXPECT_EQ(imported->GetModelHeader().GetCadName(), source->GetModelHeader().GetCadName());
}

TEST_F(vdExchangeCommandsGui, ExportThatCannotBeWrittenSaysSo) {
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(10, 10, 2), Path("plate.vd").toStdString()));
  CTarvixApp* app = StartOn(Path("plate.vd"));
  ASSERT_TRUE(app->OnCommand(vdToolCommand::ThicknessChecker));
  // Drops whatever the analysis reported, so that the last text can only come from the export.
  m_messages->Clear();
  EXPECT_FALSE(vdExportResultsTo(*app, Path("missing/folder/plate.vdx")));
  EXPECT_EQ(m_messages->LastText(), vdLoadString(166));
}

TEST_F(vdExchangeCommandsGui, VersionsOutsideTheRangeAreRefusedWithoutADocument) {
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(10, 10, 2), Path("plate.vd").toStdString()));
  CTarvixApp* app = StartOn(Path("plate.vd"));
  // 1.9 lies below the accepted range and 2.6 above it; abc gets the same message as a version
  // that is too old.
  const struct {
    const char* version;
    unsigned message;
  } cases[] = {{"1.9", 107}, {"2.6", 111}, {"abc", 107}};
  for (const auto& c : cases) {
    // The smallest header that passes for an exchange file: the version and the marker, each
    // padded with zeros to 15 bytes, then 100 zero bytes, 130 in all. With the marker intact, the
    // version is the reason for the refusal.
    QByteArray bytes(c.version);
    bytes.resize(15, '\0');
    QByteArray marker("START VDX");
    marker.resize(15, '\0');
    bytes += marker + QByteArray(100, '\0');
    const QString path = Path("old.vdx");
    QFile f(path);
    // All cases reuse one path, so the previous content has to be cut off.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // The plate is already open, so the count is not zero; comparing before and after shows that a
    // refused file leaves no half-made document behind.
    const size_t documents = CTarvixDoc::GetDocuments().size();
    m_messages->Clear();
    EXPECT_FALSE(app->OpenDocumentFile(path)) << c.version;
    EXPECT_EQ(m_messages->LastText(), vdLoadString(c.message)) << c.version;
    EXPECT_EQ(CTarvixDoc::GetDocuments().size(), documents) << c.version;
    EXPECT_FALSE(app->GetImportMode());
  }
}

// The exchange name is the display name without its blanks. The way back ignores case, and a name
// that is not known gives an empty string.
TEST(vdExchangeCommands, ToolNamesBothWays) {
  EXPECT_EQ(vdExchangeToolName(QStringLiteral("Thickness Checker")), QStringLiteral("ThicknessChecker"));
  EXPECT_EQ(vdExchangeToolName(QStringLiteral("Section 2D")), QStringLiteral("Section2D"));
  EXPECT_EQ(vdToolDisplayName(QStringLiteral("thicknesschecker")), QStringLiteral("Thickness Checker"));
  EXPECT_EQ(vdToolDisplayName(QStringLiteral("SectionThickness")), QStringLiteral("Section Thickness"));
  EXPECT_EQ(vdToolDisplayName(QStringLiteral("GapAnalysis")), QString());
}

}  // namespace
