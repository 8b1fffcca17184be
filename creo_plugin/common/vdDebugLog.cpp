/*
 * Writes time-stamped lines to a single log stream held in g_log. The labelled helpers format
 * their value and pass it to vdDebugLogWrite, which does nothing while no log is open, so callers
 * need no check.
 */
#include "common/vdDebugLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "vdTempPath.h"

namespace {

std::FILE* g_log = nullptr;

// The format must take a string and then a conversion that fits value's type. Text beyond 4095
// bytes is cut off.
void Labelled(const char* format, const char* label, auto value) {
  char buffer[4096];
  std::snprintf(buffer, sizeof buffer, format, label ? label : "", value);
  vdDebugLogWrite(buffer);
}

}  // namespace

void vdDebugLogOpen(const char* name) {
  if (g_log || !name) return;
  const std::string path = vdTempFolderPath() + "/vd_debug_" + name + ".log";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  g_log = ::fdopen(fd, "w+");
  // Without a stream nothing else owns the descriptor, so it is closed here.
  if (!g_log) ::close(fd);
}

void vdDebugLogClose() {
  if (!g_log) return;
  std::fclose(g_log);
  g_log = nullptr;
}

bool vdDebugLogIsOpen() { return g_log != nullptr; }

void vdDebugLogWrite(const char* text) {
  if (!g_log) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%m/%d/%y", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  std::fprintf(g_log, "%s\t%s\t%s\n", date, time, text ? text : "");
  std::fflush(g_log);
}

// Null text becomes empty, since "%s" must not be given a null pointer.
void vdDebugLogString(const char* label, const char* text) { Labelled("%s: %s", label, text ? text : ""); }
void vdDebugLogInt(const char* label, int value) { Labelled("%s: %d", label, value); }
void vdDebugLogDouble(const char* label, double value) { Labelled("%s: %f", label, value); }
