// Printing and capturing the view in the running program: Ctrl+P to a one-page PDF with the
// legend and model name, the preview that starts once and gives menu and bars back, the
// capture the reports take (size, top row first) and the silhouettes of the standard views.
#include "vdViewAppFixture.h"

#include "IPlexaView.h"
#include "frames/vdToolBar.h"
#include "vdPrintOverlay.h"
#include "vdPrintSeam.h"
#include "vdViewTestScene.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QMenuBar>
#include <QPrinter>

namespace {

using vdviewapp::ViewApp;

class CTarvixViewPrintGl : public ViewApp {};

// The bounding box of the pixels that differ from the background colour.
QRect Silhouette(const QImage& image, const QColor& background) {
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
              std::abs(c.blue() - background.blue()) < 40)
        continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

}  // namespace

TEST_F(CTarvixViewPrintGl, CtrlPPrintsTheViewWithModelNameToAOnePagePdf) {
  CTarvixView* view = OpenBox("CREO", 800, 600);
  ASSERT_NE(view, nullptr);
  const QString pdf = m_dir.path() + QStringLiteral("/view.pdf");
  int dialogs = 0;
  vdScopedPrintDialog seam([&](vdPrintDialogKind kind, QPrinter* printer, const vdPrintPaint&) {
    ++dialogs;
    EXPECT_EQ(kind, vdPrintDialogKind::Print);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setFullPage(true);  // the page's own corner is the picture's origin
    return true;
  });
  m_app->GetMainFrame()->RegisterHotKeys();
  m_app->GetMainFrame()->OnHotKey(CMainFrameHotKeys::kCtrlP);
  EXPECT_EQ(dialogs, 1);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // One page object, holding one picture.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ") +
                bytes.count("/Type /Page/") + bytes.count("/Type /Page>"),
            1)
      << bytes.left(2000).toStdString();
  EXPECT_GE(bytes.count("/Subtype /Image"), 1);

  // Rasterised: one page, the picture where the placement says, white page around it.
  const QString stem = m_dir.path() + QStringLiteral("/page");
  QProcess raster;
  raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, stem});
  ASSERT_TRUE(raster.waitForFinished(60000)) << "pdftoppm (poppler-utils) is needed";
  ASSERT_EQ(raster.exitCode(), 0);
  QStringList pages = QDir(m_dir.path()).entryList({QStringLiteral("page*.png")});
  ASSERT_EQ(pages.size(), 1) << pages.join(QLatin1Char(' ')).toStdString();
  const QImage page(m_dir.path() + QLatin1Char('/') + pages.first());
  ASSERT_FALSE(page.isNull());
  vdviewtest::SaveShot(page, QStringLiteral("view_print_page.png"));
  const vdPagePlacement place = vdPrintOverlay::PlaceOnPage(800, 600, page.width(), page.height());
  const int midX = place.x + place.width / 2;
  EXPECT_EQ(page.pixelColor(midX, place.y - 4), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(midX, place.y + place.height + 4), QColor(Qt::white));
  for (int y : {place.y + 4, place.y + place.height / 2, place.y + place.height - 4}) {
    const QColor c = page.pixelColor(place.x + 3, y);  // the Creo grey at the picture's left edge
    EXPECT_LT(c.value(), 140) << y << " " << c.name().toStdString();
    EXPECT_EQ(c.red(), c.blue());
  }
  EXPECT_LT(page.pixelColor(place.x + place.width - 3, place.y + 4).value(), 140);

  // The picture the page got: the view's size, the model name in black near the bottom centre.
  const QImage picture = view->RenderPrintPicture();
  ASSERT_EQ(picture.size(), QSize(800, 600));
  vdviewtest::SaveShot(picture, QStringLiteral("view_print_picture.png"));
  int dark = 0;
  for (int y = 540; y < 590; ++y)
    for (int x = 340; x < 460; ++x)
      if (picture.pixelColor(x, y).value() < 30) ++dark;
  EXPECT_GT(dark, 20) << "the model name \"box\" in Helvetica 18";
  EXPECT_EQ(m_messages->Count(), 0u);
}

