// rwtklAtomicFile: writes a file so that its path only ever names a complete file.
//
// The bytes go to a new temporary file in the target's folder ("<path>.tmp-<pid>-<n>", the file
// name cut to 200 characters), created
// with open(O_CREAT | O_EXCL) and the requested mode (the process umask applies as for any new
// file; the umask itself is never changed, so other threads are not disturbed). Commit() flushes,
// fsyncs and closes the temporary file and renames it onto the target. Every write, the flush,
// the fsync and the close are checked; on any failure, and when the object is destroyed without
// a successful Commit(), the temporary file is removed and the target is left as it was.
//
// Use:
//     rwtklAtomicFile file(path);
//     if (!file.IsOpen()) ...;            // the temporary file could not be created
//     file.Write(bytes, size); ...        // as often as needed; buffered
//     if (!file.Commit()) ...;            // Error() holds the errno of the first failure
// or, for a file held in memory as a whole, rwtklWriteFileAtomically(path, data, size).
//
// Plain POSIX, no exceptions. One object belongs to one thread; distinct objects (and distinct
// threads writing distinct files, or even the same file: the last Commit wins) are fine.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

class rwtklAtomicFile {
public:
  // Creates the temporary file beside `path`; see IsOpen().
  explicit rwtklAtomicFile(std::string path, mode_t mode = 0666);
  // Without a successful Commit(): closes and removes the temporary file.
  ~rwtklAtomicFile();
  rwtklAtomicFile(const rwtklAtomicFile&) = delete;
  rwtklAtomicFile& operator=(const rwtklAtomicFile&) = delete;

  // True while the temporary file is open and nothing has failed yet.
  bool IsOpen() const { return m_fd >= 0 && !m_failed; }
  // Appends the bytes (buffered). False once any write has failed; a failure sticks, and the
  // later Commit() then fails too.
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Writes what is buffered, fsyncs, closes and renames the temporary file onto the path.
  // True when the path now holds exactly the bytes written; false otherwise (temporary removed).
  bool Commit();
  // Gives up: closes and removes the temporary file; the target stays as it was.
  void Discard();

  // errno of the first failure (0 none).
  int Error() const { return m_error; }
  // A short description of the first failure, with its errno text ("" none).
  std::string ErrorText() const;
  const std::string& Path() const { return m_path; }
  const std::string& TempPath() const { return m_tempPath; }

private:
  bool WriteAll(const char* p, std::size_t size);
  bool Flush();
  void Close();
  void Fail(const char* what);

  std::string m_path;
  std::string m_tempPath;
  std::string m_buffer;
  int m_fd = -1;
  bool m_failed = false;
  int m_error = 0;
  const char* m_what = "";
};

// Writes the whole buffer to path through an rwtklAtomicFile. True when written completely.
bool rwtklWriteFileAtomically(const char* path, const void* data, std::size_t size, mode_t mode = 0666);
