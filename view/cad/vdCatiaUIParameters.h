// vdCatiaUIParameters: the interface colours of the CATIA look (CATIA V5 and V6). Constant;
// embedded in vdCatiaSys and vdCatiaV6Sys.
#pragma once

#include "cad/vdCadUIParametersBase.h"

class vdCatiaUIParameters : public vdCadUIParametersBase {
 public:
  vdCatiaUIParameters()
      : vdCadUIParametersBase({vdRgb(247, 231, 198), vdRgb(255, 255, 255), vdRgb(207, 207, 230), vdRgb(0, 0, 0),
                               vdRgb(0, 0, 0), vdRgb(0, 0, 0), vdRgb(104, 127, 217), vdRgb(200, 215, 245),
                               vdRgb(0, 0, 128), vdRgb(255, 0, 128), 190, 193}) {}
};
