// tckTool: the tool of the thickness checker, one object for the whole run.
//
// It answers the tool list with its display name "Thickness Checker" and its command, and the id of its
// critical-regions view in the child frame's left pane (2). On every child-frame activation it closes each of
// its parts that runs. Command 32792 (advanced options) reaches it too and does nothing. The analysis'
// document and view parts are not built yet, so the tool never starts: Run makes the start checks the
// analysis shows to the user, then says that the tool is not available yet, and leaves IsRunning
// false, so the application keeps no active tool.
//
// Ownership: owned by the application's tool list; owns its per-document parts.
// Thread-safety: user-interface thread only.
#pragma once

#include "framework/pmMetaTool.h"

class tckTool : public pmMetaTool {
 public:
  explicit tckTool(pmMetaHost* app);

  QString GetName() override;
  void RunCommand(int commandId) override;
  int GetCriticalPanelIndex() override;
  void ClearActiveDocs() override;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override;

  // The analysis' own start (command 32790).
  void Run();
};
