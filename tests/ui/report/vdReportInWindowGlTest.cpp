// A report from the real window: step plate, Ctrl+T, Calculate, Ctrl+A, OK, then the Report Manager's
// Publish All with the default stylesheet. The pictures are read back pixel by pixel; the XSL turns
// the report into HTML. The add dialog is saved as a picture in the test output folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "CTarvixView.h"
#include "cad/vdCadSysFactory.h"
#include "common/vdUtils.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdReportAddAnalysisDlg.h"
#include "dialogs/vdReportManagerDlg.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "report/vdReportEntry.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// Pixels whose hue lies within 15 degrees of the colour's (saturated pixels only).
int CountHue(const QImage& image, const QColor& colour) {
  // Matching by hue instead of exact colour lets lighter and darker shades of a band colour count
  // too.
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c(image.pixel(x, y));
      // Greys have no hue (Qt gives -1) and very dark pixels have an unsteady one, so both are
      // dropped before any hue is compared.
      if (c.hsvSaturation() < 80 || c.value() < 40) continue;
      int d = std::abs(c.hsvHue() - colour.hsvHue());
      // Hue is a circle, so the shorter way round counts: 350 against 5 differs by 345 directly
      // but by 360 - 345 = 15 across zero, which still matches.
      d = std::min(d, 360 - d);
      if (d <= 15) ++count;
    }
  return count;
}

// The channels are taken as 0 to 255, and the cast drops the fraction: 127.9 becomes 127.
QColor Rgb(const double rgb[3]) { return QColor(int(rgb[0]), int(rgb[1]), int(rgb[2])); }

class vdReportInWindowGl : public vdtest::AppWindowTest {
 protected:
  void SetUp() override {
    // The variable is in the environment before the base fixture sets up the window; the test
    // later supplies its name through the install variable source.
    qputenv("VD_TEST_REPORT_INSTALL", QByteArray(VD_REPORT_INSTALL_DIR));
    AppWindowTest::SetUp();
  }
  void TearDown() override {
    // The base teardown runs first, while the variable and its source are still in place.
    AppWindowTest::TearDown();
    vdSetInstallVariableSource(nullptr);
    qunsetenv("VD_TEST_REPORT_INSTALL");
  }
  // Modal dialogs are answered in code here, so none of them waits for a user.
  int RunModal(vdDialog& d) override { return Answer(d); }
  // The user: Calculate in the method dialog, OK in the add dialog (its picture saved), Publish
  // All then Close in the manager.
  int Answer(vdDialog& d) {
    if (dynamic_cast<vdSelectMethodDlg*>(&d)) return CalculateWithMethod(d);
    if (auto* add = dynamic_cast<vdReportAddAnalysisDlg*>(&d)) {
      ++m_addDialogs;
      // Showing the dialog and draining the events lets it lay out and paint before its picture is
      // grabbed.
      add->show();
      QApplication::processEvents();
      add->grab().save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/add_to_report.png"), "PNG");
      add->GetDlgItemAs<QPushButton>(1)->click();
      // The dialog's own result goes back instead of a fixed OK, so the caller acts on what the
      // click really set.
      const int result = add->result();
      add->hide();
      return result;
    }
    if (auto* manager = dynamic_cast<vdReportManagerDlg*>(&d)) {
      ++m_managerDialogs;
      // The manager is not shown here, so it is initialised by hand before its button is looked
      // up.
      manager->EnsureInitialized();
      manager->GetDlgItemAs<QPushButton>(vdReportManagerDlg::kPublishAllId)->click();
      return vdReportManagerDlg::kCloseId;
    }
    // Any other dialog gets 2 and moves neither counter.
    return 2;
  }
  void Press(Qt::Key key) { PressCtrl(key); }

  // The counters let the test prove that each command raised its dialog exactly once.
  int m_addDialogs = 0;
  int m_managerDialogs = 0;
};

