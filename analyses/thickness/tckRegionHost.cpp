/*
 * Answers the region list's questions by following the chain from the tool to its host, view,
 * document and session anew on each call. Only the tool pointer is kept, so a change of active
 * view or document shows at the next call. A missing link gives null or false, or skips the
 * redraw.
 */
#include "thickness/tckRegionHost.h"

#include "CTarvixView.h"
#include "display/vdGLRegionPainter.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaHost.h"
#include "framework/pmMetaTool.h"
#include "shell/CTarvixApp.h"

vdICriticalPanelFormView* tckGetActiveCriticalPanel() {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActiveCriticalPanel() : nullptr;
}

CTarvixView* tckRegionHost::ActiveView() const {
  pmMetaHost* host = m_tool ? m_tool->GetApp() : nullptr;
  CTarvixView* view = nullptr;
  // A host that reports failure gives null, whatever it left in view.
  if (!host || !host->GetActiveView(&view)) return nullptr;
  return view;
}

rwtklHandle tckRegionHost::GetSession() {
  pmMetaDoc* part = m_tool ? m_tool->GetActiveDoc() : nullptr;
  CTarvixDoc* doc = part ? part->GetDocument() : nullptr;
  return doc ? doc->GetSession() : nullptr;
}

bool tckRegionHost::IsToolRunning() { return m_tool && m_tool->IsRunning(); }

bool tckRegionHost::GetShowCap() {
  CTarvixView* view = ActiveView();
  return view && view->IsShowCap();
}

vdIRegionPainter* tckRegionHost::GetPainter() {
  // Regions are drawn only inside a GL view's paint; without GL nothing draws them.
  return CTarvixView::IsGlAvailable() ? vdGLRegionPainter::Get() : nullptr;
}

void tckRegionHost::RedrawView() {
  if (CTarvixView* view = ActiveView()) view->repaint();
}
