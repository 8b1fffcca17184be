// CTarvixApp: the critical-regions panel's side of command routing and the Thickness At
// Coordinates dialog.
#include "dialogs/vdThicknessAtCoordDlg.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdICriticalPanelFormView.h"
#include "regions/vdICriticalRegionList.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"

// A null panel counts as invalid, so a caller that gets true can go on to use the pointer.
bool CTarvixApp::ValidateCriticalPanel(vdICriticalPanelFormView* panel) {
  return panel && panel->ValidateInputs();
}

void CTarvixApp::InitializeCriticalPanel(vdICriticalPanelFormView* panel) {
  if (panel) panel->InitializePanel();
}

void CTarvixApp::EnableCriticalPanelMode(vdICriticalPanelFormView* panel, bool enable) {
  // Leaving critical mode: the analysis shows its results again.
  if (panel && !enable) panel->EnableCriticalMode();
}

void CTarvixApp::UpdateCriticalPanelList(vdICriticalPanelFormView* panel) {
  if (panel) panel->UpdateListAndView();
}

void CTarvixApp::RunThicknessAtCoordinates() {
  vdThicknessAtCoordDlg dlg(GetMainFrame());
  dlg.DoModal();
}

// Walks through all registered tools, not just the active one, so regions marked in an analysis
// that is now in the background go too.
void CTarvixApp::ClearAllCriticalRegions() {
  if (!m_tools) return;
  for (int i = 0; i < m_tools->GetToolCount(); ++i) {
    pmMetaTool* tool = m_tools->GetToolAt(i);
    vdICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr;
    // A tool with no list, or an empty one, is passed over together with its panels.
    if (!list || list->GetCount() == 0) continue;
    // Panels belong to a tool and a child frame, so each frame is asked for this tool's own.
    // Without a main frame the list is still cleared.
    if (m_mainFrame)
      for (CChildFrame* frame : m_mainFrame->GetChildFrames())
        if (vdICriticalPanelFormView* panel = tool->GetCriticalPanel(frame)) panel->ClearRegions();
    list->Clear();
  }
}
