// Sec3DDoc: the section run behind "&Calculate" and its progress.
#include "api/rwtklInterface.h"
#include "section3d/Sec3DDoc.h"

int Sec3DProgressCallback(int stage, int count) { return SecProgressStep(stage, count, false); }

int Sec3DDoc::RunSection(double* point, double* normal, double step) {
  rwtklHandle session = GetSession();
  rwtklResetResults(session);
  return rwtklRunSection3D(session, point, normal, step, Sec3DProgressCallback);
}

// The table prints m_minimum and m_maximum, so ComputeRange has to have run for these results
// before this is called; the table itself computes only the average.
void Sec3DDoc::FinishRun() {
  WriteDebugTable();
  HideCapForResults();
}
