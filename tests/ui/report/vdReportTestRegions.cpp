/*
 * Turns plain test records into a critical region list: each record becomes a TestRegion, which
 * fills its tckCriticalRegion base, and the finished list goes back to the caller through its
 * interface type.
 */
#include "report/vdReportTestRegions.h"

#include "regions/tckCriticalRegion.h"
#include "regions/tckCriticalRegionList.h"

namespace {
struct TestRegion : tckCriticalRegion {
  TestRegion(const vdTestRegion& r) : tckCriticalRegion(r.name, nullptr) {
    if (r.selected) SetSelectedFlag();
    SetExtremes(r.minimum, r.maximum);
    SetArea(r.area);
    SetComment(r.comment);
  }
};
}  // namespace

std::unique_ptr<vdICriticalRegionList> vdMakeTestRegionList(const std::vector<vdTestRegion>& regions) {
  auto list = std::make_unique<tckCriticalRegionList>(nullptr);
  for (const vdTestRegion& r : regions) list->Append(new TestRegion(r));
  return list;
}
