// tckProgress: the staged progress of one Thickness Checker run, between the toolkit's progress
// callback and the progress indicator.
//
// The toolkit calls tckProgressCallback from the thread that runs the computation and, in its
// parallel face pass, from its worker threads. The callback never touches the indicator: it
// only writes the stage and percentage it wants shown into atomics and reads an atomic cancel
// flag. The user-interface thread moves the indicator (Update): while a progress dialog is
// shown, Run computes on a separate thread and the user-interface thread keeps the dialog
// alive, moves its bar and passes its Cancel on; without a dialog (batch runs, tests) the work
// runs right on the calling thread and nothing is pumped.
//
// Indicator stages: the callback's set-up start (toolkit stage 0) makes stage 2 current with the
// text 61527 "Setup ...", its facet start (toolkit stage 2) stage 3 with 61528 "Processing ...".
// Percentages are whole numbers against the stage's total (0 when the total is 0); in the facet
// stage only multiples of 10 are passed on.
//
// One object is the process-wide current progress while it lives (the callback finds it there);
// without one the callback answers 0, which stops the toolkit's operation.
// Ownership: the indicator is not owned. Construction, Update, Run and destruction belong to the
// user-interface thread; tckProgressCallback and the getters to any thread.
#pragma once

#include <atomic>
#include <functional>

class vdMultiProgressIndicator;

class tckProgress {
 public:
  // The indicator may be null: the callback then cancels at once (there is nobody to ask).
  explicit tckProgress(vdMultiProgressIndicator* indicator);
  ~tckProgress();
  tckProgress(const tckProgress&) = delete;
  tckProgress& operator=(const tckProgress&) = delete;

  // The progress the callback reports to; null when none lives.
  static tckProgress* Current();

  vdMultiProgressIndicator* GetIndicator() const { return m_indicator; }

  // The callback's work (any thread); 0 asks the toolkit to stop.
  int Report(int stage, int count);

  // User-interface thread: the indicator takes the stage (with its text) and the percentage the
  // callback left, then is asked whether to go on; false once the user cancelled.
  bool Update();
  bool IsCancelled() const { return m_cancel.load(std::memory_order_acquire); }
  // Cancels from the user-interface thread (as the indicator's Cancel does).
  void Cancel() { m_cancel.store(true, std::memory_order_release); }

  // Runs the work and answers its result. While a progress dialog is shown the work runs on a
  // thread of its own and this thread updates the indicator every few milliseconds until it is
  // done; otherwise it runs here.
  int Run(const std::function<int()>& work);

  // What the callback asked for last (tests and Update): the indicator stage (-1 none yet) and
  // the percentage within it (-1 none yet).
  int GetStage() const;
  int GetPercent() const;

  // The stage text's string id of an indicator stage: 61527 for 2, 61528 for 3, else 0.
  static int StageTextId(int indicatorStage);

 private:
  static int Pack(int stage, int percent) { return stage * 1000 + percent + 1; }

  vdMultiProgressIndicator* m_indicator;  // not owned
  tckProgress* m_previous;                // the progress that was current before this one
  std::atomic<bool> m_cancel{false};
  // Stage and percentage in one word, so that a percentage is never shown under the wrong stage:
  // stage * 1000 + percent + 1; -1 before the first report.
  std::atomic<int> m_state{-1};
  std::atomic<int> m_setupTotal{0};
  std::atomic<int> m_facetTotal{0};
  int m_shownStage = -1;    // user-interface thread only
  int m_shownPercent = -1;  // user-interface thread only
};

// The toolkit's progress callback of the Thickness Checker (rwtklProgressCallback).
int tckProgressCallback(int stage, int count);
