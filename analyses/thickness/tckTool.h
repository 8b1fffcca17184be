// tckTool: the tool of the Thickness Checker, one object for the whole run.
//
// It answers the tool list with its display name "Thickness Checker" and its commands, and the
// id of its critical-regions view in the child frame's left pane (2). Run (command 32790) starts
// the checker in the active document (61555 without one, 61556 when it already runs there);
// command 32792 (advanced options) does nothing. It owns the checker's critical-region list
// (over a host that reaches the active document's session and view). On every child-frame activation it resets each
// of its parts that runs, which stores their results as snapshots.
//
// Ownership: owned by the application's tool list; owns its per-document parts (tckDoc).
// Thread-safety: user-interface thread only.
#pragma once

#include <memory>

#include "framework/pmMetaTool.h"

class tckRegionHost;

class tckTool : public pmMetaTool {
 public:
  explicit tckTool(pmMetaHost* app);
  // Clears and deletes the region list.
  ~tckTool() override;

  QString GetName() override;
  void RunCommand(int commandId) override;
  void ClearActiveDocs() override;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override;
  int GetCriticalPanelIndex() override;
  // The checker's region list (kind 0), made with the tool.
  vdICriticalRegionList* GetCriticalRegionList() override { return m_regionList; }
  // The frame's left-pane view 2 (the thickness checker's critical-regions panel).
  vdICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
  // String 61666 "Area", " (sq. ", the model unit, ")".
  void GetAreaLabel(QString* label) override;

  // The analysis' own start (command 32790).
  void Run();
  // Command 32792: nothing.
  void AdvancedOptions() {}

 private:
  std::unique_ptr<tckRegionHost> m_regionHost;
  vdICriticalRegionList* m_regionList = nullptr;  // owned
};
