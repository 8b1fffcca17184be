// The atomic file writer: complete files only, the creation mode, no temporary left behind on
// any failure, and the process umask never touched.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "io/rwtklAtomicFile.h"

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/rwtklAtomicFileTest.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_dir = tmpl;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static mode_t Mode(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }
  std::string m_dir;
};

// The umask of the process as the kernel reports it, without changing it.
int ReadUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return std::stoi(line.substr(6), nullptr, 8);
  return -1;
}

}  // namespace

TEST_F(AtomicFileTest, WritesTheWholeBufferAndLeavesNoTemporary) {
  const std::string path = m_dir + "/out.txt";
  std::string big(300000, 'x');  // beyond the buffer: written straight through
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
  {
    rwtklAtomicFile file(path);
    ASSERT_TRUE(file.IsOpen()) << file.ErrorText();
    EXPECT_EQ(file.TempPath().rfind(path + ".tmp-", 0), 0u);
    EXPECT_TRUE(file.Write("head\n"));
    EXPECT_TRUE(file.Write(big.data(), big.size()));
    EXPECT_TRUE(file.Write("tail\n"));
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing under the name until the commit
    ASSERT_TRUE(file.Commit()) << file.ErrorText();
  }
  EXPECT_EQ(Read(path), "head\n" + big + "tail\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
  // The one-call form replaces the file whole, also with a shorter one.
  ASSERT_TRUE(rwtklWriteFileAtomically(path.c_str(), "short", 5));
  EXPECT_EQ(Read(path), "short");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, NewFilesGetTheModeLessTheUmask) {
  const mode_t old = umask(027);
  ASSERT_TRUE(rwtklWriteFileAtomically((m_dir + "/plain").c_str(), "a", 1));
  ASSERT_TRUE(rwtklWriteFileAtomically((m_dir + "/private").c_str(), "a", 1, 0600));
  umask(old);
  EXPECT_EQ(Mode(m_dir + "/plain"), 0640u);
  EXPECT_EQ(Mode(m_dir + "/private"), 0600u);
}

TEST_F(AtomicFileTest, WithoutACommitTheTargetStaysAsItWas) {
  const std::string path = m_dir + "/keep.txt";
  ASSERT_TRUE(rwtklWriteFileAtomically(path.c_str(), "old", 3));
  {
    rwtklAtomicFile file(path);
    ASSERT_TRUE(file.IsOpen());
    file.Write("new content");
  }
  EXPECT_EQ(Read(path), "old");
  {
    rwtklAtomicFile file(path);
    file.Write("new content");
    file.Discard();
    EXPECT_FALSE(file.Write("more"));
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep.txt"});
}

TEST_F(AtomicFileTest, FailuresSayWhyAndLeaveNothing) {
  rwtklAtomicFile missing(m_dir + "/no/such/folder/out.txt");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Error(), ENOENT);
  EXPECT_NE(missing.ErrorText().find("no/such/folder"), std::string::npos) << missing.ErrorText();
  EXPECT_FALSE(missing.Commit());

  // A folder where the file should go: everything is written, the rename fails.
  std::filesystem::create_directories(m_dir + "/taken/inner");
  rwtklAtomicFile taken(m_dir + "/taken");
  ASSERT_TRUE(taken.IsOpen());
  taken.Write("x");
  EXPECT_FALSE(taken.Commit());
  EXPECT_NE(taken.Error(), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

TEST_F(AtomicFileTest, AFailedWriteRemovesTheTemporaryAndKeepsTheTarget) {
  const std::string path = m_dir + "/big.bin";
  ASSERT_TRUE(rwtklWriteFileAtomically(path.c_str(), "old", 3));
  // A file-size limit makes the writes fail (EFBIG) instead of filling a disk.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = saved;
  limit.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  bool committed = true;
  int error = 0;
  {
    rwtklAtomicFile file(path);
    const std::string block(70000, 'z');
    for (int i = 0; i < 4; ++i) file.Write(block.data(), block.size());
    committed = file.Commit();
    error = file.Error();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(committed);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"big.bin"});
}

// Files created by other threads while files are written must get the process's umask: the
// writer creates its file with the mode and never sets the umask, even for a moment.
TEST_F(AtomicFileTest, NeverChangesTheUmaskWhileOtherThreadsRun) {
  const mode_t old = umask(022);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 3000; ++i)
      rwtklWriteFileAtomically((m_dir + "/w" + std::to_string(i % 4)).c_str(), "x", 1);
    done = true;
  });
  int wrong = 0, looks = 0;
  while (!done) {
    if (ReadUmask() != 022) ++wrong;
    ++looks;
  }
  writer.join();
  umask(old);
  EXPECT_GT(looks, 0);
  EXPECT_EQ(wrong, 0) << "of " << looks;
}
