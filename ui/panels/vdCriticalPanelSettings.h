// vdCriticalPanelSettings: what a critical-regions panel keeps in the exported results: the
// two cut-off texts (15 bytes each in the file), the area text (18), the range index, the
// section kinds' multiple-planes flag, offset step text (15) and plane number, and one exchange
// record per region in list order. Plain value.
#pragma once

#include <QString>
#include <vector>

#include "regions/vdCriticalRegionRecord.h"

struct vdCriticalPanelSettings {
  QString firstCutOff;
  QString secondCutOff;
  QString area;
  int rangeIndex = 0;
  int regionCount = 0;
  bool multiplePlanes = false;
  QString offsetStep;
  int planeNumber = 0;
  std::vector<vdCriticalRegionRecord> regions;
};
