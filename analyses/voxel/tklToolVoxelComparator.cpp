#include "voxel/tklToolVoxelComparator.h"

#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"

tklToolVoxelComparator::tklToolVoxelComparator(pmMetaHost* app) : pmMetaTool(app) {}

QString tklToolVoxelComparator::GetName() { return QStringLiteral("Voxel Comparator"); }

void tklToolVoxelComparator::RunCommand(int commandId) {
  if (commandId == vdToolCommand::VoxelComparatorRun) Run();
}

void tklToolVoxelComparator::Run() {
  // The comparison runs in a new document of its own, which arrives with the comparator's
  // dialog; until then it says so.
  vdMessageBoxId(vdNotAvailable::VoxelComparator);
}
