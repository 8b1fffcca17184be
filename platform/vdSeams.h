// Seams between the program and the desktop: file, folder and colour dialogs, the shell's open
// verb, starting programs, the clock, free disk space, and where the program and the user's
// data live.
//
// Each seam has a default that talks to Qt and a handler that tests (or batch runs) install
// to answer in code; installing returns the previous handler so a test can put it back
// (or use the vdScoped* helpers). A default dialog never blocks without a display: without a
// QApplication, on the "offscreen"/"minimal" platform or in batch message mode it answers
// "cancelled" at once.
//
// Colours are COLORREF values: 0x00BBGGRR.
//
// Thread-safety: the dialog and shell seams are for the UI thread. The clock and disk-space
// seams may be read from any thread; install their handlers before other threads use them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// True when a modal window may be shown now: a QApplication on a real display (not the
// "offscreen" or "minimal" platform), on its thread, and the message mode is Interactive.
bool vdCanShowModalUi();

// ---- file dialog --------------------------------------------------------------------------

struct vdFileDialogRequest {
  bool open = true;          // true open, false save
  QString caption;           // may be empty
  QString initialFolder;     // empty: the dialog's own choice
  QString defaultExtension;  // without the dot, e.g. "vdx"
  QString filter;            // Qt filter text, e.g. "vdx (*.vdx);;All Files (*)"
  unsigned flags = 0;        // the caller's flags (framework values), kept for tests
  // An optional check box under the file-type row (shown when the text is not empty): its
  // initial state, and the filter (one entry of `filter`) it is enabled for; empty: always.
  QString checkBoxText;
  bool checkBoxChecked = false;
  QString checkBoxFilter;
  // Answers: the box's state when the dialog closed with OK (false while it was disabled), and
  // the filter selected then. Either may be null.
  bool* checkBoxResult = nullptr;
  QString* selectedFilter = nullptr;
};
// Answers true with the chosen path, or false when cancelled.
using vdFileDialogHandler = std::function<bool(const vdFileDialogRequest&, QString* chosenPath)>;
vdFileDialogHandler vdSetFileDialogHandler(vdFileDialogHandler handler);  // empty: the default
bool vdRunPlatformFileDialog(const vdFileDialogRequest& request, QString* chosenPath);

// ---- folder dialog ------------------------------------------------------------------------

using vdFolderDialogHandler =
    std::function<bool(const QString& title, const QString& startFolder, QString* chosenFolder)>;
vdFolderDialogHandler vdSetFolderDialogHandler(vdFolderDialogHandler handler);
bool vdRunFolderDialog(const QString& title, const QString& startFolder, QString* chosenFolder);

// ---- colour dialog ------------------------------------------------------------------------

using vdColorDialogHandler = std::function<bool(uint32_t initialColorRef, uint32_t* chosenColorRef)>;
vdColorDialogHandler vdSetColorDialogHandler(vdColorDialogHandler handler);
bool vdRunColorDialog(uint32_t initialColorRef, uint32_t* chosenColorRef);

// ---- shell open verb and programs -----------------------------------------------------------

enum class vdShellResult { Opened, FileNotFound, Failed };
// Opens a file (or folder) with the desktop's default application, or an URL. A local path
// that does not exist gives FileNotFound without asking the desktop.
using vdShellOpenHandler = std::function<vdShellResult(const QString& pathOrUrl)>;
vdShellOpenHandler vdSetShellOpenHandler(vdShellOpenHandler handler);
vdShellResult vdShellOpen(const QString& pathOrUrl);

// Starts a program with an argument vector (never through a shell), not waiting for it.
// False when it could not be started.
using vdStartProgramHandler = std::function<bool(const QString& program, const QStringList& arguments)>;
vdStartProgramHandler vdSetStartProgramHandler(vdStartProgramHandler handler);
bool vdStartProgram(const QString& program, const QStringList& arguments);

// ---- clock --------------------------------------------------------------------------------

// The current local date and time; an invalid QDateTime means "the time cannot be read".
using vdClockHandler = std::function<QDateTime()>;
vdClockHandler vdSetClock(vdClockHandler handler);  // empty: QDateTime::currentDateTime
QDateTime vdNow();
// Seconds since the epoch of vdNow() (0 when the time cannot be read).
int64_t vdNowSeconds();

// ---- free disk space ----------------------------------------------------------------------

// Bytes available to the user on the volume holding the path (its nearest existing folder);
// -1 when unknown.
using vdFreeSpaceHandler = std::function<int64_t(const QString& path)>;
vdFreeSpaceHandler vdSetFreeSpaceHandler(vdFreeSpaceHandler handler);
int64_t vdFreeDiskSpace(const QString& path);

// ---- places ---------------------------------------------------------------------------------

// Folder of the program file (without trailing "/"); read from /proc/self/exe, unless set.
QString vdGetProgramFolder();
// Overrides the program folder (tests; empty text: back to the real one).
void vdSetProgramFolder(const QString& folder);
// The user's application-data folder (QStandardPaths::GenericDataLocation, created on demand).
QString vdGetAppDataFolder();
// The login name; empty when it cannot be found.
QString vdGetLoginName();

// ---- scoped handlers for tests ------------------------------------------------------------

// Installs a handler for the lifetime of the object and puts the previous one back at the end,
// so a failing test cannot leave its handler behind for the next one. Not copyable.
template <typename Handler, Handler (*Set)(Handler)>
class vdScopedHandler {
 public:
  explicit vdScopedHandler(Handler h) : m_previous(Set(std::move(h))) {}
  ~vdScopedHandler() { Set(std::move(m_previous)); }
  vdScopedHandler(const vdScopedHandler&) = delete;
  vdScopedHandler& operator=(const vdScopedHandler&) = delete;

 private:
  Handler m_previous;
};
using vdScopedClock = vdScopedHandler<vdClockHandler, &vdSetClock>;
using vdScopedFileDialog = vdScopedHandler<vdFileDialogHandler, &vdSetFileDialogHandler>;
using vdScopedFolderDialog = vdScopedHandler<vdFolderDialogHandler, &vdSetFolderDialogHandler>;
using vdScopedColorDialog = vdScopedHandler<vdColorDialogHandler, &vdSetColorDialogHandler>;
using vdScopedShellOpen = vdScopedHandler<vdShellOpenHandler, &vdSetShellOpenHandler>;
using vdScopedStartProgram = vdScopedHandler<vdStartProgramHandler, &vdSetStartProgramHandler>;
using vdScopedFreeSpace = vdScopedHandler<vdFreeSpaceHandler, &vdSetFreeSpaceHandler>;
