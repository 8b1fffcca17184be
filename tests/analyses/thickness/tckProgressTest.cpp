// The Thickness Checker's progress: what the toolkit's callback asks the indicator to show, how
// the user-interface thread moves the dialog, and a cancel in the facet stage.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/vdMultiProgressIndicator.h"
#include "common/vdProgressRun.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "tckTestSupport.h"
#include "thickness/tckComputation.h"
#include "thickness/tckProgress.h"
#include "vdStrings.h"
#include "vdTestParts.h"

namespace {

const int kWeights[4] = {8, 2, 15, 75};

TEST(tckProgress, CallbackTable) {
  struct Call {
    int stage, count;
    int answer;        // what the toolkit gets back
    int shownStage;    // indicator stage asked for afterwards (-1 none)
    int shownPercent;  // percentage asked for afterwards (-1 none)
  };
  struct Case {
    const char* name;
    std::vector<Call> calls;
  };
  const Case cases[] = {
      {"set-up steps against their total",
       {{0, 50, 1, 2, -1}, {1, 25, 1, 2, 50}, {1, 33, 1, 2, 66}, {1, 50, 1, 2, 100}}},
      {"set-up without a total", {{0, 0, 1, 2, -1}, {1, 5, 1, 2, 0}}},
      {"facet stage passes only multiples of 10",
       {{2, 200, 1, 3, -1}, {3, 30, 1, 3, -1}, {3, 40, 1, 3, 20}, {3, 199, 1, 3, 20}, {3, 200, 1, 3, 100}}},
      {"facet stage without a total", {{2, 0, 1, 3, -1}, {3, 7, 1, 3, 0}}},
      {"set-up then facets", {{0, 10, 1, 2, -1}, {1, 10, 1, 2, 100}, {2, 10, 1, 3, -1}, {3, 1, 1, 3, 10}}},
      {"other stages change nothing",
       {{0, 4, 1, 2, -1}, {1, 1, 1, 2, 25}, {7, 3, 1, 2, 25}, {-1, 3, 1, 2, 25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdMultiProgressIndicator indicator(4, kWeights);
    tckProgress progress(&indicator);
    for (const Call& call : c.calls) {
      SCOPED_TRACE(testing::Message() << "stage " << call.stage << " count " << call.count);
      EXPECT_EQ(tckProgressCallback(call.stage, call.count), call.answer);
      EXPECT_EQ(progress.GetStage(), call.shownStage);
      EXPECT_EQ(progress.GetPercent(), call.shownPercent);
    }
  }
  EXPECT_EQ(tckProgress::StageTextId(2), 61527);
  EXPECT_EQ(tckProgress::StageTextId(3), 61528);
}

TEST(tckProgress, WithoutIndicatorOrAfterCancelTheToolkitStops) {
  EXPECT_EQ(tckProgress::Current(), nullptr);
  EXPECT_EQ(tckProgressCallback(0, 10), 0);  // no progress at all
  {
    tckProgress progress(nullptr);
    EXPECT_EQ(tckProgressCallback(0, 10), 0);
    EXPECT_EQ(tckProgressCallback(3, 1), 0);
  }
  vdMultiProgressIndicator indicator(4, kWeights);
  tckProgress progress(&indicator);
  EXPECT_EQ(tckProgressCallback(2, 10), 1);
  progress.Cancel();
  EXPECT_EQ(tckProgressCallback(3, 1), 0);
}

TEST(tckProgress, NestedProgressGivesTheOuterOneBack) {
  vdMultiProgressIndicator indicator(4, kWeights);
  tckProgress outer(&indicator);
  {
    tckProgress inner(&indicator);
    EXPECT_EQ(tckProgress::Current(), &inner);
  }
  EXPECT_EQ(tckProgress::Current(), &outer);
}

// The dialog follows the callback only when the user-interface thread updates it: stage texts and
// bar positions on the weighted scale (stage 2 spans 10..25, stage 3 25..100).
TEST(tckProgress, UpdateMovesTheDialogFromTheUserInterfaceThread) {
  tcktest::WindowLog log;
  tcktest::ScopedProgressWindow windows(log);
  vdMultiProgressIndicator indicator(4, kWeights);
  ASSERT_TRUE(vdMultiProgressIndicator::HasDialog());
  tckProgress progress(&indicator);

  tckProgressCallback(0, 10);
  tckProgressCallback(1, 5);
  EXPECT_TRUE(log.positions.empty());  // nothing moves until the UI thread looks
  EXPECT_TRUE(progress.Update());
  EXPECT_EQ(log.texts[vdMultiProgressIndicator::kFirstLeft], vdLoadString(61527));
  EXPECT_EQ(log.positions, (std::vector<int>{17}));

  // Worker threads report the facet stage; the UI thread shows what was asked for last.
  tckProgressCallback(2, 100);
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([w] {
      for (int i = 1; i <= 10; ++i) tckProgressCallback(3, w * 10 + i);
    });
  for (std::thread& t : workers) t.join();
  EXPECT_TRUE(progress.Update());
  EXPECT_EQ(log.texts[vdMultiProgressIndicator::kFirstLeft], vdLoadString(61528));
  ASSERT_EQ(log.positions.size(), 2u);
  EXPECT_GE(log.positions.back(), 25 + 75 * 10 / 100);
  EXPECT_EQ(log.postsOffUiThread, 0);
  EXPECT_EQ(log.pumpsOffUiThread, 0);

  log.run->Cancel();  // the dialog's Cancel
  EXPECT_FALSE(progress.Update());
  EXPECT_EQ(tckProgressCallback(3, 99), 0);
}

// A toolkit stand-in that reports the facet stage from four threads until it is told to stop
// (or ten seconds pass), then resets the facets and answers "cancelled", as the toolkit does.
std::atomic<int> g_workerReports{0};
int ComputeUntilCancelled(rwtklHandle h, rwtklOperationParams*, rwtklFacetOperation, int, int, const int*,
                          const double*, void*) {
  if (!tckProgressCallback(0, 0) || !tckProgressCallback(2, 1000)) return rwtklErrCancelled;
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&stop] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      for (int n = 1; !stop.load() && std::chrono::steady_clock::now() < end; ++n) {
        ++g_workerReports;
        if (!tckProgressCallback(3, n % 1000)) stop = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  for (std::thread& t : workers) t.join();
  if (!stop.load()) return rwtklErrDone;
  rwtklResetResults(h);
  return rwtklErrCancelled;
}

TEST(tckProgress, CancelInTheFacetStageEndsTheRunWithoutResults) {
  tcktest::WindowLog log;
  log.onPump = [](tcktest::WindowLog& l) {
    if (l.run && l.texts[vdMultiProgressIndicator::kFirstLeft] == vdLoadString(61528)) l.run->Cancel();
  };
  tcktest::ScopedProgressWindow windows(log);
  tcktest::Client client(vdtest::MakeBox(10.0, 10.0, 2.0));
  tckComputation::ComputeFn previous = tckComputation::SetComputeFunction(&ComputeUntilCancelled);
  bool ok = true;
  {
    vdMultiProgressIndicator indicator(4, kWeights);
    tckProgress progress(&indicator);
    tckComputation computation(&client);
    ok = computation.Run();
    EXPECT_EQ(computation.GetLastCode(), 1);
  }
  tckComputation::SetComputeFunction(previous);
  EXPECT_FALSE(ok);
  EXPECT_GT(g_workerReports.load(), 0);
  EXPECT_GT(log.pumps, 0);
  EXPECT_EQ(log.pumpsOffUiThread, 0);
  EXPECT_EQ(log.postsOffUiThread, 0);
  EXPECT_EQ(client.meshBuilds, 0);
  tcktest::ForEachFacet(client.handle,
                        [](rwtklLibFace*, rwtklLibFacet* facet) { EXPECT_EQ(facet->GetValue(), -1.0); });
}

// With the real toolkit and a dialog shown, the computation runs beside the dialog and gives the
// same values as without one.
TEST(tckProgress, RealRunBesideTheDialogGivesTheWall) {
  tcktest::WindowLog log;
  tcktest::ScopedProgressWindow windows(log);
  tcktest::Client client(vdtest::MakeBox(10.0, 10.0, 2.0, 0.25));
  client.method = 2;
  bool ok = false;
  {
    vdMultiProgressIndicator indicator(4, kWeights);
    tckProgress progress(&indicator);
    tckComputation computation(&client);
    ok = computation.Run();
  }
  ASSERT_TRUE(ok);
  EXPECT_EQ(log.pumpsOffUiThread, 0);
  EXPECT_EQ(log.postsOffUiThread, 0);
  EXPECT_EQ(log.firstRowTexts.back(), vdLoadString(61528));
  EXPECT_GE(log.positions.back(), 25);  // the bar reached the facet stage
  int checked = 0;
  tcktest::ForEachFacet(client.handle, [&](rwtklLibFace* face, rwtklLibFacet* facet) {
    double c[3];
    facet->GetCentroid(c);
    if (face->GetId() < 4 || c[0] < 3 || c[0] > 7 || c[1] < 3 || c[1] > 7) return;
    ++checked;
    EXPECT_NEAR(facet->GetDisplayValue(), 2.0, 1e-6);
  });
  EXPECT_GT(checked, 0);
}

}  // namespace
