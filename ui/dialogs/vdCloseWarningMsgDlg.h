// vdCloseWarningMsgDlg: the exit confirmation of the main window (dialog 372, "Vandrel").
//
// "Do you really want to exit?" with "&Yes" (1) and "&No" (2, the default and the focus); the
// modal run answers 1 for Yes. Lives on the caller's stack; user-interface thread only.
#pragma once

#include "dialogs/vdDialog.h"

class vdCloseWarningMsgDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 372;
  static constexpr int kTextId = 1297;

  explicit vdCloseWarningMsgDlg(QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
};
