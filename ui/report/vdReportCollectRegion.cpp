// The region collector (apart: the region headers and the panel headers each define their own
// colour helper).
#include "framework/pmMetaTool.h"
#include "regions/vdCriticalRegion.h"
#include "regions/vdICriticalRegionList.h"
#include "report/vdReportCollect.h"
#include "report/vdReportEntry.h"

// Records only the first selected region of the tool's list, since the entry holds one region
// record: with the first and third regions selected, the first is taken and the loop ends. Outside
// critical mode, or without a tool, a list or a selection, regionInfo is left as it was, null for
// a new entry.
void vdReportCollectRegionInfo(vdReportEntry* entry, const vdReportSource& source) {
  if (!source.criticalMode || !source.tool) return;
  vdICriticalRegionList* list = source.tool->GetCriticalRegionList();
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    vdCriticalRegion* region = list->GetAt(i);
    if (!region || !region->IsSelected()) continue;
    auto info = std::make_unique<vdReportRegionInfo>();
    info->name = QString::fromStdString(region->GetName());
    info->minimum = vdReportPlain(double(region->GetMinimum()), source.displayPrecision);
    info->maximum = vdReportPlain(double(region->GetMaximum()), source.displayPrecision);
    info->area = vdReportPlain(region->GetArea(), source.displayPrecision);
    info->comment = QString::fromStdString(region->GetComment());
    entry->regionInfo = std::move(info);
    return;
  }
}

