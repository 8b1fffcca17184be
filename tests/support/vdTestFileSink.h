// A ByteSink that writes a file safely, through the toolkit's rwtklAtomicFile: the bytes go to a
// temporary file created exclusively in the target's folder, which Commit() flushes, closes and
// renames onto the target. Until then the target is untouched; a sink destroyed without a
// successful Commit() removes its temporary file, so a failed write never leaves a half-written
// file behind. One thread at a time.
#pragma once

#include <string>

#include "io/rwtklAtomicFile.h"
#include "vdTestByteSink.h"

namespace vdtest {

class FileSink : public ByteSink {
 public:
  explicit FileSink(std::string path) : m_file(std::move(path)) {}

  // False when the temporary file could not be created (Error() says why).
  bool IsOpen() const { return m_file.IsOpen(); }
  void Write(const void* data, std::size_t size) override { m_file.Write(data, size); }
  // True when every byte was written and the file now stands under its path.
  bool Commit() { return m_file.Commit(); }
  std::string Error() const { return m_file.ErrorText(); }

 private:
  rwtklAtomicFile m_file;
};

}  // namespace vdtest
