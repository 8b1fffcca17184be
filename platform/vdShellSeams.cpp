// Default handlers of the shell-open and start-program seams.
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>
#include <mutex>

#include "vdSeams.h"

namespace {

std::mutex g_lock;
vdShellOpenHandler g_openHandler;
vdStartProgramHandler g_startHandler;

// A text with a scheme of two or more letters ("https:", "file:") is an URL; anything else a path.
bool IsUrl(const QString& text) {
  const qsizetype colon = text.indexOf(u':');
  if (colon < 2) return false;
  for (qsizetype i = 0; i < colon; ++i)
    if (!text[i].isLetterOrNumber() && text[i] != u'+' && text[i] != u'-' && text[i] != u'.') return false;
  return text[0].isLetter();
}

}  // namespace

vdShellOpenHandler vdSetShellOpenHandler(vdShellOpenHandler handler) {
  std::lock_guard<std::mutex> guard(g_lock);
  vdShellOpenHandler previous = std::move(g_openHandler);
  g_openHandler = std::move(handler);
  return previous;
}

vdShellResult vdShellOpen(const QString& pathOrUrl) {
  vdShellOpenHandler handler;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    handler = g_openHandler;
  }
  if (handler) return handler(pathOrUrl);
  QUrl url;
  if (IsUrl(pathOrUrl)) {
    url = QUrl(pathOrUrl);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return vdShellResult::FileNotFound;
  } else {
    if (!QFileInfo::exists(pathOrUrl)) return vdShellResult::FileNotFound;
    url = QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
  }
  // The desktop services need a GUI application; a core application or none cannot open anything.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return vdShellResult::Failed;
  return QDesktopServices::openUrl(url) ? vdShellResult::Opened : vdShellResult::Failed;
}

vdStartProgramHandler vdSetStartProgramHandler(vdStartProgramHandler handler) {
  std::lock_guard<std::mutex> guard(g_lock);
  vdStartProgramHandler previous = std::move(g_startHandler);
  g_startHandler = std::move(handler);
  return previous;
}

bool vdStartProgram(const QString& program, const QStringList& arguments) {
  vdStartProgramHandler handler;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    handler = g_startHandler;
  }
  if (handler) return handler(program, arguments);
  if (program.isEmpty()) return false;
  // An argument vector, never a command line: nothing in the arguments is interpreted.
  return QProcess::startDetached(program, arguments);
}
