/*
 * Bytes pass from Write through a 64 KiB buffer to WriteAll, which hands them to the temporary
 * file; Commit forces that file to disk before renaming it. Cleanup follows two members: an m_fd
 * of 0 or more is a descriptor still to close, a non-empty m_tempPath a file still to unlink, and
 * each is reset once dealt with. Fail records the first failure, after which IsOpen is false,
 * writes are refused and Commit only cleans up.
 */
#include "io/rwtklAtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// Distinguishes the temporary files of one process; the pid distinguishes processes.
std::atomic<unsigned> g_counter{0};

}  // namespace

rwtklAtomicFile::rwtklAtomicFile(std::string path, mode_t mode) : m_path(std::move(path)) {
  if (m_path.empty()) {
    m_failed = true;
    m_error = ENOENT;
    m_what = "no file name";
    return;
  }
  // A long file name is cut in the temporary name, so that the suffix still fits a name's limit.
  const std::size_t slash = m_path.find_last_of('/');
  // For "out/a.stl" the slash is at 3 and the name starts at 4; the folder part "out/" is kept
  // whole because rename cannot cross file systems.
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string stem = m_path.substr(0, nameStart) + m_path.substr(nameStart, 200) + ".tmp-" +
                           std::to_string(static_cast<long>(::getpid())) + "-";
  // A name left behind by a crashed writer (or taken by someone else) is passed by, never reused.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + std::to_string(g_counter.fetch_add(1, std::memory_order_relaxed));
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      m_fd = fd;
      m_tempPath = std::move(candidate);
      m_buffer.reserve(kBufferSize);
      return;
    }
    if (errno != EEXIST) break;
  }
  Fail("cannot create a temporary file beside the target");
}

rwtklAtomicFile::~rwtklAtomicFile() { Close(); }

// Reads errno, so call it before anything that may change errno. The text is kept as a pointer,
// hence the string literals.
void rwtklAtomicFile::Fail(const char* what) {
  if (!m_failed) {
    m_error = errno ? errno : EIO;
    m_what = what;
  }
  m_failed = true;
}

std::string rwtklAtomicFile::ErrorText() const {
  if (!m_failed) return std::string();
  return std::string(m_what) + " (" + m_path + "): " + std::strerror(m_error);
}

bool rwtklAtomicFile::WriteAll(const char* p, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(m_fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write");
      return false;
    }
    // A write that takes no bytes would repeat this loop forever, so it counts as an I/O error.
    if (n == 0) {
      errno = EIO;
      Fail("cannot write");
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool rwtklAtomicFile::Flush() {
  const bool ok = WriteAll(m_buffer.data(), m_buffer.size());
  m_buffer.clear();
  return ok;
}

bool rwtklAtomicFile::Write(const void* data, std::size_t size) {
  if (!IsOpen()) return false;
  if (size == 0) return true;
  // Flushing first keeps the byte order: with 60000 bytes buffered, 10000 more would make 70000,
  // above 65536, so the old bytes go out before the new ones are stored.
  if (m_buffer.size() + size > kBufferSize && !Flush()) return false;
  if (size >= kBufferSize) return WriteAll(static_cast<const char*>(data), size);  // large blocks go straight through
  m_buffer.append(static_cast<const char*>(data), size);
  return true;
}

bool rwtklAtomicFile::Commit() {
  if (!IsOpen()) {
    Close();
    return false;
  }
  bool ok = Flush();
  if (ok && ::fsync(m_fd) != 0) {
    Fail("cannot write to disk");
    ok = false;
  }
  // The descriptor is forgotten before the close, so that the destructor cannot close the same
  // number again after another thread has reused it.
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0 && ok) {
    Fail("cannot close");
    ok = false;
  }
  if (ok && std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
    Fail("cannot rename the temporary file onto the target");
    ok = false;
  }
  if (!ok) {
    ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    return false;
  }
  m_tempPath.clear();
  return true;
}

void rwtklAtomicFile::Close() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_tempPath.empty()) {
    ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
  }
  m_buffer.clear();
}

void rwtklAtomicFile::Discard() {
  // After a successful Commit the object is no longer open, so discarding it then records no
  // error.
  const bool wasOpen = IsOpen();
  Close();
  if (wasOpen) {
    // Nothing more can be written; a later Commit() fails.
    errno = ECANCELED;
    Fail("discarded");
  }
}

bool rwtklWriteFileAtomically(const char* path, const void* data, std::size_t size, mode_t mode) {
  if (!path) return false;
  rwtklAtomicFile file(path, mode);
  if (!file.IsOpen()) return false;
  // The result can be ignored: a failed write sticks and makes Commit return false.
  file.Write(data, size);
  return file.Commit();
}
