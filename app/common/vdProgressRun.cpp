/*
 * Maps a percentage within the current stage to a whole bar position, taking the stage's limits
 * from GetStageRange, and keeps a cancel flag that nothing here resets.
 */
#include "common/vdProgressRun.h"

#include <cmath>

vdProgressRun::vdProgressRun(int stageCount, const int* weights) : m_stageCount(stageCount) {
  if (weights && stageCount > 0) m_weights.assign(weights, weights + stageCount);
}

void vdProgressRun::GetStageRange(int stage, double& start, double& end) const {
  const int n = m_stageCount;
  if (!m_weights.empty() && stage >= 0 && stage < n) {
    double sum = 0.0;
    // Weights are added as they stand, not scaled to 100: with 30 and 70, stage 1 runs from 30 to
    // 100.
    for (int i = 0; i < stage; ++i) sum += m_weights[static_cast<size_t>(i)];
    start = sum;
    end = sum + m_weights[static_cast<size_t>(stage)];
    return;
  }
  // A stage beyond the weights (or no weights) takes its even share.
  start = n > 0 ? static_cast<double>(stage) * 100.0 / n : 0.0;
  end = n > 0 ? static_cast<double>(stage + 1) * 100.0 / n : 100.0;
}

vdProgressRun::BarMove vdProgressRun::BarPosition(double percent) const {
  BarMove move;
  if (std::isnan(percent)) return move;
  // Read once, so the test below and the range use the same stage.
  const int stage = GetStage();
  double pos;
  if (m_stageCount < 1 || stage < 0) {
    if (percent <= 0.0) {
      move.kind = BarMove::kStep;
      return move;
    }
    pos = percent;
  } else {
    double start = 0.0, end = 0.0;
    GetStageRange(stage, start, end);
    pos = start + (end - start) * percent / 100.0;
  }
  if (pos < 0.0) return move;  // never sent
  move.kind = BarMove::kSet;
  // Capped before the cast, since converting a double beyond the int range is undefined.
  move.position = pos >= 100.0 ? 100 : static_cast<int>(pos);
  return move;
}

bool vdProgressRun::Continue() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_continue;
}

void vdProgressRun::Cancel() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_continue = false;
}
