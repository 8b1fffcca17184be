/*
 * Answers questions about the debug settings by rereading a small text file, and writes a log
 * through one C stream held in a file-wide variable. A log line passes from the public write
 * functions to Entry, which stamps it with date and time, and on to Put, which writes it out.
 * Until vdLogOpen has succeeded, and again after vdLogClose, these writes are dropped silently, so
 * callers need not ask first.
 */
#include "common/vdDebugLog.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "common/vdPath.h"
#include "common/vdUtils.h"
#include "vdSeams.h"

namespace {

// May be empty; vdDebugDumpPath tests it first, since calling an empty std::function throws.
std::function<QString()> g_modelNameSource;
std::FILE* g_log = nullptr;
QString g_logPath;

const char* const kRule = "-----------------------------------------------------------\n\n";  // 59 dashes

QByteArray DateText(const QDateTime& now) {
  if (!now.isValid()) return QByteArrayLiteral("00/00/00");
  const QDate d = now.date();
  // Two digits each, zero-padded: 7 March 2025 gives 03/07/25.
  return QString::asprintf("%.2d/%.2d/%.2d", d.month(), d.day(), d.year() % 100).toLatin1();
}

QByteArray TimeText(const QDateTime& now) {
  if (!now.isValid()) return QByteArrayLiteral("00:00:00");
  const QTime t = now.time();
  return QString::asprintf("%.2d:%.2d:%.2d", t.hour(), t.minute(), t.second()).toLatin1();
}

void Put(const QByteArray& bytes) {
  if (!g_log) return;
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), g_log);
  std::fflush(g_log);  // every entry reaches the disk at once: the log must survive a crash
}

// Without a log it returns before the clock is read or the text converted.
void Entry(const QString& message) {
  if (!g_log) return;
  const QDateTime now = vdNow();
  // Built whole, whatever its length: there is no fixed buffer to overflow or cut.
  Put(DateText(now) + '\t' + TimeText(now) + '\t' + message.toUtf8() + '\n');
}

QStringList ReadSettingsLines() {
  QFile file(vdDebugSettingsPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    // The file is opened without text translation, so a CRLF ending arrives whole. Taking the line
    // feed off first exposes the carriage return; left in place, "detail\r" would not match in
    // vdDebugIsDetail.
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    lines.push_back(QString::fromUtf8(line));
  }
  return lines;
}

}  // namespace

void vdSetActiveModelNameSource(std::function<QString()> source) { g_modelNameSource = std::move(source); }

QString vdDebugSettingsPath() { return vdGetProgramFolder() + u'/' + QLatin1String(vdDebugSettingsName); }

bool vdDebugIsEnabled() { return QFileInfo(vdDebugSettingsPath()).isFile(); }

QString vdDebugReadLine(int n) {
  const QStringList lines = ReadSettingsLines();
  return (n >= 1 && n <= lines.size()) ? lines[n - 1] : QString();
}

bool vdDebugIsDetail() {
  // The whole line is compared, so "Detail" matches but "detail " with a trailing blank does not.
  return vdDebugIsEnabled() && vdDebugReadLine(2).compare(QLatin1String("detail"), Qt::CaseInsensitive) == 0;
}

bool vdDebugShowUI() {
  return vdDebugIsEnabled() &&
         vdDebugReadLine(3).compare(QLatin1String("Show_Debug_UI"), Qt::CaseInsensitive) == 0;
}

QString vdDebugDumpPath(const QString& extension) {
  if (!vdDebugIsEnabled()) return QString();
  const QString name = g_modelNameSource ? g_modelNameSource() : QString();
  if (name.isEmpty()) return QString();
  return vdDebugReadLine(1) + u'/' + name + extension;
}

QString vdDebugTckPath() { return vdDebugDumpPath(QStringLiteral(".tck")); }
QString vdDebugTckfPath() { return vdDebugDumpPath(QStringLiteral(".tckf")); }
QString vdDebugSec2dPath() { return vdDebugDumpPath(QStringLiteral(".sec2d")); }
QString vdDebugSec2dlPath() { return vdDebugDumpPath(QStringLiteral(".sec2dl")); }
QString vdDebugSec3dPath() { return vdDebugDumpPath(QStringLiteral(".sec3d")); }

bool vdLogOpen(const QString& documentPath) {
  if (!vdDebugIsEnabled()) return false;
  const QString name = vdPath(documentPath).GetName();
  if (name.isEmpty()) return false;
  // One log per process: the previous one is ended properly rather than left open.
  vdLogClose();
  const QString path = vdDebugReadLine(1) + u'/' + name + QStringLiteral(".vdLog");
  g_log = std::fopen(QFile::encodeName(path).constData(), "w+");
  if (!g_log) return false;
  // Stored only once the file is open, so vdLogPath stays empty after a failed open.
  g_logPath = path;
  Put(QByteArrayLiteral("Date\t\tTime\t\tMessage\n"));
  Put(QByteArray(kRule));
  vdLogWriteText(QStringLiteral("File Name"), documentPath);
  vdLogWrite(QStringLiteral("Vandrel Version: ") + QLatin1String(vdVersionFull));
  return true;
}

void vdLogClose() {
  // Makes a second close harmless, and lets vdLogOpen call this with no log open.
  if (!g_log) return;
  Put(QByteArray(kRule));
  std::fclose(g_log);
  // Put and Entry test this pointer, so clearing it keeps later writes off the closed stream.
  g_log = nullptr;
  g_logPath.clear();
}

bool vdLogIsOpen() { return g_log != nullptr; }
QString vdLogPath() { return g_logPath; }

void vdLogWrite(const QString& message) { Entry(message); }

void vdLogWriteText(const QString& label, const QString& text) { Entry(label + QStringLiteral(": ") + text); }

void vdLogWriteValue(const QString& label, double value) {
  Entry(label + QStringLiteral(": ") + vdFormatFixed(value, 6, 0));
}

void vdLogWriteDuration(const QString& label, int64_t startSeconds, int64_t endSeconds) {
  // Start 100 and end 175 log "75 sec"; an end before the start gives a negative number.
  Entry(label + QStringLiteral(": ") + QString::number(static_cast<int>(endSeconds - startSeconds)) +
        QStringLiteral(" sec"));
}
