// vdIPanelDlgTransparency: the "Model Visibility" panel (template 226): a slider from transparent
// (0) to opaque (100) for the model of the section analyses.
#pragma once

#include "panels/vdIPanelDlg.h"

class vdIPanelDlgTransparency : public vdIPanelDlg {
 public:
  static constexpr int kTemplateId = 226;

  // Slider range 0..100, a tick at 100, position 100 (opaque); then ApplyTransparency.
  virtual void ResetTransparency() = 0;
  // The slider position / 100 goes to the document's model, its per-view part and the 3-D view.
  virtual void ApplyTransparency() = 0;
};
