// Default handlers of the file, folder and colour dialog seams, and the modal-UI test.
#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QThread>
#include <mutex>

#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

// Runs the file, folder and colour dialogs through replaceable handlers. Each run function first
// tries its installed handler and passes that handler's answer straight back; without one it shows
// a Qt dialog, provided modal UI is possible. On that built-in path false means cancelled or not
// showable, and the caller's outputs are left untouched. The three handler slots share one mutex.
std::mutex g_lock;
vdFileDialogHandler g_fileHandler;
vdFolderDialogHandler g_folderHandler;
vdColorDialogHandler g_colorHandler;

// Returns the old handler so that a caller can install its own for a while and then put the old
// one back.
template <typename H>
H Swap(H& slot, H handler) {
  std::lock_guard<std::mutex> guard(g_lock);
  H previous = std::move(slot);
  slot = std::move(handler);
  return previous;
}

// Hands out a copy, so the lock is released before the handler runs and a handler may replace
// itself while running.
template <typename H>
H Get(const H& slot) {
  std::lock_guard<std::mutex> guard(g_lock);
  return slot;
}

}  // namespace

bool vdCanShowModalUi() {
  if (vdGetMessageMode() != vdMessageMode::Interactive) return false;
  // Widgets need a QApplication; the cast gives null for a plain QCoreApplication or for none, and
  // is tested before its thread is read.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

vdFileDialogHandler vdSetFileDialogHandler(vdFileDialogHandler handler) {
  return Swap(g_fileHandler, std::move(handler));
}

bool vdRunPlatformFileDialog(const vdFileDialogRequest& request, QString* chosenPath) {
  // The handler comes before the UI test, so it also works on worker threads and offscreen.
  if (auto handler = Get(g_fileHandler)) return handler(request, chosenPath);
  if (!vdCanShowModalUi()) return false;
  QFileDialog dialog(QApplication::activeWindow(), request.caption, request.initialFolder, request.filter);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.defaultExtension);
  QCheckBox* box = nullptr;
  if (!request.checkBoxText.isEmpty()) {
    // Qt's own dialog (not the desktop's) so that the box can sit under the file-type row.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog owns the box and deletes it, so its state must be read before this function
    // returns.
    box = new QCheckBox(request.checkBoxText, &dialog);
    box->setChecked(request.checkBoxChecked);
    // The row index equal to rowCount adds a new bottom row, and the span of -1 stretches the box
    // to the right edge.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(box, grid->rowCount(), 0, 1, -1);
    const QString enabledFor = request.checkBoxFilter;
    auto follow = [box, enabledFor](const QString& selected) {
      box->setEnabled(enabledFor.isEmpty() || selected == enabledFor);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, box, follow);
    // The signal fires only when the filter changes, so the starting state is set by hand.
    follow(dialog.selectedNameFilter());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  if (chosenPath) *chosenPath = dialog.selectedFiles().front();
  if (request.selectedFilter) *request.selectedFilter = dialog.selectedNameFilter();
  // A ticked box that the chosen filter has disabled reports false, as does a dialog without a
  // box.
  if (request.checkBoxResult) *request.checkBoxResult = box && box->isEnabled() && box->isChecked();
  return true;
}

vdFolderDialogHandler vdSetFolderDialogHandler(vdFolderDialogHandler handler) {
  return Swap(g_folderHandler, std::move(handler));
}

bool vdRunFolderDialog(const QString& title, const QString& startFolder, QString* chosenFolder) {
  if (auto handler = Get(g_folderHandler)) return handler(title, startFolder, chosenFolder);
  if (!vdCanShowModalUi()) return false;
  // Qt's own directory dialog: "Select" takes the folder the user has browsed into.
  QFileDialog dialog(QApplication::activeWindow(), title, startFolder);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setLabelText(QFileDialog::Accept, vdLoadString(61670));
  dialog.setLabelText(QFileDialog::Reject, vdLoadString(61674));
  if (dialog.exec() != QDialog::Accepted) return false;
  // With nothing selected, the folder being shown is the answer.
  const QString folder = dialog.selectedFiles().isEmpty() ? dialog.directory().absolutePath()
                                                          : dialog.selectedFiles().front();
  if (folder.isEmpty()) return false;
  if (chosenFolder) *chosenFolder = folder;
  return true;
}

vdColorDialogHandler vdSetColorDialogHandler(vdColorDialogHandler handler) {
  return Swap(g_colorHandler, std::move(handler));
}

bool vdRunColorDialog(uint32_t initialColorRef, uint32_t* chosenColorRef) {
  if (auto handler = Get(g_colorHandler)) return handler(initialColorRef, chosenColorRef);
  if (!vdCanShowModalUi()) return false;
  // Red is in the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
  // 255.
  const QColor initial(int(initialColorRef & 0xFF), int((initialColorRef >> 8) & 0xFF),
                       int((initialColorRef >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
  // QColorDialog reports a cancel as an invalid colour.
  if (!chosen.isValid()) return false;
  // Packs in the same order: red 255, green 128, blue 0 becomes 0x000080FF.
  if (chosenColorRef)
    *chosenColorRef =
        uint32_t(chosen.red()) | (uint32_t(chosen.green()) << 8) | (uint32_t(chosen.blue()) << 16);
  return true;
}
