// vdProEUIParameters: the interface colours of the Pro/ENGINEER and Creo Parametric look.
// Constant; embedded in vdProESys.
#pragma once

#include "cad/vdCadUIParametersBase.h"

class vdProEUIParameters : public vdCadUIParametersBase {
 public:
  vdProEUIParameters()
      : vdCadUIParametersBase({vdRgb(236, 233, 216), vdRgb(255, 255, 255), vdRgb(242, 242, 237), vdRgb(0, 0, 0),
                               vdRgb(0, 0, 0), vdRgb(0, 0, 0), vdRgb(128, 128, 128), vdRgb(206, 206, 213),
                               vdRgb(10, 10, 10), vdRgb(255, 0, 128), 191, 194}) {}
};
