#include "vdAnalysisTools.h"

#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "gap/gaTool.h"
#include "section2d/Sec2DTool.h"
#include "section3d/Sec3DTool.h"
#include "thickness/tckTool.h"
#include "vdMessageBox.h"
#include "voxel/tklToolVoxelComparator.h"

namespace {
constexpr unsigned kOpenPartFirst = 61555;
constexpr unsigned kAlreadyRunning = 61556;
}  // namespace

void vdCreateAnalysisTools(pmMetaHost* app, vdToolRegistry* registry) {
  if (!registry) return;
  // The order is the tool list's order: lookups by name take the first match, and every
  // document's parts are created in this order.
  registry->AddTool(new tckTool(app));
  registry->AddTool(new tklToolVoxelComparator(app));
  registry->AddTool(new Sec3DTool(app));
  registry->AddTool(new gaTool(app));
  registry->AddTool(new Sec2DTool(app));
}

pmMetaDoc* vdGetStartableDoc(pmMetaTool* tool) {
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  if (!part) {
    vdMessageBoxId(kOpenPartFirst);
    return nullptr;
  }
  if (part->IsRunning()) {
    vdMessageBoxId(kAlreadyRunning);
    return nullptr;
  }
  return part;
}
