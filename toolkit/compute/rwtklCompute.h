// rwtklCompute: pieces of the thickness computation road shared by the road, the gap run and
// the sphere-grid preparation.
//
// rwtklProgress forwards reports to the session's callback and keeps the run's cancel flag; it
// is shared by the workers of the parallel pass (the flag is atomic, the callback must be safe
// to call from several threads).
#pragma once

#include <atomic>

#include "api/rwtklInterface.h"

class rwtklProgress {
public:
  rwtklProgress(rwtklProgressCallback callback, std::atomic<int>* cancel)
      : m_callback(callback), m_cancel(cancel) {}
  // Reports to the callback; a callback answer of 0 sets the cancel flag (it stays set).
  void Report(int stage, int count) const {
    if (m_callback && m_callback(stage, count) == 0) m_cancel->store(1, std::memory_order_relaxed);
  }
  bool Cancelled() const { return m_cancel->load(std::memory_order_relaxed) != 0; }
  rwtklProgressCallback Callback() const { return m_callback; }
  std::atomic<int>* CancelFlag() const { return m_cancel; }

private:
  rwtklProgressCallback m_callback;
  std::atomic<int>* m_cancel;
};

// True when the face pass must run on the caller's thread: "VD_NUM_PROCESSORS" holds exactly "1".
bool rwtklSerialRequested();

class rwtklLibBody;

// Selects or builds the operation's search grid for the body as rwtklLibBody::SetUpGrid does: the
// same grid with the same facets filed in the same order, of several facets on the same three
// vertices only the first, stage 0 (facet count) and stage 1 (the facet count again, once all
// are filed) reports, and a cancel deletes the new grid. The copies are found, and a uniform
// grid's cells filled, on several threads unless "VD_NUM_PROCESSORS" is "1".
void rwtklSetUpSearchGrid(rwtklLibBody* body, rwtklFacetOperation op, const rwtklProgress& progress);
