/*
 * Makes a private subfolder in the temp folder and derives the copy's path from the input's last
 * path component. Remove clears both members, so calling it again does nothing.
 */
#include "convTempCopy.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

std::string convTempFolder() {
  for (const char* name : {"TEMP", "TMPDIR"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "/tmp";
}

convTempCopy::~convTempCopy() { Remove(); }

bool convTempCopy::Create(const char* inputPath) {
  Remove();
  const std::string input(inputPath ? inputPath : "");
  const size_t slash = input.find_last_of('/');
  const std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  std::string folder = convTempFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string pattern = folder + "/Morvex.XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable, terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return false;
  m_folder = buffer.data();
  m_path = m_folder + "/" + name;
  return true;
}

void convTempCopy::Remove() {
  // rmdir takes only an empty folder, so the file must go first.
  if (!m_path.empty()) ::unlink(m_path.c_str());
  if (!m_folder.empty()) ::rmdir(m_folder.c_str());
  m_path.clear();
  m_folder.clear();
}
