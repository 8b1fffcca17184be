// vdTempPath: the temp-folder rule for the deliverables built without Qt (the converter, the
// console tessellator, the plug-in). Header only, plain C++ and POSIX.
//
// Same rule as vdGetTempFolder: "TEMP" when set and not empty, else "TMPDIR", else "/tmp";
// answered without a trailing "/". Temporary files are created exclusively (mkstemps), never
// under a fixed name in a shared folder.
//
// Reentrant (reads the environment only).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

inline std::string vdTempFolderPath() {
  for (const char* name : {"TEMP", "TMPDIR"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      std::string folder(value);
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      return folder;
    }
  }
  return "/tmp";
}

// Creates a new empty file folder/prefix<random>suffix (mode 0600) and answers its path; an
// empty text when it cannot be created. An empty folder means the temp folder.
inline std::string vdCreateTempFileIn(const std::string& folder, const std::string& prefix,
                                      const std::string& suffix) {
  const std::string base = folder.empty() ? vdTempFolderPath() : folder;
  std::string pattern = base + "/" + prefix + "XXXXXX" + suffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkstemps(buffer.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return std::string();
  ::close(fd);
  return std::string(buffer.data());
}
