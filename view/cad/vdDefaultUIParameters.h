// vdDefaultUIParameters: the interface colours of the program's own look (models of an unknown
// CAD system). Constant; embedded in vdDefaultSys.
#pragma once

#include "cad/vdCadUIParametersBase.h"

class vdDefaultUIParameters : public vdCadUIParametersBase {
 public:
  vdDefaultUIParameters()
      : vdCadUIParametersBase({vdRgb(236, 233, 216), vdRgb(255, 255, 255), vdRgb(243, 243, 238), vdRgb(0, 0, 0),
                               vdRgb(0, 0, 0), vdRgb(0, 0, 0), vdRgb(100, 149, 237), vdRgb(200, 215, 245),
                               vdRgb(0, 0, 128), vdRgb(255, 0, 128), 192, 195}) {}
};
