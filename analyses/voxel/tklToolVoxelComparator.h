// tklToolVoxelComparator: the tool of the voxel comparator, one object for the whole run.
//
// It answers the tool list with its display name "Voxel Comparator" and its command 32794. Run
// asks for the two files and the resolution (tklVoxelComparatorDlg); on OK it opens a new empty
// document, gives the comparator's part of it (tklVocDoc) the inputs, computes, and shows the
// result dialog. An input that does not load as a mesh, or a base mesh that cannot carry a grid,
// gets its message and the new document is closed again; a grid on which no cell counted a
// triangle says so (61573) and shows an empty legend. The tool never runs in the framework's
// sense (IsRunning is false), so the application keeps no active tool after the command.
//
// Ownership: owned by the application's tool list; owns its per-document parts (tklVocDoc).
// Thread-safety: user-interface thread only.
#pragma once

#include "framework/pmMetaTool.h"

class tklToolVoxelComparator : public pmMetaTool {
 public:
  explicit tklToolVoxelComparator(pmMetaHost* app);

  QString GetName() override;
  void RunCommand(int commandId) override;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override;

  // The analysis' own start (command 32794).
  void Run();
};
