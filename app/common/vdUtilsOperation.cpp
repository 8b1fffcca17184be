// The toolkit operation of a thickness method, for the shared utilities.
#include "common/vdUtils.h"

void vdGetThicknessOperation(int method, rwtklFacetOperation* operation) {
  if (!operation) return;
  switch (method) {
    case 0:
      *operation = rwtklOp1Ray;
      break;
    case 1:
      *operation = rwtklOp5Ray;
      break;
    case 2:
      *operation = rwtklOpSphere;
      break;
    case 3:
      *operation = rwtklOpClearance;
      break;
    default:
      break;  // an unknown method leaves the caller's entry as it was
  }
}
