// vdIPanelDlgGaTransparency: the gap analysis' "Transparency" panel (template 240): the opacities of
// the reference and the compare surface.
#pragma once

#include "panels/vdIPanelDlg.h"

class vdIPanelDlgGaTransparency : public vdIPanelDlg {
 public:
  static constexpr int kTemplateId = 240;

  virtual double GetReferenceOpacity() = 0;  // 0..1
  virtual double GetCompareOpacity() = 0;    // 0..1
};
