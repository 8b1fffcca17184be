// SecToolBase: what the tools of the two section analyses (Sec2DTool, Sec3DTool) do alike. It
// owns the analysis' region host and its critical-region list (made by the tool's constructor
// through InitRegions), finds the critical-regions view in the child frame's left pane at the
// tool's index, and starts the analysis in the active document (61555 without one, 61556 when it
// already runs there); the document part shows the plane definition.
//
// Ownership: owned by the application's tool list; owns its per-document parts, region host and
// list. Thread-safety: user-interface thread only.
#pragma once

#include <memory>

#include "framework/pmMetaTool.h"

class SecRegionHost;

class SecToolBase : public pmMetaTool {
 public:
  SecToolBase(pmMetaHost* app, int criticalPanelIndex);
  ~SecToolBase() override;

  vdICriticalRegionList* GetCriticalRegionList() override { return m_regionList; }
  vdICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
  int GetCriticalPanelIndex() override { return m_criticalPanelIndex; }

  // The analysis' own start.
  void Run();

 protected:
  // The region host of the analysis and its list of that region kind.
  void InitRegions(std::unique_ptr<SecRegionHost> host, int regionKind);

 private:
  const int m_criticalPanelIndex;
  int m_regionKind = 0;
  std::unique_ptr<SecRegionHost> m_regionHost;    // the section faces, plane and view of the active document
  vdICriticalRegionList* m_regionList = nullptr;  // owned
};