TEST_F(CTarvixViewPrintGl, PreviewStartsOnceAndGivesMenuAndBarsBack) {
  CTarvixView* view = OpenBox("CREO", 800, 600);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Command(32790));  // a running Thickness Checker: its bars come back too
  CMainFrame* main = m_app->GetMainFrame();
  int previews = 0;
  bool menuGone = false, barsGone = false, flagSet = false;
  vdScopedPrintDialog seam([&](vdPrintDialogKind kind, QPrinter* printer, const vdPrintPaint& paint) {
    if (kind != vdPrintDialogKind::Preview) return false;
    ++previews;
    menuGone = main->menuBar()->actions().isEmpty();
    barsGone = !main->IsBarShown(CMainFrame::kView) && !main->IsBarShown(CMainFrame::kProbe);
    flagSet = view->IsPrintPreview();
    // A second request while it runs (Ctrl+I again) starts none.
    main->RegisterHotKeys();
    main->OnHotKey(CMainFrameHotKeys::kCtrlI);
    view->OnFilePrintPreview();
    QPrinter page(QPrinter::ScreenResolution);
    page.setOutputFormat(QPrinter::PdfFormat);
    page.setOutputFileName(m_dir.path() + QStringLiteral("/preview.pdf"));
    paint(&page);
    (void)printer;
    return true;
  });
  ASSERT_TRUE(Command(57609));
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(menuGone);
  EXPECT_TRUE(barsGone);
  EXPECT_TRUE(flagSet);
  EXPECT_FALSE(view->IsPrintPreview());
  EXPECT_FALSE(main->menuBar()->actions().isEmpty());
  EXPECT_EQ(main->GetCurrentMenu(), main->GetDocumentMenu());
  EXPECT_TRUE(main->IsBarShown(CMainFrame::kView));
  EXPECT_TRUE(main->IsBarShown(CMainFrame::kStandardViews));
  EXPECT_TRUE(main->IsBarShown(CMainFrame::kProbe));
  EXPECT_TRUE(main->IsBarShown(CMainFrame::kLocate));
  EXPECT_TRUE(QFile::exists(m_dir.path() + QStringLiteral("/preview.pdf")));
}

TEST_F(CTarvixViewPrintGl, PrintingWithoutAPrinterSaysSoAndCancelPrintsNothing) {
  CTarvixView* view = OpenBox("CREO", 400, 300);
  ASSERT_NE(view, nullptr);
  // The dialog accepted, but the printer has nowhere to print to.
  vdScopedPrintDialog seam([&](vdPrintDialogKind, QPrinter* printer, const vdPrintPaint&) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString());
    return true;
  });
  ASSERT_TRUE(Command(57607));
  EXPECT_EQ(m_messages->Count(), 1u);
  ASSERT_TRUE(Command(57608));  // direct print: the same message
  EXPECT_EQ(m_messages->Count(), 2u);
  EXPECT_FALSE(view->IsPrintPreview());
  // Cancelled: nothing printed, nothing said.
  vdScopedPrintDialog cancel([](vdPrintDialogKind, QPrinter*, const vdPrintPaint&) { return false; });
  ASSERT_TRUE(Command(57607));
  ASSERT_TRUE(Command(57606));
  EXPECT_EQ(m_messages->Count(), 2u);
}

