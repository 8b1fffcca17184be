#include "panels/vdPanelFactory.h"

#include "panels/vdICollapsiblePanel.h"
#include "panels/vdIPanelDlgCalculateMethod.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgGaTransparency.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "panels/vdIPanelDlgSummary.h"
#include "panels/vdIPanelDlgTransparency.h"

namespace {
template <class T>
void DeleteAndClear(T*& p) {
  T* doomed = p;
  p = nullptr;  // cleared first: a destructor that looks the panel up finds it gone
  delete doomed;
}
}  // namespace

void vdCreateCollapsiblePanel(vdICollapsiblePanel** out) {
  if (out) *out = nullptr;
}

void vdCreatePanelDlgCalculateMethod(vdIPanelDlgCalculateMethod** out, pmMetaDoc*) {
  if (out) *out = nullptr;
}

void vdCreatePanelDlgColorBand(vdIPanelDlgColorBand** out, vdAnalysisKind, pmMetaDoc*) {
  if (out) *out = nullptr;
}

// The gap analysis' transparency panel and the section-plane panel arrive with their tools.
void vdCreatePanelDlgGaTransparency(vdIPanelDlgGaTransparency** out, pmMetaDoc*) {
  if (out) *out = nullptr;
}

void vdCreatePanelDlgSectionPlane(vdIPanelDlgSectionPlane** out, pmMetaDoc*) {
  if (out) *out = nullptr;
}

void vdCreatePanelDlgSummary(vdIPanelDlgSummary** out, pmMetaDoc*) {
  if (out) *out = nullptr;
}

void vdCreatePanelDlgTransparency(vdIPanelDlgTransparency** out, pmMetaDoc*) {
  if (out) *out = nullptr;
}

void vdDeleteCollapsiblePanel(vdICollapsiblePanel*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlg*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgCalculateMethod*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgColorBand*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgGaTransparency*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgSectionPlane*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgSummary*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgTransparency*& panel) { DeleteAndClear(panel); }
