// gaTool: the tool of the gap analysis, one object for the whole run.
//
// It answers the tool list with its display name "Gap Analysis ..." and its command, and the id of its
// critical-regions view in the child frame's left pane (5). The analysis' document and view parts are not
// built yet, so the tool never starts: Run makes the start check the analysis shows to the user ("This tool
// is already running"), otherwise says that the tool is not available yet, and leaves IsRunning false, so the
// application keeps no active tool.
//
// Ownership: owned by the application's tool list; owns its per-document parts.
// Thread-safety: user-interface thread only.
#pragma once

#include "framework/pmMetaTool.h"

class gaTool : public pmMetaTool {
 public:
  explicit gaTool(pmMetaHost* app);

  QString GetName() override;
  void RunCommand(int commandId) override;
  int GetCriticalPanelIndex() override;

  // The analysis' own start (command 175).
  void Run();
};
