// tklToolVoxelComparator: the tool of the voxel comparator, one object for the whole run.
//
// It answers the tool list with its display name "Voxel Comparator" and its command.
// The analysis' document and view parts are not built yet, so the tool never starts: Run
// says that the tool is not available yet and leaves IsRunning false, so the application
// keeps no active tool.
//
// Ownership: owned by the application's tool list; owns its per-document parts.
// Thread-safety: user-interface thread only.
#pragma once

#include "framework/pmMetaTool.h"

class tklToolVoxelComparator : public pmMetaTool {
 public:
  explicit tklToolVoxelComparator(pmMetaHost* app);

  QString GetName() override;
  void RunCommand(int commandId) override;

  // The analysis' own start (command 32794).
  void Run();
};
