// tckRegionHost: what the Thickness Checker's region list needs of the running program: the
// session of the checker's part for the active document, whether the checker runs, the active
// 3-D view's cap flag, the GL painter (only where a GL view can exist) and the view's redraw.
//
// Owned by tckTool, which outlives its list. User-interface thread only.
#pragma once

#include "regions/vdIRegionHost.h"

class CTarvixView;
class pmMetaTool;
class vdICriticalPanelFormView;

// The application's active critical-regions panel (CTarvixApp::GetActiveCriticalPanel); null
// when there is none (no application, no active tool or frame).
vdICriticalPanelFormView* tckGetActiveCriticalPanel();

class tckRegionHost : public vdIRegionHost {
 public:
  explicit tckRegionHost(pmMetaTool* tool) : m_tool(tool) {}

  rwtklHandle GetSession() override;
  bool IsToolRunning() override;
  bool GetShowCap() override;
  vdIRegionPainter* GetPainter() override;
  void RedrawView() override;

 private:
  CTarvixView* ActiveView() const;

  pmMetaTool* m_tool;  // not owned
};
