/*
 * Collects the text record of one thickness session in memory and appends it to a log file next to
 * the model when the session closes. Open starts the record with date, version and part name, the
 * Write methods add to it through Print, and Close adds the elapsed time and the results before
 * writing it out. Print drops its text while no record is open, so calls before Open or after
 * Close have no effect.
 */
#include "thickness/tckSessionLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <QDateTime>
#include <QFile>

#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {

constexpr const char* kDashes = "\n--------------------\n";
constexpr const char* kVersion = "2.5 SP1";
constexpr const char* kBuildNumber = "5456";

// printf in the C locale whatever the process locale, so the log reads the same everywhere.
QByteArray FormatC(const char* format, va_list args) {
  locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  // uselocale switches the calling thread only, so other threads keep their number format. If
  // newlocale fails, the text is formatted in the current locale.
  locale_t previous = c ? uselocale(c) : static_cast<locale_t>(0);
  // A va_list can be walked only once, so the measuring pass uses a copy and the real pass the
  // original.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  QByteArray out;
  if (length > 0) {
    out.resize(length);
    std::vsnprintf(out.data(), static_cast<size_t>(length) + 1, format, args);
  }
  if (c) {
    uselocale(previous);
    freelocale(c);
  }
  return out;
}

}  // namespace

// A record still open is written with -1, -1 and 0 as its results.
tckSessionLog::~tckSessionLog() {
  if (m_open) Close(-1.0, -1.0, 0.0);
}

QString tckSessionLog::LogPath(const QString& modelPath) { return modelPath + QStringLiteral(".tcklog"); }

void tckSessionLog::Open(const QString& modelPath) {
  // Opening again discards a record that was not closed.
  m_record.clear();
  m_open = false;
  // A model without a file (a document made in the program) has no place for a log; the name
  // alone would land the log in whatever folder the program runs in.
  if (modelPath.isEmpty()) return;
  m_path = LogPath(modelPath);
  m_open = true;
  const QDateTime now = vdNow();
  m_startSeconds = now.isValid() ? now.toSecsSinceEpoch() : 0;
  Print("%s", kDashes);
  if (now.isValid()) {
    const QDate d = now.date();
    const QTime t = now.time();
    Print("Date (mm/dd/yyyy): %d / %d / %d \n", d.month(), d.day(), d.year());
    Print("Time: %d : %d : %d \n", t.hour(), t.minute(), t.second());
  } else {
    Print("Date (mm/dd/yyyy): %d / %d / %d \n", 0, 0, 0);
    Print("Time: %d : %d : %d \n", -1, -1, -1);
  }
  Print("Vandrel Version: %s\n", kVersion);
  Print("Build Number: %s\n", kBuildNumber);
  Print("\n");
  Print("Part Name: %s \n", modelPath.toLocal8Bit().constData());
}

void tckSessionLog::Print(const char* format, ...) {
  if (!m_open) return;
  va_list args;
  va_start(args, format);
  m_record += FormatC(format, args);
  va_end(args);
}

void tckSessionLog::WriteMethod(int method) {
  switch (method) {
    case 0: Print("Method : Ray-Method\n"); break;
    case 1: Print("Method : Multi-Ray\n"); break;
    case 2: Print("Method: Sphere-Method\n"); break;
    default: break;
  }
}

void tckSessionLog::WriteRun(long long triangles, int processingSeconds, bool cancelled) {
  Print("\nNumber of Triangles: %lld\n", triangles);
  Print("Processing Time (secs): %d\n", processingSeconds);
  if (cancelled) Print("*** Process CANCELLED\n");
}

void tckSessionLog::WriteResults(double minimum, double maximum, double average) {
  const int p = vdGetDisplayPrecision();
  const QByteArray unit = vdGetModelUnitName().toLocal8Bit();
  Print("Minimum thickness = %0.*f %s\n", p, minimum, unit.constData());
  Print("Maximum thickness = %0.*f %s\n", p, maximum, unit.constData());
  Print("Average thickness = %0.*f %s\n", p, average, unit.constData());
}

bool tckSessionLog::Close(double minimum, double maximum, double average) {
  if (!m_open) return false;
  const QDateTime now = vdNow();
  // Without a valid clock the end equals the start and the session time is 0.
  const int64_t end = now.isValid() ? now.toSecsSinceEpoch() : m_startSeconds;
  Print("Session Time (secs): %d\n", static_cast<int>(end - m_startSeconds));
  WriteResults(minimum, maximum, average);
  Print("%s", kDashes);
  const bool written = Append();
  // Cleared only now because Print needs the flag. The record goes even when the write failed, so
  // a second Close, or the destructor, writes nothing.
  m_open = false;
  m_record.clear();
  return written;
}

bool tckSessionLog::Append() {
  const QByteArray path = QFile::encodeName(m_path);
  const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  bool ok = fd >= 0;
  if (ok) {
    // One write of the whole record: appends of two processes never interleave.
    const char* data = m_record.constData();
    size_t left = static_cast<size_t>(m_record.size());
    while (left > 0) {
      const ssize_t n = ::write(fd, data, left);
      if (n < 0 && errno == EINTR) continue;
      // A result of 0 counts as failure too, since retrying it could loop forever.
      if (n <= 0) {
        ok = false;
        break;
      }
      data += n;
      left -= static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) ok = false;
  }
  // Outside batch mode the return value is the only sign of a failure.
  if (!ok && vdGetMessageMode() == vdMessageMode::Batch)
    std::fprintf(stderr, "Thickness Checker: the session log %s could not be written (%s); skipped.\n",
                 path.constData(), std::strerror(errno));
  return ok;
}
