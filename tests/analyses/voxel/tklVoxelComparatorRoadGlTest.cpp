// The Voxel Comparator as a user runs it on a real display: a part is open, Analysis > Voxel
// Compare..., the two generated files and the resolution typed into the input dialog, OK. A new
// document window opens framed on the inputs, and the result dialog shows its colour band and the
// nine-value legend. Screenshots of both are saved in the test output folder of the build tree.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "cad/vdCadSysFactory.h"
#include "controls/vdColorBandStaticCtrl.h"
#include "dialogs/VoxResultDlg.h"
#include "dialogs/tklVoxelComparatorDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "tklVoxelTestFiles.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"
#include "vdTestView.h"
#include "voxel/tklVocDoc.h"

namespace {

using vdtest::WaitForFrame;
using vdtest::PixelOf;

QAction* FindAction(QMenuBar* bar, const QString& popup, const QString& item) {
  for (QAction* top : bar->actions()) {
    if (top->text() != popup || !top->menu()) continue;
    for (QAction* a : top->menu()->actions())
      if (a->text() == item) return a;
  }
  return nullptr;
}

class tklVoxelComparatorRoadGl : public vdtest::AppWindowTest {
 protected:
  // The input dialog is answered as a user does: the paths and the resolution typed, Return.
  int RunModal(vdDialog& d) override {
    if (!dynamic_cast<tklVoxelComparatorDlg*>(&d)) return 2;
    ++m_inputDialogs;
    d.show();
    auto type = [&](int id, const QString& text) {
      auto* edit = d.GetDlgItemAs<QLineEdit>(id);
      edit->clear();
      QTest::keyClicks(edit, text);
    };
    type(tklVoxelComparatorDlg::kCurrentPathId, m_current);
    type(tklVoxelComparatorDlg::kBasePathId, m_base);
    type(tklVoxelComparatorDlg::kResolutionId, QStringLiteral("5"));
    QTest::keyClick(d.GetDlgItem(tklVoxelComparatorDlg::kResolutionId), Qt::Key_Return);
    const int result = d.isVisible() ? 2 : d.result();
    d.hide();
    return result;
  }

  QString m_current, m_base;
  int m_inputDialogs = 0;
};

TEST_F(tklVoxelComparatorRoadGl, VoxelCompareFromTheMenuOpensAFramedWindowAndTheLegend) {
  // A part is open, so the Analysis menu is there.
  const QString model = m_dir.filePath(QStringLiteral("plate.vd"));
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(20, 10, 2), model.toStdString()));
  ASSERT_TRUE(m_app->OpenDocumentFile(model));
  CTarvixDoc* partDoc = m_app->GetActiveDoc();
  ASSERT_NE(partDoc, nullptr);

  // Current: a 40 x 20 x 10 box with value 3 moved by 5 along x; base: the box at the origin, 1.
  vdtest::Part current = vdtest::MakeBox(40, 20, 10, 100.0);
  vdtest::Translate(current, 5, 0, 0);
  m_current = m_dir.filePath(QStringLiteral("current.xml"));
  m_base = m_dir.filePath(QStringLiteral("base.xml"));
  ASSERT_TRUE(tkltest::WriteValuedPart(current, 3.0, m_current.toStdString()));
  ASSERT_TRUE(tkltest::WriteValuedPart(vdtest::MakeBox(40, 20, 10, 100.0), 1.0, m_base.toStdString()));

  CMainFrame* main = m_app->GetMainFrame();
  QAction* voxel = FindAction(main->menuBar(), QStringLiteral("&Analysis"), QStringLiteral("&Voxel Compare..."));
  ASSERT_NE(voxel, nullptr);
  voxel->trigger();
  QApplication::processEvents();
  EXPECT_EQ(m_inputDialogs, 1);
  EXPECT_EQ(m_messages->Count(), 0u) << m_messages->LastText().toStdString();

  // One new document window, the active one, with no active tool.
  ASSERT_EQ(CTarvixDoc::GetDocuments().size(), 2u);
  CTarvixDoc* doc = m_app->GetActiveDoc();
  ASSERT_NE(doc, partDoc);
  EXPECT_FALSE(m_app->HasActiveTool());
  CChildFrame* frame = m_app->GetActiveChildFrame();
  ASSERT_NE(frame, nullptr);
  CTarvixView* view = frame->Get3DView();
  ASSERT_NE(view, nullptr);
  view->setFixedSize(640, 480);
  ASSERT_TRUE(WaitForFrame(view));
  const QImage shot = view->grabFramebuffer();
  shot.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/voxel_comparison_window.png"), "PNG");
  // Framed on the union of the inputs (x from 0 to 45): every corner of it lies in the picture.
  for (double x : {0.0, 45.0})
    for (double y : {0.0, 20.0})
      for (double z : {0.0, 10.0}) {
        const QPoint p = PixelOf(view, x, y, z);
        EXPECT_TRUE(QRect(0, 0, shot.width(), shot.height()).contains(p)) << x << " " << y << " " << z;
      }

  // The result dialog: differences 2 where both boxes touch a cell, -1 and 3 where only one does.
  pmMetaTool* tool = m_app->FindTool(QStringLiteral("Voxel Comparator"));
  ASSERT_NE(tool, nullptr);
  auto* part = dynamic_cast<tklVocDoc*>(tool->GetActiveDoc());
  ASSERT_NE(part, nullptr);
  QPointer<VoxResultDlg> dialog = part->GetResultDialog();
  ASSERT_FALSE(dialog.isNull());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
  EXPECT_EQ(dialog->GetMinimumText(), QStringLiteral("-1.00"));
  EXPECT_EQ(dialog->GetMaximumText(), QStringLiteral("3.00"));
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(dialog->GetLegendText(k), QString::asprintf("%4.2f mm", -1.0 + k * 0.5));
  const QImage legend = dialog->grab().toImage();
  legend.save(QString::fromLocal8Bit(vdtest::OutputDir()) + QStringLiteral("/voxel_result_dialog.png"), "PNG");
  // The band shows its four initial colours, top to bottom, as stripes.
  vdColorBandStaticCtrl* band = dialog->GetColorBand();
  const std::vector<vdColorRef> colors = band->GetBandColors().GetColors();
  ASSERT_EQ(colors.size(), 4u);
  const QRect area = band->geometry();
  const qreal ratio = legend.devicePixelRatio();
  for (int i = 0; i < 4; ++i) {
    const QPoint centre(area.center().x(), area.top() + area.height() * (2 * i + 1) / 8);
    const QColor seen = legend.pixelColor(QPoint(static_cast<int>(centre.x() * ratio), static_cast<int>(centre.y() * ratio)));
    const QColor want = vdColorRefToQColor(colors[static_cast<size_t>(i)]);
    EXPECT_LE(std::abs(seen.red() - want.red()) + std::abs(seen.green() - want.green()) + std::abs(seen.blue() - want.blue()), 6)
        << "stripe " << i << " " << seen.name().toStdString() << " " << want.name().toStdString();
  }

  // Closing the comparison's window closes the result dialog; the part stays open.
  frame->close();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.isNull());
  ASSERT_EQ(CTarvixDoc::GetDocuments().size(), 1u);
  EXPECT_EQ(CTarvixDoc::GetDocuments().front(), partDoc);
}

}  // namespace
