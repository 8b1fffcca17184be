// Sec2DDoc: the section run behind "&Calculate" and its progress.
#include "api/rwtklInterface.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "section2d/Sec2DDoc.h"

int Sec2DStagePercent(int count, int total) { return SecStagePercent(count, total); }

int Sec2DProcessingPercent(int count, int total) { return SecProcessingPercent(count, total); }

// The bar moves in tenths in the processing stage: the section's edges are many and quick.
int Sec2DProgressCallback(int stage, int count) { return SecProgressStep(stage, count, true); }

int Sec2DDoc::RunSection(double* point, double* normal, double step) {
  const int operation = GetMethodDlg()->GetMethod();
  return rwtklRunSection2D(GetSession(), point, normal, step, operation == 2 ? 1 : 0, Sec2DProgressCallback);
}

void Sec2DDoc::TakeRunValues() {
  rwtklComputeSectionEdgeDistances(GetSession());
  SelectEdgeValues();
}
