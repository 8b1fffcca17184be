// vdNXUIParameters: the interface colours of the NX look, which shares the CATIA values.
// Constant; embedded in vdNXSys.
#pragma once

#include "cad/vdCadUIParametersBase.h"

class vdNXUIParameters : public vdCadUIParametersBase {
 public:
  vdNXUIParameters()
      : vdCadUIParametersBase({vdRgb(247, 231, 198), vdRgb(255, 255, 255), vdRgb(207, 207, 230), vdRgb(0, 0, 0),
                               vdRgb(0, 0, 0), vdRgb(0, 0, 0), vdRgb(104, 127, 217), vdRgb(200, 215, 245),
                               vdRgb(0, 0, 128), vdRgb(255, 0, 128), 190, 193}) {}
};
