// A ByteSink that writes a file safely: the bytes go to a temporary file created exclusively in
// the target's folder, which Commit() flushes, closes and renames onto the target. Until then
// the target is untouched; a sink destroyed without a successful Commit() removes its temporary
// file, so a failed write never leaves a half-written file behind.
// Owns its file descriptor; one thread at a time.
#pragma once

#include <cstdio>
#include <string>

#include "vdTestByteSink.h"

namespace vdtest {

class FileSink : public ByteSink {
 public:
  explicit FileSink(std::string path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  // False when the temporary file could not be created (Error() says why).
  bool IsOpen() const { return m_file != nullptr; }
  void Write(const void* data, std::size_t size) override;
  // True when every byte was written and the file now stands under its path.
  bool Commit();
  const std::string& Error() const { return m_error; }

 private:
  void Fail(const std::string& what);

  std::string m_path;
  std::string m_tempPath;
  std::FILE* m_file = nullptr;
  bool m_failed = false;
  std::string m_error;
};

}  // namespace vdtest
