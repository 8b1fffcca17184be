// vdPrintSeam: the print, page-setup and print-preview dialogs behind a seam, and the program's
// one printer settings object.
//
// The default handler shows Qt's dialogs (QPrintDialog limited to one page, QPageSetupDialog,
// QPrintPreviewDialog, which calls the paint function for its pages); it never blocks without a
// display: without a QApplication on a real display, or in batch message mode, it answers
// "cancelled" at once. Tests install a handler that sets the printer up (a PDF file) and answers
// in code; installing returns the previous handler (vdScopedPrintDialog puts it back).
// User-interface thread only.
#pragma once

#include <functional>

class QPrinter;

enum class vdPrintDialogKind { Print, PageSetup, Preview };

// paint renders the document onto the printer it is given (the preview's pages); empty for Print
// and PageSetup. Answers true when the user accepted (for Preview: when the preview was shown).
using vdPrintPaint = std::function<void(QPrinter*)>;
using vdPrintDialogHandler = std::function<bool(vdPrintDialogKind, QPrinter*, const vdPrintPaint&)>;
vdPrintDialogHandler vdSetPrintDialogHandler(vdPrintDialogHandler handler);  // empty: the default
bool vdRunPrintDialog(vdPrintDialogKind kind, QPrinter* printer, const vdPrintPaint& paint = vdPrintPaint());

// The printer whose settings print, direct print, preview and page setup share (created on first
// use, lives until the program ends).
QPrinter* vdGetAppPrinter();
// True when the printer can print: a file output, or an installed system printer.
bool vdHasPrinter(const QPrinter* printer);

class vdScopedPrintDialog {
 public:
  explicit vdScopedPrintDialog(vdPrintDialogHandler h) : m_previous(vdSetPrintDialogHandler(std::move(h))) {}
  ~vdScopedPrintDialog() { vdSetPrintDialogHandler(std::move(m_previous)); }
  vdScopedPrintDialog(const vdScopedPrintDialog&) = delete;
  vdScopedPrintDialog& operator=(const vdScopedPrintDialog&) = delete;

 private:
  vdPrintDialogHandler m_previous;
};