TEST_F(vdReportInWindowGl, CtrlAThenPublishAllWritesPicturesInTheBandColours) {
  const QString path = m_dir.filePath(QStringLiteral("step.vd"));
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeStepPlate(30.0, 30.0, 2.0, 5.0, 0.5), path.toStdString()));
  ASSERT_TRUE(m_app->OpenDocumentFile(path));
  CTarvixDoc* doc = m_app->GetActiveDoc();
  ASSERT_NE(doc, nullptr);
  vdSetInstallVariableSource([](QString* name) {
    *name = QStringLiteral("VD_TEST_REPORT_INSTALL");
    return true;
  });
  QApplication::processEvents();
  // The method dialog is answered inside this call, so the results are expected as soon as it
  // returns.
  Press(Qt::Key_T);
  pmMetaTool* tool = m_app->GetActiveTool();
  ASSERT_NE(tool, nullptr);
  pmMetaDoc* part = tool->GetActiveDoc();
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(part->HasResults());
  vdIPanelDlgColorBand* band = part->GetColorBandPanel();
  ASSERT_NE(band, nullptr);
  m_app->GetMainFrame()->repaint();
  QApplication::processEvents();

  // The counter is static, so it is pinned to 1 to make the title "Analysis.1" whatever ran
  // earlier. The picture names and the HTML heading checked below depend on that title.
  vdReportAddAnalysisDlg::SetAnalysisCounter(1);
  Press(Qt::Key_A);
  ASSERT_EQ(m_addDialogs, 1);
  ASSERT_EQ(doc->GetReportList().GetCount(), 1);
  const vdReportEntry* entry = doc->GetReportList().GetAt(0);
  EXPECT_EQ(entry->GetTitle(), "Analysis.1");
  ASSERT_TRUE(entry->inputParams && entry->results && entry->rangeInfo);
  EXPECT_EQ(entry->inputParams->analysisType, "Thickness Checker");

  const QString report = m_dir.filePath(QStringLiteral("out/Week1.xml"));
  // Only the parent "out" is made here; publishing itself makes the Week1 folder, named after the
  // chosen file without its extension.
  ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("out"))));
  QStringList opened;
  // Records the path and reports success, so no browser starts during the test.
  vdScopedShellOpen shell([&](const QString& p) {
    opened << p;
    return vdShellResult::Opened;
  });
  vdScopedFileDialog files([&](const vdFileDialogRequest& r, QString* chosen) {
    *chosen = report;
    // A ticked box means the text is named right.xml, the support files come along and main.htm is
    // opened.
    if (r.checkBoxResult) *r.checkBoxResult = true;
    return true;
  });
  // The manager is answered within this command, so the files can be checked right after it.
  EXPECT_TRUE(m_app->OnCommand(33011));
  ASSERT_EQ(m_managerDialogs, 1);
  const QString folder = m_dir.filePath(QStringLiteral("out/Week1"));
  EXPECT_TRUE(QFile::exists(folder + "/right.xml"));
  EXPECT_TRUE(QFile::exists(folder + "/main.htm"));
  EXPECT_EQ(opened, QStringList{folder + "/main.htm"});

  // The model picture holds the thin wall's and the thick wall's colours.
  const QImage model(folder + "/Analysis.1_Model.bmp");
  ASSERT_FALSE(model.isNull());
  double rgb[3];
  int found = 0;
  double lo = 0, hi = 0;
  // The two ends of the result range are turned into colours by the band itself, so the test holds
  // no fixed colours of its own.
  part->GetResultRange(&lo, &hi);
  band->GetColorForValue(lo, rgb, &found);
  ASSERT_TRUE(found);
  const QColor thin = Rgb(rgb);
  band->GetColorForValue(hi, rgb, &found);
  ASSERT_TRUE(found);
  const QColor thick = Rgb(rgb);
  EXPECT_GT(CountHue(model, thin), 200) << thin.name().toStdString();
  EXPECT_GT(CountHue(model, thick), 200) << thick.name().toStdString();

  // The legend picture holds the four colours of the band.
  const QImage legend(folder + "/Analysis.1_ClrBnd.bmp");
  ASSERT_FALSE(legend.isNull());
  const int intervals = band->GetIntervalCount();
  // At least four intervals are required, and every interval present must then show up in the
  // legend.
  ASSERT_GE(intervals, 4);
  for (int i = 0; i < intervals; ++i) {
    band->GetIntervalColor(i, rgb);
    EXPECT_GT(CountHue(legend, Rgb(rgb)), 20) << "interval " << i;
  }

  // The installation's XSL presents every title.
  QProcess xslt;
  xslt.start(QStringLiteral("xsltproc"), {folder + "/right.xsl", folder + "/right.xml"});
  // This also fails when xsltproc cannot be started, or when it runs for more than 60 seconds.
  ASSERT_TRUE(xslt.waitForFinished(60000));
  EXPECT_EQ(xslt.exitCode(), 0) << xslt.readAllStandardError().toStdString();
  const QByteArray html = xslt.readAllStandardOutput();
  EXPECT_TRUE(html.contains("<h2>Analysis.1</h2>")) << html.left(400).toStdString();
  EXPECT_EQ(m_messages->Count(), 0u) << m_messages->LastText().toStdString();
}

}  // namespace
