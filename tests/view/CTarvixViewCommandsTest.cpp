// The view's commands that need no GL: Reset's face-on record for the clip plane, the section
// at the selection without a clip plane, the standard-view function's kinds, and where the
// printed picture lands on the page.
#include "CTarvixView.h"
#include "shell/CTarvixApp.h"
#include "framework/vdToolRegistry.h"
#include "vdGLObj.h"
#include "vdMessageBox.h"
#include "vdPrintOverlay.h"
#include "vdTestApp.h"

#include <QImage>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Det3(const double* m) {
  // Columns of the upper 3 x 3 (column-major): (0, 1, 2), (4, 5, 6), (8, 9, 10).
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}

}  // namespace

TEST(CTarvixViewReset, FaceOnRecordLooksAtTheClipPlaneFromItsNormalSide) {
  const double s = 1.0 / 3.0;
  struct Case {
    double n[3];
    double up[3];  // elements 1, 5, 9
  } cases[] = {
      {{0, 0, 1}, {0, 1, 0}},  // Z . n = 1: the up axis is +Y
      {{1, 0, 0}, {0, 0, 1}},  // Z projected: +Z stays up
      {{s, 2 * s, 2 * s}, {-2 * s * s / std::sqrt(1 - 4 * s * s), -4 * s * s / std::sqrt(1 - 4 * s * s),
                           (1 - 4 * s * s) / std::sqrt(1 - 4 * s * s)}},
  };
  for (const Case& c : cases) {
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = 100.0 + i;  // the camera's record before
    CTarvixView::FaceOnRecord(c.n, m);
    SCOPED_TRACE(c.n[0]);
    // The axis towards the eye is the normal; up as the case says.
    EXPECT_NEAR(m[2], c.n[0], 1e-12);
    EXPECT_NEAR(m[6], c.n[1], 1e-12);
    EXPECT_NEAR(m[10], c.n[2], 1e-12);
    EXPECT_NEAR(m[1], c.up[0], 1e-12);
    EXPECT_NEAR(m[5], c.up[1], 1e-12);
    EXPECT_NEAR(m[9], c.up[2], 1e-12);
    // Orthonormal rows, a proper rotation.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const double dot = m[i] * m[j] + m[4 + i] * m[4 + j] + m[8 + i] * m[8 + j];
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
      }
    EXPECT_NEAR(Det3(m), 1.0, 1e-12);
    // The translation is cleared; the projective row and element 15 stay the camera's.
    EXPECT_EQ(m[12], 0.0);
    EXPECT_EQ(m[13], 0.0);
    EXPECT_EQ(m[14], 0.0);
    EXPECT_EQ(m[3], 103.0);
    EXPECT_EQ(m[7], 107.0);
    EXPECT_EQ(m[11], 111.0);
    EXPECT_EQ(m[15], 115.0);
  }
}

TEST(CTarvixViewReset, StandardViewKindsOutsideZeroToSixDoNothing) {
  for (int kind : {-1, 7, 100}) EXPECT_EQ(vdSetStandardView(kind, nullptr), 0) << kind;
  for (int kind = 0; kind <= 6; ++kind) EXPECT_EQ(vdSetStandardView(kind, nullptr), 1) << kind;
  double record[16];
  EXPECT_FALSE(CTarvixView::GetStandardViewRecord(0, record));
  ASSERT_TRUE(CTarvixView::GetStandardViewRecord(3, record));  // Top: -X up, +Z towards the eye
  EXPECT_EQ(record[1], -1.0);
  EXPECT_EQ(record[10], 1.0);
}

TEST(CTarvixViewSectionGui, SectionAtSelectionWithoutClipShowsOnlyTheMessage) {
  vdtest::EnsureApp();
  CTarvixApp app(QStringList{});
  int stored = 0;
  const CTarvixApp::ThreePointHook previous =
      CTarvixApp::SetThreePointHook([&stored](const float(*)[3]) { ++stored; });
  vdMessageRecorder messages;
  CTarvixView view;
  ASSERT_FALSE(view.IsClipOn());
  for (unsigned id : {32951u, 32952u}) {
    messages.Clear();
    EXPECT_TRUE(view.OnCommand(id));
    ASSERT_EQ(messages.Count(), 1u) << id;
    EXPECT_EQ(messages.LastText(), QStringLiteral("Please create the clipping plane"));
  }
  EXPECT_EQ(stored, 0);
  EXPECT_FALSE(app.HasActiveTool());
  EXPECT_TRUE(app.GetToolRegistry()->GetPendingToolName().isEmpty());
  CTarvixApp::SetThreePointHook(previous);
}

TEST(vdGLObjPrint, ThePictureLiesWherePlaceOnPageSays) {
  // An 800 x 600 view on a 4800 x 6600 page: 4800 x 3600 from the top offset 1500.
  QImage picture(800, 600, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QImage page(4800, 6600, QImage::Format_RGB32);
  page.fill(Qt::white);
  vdGLObj printer;
  QPainter painter(&page);
  ASSERT_TRUE(printer.PrintView(&painter, QRect(0, 0, 4800, 6600), picture));
  painter.end();
  const vdPagePlacement place = vdPrintOverlay::PlaceOnPage(800, 600, 4800, 6600);
  EXPECT_EQ(place.y, 1500);
  EXPECT_EQ(place.height, 3600);
  EXPECT_EQ(page.pixelColor(2400, 1490), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(2400, 1510), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(5, 3000), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(2400, 5090), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(2400, 5110), QColor(Qt::white));
  // A picture that could not be had leaves the page empty, and the print still ends.
  QImage blank(100, 100, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QPainter second(&blank);
  EXPECT_TRUE(printer.PrintView(&second, QRect(0, 0, 100, 100), QImage()));
  second.end();
  EXPECT_EQ(blank.pixelColor(50, 50), QColor(Qt::white));
  EXPECT_EQ(printer.GetPageWidth(), 0);
  // A painter that cannot paint prints nothing.
  QPainter idle;
  EXPECT_FALSE(printer.PrintView(&idle, QRect(0, 0, 10, 10), picture));
}

TEST(CTarvixViewSectionGui, WithoutGlCaptureFailsAndPrintingGivesAnEmptyPage) {
  vdtest::EnsureApp();
  CTarvixApp app(QStringList{});
  CTarvixView view;  // no context on this platform: no viewer
  QImage image(4, 4, QImage::Format_RGB32);
  EXPECT_FALSE(view.CaptureImage(&image));
  EXPECT_TRUE(image.isNull());
  EXPECT_TRUE(view.RenderPrintPicture().isNull());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.path() + QStringLiteral("/empty.pdf"));
  EXPECT_TRUE(view.OnPrint(&printer));
  view.OnEndPrinting();
  EXPECT_FALSE(view.IsPrintPreview());
  QFile file(dir.path() + QStringLiteral("/empty.pdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
  // A preview request without a display shows nothing and ends at once, flag cleared.
  view.OnFilePrintPreview();
  EXPECT_FALSE(view.IsPrintPreview());
}
