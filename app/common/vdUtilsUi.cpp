// User-interface helpers of the shared utilities: the file dialog, the CAD background colour,
// help pages and the menu's version code.
#include <mutex>

#include "common/vdUtils.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

std::mutex g_lock;
// Read and replaced only under g_lock.
std::function<bool(uint32_t*)> g_backColorSource;

// Shows the page, asking for the folder (and, when the page is missing, for another folder)
// until it opens or the user cancels.
bool OpenHelpPage(const QString& variable, const std::function<QString(const QString&)>& pageOf,
                  unsigned titleId, unsigned hintId) {
  const QByteArray name = variable.toLocal8Bit();
  const bool isSet = !name.isEmpty() && qEnvironmentVariableIsSet(name.constData());
  // With the variable unset, the first folder dialog gets the literal text "(null)" as its start
  // folder; the user's choice replaces it before a page is opened.
  QString folder = isSet ? qEnvironmentVariable(name.constData()) : QStringLiteral("(null)");
  bool fromChooser = false;
  if (!isSet) {
    if (!vdRunFolderDialog(vdLoadString(titleId), folder, &folder)) return false;
    fromChooser = true;
  }
  vdShellResult result;
  // Only a missing page asks again, and each dialog starts from the folder tried last. Cancelling
  // returns before the variable is written, so the environment keeps its old value.
  for (;;) {
    result = vdShellOpen(pageOf(folder));
    if (result != vdShellResult::FileNotFound) break;
    vdMessageBox(vdLoadString(hintId), vdMB_OK | vdMB_ICONINFORMATION);
    if (!vdRunFolderDialog(vdLoadString(titleId), folder, &folder)) return false;
    fromChooser = true;
  }
  // Later requests, and programs started from here, find the folder the user chose.
  if (fromChooser && !name.isEmpty()) qputenv(name.constData(), folder.toLocal8Bit());
  // An open that fails for another reason answers false, although a newly chosen folder has been
  // stored by then.
  return result == vdShellResult::Opened;
}

}  // namespace

// Each %1 takes the extension: "dat" gives "dat (*.dat)|*.dat| All Files (*.*)|*.*||".
QString vdBuildFileFilterText(const QString& extension) {
  return QStringLiteral("%1 (*.%1)|*.%1| All Files (*.*)|*.*||").arg(extension);
}

bool vdShowFileDialog(bool open, unsigned extraFlags, QString* path, const QString& extension,
                      const QString& initialFolder) {
  vdFileDialogRequest request;
  request.open = open;
  request.initialFolder = initialFolder;
  request.defaultExtension = extension;
  request.filter = QStringLiteral("%1 (*.%1);;All Files (*)").arg(extension);
  request.flags = vdOFN_DEFAULTS | extraFlags;
  QString chosen;
  if (!vdRunPlatformFileDialog(request, &chosen)) return false;
  // The path is handed over before the extension is checked, so a false result can still come with
  // a changed *path. The comparison is case-sensitive and expects the extension without its dot.
  if (path) *path = chosen;
  if (vdGetExtension(chosen) != extension) {
    vdMessageBoxId(61546, vdMB_OK | vdMB_ICONERROR);
    return false;
  }
  return true;
}

void vdSetCadBackColorSource(std::function<bool(uint32_t*)> source) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_backColorSource = std::move(source);
}

uint32_t vdGetCadBackColor() {
  std::function<bool(uint32_t*)> source;
  {
    // The source is copied under the lock and called after it is released. A source that itself
    // calls vdSetCadBackColorSource would otherwise block on the mutex this thread holds.
    std::lock_guard<std::mutex> guard(g_lock);
    source = g_backColorSource;
  }
  uint32_t color = 0;
  if (source && source(&color)) return color;
  // Red is in the low byte (0xEC = 236) and blue in the high one (0xD8 = 216).
  return 0xD8E9EC;  // red 236, green 233, blue 216
}

bool vdCtlColorUsesBackColor(int controlType) {
  return controlType == 0 || controlType == 3 || controlType == 4 || controlType == 6;
}

bool vdOpenHelpIndex(const QString& pageFolder, const QString& variable, unsigned titleId, unsigned hintId) {
  // OpenHelpPage calls the lambda again for each folder the user picks and does not keep it, so
  // capturing by reference is enough.
  return OpenHelpPage(
      variable,
      [&](const QString& folder) { return folder + u'/' + pageFolder + QStringLiteral("/Index.htm"); },
      titleId, hintId);
}

bool vdOpenHelpFile(const QString& helpFolder, const QString& variable, const QString& page, unsigned titleId,
                    unsigned hintId) {
  return OpenHelpPage(
      variable,
      [&](const QString& folder) {
        return folder + u'/' + helpFolder + QStringLiteral("/HelpFiles/") + page;
      },
      titleId, hintId);
}

int vdGetWindowsVersion() { return 1; }
