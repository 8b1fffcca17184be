// How many threads the toolkit's parallel passes use while a test runs: vdtest::ThreadScope sets
// it for its lifetime and puts the old state back after.
//
// Header only; the including test must link the toolkit (which brings OpenMP). Not thread-safe:
// make and drop it on the test's thread, outside any run.
#pragma once

#include <omp.h>

#include <cstdlib>
#include <string>

namespace vdtest {

class ThreadScope {
 public:
  // serial: "VD_NUM_PROCESSORS" set to "1", so every pass runs on the caller's thread; otherwise
  // the variable is unset. threads > 0: OpenMP's thread count set to threads; 0 leaves it.
  explicit ThreadScope(bool serial, int threads = 0) : m_threads(omp_get_max_threads()) {
    const char* old = std::getenv("VD_NUM_PROCESSORS");
    m_had = old != nullptr;
    if (old) m_old = old;
    if (serial)
      setenv("VD_NUM_PROCESSORS", "1", 1);
    else
      unsetenv("VD_NUM_PROCESSORS");
    if (threads > 0) omp_set_num_threads(threads);
  }
  // A count as the thread-count tests give it: 1 is the serial run, more is that many workers.
  static ThreadScope Workers(int threads) { return ThreadScope(threads == 1, threads > 1 ? threads : 0); }
  ~ThreadScope() {
    omp_set_num_threads(m_threads);
    if (m_had)
      setenv("VD_NUM_PROCESSORS", m_old.c_str(), 1);
    else
      unsetenv("VD_NUM_PROCESSORS");
  }
  ThreadScope(const ThreadScope&) = delete;
  ThreadScope& operator=(const ThreadScope&) = delete;

 private:
  int m_threads;
  bool m_had = false;
  std::string m_old;
};

}  // namespace vdtest
