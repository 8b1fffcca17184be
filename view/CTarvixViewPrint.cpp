// CTarvixView: printing (print, direct print, preview, page setup) and image capture.
//
// Both render through the view's own GL context into its frame buffer at the view's size: the
// printed picture gets the legend and model-name overlays and is placed on the page by
// vdGLObj::PrintView; the captured one is the plain frame, read back by the viewer's off-screen
// mode. Every path ends back on screen drawing (flag, menu and bars restored after a print or
// preview; off-screen mode left after a capture), also when the picture cannot be had.
#include "CTarvixView.h"

#include "IPlexaCamera.h"
#include "IPlexaView.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdPrintOverlay.h"
#include "vdPrintSeam.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <vector>

namespace {

// What the legend shows, read from the active analysis and its colour-band panel.
vdLegendData ReadLegend() {
  vdLegendData data;
  CTarvixApp* app = vdGetApp();
  pmMetaTool* tool = app ? app->GetActiveTool() : nullptr;
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  data.unitName = vdGetModelUnitName();
  if (!part || !part->HasResults()) return data;
  vdIPanelDlgColorBand* band = part->GetColorBandPanel();
  if (!band) return data;
  data.hasResults = true;
  data.toolName = app->GetActiveToolName();
  band->GetMinLimit(&data.minLimit);
  band->GetMaxLimit(&data.maxLimit);
  data.showOutOfRange = part->GetShowOutOfRange() != 0;
  for (int e = 0; e < 2; ++e) {
    double rgb[3] = {0, 0, 0};
    band->GetEndColor(e, rgb);
    for (int i = 0; i < 3; ++i) data.endColors[e][i] = static_cast<float>(rgb[i] / 255.0);
  }
  data.discrete = band->IsDiscrete() != 0;
  data.intervalCount = band->GetIntervalCount();
  for (int k = 0; k < data.intervalCount; ++k) {
    double rgb[3] = {0, 0, 0};
    band->GetIntervalColor(k, rgb);
    data.intervalColors.push_back({static_cast<float>(rgb[0] / 255.0), static_cast<float>(rgb[1] / 255.0),
                                   static_cast<float>(rgb[2] / 255.0)});
    double lower = 0, upper = 0;
    band->GetInterval(k, &lower, &upper);
    data.intervalUpper.push_back(upper);
    data.intervalValues.push_back(band->GetIntervalValue(k));
  }
  data.total = band->GetTotal();
  return data;
}

}  // namespace

void CTarvixView::OnPreparePrinting(QPrinter* printer) {
  if (!printer) return;
  CTarvixDoc* doc = GetDocument();
  printer->setDocName(doc ? doc->GetModelName() : QStringLiteral("Vandrel"));
  // One page: the view.
  printer->setFromTo(1, 1);
}

QImage CTarvixView::RenderPrintPicture() {
  if (!m_viewer || !context() || !MakeCurrent()) return QImage();
  CTarvixApp* app = vdGetApp();
  pmMetaTool* tool = app ? app->GetActiveTool() : nullptr;
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  if (vdIPanelDlgColorBand* band = part ? part->GetColorBandPanel() : nullptr) band->SetIntervalCount(0);
  InitGLState();
  PaintFrame();
  IPlexaCamera* camera = GetCamera();
  const int w = camera ? camera->GetWidth() : 0, h = camera ? camera->GetHeight() : 0;
  QImage picture;
  if (w > 0 && h > 0) {
    vdPrintOverlay::Draw(vdPrintOverlay::BuildLegend(ReadLegend()), w, h);
    CTarvixDoc* doc = GetDocument();
    vdPrintOverlay::Draw(vdPrintOverlay::BuildModelName(doc ? doc->GetModelName() : QString()), w, h);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    if (m_viewer->ReadImage(rgb.data(), w, h) == PLX_OK) {
      picture = QImage(w, h, QImage::Format_RGB888);
      for (int r = 0; r < h; ++r)
        std::copy_n(rgb.data() + static_cast<size_t>(r) * w * 3, static_cast<size_t>(w) * 3, picture.scanLine(h - 1 - r));
    }
  }
  doneCurrent();
  update();  // the screen gets its own frame back
  return picture;
}

