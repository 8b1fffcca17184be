/*
 * Gives thickness tests a session that lives as long as its client, a walk over the facets, and a
 * progress window that records instead of drawing. While a ScopedProgressWindow exists, the
 * installed factory makes windows that write into the caller's WindowLog, so the log must outlive
 * it. Calls can come from several threads, so the recorded texts, positions and counters are
 * guarded by the log's mutex.
 */
#include "tckTestSupport.h"

#include "common/vdProgressRun.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdTestToolkitFill.h"

namespace tcktest {

// The delegated constructor creates the session first, since filling needs a valid handle.
Client::Client(const vdtest::Part& part) : Client() { vdtest::FillSession(handle, part); }

Client::Client() { handle = rwtklCreateSession(&session); }

Client::~Client() { rwtklDestroySession(handle); }

void ForEachFacet(rwtklHandle session, const std::function<void(rwtklLibFace*, rwtklLibFacet*)>& fn) {
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) fn(face, face->GetFacet(j));
    }
  }
}

void Centroid(rwtklLibFacet* facet, double out[3]) { facet->GetCentroid(out); }

namespace {

class RecordingWindow : public vdIProgressWindow {
 public:
  explicit RecordingWindow(WindowLog& log) : m_log(log) {}
  void SetTitle(const QString& t) override { m_title = t; }
  QString GetTitle() const override { return m_title; }
  bool HasText(int id) const override { return id >= 383 && id <= 386; }
  QString GetText(int id) const override {
    std::lock_guard<std::mutex> g(m_log.lock);
    auto it = m_log.texts.find(id);
    return it == m_log.texts.end() ? QString() : it->second;
  }
  void SetText(int id, const QString& t) override {
    std::lock_guard<std::mutex> g(m_log.lock);
    m_log.texts[id] = t;
    // The map keeps just the latest text of each control; this list keeps the first row's history.
    if (id == vdMultiProgressIndicator::kFirstLeft) m_log.firstRowTexts.push_back(t);
  }
  void PostPosition(int p) override {
    std::lock_guard<std::mutex> g(m_log.lock);
    m_log.positions.push_back(p);
    if (std::this_thread::get_id() != m_log.uiThread) ++m_log.postsOffUiThread;
  }
  void PostStep() override {
    std::lock_guard<std::mutex> g(m_log.lock);
    if (std::this_thread::get_id() != m_log.uiThread) ++m_log.postsOffUiThread;
  }
  void PumpMessages() override {
    {
      std::lock_guard<std::mutex> g(m_log.lock);
      ++m_log.pumps;
      if (std::this_thread::get_id() != m_log.uiThread) ++m_log.pumpsOffUiThread;
    }
    // The hook runs after the lock is released: it may cancel the run or cause a text change, and
    // taking the same mutex again would deadlock.
    if (m_log.onPump) m_log.onPump(m_log);
  }
  void Close() override {
    // Clearing the pointer keeps later hooks from using a finished run. The window then deletes
    // itself, so it must come from new.
    m_log.run = nullptr;
    delete this;
  }

 private:
  WindowLog& m_log;
  QString m_title;
};

}  // namespace

ScopedProgressWindow::ScopedProgressWindow(WindowLog& log) {
  log.uiThread = std::this_thread::get_id();
  m_previous = vdMultiProgressIndicator::SetWindowFactory([&log](vdProgressRun& run) -> vdIProgressWindow* {
    ++log.created;
    log.run = &run;
    return new RecordingWindow(log);
  });
}

ScopedProgressWindow::~ScopedProgressWindow() {
  vdMultiProgressIndicator::SetWindowFactory(std::move(m_previous));
}

}  // namespace tcktest
