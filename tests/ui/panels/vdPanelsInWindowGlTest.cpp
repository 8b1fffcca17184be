// The Thickness Checker's panels in a real document window: after Ctrl+T the left pane shows the
// panel stack as its tab page with Method, Results and Summary; a reset takes the page out and
// closes the left column; the next start brings the same panels back. The window is saved as a
// picture in the test output folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "CNativeFormView.h"
#include "CTarvixView.h"
#include "cad/vdCadSysFactory.h"
#include "cad/vdICadSys.h"
#include "cad/vdICadUIParameters.h"
#include "controls/vdTabCtrl.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "frames/vdSplitterWnd.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "panels/vdCollapsiblePanel.h"
#include "panels/vdPanelDlgColorBand.h"
#include "panels/vdPanelDlgSummary.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

class vdPanelsInWindowGl : public vdtest::AppWindowTest {
 protected:
  // The method dialog is accepted with its default (Calculate); nothing else is answered.
  int RunModal(vdDialog& d) override {
    if (dynamic_cast<vdSelectMethodDlg*>(&d)) ++m_methodDialogs;
    return CalculateWithMethod(d);
  }
  void PressCtrlT() { PressCtrl(Qt::Key_T); }

  int m_methodDialogs = 0;
};

TEST_F(vdPanelsInWindowGl, TheLeftPaneShowsTheStackAndGivesItBackOnReset) {
  const QString path = m_dir.filePath(QStringLiteral("step.vd"));
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeStepPlate(3.0, 3.0, 2.0, 5.0, 0.5), path.toStdString()));
  ASSERT_TRUE(m_app->OpenDocumentFile(path));
  CChildFrame* frame = m_app->GetActiveChildFrame();
  ASSERT_NE(frame, nullptr);
  CNativeFormView* form = frame->GetNativeFormView();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(frame->GetSplitter()->GetIdealColumnWidth(0), 0);

  PressCtrlT();
  ASSERT_EQ(m_methodDialogs, 1);
  pmMetaTool* tool = m_app->GetActiveTool();
  ASSERT_NE(tool, nullptr);
  pmMetaDoc* part = tool->GetActiveDoc();
  ASSERT_NE(part, nullptr);
  auto* stack = dynamic_cast<vdCollapsiblePanel*>(part->GetCollapsiblePanel());
  ASSERT_NE(stack, nullptr);

  // The stack is the form view's page 189 under the tool's name, and the left column fits it.
  vdTabCtrl* tabs = form->GetTabCtrl();
  ASSERT_EQ(tabs->GetPageCount(), 1);
  EXPECT_EQ(tabs->GetPageId(0), 189);
  EXPECT_EQ(tabs->GetPage(0), stack->GetWindow());
  EXPECT_EQ(tabs->GetTabBar()->tabText(0), "Thickness Checker");
  EXPECT_GE(frame->GetSplitter()->GetIdealColumnWidth(0), stack->GetPanelRect().width());
  ASSERT_EQ(stack->GetItemCount(), 3);
  EXPECT_EQ(stack->GetItemCaption(0), "Method");
  EXPECT_EQ(stack->GetItemCaption(1), "Results");
  EXPECT_EQ(stack->GetItemCaption(2), "Summary");

  // The results: the band over the results, the summary's minimum and maximum.
  auto* band = dynamic_cast<vdPanelDlgColorBand*>(part->GetColorBandPanel());
  ASSERT_NE(band, nullptr);
  double lo = -1, hi = -1;
  band->GetMinLimit(&lo);
  band->GetMaxLimit(&hi);
  double rmin = -1, rmax = -1;
  part->GetResultRange(&rmin, &rmax);
  EXPECT_NEAR(lo, rmin, 1e-9);
  EXPECT_NEAR(hi, rmax, 1e-9);
  EXPECT_GT(band->GetTotal(), 0.0);
  auto* summary = dynamic_cast<vdPanelDlgSummary*>(part->GetSummaryPanel());
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(summary->GetText().startsWith("Min Thickness:\t"));
  EXPECT_TRUE(summary->GetText().contains(" mm\n"));

  // The stack takes its colours from the model's CAD system.
  m_app->GetMainFrame()->repaint();
  QApplication::processEvents();
  CTarvixView* view = frame->Get3DView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetCadSys(), nullptr);
  const vdICadUIParameters* ui = view->GetCadSys()->GetUIParameters();
  EXPECT_EQ(stack->GetColors().background, ui->GetHeaderColor1());
  EXPECT_EQ(stack->GetColors().caption, ui->GetHeaderColor2());
  EXPECT_EQ(stack->GetColors().text, ui->GetHeaderTextColor());

  QApplication::processEvents();
  m_app->GetMainFrame()->grab().save(
      QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/panels_after_ctrl_t.png"), "PNG");

  // A reset takes the page out and closes the left column; the panels stay with the part.
  tool->ClearActiveDocs();
  QApplication::processEvents();
  EXPECT_EQ(tabs->GetPageCount(), 0);
  EXPECT_EQ(frame->GetSplitter()->GetIdealColumnWidth(0), 0);
  EXPECT_EQ(part->GetCollapsiblePanel(), stack);

  // The next start shows the same stack again, without asking for the method.
  PressCtrlT();
  EXPECT_EQ(m_methodDialogs, 1);
  ASSERT_EQ(tabs->GetPageCount(), 1);
  EXPECT_EQ(tabs->GetPage(0), stack->GetWindow());
  EXPECT_EQ(stack->GetItemCount(), 3);
  EXPECT_EQ(m_messages->Count(), 0u);
}

}  // namespace
