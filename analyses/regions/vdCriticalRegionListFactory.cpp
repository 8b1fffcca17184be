// The factory functions of the region lists.
#include "regions/gaCriticalRegionList.h"
#include "regions/sec2dCriticalRegionList.h"
#include "regions/sec3dCriticalRegionList.h"
#include "regions/tckCriticalRegionList.h"

// The caller owns the new list. An unknown kind leaves *list as it was, so its earlier value must
// be one the caller can recognise.
void vdCreateCriticalRegionList(vdICriticalRegionList** list, int kind, vdIRegionHost* host) {
  if (!list) return;
  switch (kind) {
    case vdKindThickness:
      *list = new tckCriticalRegionList(host);
      break;
    case vdKindSection2D:
      *list = new sec2dCriticalRegionList(host);
      break;
    case vdKindSection3D:
      *list = new sec3dCriticalRegionList(host);
      break;
    case vdKindGap:
      *list = new gaCriticalRegionList(host);
      break;
    default:
      break;
  }
}

// The kind is used only for the range test, which relies on thickness being the lowest and gap the
// highest. Outside that range nothing is deleted and the pointer stays.
void vdDeleteCriticalRegionList(vdICriticalRegionList** list, int kind) {
  if (!list || kind < vdKindThickness || kind > vdKindGap) return;
  delete *list;
  *list = nullptr;
}
