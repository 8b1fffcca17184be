// Staged progress: the bar positions of weighted and even stages, nesting, cancel, the disabled
// case, texts, and a run fed from eight worker threads.
#include "common/vdIProgressWindow.h"
#include "common/vdMultiProgressIndicator.h"
#include "common/vdProgressRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A progress window that records what the indicator did to it.
struct FakeWindowLog {
  // Guards the positions, the steps and the pump counters, which are written from window calls
  // that can come from worker threads. The remaining fields are used without it.
  std::mutex lock;
  int created = 0;
  int closed = 0;
  std::vector<int> positions;
  int steps = 0;
  int pumps = 0;
  int pumpsOffUiThread = 0;
  int textWrites = 0;
  std::thread::id uiThread;
  vdProgressRun* run = nullptr;
};

// Records into a log owned by the fixture, so the counts can still be read after the window has
// deleted itself.
class FakeWindow : public vdIProgressWindow {
 public:
  explicit FakeWindow(FakeWindowLog& log) : m_log(log) {}
  void SetTitle(const QString& t) override { m_title = t; }
  QString GetTitle() const override { return m_title; }
  bool HasText(int id) const override { return id >= 383 && id <= 386; }
  QString GetText(int id) const override { return m_texts.count(id) ? m_texts.at(id) : QString(); }
  void SetText(int id, const QString& t) override {
    m_texts[id] = t;
    ++m_log.textWrites;
  }
  void PostPosition(int p) override {
    std::lock_guard<std::mutex> g(m_log.lock);
    m_log.positions.push_back(p);
  }
  void PostStep() override {
    std::lock_guard<std::mutex> g(m_log.lock);
    ++m_log.steps;
  }
  void PumpMessages() override {
    std::lock_guard<std::mutex> g(m_log.lock);
    ++m_log.pumps;
    // The thread that called the window factory counts as the user-interface thread. Pumps from
    // other threads are counted here instead of failing at once, and the test checks the number at
    // the end.
    if (std::this_thread::get_id() != m_log.uiThread) ++m_log.pumpsOffUiThread;
  }
  void Close() override {
    ++m_log.closed;
    // The run pointer is cleared so that no test cancels a run whose window is gone.
    m_log.run = nullptr;
    // The window was created with new in the factory and has no other owner that deletes it, so
    // Close must be the last call made on it.
    delete this;
  }

 private:
  FakeWindowLog& m_log;
  QString m_title;
  std::map<int, QString> m_texts;
};

class vdMultiProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is a static setting. The one replaced here is kept and put back in TearDown, so
    // other tests do not get a window that writes into a destroyed fixture.
    m_previous = vdMultiProgressIndicator::SetWindowFactory([this](vdProgressRun& run) -> vdIProgressWindow* {
      ++m_log.created;
      m_log.uiThread = std::this_thread::get_id();
      m_log.run = &run;
      return new FakeWindow(m_log);
    });
    vdMultiProgressIndicator::SetProgressEnabled(true);
  }
  void TearDown() override {
    vdMultiProgressIndicator::SetWindowFactory(std::move(m_previous));
    vdMultiProgressIndicator::SetProgressEnabled(true);
    // Indicators local to a test are gone by now, so a count above zero or a remaining dialog
    // means one failed to release its share.
    EXPECT_EQ(vdMultiProgressIndicator::GetNestingCount(), 0);
    EXPECT_FALSE(vdMultiProgressIndicator::HasDialog());
  }
  int LastPosition() {
    std::lock_guard<std::mutex> g(m_log.lock);
    // Returns -1 when nothing was posted, which no real position can equal because negative ones
    // are not sent.
    return m_log.positions.empty() ? -1 : m_log.positions.back();
  }

  FakeWindowLog m_log;
  vdMultiProgressIndicator::WindowFactory m_previous;
};