bool CTarvixView::OnPrint(QPrinter* printer) {
  if (!printer) return false;
  if (CTarvixDoc* doc = GetDocument()) doc->ResetDisplayLists();
  const QImage picture = RenderPrintPicture();
  QPainter painter;
  if (!painter.begin(printer)) return false;
  const QRect page(0, 0, painter.device()->width(), painter.device()->height());
  // A picture that could not be had leaves the page empty.
  const bool ok = PrintView(&painter, page, picture);
  painter.end();
  return ok;
}

void CTarvixView::RestoreToolBarsAfterPrinting() {
  CTarvixApp* app = vdGetApp();
  CMainFrame* main = app ? app->GetMainFrame() : nullptr;
  if (!main) return;
  main->RestoreDocumentMenu();
  main->ShowGeneralToolBars();
  const QString name = app->GetActiveToolName();
  if (name == QLatin1String("Thickness Checker"))
    main->ShowThicknessCheckerToolBars();
  else if (name == QLatin1String("Section 2D"))
    main->ShowSection2DToolBars();
  else if (name == QLatin1String("Section Thickness"))
    main->ShowSectionThicknessToolBars();
  else if (name == QLatin1String("Gap Analysis ..."))
    main->ShowGapAnalysisToolBars();
}

void CTarvixView::OnEndPrinting() {
  m_printPreview = false;
  if (CTarvixDoc* doc = GetDocument()) doc->ResetDisplayLists();
  RestoreToolBarsAfterPrinting();
  update();
}

namespace {
void NoPrinterMessage() { vdMessageBox(QStringLiteral("No printer is available.\nInstall a printer to print the view.")); }
}  // namespace

void CTarvixView::OnFilePrint() {
  if (m_printPreview) return;
  QPrinter* printer = vdGetAppPrinter();
  OnPreparePrinting(printer);
  if (!vdRunPrintDialog(vdPrintDialogKind::Print, printer)) return;  // cancelled: nothing printed
  if (!vdHasPrinter(printer)) {
    NoPrinterMessage();
    return;
  }
  if (!OnPrint(printer)) NoPrinterMessage();
  OnEndPrinting();
}

void CTarvixView::OnFilePrintDirect() {
  if (m_printPreview) return;
  QPrinter* printer = vdGetAppPrinter();
  if (!vdHasPrinter(printer)) {
    NoPrinterMessage();
    return;
  }
  OnPreparePrinting(printer);
  if (!OnPrint(printer)) NoPrinterMessage();
  OnEndPrinting();
}

void CTarvixView::OnFilePrintPreview() {
  // A preview running already (also the request of a hotkey or menu inside it) starts none.
  if (m_printPreview) return;
  CTarvixApp* app = vdGetApp();
  if (CMainFrame* main = app ? app->GetMainFrame() : nullptr) {
    main->RemoveMenu();
    main->HideAllToolBars();
  }
  m_printPreview = true;
  QPrinter* printer = vdGetAppPrinter();
  OnPreparePrinting(printer);
  vdRunPrintDialog(vdPrintDialogKind::Preview, printer, [this](QPrinter* p) { OnPrint(p); });
  OnEndPrinting();
}

void CTarvixView::OnFilePageSetup() { vdRunPrintDialog(vdPrintDialogKind::PageSetup, vdGetAppPrinter()); }

bool CTarvixView::CaptureImage(QImage* image) {
  if (!image) return false;
  *image = QImage();
  if (!m_viewer || !context() || !MakeCurrent()) return false;
  m_viewer->SetOffscreen(true);
  PaintFrame();
  int w = 0, h = 0;
  const unsigned char* pixels = m_viewer->GetImage(&w, &h);
  bool ok = false;
  if (pixels && w > 0 && h > 0) {
    QImage out(w, h, QImage::Format_RGB32);
    if (!out.isNull()) {
      // The viewer's rows run bottom first; the picture's top first.
      for (int r = 0; r < h; ++r) {
        const unsigned char* src = pixels + static_cast<size_t>(r) * w * 4;
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(h - 1 - r));
        for (int x = 0; x < w; ++x) dst[x] = qRgb(src[4 * x], src[4 * x + 1], src[4 * x + 2]);
      }
      *image = out;
      ok = true;
    }
  }
  m_viewer->ReleaseImage();
  m_viewer->SetOffscreen(false);
  doneCurrent();
  update();
  return ok;
}
