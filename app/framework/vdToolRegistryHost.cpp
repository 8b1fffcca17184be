/*
 * Gives every host operation declared here a body without effect, so an implementer overrides only
 * what it needs and the registry can call any of them.
 */
#include "framework/vdToolRegistryHost.h"

vdToolRegistryHost::~vdToolRegistryHost() = default;

CChildFrame* vdToolRegistryHost::GetActiveChildFrame() { return nullptr; }

void vdToolRegistryHost::ClearStatusValues() {}

void vdToolRegistryHost::SetSelectMouseMode() {}

void vdToolRegistryHost::NotifyActiveToolChanged() {}

void vdToolRegistryHost::ShowToolBarGroup(int) {}

void vdToolRegistryHost::ShowLeftPaneView(int) {}

void vdToolRegistryHost::RedrawActive3DView() {}

// False means the panel may not be left, so with this default the registry stays in
// critical-regions mode while a panel exists.
bool vdToolRegistryHost::ValidateCriticalPanel(vdICriticalPanelFormView*) { return false; }

void vdToolRegistryHost::InitializeCriticalPanel(vdICriticalPanelFormView*) {}

void vdToolRegistryHost::EnableCriticalPanelMode(vdICriticalPanelFormView*, bool) {}

void vdToolRegistryHost::UpdateCriticalPanelList(vdICriticalPanelFormView*) {}

void vdToolRegistryHost::FitPanelWidth(vdICollapsiblePanel*) {}

void vdToolRegistryHost::RunAddToReport() {}

// With true the registry shows its message and does not call RunReportManager.
bool vdToolRegistryHost::IsReportListEmpty(CTarvixDoc*) { return true; }

void vdToolRegistryHost::RunReportManager(CTarvixDoc*) {}

void vdToolRegistryHost::RunThicknessAtCoordinates() {}
