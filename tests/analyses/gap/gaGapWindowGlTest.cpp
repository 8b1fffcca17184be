// The gap analysis in a real window under X, as a user meets it: a gap-command start on two plate
// files draws the reference in band colours beside the grey translucent compare plate (saved as
// a screenshot), a probe at a pixel of the reference picks its facet and labels its gap, and
// Ctrl+T in the gap window closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "CTarvixView.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "gap/gaDoc.h"
#include "gap/gaRenderer.h"
#include "gap/gaView.h"
#include "mesh/rwtklLibFacet.h"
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

class gaGapWindowGl : public vdtest::AppWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_reference = m_dir.filePath(QStringLiteral("reference.vd"));
    m_compare = m_dir.filePath(QStringLiteral("compare.vd"));
    vdtest::Part a = vdtest::MakePlate(10.0, 8.0, 1.0, 1.0);
    vdtest::Part b = vdtest::MakePlate(6.0, 4.0, 1.0, 1.0);
    vdtest::Translate(b, 2.0, 2.0, 2.5);
    ASSERT_TRUE(vdtest::WriteVdFile(a, m_reference.toStdString()));
    ASSERT_TRUE(vdtest::WriteVdFile(b, m_compare.toStdString()));
    AppWindowTest::SetUp();
  }
  // The gap command on the two plates, without modal questions.
  QStringList StartArguments() const override {
    return {QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), m_reference,
            QStringLiteral("-com"), m_compare};
  }
  // The method question of Ctrl+T is answered with Return, as a user does.
  int RunModal(vdDialog& d) override { return CalculateWithMethod(d); }

  QString m_reference, m_compare;
};

TEST_F(gaGapWindowGl, BandColoursBesideTheGreyCompareProbeAndCtrlTCloses) {
  CMainFrame* main = m_app->GetMainFrame();
  QApplication::processEvents();
  ASSERT_EQ(main->GetChildFrames().size(), 1u);
  EXPECT_EQ(main->GetChildFrames()[0]->windowTitle(), QStringLiteral("reference"));
  pmMetaTool* tool = m_app->FindTool(QStringLiteral("Gap Analysis ..."));
  ASSERT_NE(tool, nullptr);
  auto* part = dynamic_cast<gaDoc*>(tool->GetActiveDoc());
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(part->HasResults());
  CTarvixView* view = m_app->GetActive3DView();
  ASSERT_NE(view, nullptr);
  QTest::qWait(50);
  const QImage shot = view->grabFramebuffer();
  shot.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/gap_window.png"), "PNG");

  int banded = 0, grey = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) {
      const QColor c = shot.pixelColor(x, y);
      if (c.hsvSaturation() > 150 && c.value() > 100) ++banded;
      const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
      if (spread < 12 && c.value() > 130 && c.value() < 235) ++grey;  // the background is darker
    }
  EXPECT_GT(banded, 500) << "reference pixels in band colours";
  EXPECT_GT(grey, 200) << "grey compare pixels";

  // A probe at the middle of the view: the reference plate lies under it.
  auto* gapView = dynamic_cast<gaView*>(part->GetViewAt(0));
  ASSERT_NE(gapView, nullptr);
  gapView->GetRenderer()->ProbeAt(QPoint(view->width() / 2, view->height() / 2));
  rwtklLibFacet* picked = gapView->GetRenderer()->GetCurrentFacet();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(part->FindReferenceFacet(gapView->GetRenderer()->GetCurrentId()), picked);
  EXPECT_EQ(gapView->GetRenderer()->GetLabelText(),
            QString::asprintf("%4.*f ", 2, picked->GetValue()) + vdGetModelUnitName());
  view->repaint();
  QApplication::processEvents();

  // Ctrl+T in the gap window leaves the analysis, which closes the window.
  PressCtrl(Qt::Key_T);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(main->GetChildFrames().empty());
  EXPECT_EQ(tool->GetActiveDoc(), nullptr);
}

}  // namespace
