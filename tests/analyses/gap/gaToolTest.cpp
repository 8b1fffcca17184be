// The gap analysis in the application on the offscreen platform: a gap-command start on two plate
// files opens the compare file in a window titled after the reference and computes at once; the
// gap files dialog answered in code does the same from the menu command; missing paths, a
// reference that does not load and leaving the tool close or open nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "dialogs/vdOpenGapFilesDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "gap/gaDoc.h"
#include "gap/gaTool.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgGaTransparency.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

class gaToolGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(m_dir.isValid());
    CTarvixApp::SetSplashDelay(0);
    vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
    m_reference = Path("lower plate.vd");
    m_compare = Path("upper.vd");
    vdtest::Part a = vdtest::MakePlate(10.0, 8.0, 1.0, 1.0);
    vdtest::Part b = vdtest::MakePlate(10.0, 8.0, 1.0, 1.0);
    vdtest::Translate(b, 0.0, 0.0, 1.0 + kGap);
    ASSERT_TRUE(vdtest::WriteVdFile(a, m_reference.toStdString()));
    ASSERT_TRUE(vdtest::WriteVdFile(b, m_compare.toStdString()));
  }
  void TearDown() override {
    m_app.reset();
    vdDialog::SetModalRunner(m_runner);
  }
  void Start(const QStringList& args) {
    m_app = std::make_unique<CTarvixApp>(args);
    ASSERT_TRUE(m_app->InitInstance());
    if (vdSplashScreen* splash = vdSplashScreen::GetCurrent()) splash->HideSplashScreen();
    vdSetDisplayPrecision(2);
    QApplication::processEvents();
  }
  QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
  gaDoc* ActivePart() const {
    pmMetaTool* tool = m_app->FindTool(QStringLiteral("Gap Analysis ..."));
    return tool ? dynamic_cast<gaDoc*>(tool->GetActiveDoc()) : nullptr;
  }
  // The reference plate's face towards the compare plate (+z).
  static rwtklLibFace* FacingFace(gaDoc* part) {
    const gaBodyList reference = part->GetReferenceBodies();
    return reference.empty() ? nullptr : reference[0]->GetFace(5);
  }

  static constexpr double kGap = 1.5;
  QTemporaryDir m_dir;
  vdDialog::ModalRunner m_runner = vdDialog::SetModalRunner(nullptr);
  vdMessageRecorder m_messages;
  std::unique_ptr<CTarvixApp> m_app;
  QString m_reference, m_compare;
};

TEST_F(gaToolGui, GapCommandOpensTheCompareFileTitledAfterTheReferenceAndComputes) {
  Start({QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), m_reference,
         QStringLiteral("-com"), m_compare});
  EXPECT_EQ(m_messages.Count(), 0u) << m_messages.LastText().toStdString();
  ASSERT_EQ(m_app->GetMainFrame()->GetChildFrames().size(), 1u);
  CChildFrame* frame = m_app->GetMainFrame()->GetChildFrames()[0];
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("lower plate"));
  gaDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->IsRunning());
  EXPECT_TRUE(part->HasResults());
  EXPECT_EQ(m_app->GetActiveToolName(), QStringLiteral("Gap Analysis ..."));
  rwtklLibFace* facing = FacingFace(part);
  ASSERT_NE(facing, nullptr);
  for (int j = 0; j < facing->GetFacetCount(); ++j) EXPECT_NEAR(facing->GetFacet(j)->GetValue(), kGap, 1e-6);
  double lo = -1, hi = -1;
  part->GetResultRange(&lo, &hi);
  EXPECT_NEAR(lo, kGap, 1e-6);
  // The band starts at the default minimum deviation 0; the panels exist.
  ASSERT_NE(part->GetColorBandPanel(), nullptr);
  double bandMin = -1;
  part->GetColorBandPanel()->GetMinLimit(&bandMin);
  EXPECT_EQ(bandMin, 0.0);
  ASSERT_NE(part->GetGapTransparencyPanel(), nullptr);
  EXPECT_DOUBLE_EQ(part->GetGapTransparencyPanel()->GetCompareOpacity(), 0.7);

  // Leaving the tool closes the window.
  m_app->GetToolRegistry()->OnGapAnalysis();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
  EXPECT_EQ(ActivePart(), nullptr);
}

TEST_F(gaToolGui, GapCommandWithoutAPathOpensNothing) {
  struct Case {
    const char* name;
    QStringList args;
    unsigned message;
  } const cases[] = {
      {"no ref", {QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-com"), m_compare}, 61566},
      {"no com", {QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), m_reference}, 61567},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages.Clear();
    Start(c.args);
    ASSERT_GE(m_messages.Count(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, vdLoadString(c.message));
    EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
    m_app.reset();
  }
}

TEST_F(gaToolGui, AReferenceThatDoesNotLoadClosesTheCompareDocument) {
  const QString broken = Path("broken.vd");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a model");
  }
  Start({QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), broken,
         QStringLiteral("-com"), m_compare});
  QApplication::processEvents();
  EXPECT_GE(m_messages.Count(), 1u);  // the loader's message
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
  EXPECT_EQ(m_app->GetActiveToolName(), QString());
}

TEST_F(gaToolGui, TheDialogFeedsThePathsAndTheMinimumDeviation) {
  Start({});
  vdDialog::SetModalRunner([this](vdDialog& d) {
    auto* dlg = dynamic_cast<vdOpenGapFilesDlg*>(&d);
    if (!dlg) return 2;
    d.show();
    dlg->SetReferencePath(m_reference);
    dlg->SetComparePath(m_compare);
    d.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kMinDeviationId)->setText(QStringLiteral("1.6"));
    d.GetDlgItemAs<QPushButton>(1)->click();
    const int result = d.isVisible() ? 2 : d.result();
    d.hide();
    return result;
  });
  ASSERT_TRUE(m_app->OnCommand(vdToolCommand::GapAnalysis));
  EXPECT_EQ(m_messages.Count(), 0u) << m_messages.LastText().toStdString();
  gaDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  double deviation = -1;
  part->GetMinimumDeviation(&deviation);
  EXPECT_DOUBLE_EQ(deviation, 1.6);
  double bandMin = -1, bandMax = -1;
  part->GetColorBandPanel()->GetMinLimit(&bandMin);
  part->GetColorBandPanel()->GetMaxLimit(&bandMax);
  EXPECT_DOUBLE_EQ(bandMin, 1.6);
  EXPECT_GE(bandMax, bandMin);  // never descending
  EXPECT_EQ(m_app->GetMainFrame()->GetChildFrames()[0]->windowTitle(), QStringLiteral("lower plate"));

  // A cancelled dialog opens nothing more.
  vdDialog::SetModalRunner([](vdDialog&) { return 2; });
  m_app->GetToolRegistry()->OnGapAnalysis();  // leaves the running analysis
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
  m_app->GetToolRegistry()->OnGapAnalysis();
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
}

}  // namespace
