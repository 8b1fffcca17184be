// convTempCopy: where a converted copy lives while it is loaded, and who removes it.
//
// Create() makes a new private folder (mode 0700, a fresh random name) in the temp folder (TEMP
// when set, else TMPDIR, else /tmp) and names the copy "<folder>/<input file name>"; the caller
// passes GetPath() to convInterface::Convert as the output path and loads the file from there.
// Remove() or the destructor deletes the copy and the folder, so the copy goes on every path:
// after a load, after a failed load and after a failed conversion. Never a fixed name, never
// the input. One object per conversion; not thread-safe.
#pragma once

#include <string>

#include "convInterface.h"

class CONV_EXPORT convTempCopy {
public:
  convTempCopy() = default;
  ~convTempCopy();
  convTempCopy(const convTempCopy&) = delete;
  convTempCopy& operator=(const convTempCopy&) = delete;

  // False when the input has no file name or no folder could be made (GetPath() is then empty).
  // A second call removes the first copy first.
  bool Create(const char* inputPath);
  // The copy's path; empty before Create() and after Remove().
  const char* GetPath() const { return m_path.c_str(); }
  const char* GetFolder() const { return m_folder.c_str(); }
  // Deletes the copy (when it exists) and the folder.
  void Remove();

private:
  std::string m_folder;
  std::string m_path;
};

// The temp folder: TEMP when set and not empty, else TMPDIR, else "/tmp".
CONV_EXPORT std::string convTempFolder();
