// tckDoc: changing the method or its options after a computation.
#include <QGuiApplication>

#include "common/vdDebugLog.h"
#include "common/vdWaitCursor.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSummary.h"
#include "thickness/tckComputation.h"
#include "thickness/tckDoc.h"
#include "vdStrings.h"

void tckDoc::ChangeMethod() {
  vdSelectMethodDlg* dlg = GetMethodDlg();
  dlg->SetOkEnabled(false);
  const int method = dlg->GetMethodChoice();
  const bool ignore = dlg->GetIgnoreEdges();
  const double ignoreValue = GetIgnoreEdgesValue();
  const bool contact = dlg->IsContactDistance();
  if (dlg->DoModalFor(vdLoadString(61493)) != 1) return;
  if (dlg->GetMethodChoice() != method) {
    if (Recompute() == 0) {
      dlg->SetMethodChoice(method);
      ResetAnalysis();
    }
    return;
  }
  if (method != vdSelectMethodDlg::kSphere) return;
  if (dlg->IsContactDistance() != contact) OnDisplayOptionChanged();
  if (dlg->GetIgnoreEdges() != ignore || GetIgnoreEdgesValue() != ignoreValue) ReapplyIgnoreEdges();
}

int tckDoc::Recompute() {
  vdWaitCursor wait;
  vdLogWrite(QStringLiteral("Changing Thickness Checker Method"));
  LogParameters();
  // The run has derived marks, display mesh, range and tables already (tckComputation::Run):
  // deriving them a second time would only rebuild the display mesh once more.
  if (!Compute()) return 0;
  ShowDerivedResults();
  return 1;
}

int tckDoc::ReapplyIgnoreEdges() {
  vdWaitCursor wait;
  ApplyDisplayValues();
  if (tckComputation* computation = GetComputation()) computation->Finish();
  ShowDerivedResults();
  return 1;
}

void tckDoc::OnDisplayOptionChanged() {
  if (GetMethodDlg()->GetMethodChoice() == vdSelectMethodDlg::kSphere) ReapplyIgnoreEdges();
}

void tckDoc::ShowDerivedResults() {
  // The critical-regions panel locates its regions again here once it exists.
  GetDocument()->ShowResultColors();
  if (vdIPanelDlgSummary* summary = GetSummaryPanel()) summary->ShowSummary(nullptr);
  double minimum = 0.0, maximum = 0.0;
  GetDisplayRange(&minimum, &maximum);
  if (vdIPanelDlgColorBand* band = GetColorBandPanel())
    band->ApplyRange(minimum, maximum);
  else
    ApplyResultColors();
  UpdateViews();
}
