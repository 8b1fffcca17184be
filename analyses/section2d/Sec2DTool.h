// Sec2DTool: the tool of the Section 2D analysis, one object for the whole run.
//
// It answers the tool list with its display name "Section 2D" and its command, and the id of its
// critical-regions view in the child frame's left pane (3). On every child-frame activation it closes each of
// its parts that runs. The analysis' document and view parts are not built yet, so the tool never starts: Run
// makes the start checks the analysis shows to the user, then says that the tool is not available yet, and
// leaves IsRunning false, so the application keeps no active tool.
//
// Ownership: owned by the application's tool list; owns its per-document parts.
// Thread-safety: user-interface thread only.
#pragma once

#include "framework/pmMetaTool.h"

class Sec2DTool : public pmMetaTool {
 public:
  explicit Sec2DTool(pmMetaHost* app);

  QString GetName() override;
  void RunCommand(int commandId) override;
  int GetCriticalPanelIndex() override;
  void ClearActiveDocs() override;

  // The analysis' own start (command 32883).
  void Run();
};