// With weights, the position is the sum of the earlier weights plus the stage's share, cut to a
// whole number: 8 + 2 + 15 x 50 % = 17.5 gives 17. Without weights each stage is equally wide, so
// stage 2 of 3 at 50 % is 2.5 / 3 = 83.3 and gives 83.
TEST(vdProgressRunTest, BarPositionsOfWeightedAndEvenStages) {
  const int checker[] = {8, 2, 15, 75};
  const int sections[] = {5, 95};
  using Move = vdProgressRun::BarMove;
  struct Case {
    const char* name;
    int stages;
    const int* weights;
    int stage;
    double percent;
    Move::Kind kind;
    int position;
  };
  // Without stages the percentage is the position itself, and zero or less turns into a step.
  // Stage 5 has no weight among four, so the even split gives 5 / 4 = 125 %, which is held at 100.
  const Case cases[] = {
      {"weighted stage 2 at 50 %", 4, checker, 2, 50, Move::kSet, 17},
      {"weighted stage 3 at 100 %", 4, checker, 3, 100, Move::kSet, 100},
      {"weighted stage 0 at 0 %", 4, checker, 0, 0, Move::kSet, 0},
      {"weighted stage 1 at 50 %", 4, checker, 1, 50, Move::kSet, 9},
      {"two weighted stages, second at 10 %", 2, sections, 1, 10, Move::kSet, 14},
      {"even stage 1 of 2 at 0 %", 2, nullptr, 1, 0, Move::kSet, 50},
      {"even stage 2 of 3 at 50 % truncates", 3, nullptr, 2, 50, Move::kSet, 83},
      {"one percent stages of the gap run", 100, nullptr, 37, 99, Move::kSet, 37},
      {"no stages, 30 %", 0, nullptr, -1, 30, Move::kSet, 30},
      {"no stages, 0 % steps", 0, nullptr, -1, 0, Move::kStep, 0},
      {"no stages, negative steps", 0, nullptr, -1, -5, Move::kStep, 0},
      {"stage not set yet, 40 %", 2, nullptr, -1, 40, Move::kSet, 40},
      {"stage beyond the weights uses the even split", 4, checker, 5, 0, Move::kSet, 100},
      {"more than 100 % is held at 100", 0, nullptr, -1, 250, Move::kSet, 100},
      {"a percentage past its stage is held at 100", 2, nullptr, 1, 400, Move::kSet, 100},
      {"a negative position is not sent", 2, nullptr, 0, -50, Move::kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdProgressRun run(c.stages, c.weights);
    // The table uses -1 for a stage that has not been set.
    run.SetStage(c.stage);
    const Move m = run.BarPosition(c.percent);
    EXPECT_EQ(m.kind, c.kind);
    // The position is compared only for kSet, because a step or no move has no place on the bar to
    // check.
    if (c.kind == Move::kSet) {
      EXPECT_EQ(m.position, c.position);
    }
  }
}

TEST_F(vdMultiProgressTest, NestedIndicatorsShareTheOuterWindowAndStages) {
  const int weights[] = {8, 2, 15, 75};
  {
    vdMultiProgressIndicator outer(4, weights);
    outer.SetTitle("Thickness");
    EXPECT_EQ(m_log.created, 1);
    {
      vdMultiProgressIndicator inner(2, nullptr);  // its stages are not used
      EXPECT_EQ(m_log.created, 1);
      EXPECT_EQ(vdMultiProgressIndicator::GetNestingCount(), 2);
      EXPECT_EQ(inner.GetTitle(), QString("Thickness"));
      inner.SetStage(2);
      EXPECT_TRUE(inner.SetPercent(50));
      // The position 17 comes from the outer weights. An even split over the inner indicator's two
      // stages would have put stage 2 at 100.
      EXPECT_EQ(LastPosition(), 17);
    }
    EXPECT_EQ(m_log.closed, 0) << "the inner indicator leaves the window open";
    EXPECT_TRUE(vdMultiProgressIndicator::HasDialog());
    outer.SetStage(3);
    EXPECT_TRUE(outer.SetPercent(100));
    // The stage was set to 2 through the inner indicator, and the outer one moves the same run on
    // to stage 3, so 25 + 75 = 100.
    EXPECT_EQ(LastPosition(), 100);
  }
  EXPECT_EQ(m_log.closed, 1);
}

TEST_F(vdMultiProgressTest, CancelStopsTheRunButTheWindowStaysUntilTheIndicatorGoes) {
  {
    vdMultiProgressIndicator ind(2, nullptr);
    ind.SetStage(0);
    EXPECT_TRUE(ind.Continue());
    // The factory stores this pointer, so it is checked before being used to cancel.
    ASSERT_NE(m_log.run, nullptr);
    m_log.run->Cancel();  // the Cancel button
    EXPECT_FALSE(ind.Continue());
    // After a cancel the other calls answer false as well, so a loop that watches only SetPercent
    // also stops.
    EXPECT_FALSE(ind.SetPercent(10));
    EXPECT_FALSE(ind.SetTexts(1, "a", "b"));
    EXPECT_EQ(m_log.closed, 0);
  }
  EXPECT_EQ(m_log.closed, 1);
  vdMultiProgressIndicator next(1, nullptr);
  EXPECT_TRUE(next.Continue()) << "a new run gets a fresh flag";
}

TEST_F(vdMultiProgressTest, DisabledProgressOpensNothingAndAnswersLikeNoDialog) {
  // Switched off before the indicator is built, because the window would be created in its
  // constructor. TearDown switches progress on again.
  vdMultiProgressIndicator::SetProgressEnabled(false);
  vdMultiProgressIndicator ind(4, nullptr);
  EXPECT_EQ(m_log.created, 0);
  // Continue answers true so that the work goes on without a dialog, while SetPercent and SetTexts
  // answer false because they reached no window. Without a dialog, a false from those two does not
  // mean a cancel.
  EXPECT_TRUE(ind.Continue());
  EXPECT_FALSE(ind.SetPercent(50));
  EXPECT_FALSE(ind.SetTexts(1, "x", ""));
  EXPECT_EQ(ind.GetTitle(), QString());
  ind.SetStage(1);
  ind.SetTitle("ignored");
  EXPECT_EQ(vdMultiProgressIndicator::GetNestingCount(), 0);
}

TEST_F(vdMultiProgressTest, NoWindowFromTheFactoryCountsAsNoDialog) {
  vdMultiProgressIndicator::SetWindowFactory([](vdProgressRun&) { return nullptr; });
  {
    vdMultiProgressIndicator ind(2, nullptr);
    EXPECT_TRUE(ind.Continue());
    EXPECT_FALSE(ind.SetPercent(10));
    // An indicator that got no window does not add to the nesting count. Its destructor must then
    // not subtract, or the count after this block would be below zero.
    EXPECT_EQ(vdMultiProgressIndicator::GetNestingCount(), 0);
  }
  EXPECT_EQ(vdMultiProgressIndicator::GetNestingCount(), 0);
}

TEST_F(vdMultiProgressTest, TextsGoToTheirRowsAndUnchangedTextsAreNotRewritten) {
  vdMultiProgressIndicator ind(1, nullptr);
  struct Row {
    int row;
    int left, right;
  };
  for (const Row& r : {Row{1, 383, 385}, Row{0, 383, 385}, Row{-4, 383, 385}, Row{2, 384, 386}, Row{7, 384, 386}}) {
    SCOPED_TRACE(r.row);
    const QString l = QString("left %1").arg(r.row), rt = QString("right %1").arg(r.row);
    EXPECT_TRUE(ind.SetTexts(r.row, l, rt));
  }
  const int writes = m_log.textWrites;
  // Rows 2 and 7 share the same pair of fields, and row 7 was written last. Sending its texts
  // again through row 2 therefore changes nothing and causes no writes.
  EXPECT_TRUE(ind.SetTexts(2, "left 7", "right 7"));
  EXPECT_EQ(m_log.textWrites, writes);
  vdSetProgressText(&ind, "Setup ...");
  EXPECT_EQ(m_log.textWrites, writes + 2);
}

TEST_F(vdMultiProgressTest, EightWorkerThreadsPlaceTheBarAndSeeTheCancel) {
  const int weights[] = {8, 2, 15, 75};
  vdMultiProgressIndicator ind(4, weights);
  // Stage 3 starts at 8 + 2 + 15 = 25 and is 75 wide.
  ind.SetStage(3);
  constexpr int kThreads = 8;
  // The limit makes the test fail instead of running forever.
  constexpr long kMaxCalls = 50000000;  // only reached if the cancel were never seen
  std::atomic<long> calls{0};
  std::atomic<int> sawCancel{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (long i = 0; i < kMaxCalls; ++i) {
        // Worker 0 covers -10 to 119 and worker 7 covers -3 to 126, so both ends of the bar are
        // passed again and again.
        const double percent = static_cast<double>((i % 130) - 10 + t);  // also below 0 and above 100
        ++calls;
        // Progress is enabled and a window is open, so a false from either call can only mean the
        // cancel.
        if (!ind.SetPercent(percent) || !ind.Continue()) {
          // Once cancelled, every later answer is a cancel.
          EXPECT_FALSE(ind.Continue());
          ++sawCancel;
          return;
        }
      }
    });
  }
  // The user-interface thread pumps while the workers run, then the user cancels.
  while (calls.load() < kThreads * 2000L) ind.Continue();
  // The cancel comes only after 16000 calls in total, so it arrives while the workers are in the
  // middle of their loops.
  m_log.run->Cancel();
  for (std::thread& w : workers) w.join();
  // A worker that ran through to its limit would not have counted itself, so eight means that each
  // one left because of the cancel.
  EXPECT_EQ(sawCancel.load(), kThreads);
  EXPECT_FALSE(ind.Continue());
  std::lock_guard<std::mutex> g(m_log.lock);
  EXPECT_EQ(m_log.pumpsOffUiThread, 0) << "worker threads never pump";
  EXPECT_GT(m_log.pumps, 0);
  ASSERT_FALSE(m_log.positions.empty());
  for (int p : m_log.positions) {
    // The lowest percentage is -10, which gives 25 - 7.5 = 17.5 and is cut to 17. Percentages
    // above 100 are held at 100.
    ASSERT_GE(p, 17);  // 25 + 75 x (-10 %)
    ASSERT_LE(p, 100);
  }
}

}  // namespace
