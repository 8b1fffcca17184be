/*
 * Compares the free bytes that the installed probe reports for the output's folder with the
 * input's size plus the spare. The probe is one pointer, shared by all callers until it is
 * replaced.
 */
#include "convDiskSpace.h"

#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {
uint64_t RealFreeSpace(const char* folder) {
  struct statvfs fs {};
  // A folder that cannot be asked is no verdict on space: opening the output there fails later.
  if (::statvfs(folder, &fs) != 0) return UINT64_MAX;
  return static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
}

convFreeSpaceProbe g_probe = RealFreeSpace;
}  // namespace

convFreeSpaceProbe convSetFreeSpaceProbe(convFreeSpaceProbe probe) {
  const convFreeSpaceProbe before = g_probe;
  g_probe = probe ? probe : RealFreeSpace;
  return before;
}

int convCheckDiskSpace(const char* inputPath, const char* outputPath) {
  struct stat in {};
  // A failed stat counts as size 0, so only the spare is then required.
  const uint64_t inputSize = ::stat(inputPath, &in) == 0 ? static_cast<uint64_t>(in.st_size) : 0;
  const std::string output(outputPath ? outputPath : "");
  const size_t slash = output.find_last_of('/');
  // "a.vdx" gives ".", "/a.vdx" gives "/" and "/x/a.vdx" gives "/x".
  const std::string folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : output.substr(0, slash));
  return g_probe(folder.c_str()) < inputSize + kConvSpareBytes ? 2 : 0;
}
