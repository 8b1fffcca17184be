/*
 * Carries progress from the computing threads to the indicator through atomics. Report packs the
 * wanted stage and percentage into one word, and Update later unpacks it and moves the indicator
 * only where something changed. Cancelling goes the other way: Update sets the flag and the next
 * Report answers 0. Run decides whether the work needs its own thread.
 */
#include "thickness/tckProgress.h"

#include <chrono>
#include <future>
#include <thread>

#include "common/vdMultiProgressIndicator.h"
#include "vdStrings.h"

namespace {

std::atomic<tckProgress*> g_current{nullptr};

// Whole percent of count against total; 0 without a total.
int PercentOf(int count, int total) {
  if (total <= 0) return 0;
  return static_cast<int>(static_cast<double>(count) / static_cast<double>(total) * 100.0);
}

}  // namespace

tckProgress::tckProgress(vdMultiProgressIndicator* indicator)
    : m_indicator(indicator), m_previous(g_current.exchange(this)) {}

tckProgress::~tckProgress() {
  tckProgress* self = this;
  // Puts the previous progress back only while this object is still the current one, so a newer
  // one is not displaced.
  g_current.compare_exchange_strong(self, m_previous);
}

tckProgress* tckProgress::Current() { return g_current.load(); }

int tckProgress::StageTextId(int indicatorStage) {
  if (indicatorStage == 2) return 61527;
  if (indicatorStage == 3) return 61528;
  return 0;
}

int tckProgress::GetStage() const {
  const int state = m_state.load(std::memory_order_acquire);
  return state < 0 ? -1 : state / 1000;
}

int tckProgress::GetPercent() const {
  const int state = m_state.load(std::memory_order_acquire);
  // Undoes Pack: stage 3 at 40 percent is stored as 3041, giving 3 and 41 - 1 = 40. A stage
  // without a percentage is 3000 and gives -1.
  return state < 0 ? -1 : state % 1000 - 1;
}

int tckProgress::Report(int stage, int count) {
  if (!m_indicator || IsCancelled()) return 0;
  switch (stage) {
    case 0:  // set-up starts; count is its total
      m_setupTotal.store(count, std::memory_order_relaxed);
      m_state.store(Pack(2, -1), std::memory_order_release);
      break;
    case 1: {  // set-up steps done
      const int current = m_state.load(std::memory_order_acquire);
      // Set-up steps keep the stage already current; before any start report they count as stage
      // 2.
      const int shownStage = current < 0 ? 2 : current / 1000;
      m_state.store(Pack(shownStage, PercentOf(count, m_setupTotal.load(std::memory_order_relaxed))),
                    std::memory_order_release);
      break;
    }
    case 2:  // the facet stage starts; count is its total
      m_facetTotal.store(count, std::memory_order_relaxed);
      m_state.store(Pack(3, -1), std::memory_order_release);
      break;
    case 3: {  // facets done, from the worker threads
      const int percent = PercentOf(count, m_facetTotal.load(std::memory_order_relaxed));
      // With 200 facets, a count of 80 gives 40 and is stored, while 75 gives 37 and is dropped.
      if (percent % 10 == 0) m_state.store(Pack(3, percent), std::memory_order_release);
      break;
    }
    default:
      break;
  }
  return 1;
}

bool tckProgress::Update() {
  if (!m_indicator) return !IsCancelled();
  const int stage = GetStage();
  const int percent = GetPercent();
  if (stage >= 0 && stage != m_shownStage) {
    m_indicator->SetStage(stage);
    vdSetProgressText(m_indicator, vdLoadString(static_cast<unsigned>(StageTextId(stage))));
    m_shownStage = stage;
    // Forgetting the shown percentage makes the new stage's first value go out even if it equals
    // the old stage's last.
    m_shownPercent = -1;
  }
  if (percent >= 0 && percent != m_shownPercent) {
    m_indicator->SetPercent(percent);
    m_shownPercent = percent;
  }
  if (!m_indicator->Continue()) Cancel();
  return !IsCancelled();
}

int tckProgress::Run(const std::function<int()>& work) {
  if (!m_indicator || !vdMultiProgressIndicator::HasDialog()) {
    // Without a dialog the indicator is updated just once, after the work has ended.
    const int result = work();
    Update();
    return result;
  }
  // The dialog needs this thread: the computation goes to a thread of its own.
  std::packaged_task<int()> task(work);
  std::future<int> done = task.get_future();
  std::thread worker(std::move(task));
  while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) Update();
  worker.join();
  Update();
  // The future also carries an exception thrown by the work, which is rethrown here on the calling
  // thread, after the join.
  return done.get();
}

int tckProgressCallback(int stage, int count) {
  tckProgress* progress = tckProgress::Current();
  return progress ? progress->Report(stage, count) : 0;
}
