// vdIRegionPicker: an analysis' view part that can tell which critical region of its tool's list
// lies under a point of its 3-D view. The critical-regions panel's host asks the active tool's
// view part through it when the user clicks in the view in critical-regions mode.
// User-interface thread only.
#pragma once

#include <QPoint>

class vdIRegionPicker {
 public:
  virtual ~vdIRegionPicker() = default;
  // The index of the region in the tool's list under the window point; -1 when none.
  virtual int PickCriticalRegion(const QPoint& point) = 0;
};
