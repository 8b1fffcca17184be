#include "common/vdMultiProgressIndicator.h"

#include "common/vdIProgressWindow.h"
#include "common/vdProgressRun.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The one progress state of the process. The lock guards the pointers, so a worker thread that
// places the bar never meets a window that is being closed.
struct SharedProgress {
  std::mutex lock;
  std::atomic<bool> enabled{true};
  int nesting = 0;
  std::unique_ptr<vdProgressRun> run;
  vdIProgressWindow* window = nullptr;
  std::thread::id uiThread;
  vdMultiProgressIndicator::WindowFactory factory;
};

SharedProgress& Shared() {
  static SharedProgress s;
  return s;
}

bool OnUiThread(const SharedProgress& s) { return std::this_thread::get_id() == s.uiThread; }

}  // namespace

vdMultiProgressIndicator::vdMultiProgressIndicator(int stageCount, const int* weights) {
  SharedProgress& s = Shared();
  if (!s.enabled.load()) return;
  std::unique_lock<std::mutex> guard(s.lock);
  if (s.nesting == 0) {
    // The outermost indicator opens the window with its stages; nested ones keep those.
    if (!s.factory) return;
    auto run = std::make_unique<vdProgressRun>(stageCount, weights);
    WindowFactory factory = s.factory;
    guard.unlock();  // creating a window must not hold the lock that workers take
    vdIProgressWindow* window = factory(*run);
    guard.lock();
    if (!window) return;
    s.run = std::move(run);
    s.window = window;
    s.uiThread = std::this_thread::get_id();
  }
  ++s.nesting;
  m_joined = true;
}

vdMultiProgressIndicator::~vdMultiProgressIndicator() {
  if (!m_joined) return;
  SharedProgress& s = Shared();
  vdIProgressWindow* closing = nullptr;
  std::unique_ptr<vdProgressRun> run;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.nesting == 1) {
      closing = s.window;
      run = std::move(s.run);
      s.window = nullptr;
    }
    if (s.nesting > 0) --s.nesting;
  }
  if (closing) closing->Close();  // the window lets go of the run before the run goes
}

void vdMultiProgressIndicator::SetTitle(const QString& title) {
  SharedProgress& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.window) s.window->SetTitle(title);
}

QString vdMultiProgressIndicator::GetTitle() const {
  SharedProgress& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.window ? s.window->GetTitle() : QString();
}

void vdMultiProgressIndicator::SetStage(int stage) {
  SharedProgress& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.run) s.run->SetStage(stage);
}

bool vdMultiProgressIndicator::SetPercent(double percent) {
  SharedProgress& s = Shared();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.window || !s.run) return false;
    const vdProgressRun::BarMove move = s.run->BarPosition(percent);
    if (move.kind == vdProgressRun::BarMove::kSet)
      s.window->PostPosition(move.position);
    else if (move.kind == vdProgressRun::BarMove::kStep)
      s.window->PostStep();
  }
  return Continue();
}

bool vdMultiProgressIndicator::SetTexts(int row, const QString& left, const QString& right) {
  SharedProgress& s = Shared();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.window) return false;
    // Texts are widgets' business: from a worker thread they are left alone.
    if (OnUiThread(s)) {
      const int leftId = row <= 1 ? kFirstLeft : kSecondLeft;
      const int rightId = row <= 1 ? kFirstRight : kSecondRight;
      // A text is replaced only when it differs, so a run that repeats its text does not flicker.
      if (s.window->HasText(leftId) && s.window->GetText(leftId) != left)
        s.window->SetText(leftId, left);
      if (s.window->HasText(rightId) && s.window->GetText(rightId) != right)
        s.window->SetText(rightId, right);
    }
  }
  return Continue();
}

bool vdMultiProgressIndicator::Continue() {
  SharedProgress& s = Shared();
  vdIProgressWindow* pumpWindow = nullptr;
  bool go = true;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.window || !s.run) return true;
    go = s.run->Continue();
    if (OnUiThread(s)) pumpWindow = s.window;
  }
  // Pumping runs without the lock: the Cancel button takes the run's own lock meanwhile, and
  // worker threads must be able to post positions.
  if (pumpWindow) pumpWindow->PumpMessages();
  return go;
}

void vdMultiProgressIndicator::SetProgressEnabled(bool enabled) { Shared().enabled.store(enabled); }

bool vdMultiProgressIndicator::IsProgressEnabled() { return Shared().enabled.load(); }

vdMultiProgressIndicator::WindowFactory vdMultiProgressIndicator::SetWindowFactory(
    WindowFactory factory) {
  SharedProgress& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  WindowFactory old = std::move(s.factory);
  s.factory = std::move(factory);
  return old;
}

int vdMultiProgressIndicator::GetNestingCount() {
  SharedProgress& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.nesting;
}

bool vdMultiProgressIndicator::HasDialog() {
  SharedProgress& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.window != nullptr;
}

void vdSetProgressText(vdMultiProgressIndicator* indicator, const QString& text) {
  if (indicator) indicator->SetTexts(1, text, QString());
}
