// vdProgressRun: the stages and the cancel flag of one open progress dialog.
//
// Holds the stage count, the optional stage weights (percentages, copied), the current stage and
// the continue flag. BarPosition turns a percentage within the current stage into the bar's
// position on the 0..100 scale. The continue flag is written by Cancel on the user-interface thread
// and read from any thread, both under the run's lock; the current stage is atomic so that worker
// threads may place the bar while the user-interface thread moves on. Stage count and weights are
// fixed at construction. No widgets.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

class vdProgressRun {
 public:
  // What a percentage does to the bar.
  struct BarMove {
    enum Kind { kNone, kSet, kStep };
    Kind kind = kNone;
    int position = 0;  // for kSet, always within 0..100
  };

  vdProgressRun(int stageCount, const int* weights);

  int GetStageCount() const { return m_stageCount; }
  const std::vector<int>& GetWeights() const { return m_weights; }
  void SetStage(int stage) { m_stage.store(stage, std::memory_order_relaxed); }
  int GetStage() const { return m_stage.load(std::memory_order_relaxed); }

  // The start and end of a stage on the 0..100 scale.
  void GetStageRange(int stage, double& start, double& end) const;
  // Bar move for a percentage within the current stage. Without stages (or before a stage is
  // set) a positive percentage is the position itself and 0 or less steps the bar. Positions
  // are truncated to whole numbers and held to 0..100; a negative position moves nothing.
  BarMove BarPosition(double percent) const;

  bool Continue() const;  // false once cancelled
  void Cancel();

 private:
  int m_stageCount;
  std::vector<int> m_weights;  // empty: even split
  std::atomic<int> m_stage{-1};
  mutable std::mutex m_lock;   // the cancel lock
  bool m_continue = true;
};
