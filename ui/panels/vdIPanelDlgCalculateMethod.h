// vdIPanelDlgCalculateMethod: the "Method" panel (template 208): the name of the method held by the
// document's method dialog and a "Change" button that asks for another method.
#pragma once

#include <cstdint>

#include "panels/vdIPanelDlg.h"

class vdIPanelDlgCalculateMethod : public vdIPanelDlg {
 public:
  static constexpr int kTemplateId = 208;

  // When the document's method dialog is open it is closed as if cancelled; otherwise the
  // document's ChangeMethod runs, then UpdateMethodText. The argument is the panel command's.
  virtual void ChangeMethod(intptr_t argument) = 0;
  // The method label shows the method held by the document's method dialog.
  virtual void UpdateMethodText() = 0;
};
