#include "convApi.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "convDiskSpace.h"
#include "convWriter20To21.h"

convInterface::convInterface() = default;
convInterface::convInterface(const convInterface&) = default;
convInterface& convInterface::operator=(const convInterface&) { return *this; }
convInterface::~convInterface() = default;

convInterface* convInterface::CreateInstance() { return new convApi; }

namespace {

// Writes the bytes to a new file beside the target (created exclusively, never a fixed name) and
// renames it over the target only when every write and the close succeeded; otherwise the new
// file is removed and the target stays as it was. True when written.
bool WriteConvertedFileAtomically(const char* path, const std::vector<unsigned char>& bytes) {
  const std::string target(path);
  const size_t slash = target.find_last_of('/');
  const std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty()) return false;
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.%lx.tmp", static_cast<long>(getpid()), counter++,
                  static_cast<unsigned long>(now.tv_nsec));
    temp = prefix + "." + name + suffix;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  const unsigned char* p = bytes.data();
  size_t left = bytes.size();
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  ok = (::close(fd) == 0) && ok;
  if (ok && std::rename(temp.c_str(), path) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

// 0 read, 3 a read failed, 7 it did not open.
int LoadInput(const char* path, std::vector<unsigned char>* data) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 7;
  struct stat st {};
  int rc = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? 0 : 3;
  if (rc == 0) {
    data->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (rc == 0 && done < data->size()) {
      const ssize_t n = ::read(fd, data->data() + done, data->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) rc = 3;
      else done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return rc;
}

}  // namespace

int convRunWriter20To21(const char* inputPath, const char* outputPath) {
  std::vector<unsigned char> input;
  const int loaded = LoadInput(inputPath, &input);
  if (loaded != 0) return loaded;
  std::vector<unsigned char> output;
  convWriter20To21 writer(input.data(), input.size());
  if (writer.Run(&output) != 0) return 3;
  return WriteConvertedFileAtomically(outputPath, output) ? 0 : 7;
}

int convApi::Convert(const char* inputPath, const char* outputPath) {
  if (!inputPath || !*inputPath) return convInputMissing;
  struct stat in {};
  if (::stat(inputPath, &in) != 0) return errno == ENOENT || errno == ENOTDIR ? convInputMissing : convInputNotReadable;
  // Root passes every access() test, so the mode bits decide too.
  if (!S_ISREG(in.st_mode) || ::access(inputPath, R_OK) != 0 || (in.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) == 0)
    return convInputNotReadable;
  if (!outputPath || !*outputPath) return convFileNotOpened;
  if (convCheckDiskSpace(inputPath, outputPath) != 0) return convNoDiskSpace;
  // Writing the output must never replace the input.
  struct stat out {};
  if (::stat(outputPath, &out) == 0 && out.st_dev == in.st_dev && out.st_ino == in.st_ino) return convFileNotOpened;
  return convRunWriter20To21(inputPath, outputPath);
}
