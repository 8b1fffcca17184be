/*
 * Hands the regions a callback that loads each status text by id, as UTF-8.
 */
#include "regions/vdRegionStatusStrings.h"

#include "regions/vdCriticalRegion.h"
#include "vdStrings.h"

void vdInstallRegionStatusStrings() {
  vdSetRegionStatusTextSource([](unsigned id) { return vdLoadString(id).toStdString(); });
}
