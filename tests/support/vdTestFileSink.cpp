/*
 * Collects the bytes in a temporary file beside the target and moves it into place on Commit. The
 * first failure is latched: Write then does nothing and Commit returns false. m_tempPath stays set
 * until the rename succeeds, which tells the destructor whether a file is left to remove.
 */
#include "vdTestFileSink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace vdtest {

FileSink::FileSink(std::string path) : m_path(std::move(path)) {
  // Cleared so that Fail cannot append the reason of an earlier, unrelated error.
  errno = 0;
  // mkstemp replaces the X characters in place, so it needs a writable copy of the name.
  std::vector<char> name(m_path.begin(), m_path.end());
  const char suffix[] = ".tmpXXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // includes the terminating zero
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    Fail("cannot create a temporary file beside " + m_path);
    return;
  }
  m_tempPath = name.data();
  // mkstemp makes the file private; the finished file gets the usual mode of a written file.
  ::fchmod(fd, 0644);
  m_file = ::fdopen(fd, "wb");
  if (!m_file) {
    ::close(fd);
    Fail("cannot open " + m_tempPath);
  }
}

FileSink::~FileSink() {
  if (m_file) std::fclose(m_file);
  if (!m_tempPath.empty()) std::remove(m_tempPath.c_str());
}

void FileSink::Fail(const std::string& what) {
  // Later failures keep the first message, which names the cause.
  if (!m_failed) m_error = what + (errno ? std::string(": ") + std::strerror(errno) : "");
  m_failed = true;
}

void FileSink::Write(const void* data, std::size_t size) {
  if (!m_file || m_failed || size == 0) return;
  if (std::fwrite(data, 1, size, m_file) != size) Fail("cannot write " + m_tempPath);
}

bool FileSink::Commit() {
  if (!m_file || m_failed) return false;
  const bool flushed = std::fflush(m_file) == 0;
  // Closed even when the flush failed; the null pointer then keeps the destructor from closing it
  // twice.
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  if (!flushed || !closed) {
    Fail("cannot finish " + m_tempPath);
    return false;
  }
  if (std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
    Fail("cannot rename " + m_tempPath + " to " + m_path);
    return false;
  }
  m_tempPath.clear();
  return true;
}

}  // namespace vdtest