TEST_F(CTarvixViewPrintGl, CaptureIsTheViewsPictureTopRowFirst) {
  CTarvixView* view = OpenBox("CREO", 640, 480);
  ASSERT_NE(view, nullptr);
  QImage capture;
  ASSERT_TRUE(view->CaptureImage(&capture));
  ASSERT_EQ(capture.size(), QSize(640, 480));
  EXPECT_EQ(capture.depth(), 32);
  // The Creo gradient runs from (60, 60, 60) at the top to (100, 100, 100) at the bottom.
  EXPECT_NEAR(capture.pixelColor(2, 0).red(), 60, 2);
  EXPECT_NEAR(capture.pixelColor(2, 479).red(), 100, 2);
  // The same picture as on the screen, row for row.
  const QImage screen = view->grabFramebuffer();
  for (int y : {0, 120, 240, 360, 479})
    for (int x : {0, 160, 320, 480, 639}) EXPECT_EQ(capture.pixel(x, y), screen.pixel(x, y)) << x << "," << y;
  // The view is back on screen drawing.
  EXPECT_FALSE(view->GetViewer()->IsOffscreen());
}

TEST_F(CTarvixViewPrintGl, StandardViewsShowTheBoxSidesInTheirProportions) {
  sheet->m_displayPage.m_backgroundColorStatus = 1;
  sheet->m_displayPage.m_backgroundColor = 0x008000;  // RGB(0, 128, 0)
  CTarvixView* view = OpenBox("DEFAULT", 640, 480);
  ASSERT_NE(view, nullptr);
  struct Case {
    unsigned id;
    const char* name;
    double ratio;  // width / height of the silhouette
  } cases[] = {{32845, "front", 4.0}, {32849, "top", 0.5}, {32848, "right", 8.0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Command(c.id));
    QImage shot;
    ASSERT_TRUE(view->CaptureImage(&shot));
    vdviewtest::SaveShot(shot, QStringLiteral("view_box_%1.png").arg(QLatin1String(c.name)));
    const QRect box = Silhouette(shot, QColor(0, 128, 0));
    ASSERT_FALSE(box.isNull()) << c.name;
    const double ratio = static_cast<double>(box.width()) / box.height();
    EXPECT_NEAR(ratio, c.ratio, c.ratio * 0.06) << c.name << " " << box.width() << " x " << box.height();
  }
}

TEST_F(CTarvixViewPrintGl, ThePrintedPictureCarriesTheLegendOfTheRunningAnalysis) {
  CTarvixView* view = OpenBox("CREO", 800, 600);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Command(32790));
  vdviewapp::FakeColorBand band;
  static_cast<vdviewapp::FakeDoc*>(checker->GetActiveDoc())->band = &band;
  const QImage picture = view->RenderPrintPicture();
  ASSERT_EQ(picture.size(), QSize(800, 600));
  vdviewtest::SaveShot(picture, QStringLiteral("view_print_legend.png"));
  // The band was rebuilt with its own interval count first.
  ASSERT_EQ(band.rebuilt.size(), 1u);
  EXPECT_EQ(band.rebuilt[0], 0);
  // The overlay frame of an 800 x 600 camera runs x from -13.33 to 13.33, y from -10 to 10: the
  // band's lines (x -9.2 to -8.8) lie about 130 pixels from the left, interval k of three from
  // y = -3.7 - 2k downwards.
  auto pixel = [](double x, double y) {
    return QPoint(static_cast<int>((x + 40.0 / 3) / (80.0 / 3) * 800), static_cast<int>((10 - y) / 20 * 600));
  };
  const QColor first = picture.pixelColor(pixel(-9.0, -4.6));
  const QColor second = picture.pixelColor(pixel(-9.0, -6.6));
  const QColor third = picture.pixelColor(pixel(-9.0, -8.6));
  EXPECT_EQ(first, QColor(255, 0, 0)) << first.name().toStdString();
  EXPECT_EQ(second, QColor(0, 255, 0)) << second.name().toStdString();
  EXPECT_EQ(third, QColor(0, 0, 255)) << third.name().toStdString();
  // Texts in black beside it (the limits and the Thickness Checker's shares).
  int dark = 0;
  for (int y = pixel(0, -3.0).y(); y < pixel(0, -9.8).y(); ++y)
    for (int x = pixel(-10.6, 0).x(); x < pixel(-7.0, 0).x(); ++x)
      if (picture.pixelColor(x, y).value() < 30) ++dark;
  EXPECT_GT(dark, 50);
}
