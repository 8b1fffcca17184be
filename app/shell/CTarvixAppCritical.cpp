// CTarvixApp: the critical-regions panel's side of command routing and the Thickness At
// Coordinates dialog.
#include "dialogs/vdThicknessAtCoordDlg.h"
#include "panels/vdICriticalPanelFormView.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"

bool CTarvixApp::ValidateCriticalPanel(vdICriticalPanelFormView* panel) { return panel && panel->ValidateInputs(); }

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
