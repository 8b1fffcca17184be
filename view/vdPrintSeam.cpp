/*
 * Sends each dialog request to the installed handler, or to Qt's own dialogs while that handler is
 * empty. The handler and the printer are function-local statics, so each is created on first use
 * and then shared by later calls.
 */
#include "vdPrintSeam.h"

#include "vdSeams.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>


namespace {

vdPrintDialogHandler& Handler() {
  static vdPrintDialogHandler handler;
  return handler;
}

bool DefaultDialog(vdPrintDialogKind kind, QPrinter* printer, const vdPrintPaint& paint) {
  if (!printer || !vdCanShowModalUi()) return false;
  switch (kind) {
    case vdPrintDialogKind::Print: {
      QPrintDialog dialog(printer);
      dialog.setMinMax(1, 1);
      return dialog.exec() == QDialog::Accepted;
    }
    case vdPrintDialogKind::PageSetup: {
      QPageSetupDialog dialog(printer);
      return dialog.exec() == QDialog::Accepted;
    }
    case vdPrintDialogKind::Preview: {
      QPrintPreviewDialog dialog(printer);
      // Capturing paint by reference works because exec() returns only once the preview has
      // closed, while the caller's paint still exists.
      QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) {
        if (paint) paint(p);
      });
      dialog.exec();
      return true;
    }
  }
  return false;
}

}  // namespace

vdPrintDialogHandler vdSetPrintDialogHandler(vdPrintDialogHandler handler) {
  // A moved-from std::function is left in an unspecified state, so the slot must be reassigned
  // before anything tests it again.
  vdPrintDialogHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

bool vdRunPrintDialog(vdPrintDialogKind kind, QPrinter* printer, const vdPrintPaint& paint) {
  if (Handler()) return Handler()(kind, printer, paint);
  return DefaultDialog(kind, printer, paint);
}

QPrinter* vdGetAppPrinter() {
  // Never deleted: the print system may not be taken down after the application object.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return printer;
}

bool vdHasPrinter(const QPrinter* printer) {
  if (!printer) return false;
  // A PDF printer with an empty file name answers false, even when system printers are installed.
  if (printer->outputFormat() == QPrinter::PdfFormat) return !printer->outputFileName().isEmpty();
  return !QPrinterInfo::availablePrinters().isEmpty();
}
