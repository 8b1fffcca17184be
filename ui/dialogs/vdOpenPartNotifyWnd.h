// vdOpenPartNotifyWnd: the window of the "Opening Model..." notice (dialog 134).
//
// Progress bar 1271 (0..100, position 0 when created), "Cancel" 1270, an empty text 1272 and a
// hidden "Time Remaining :" label. Cancel and Escape end the dialog, which hides it; Enter and
// Space never reach the Cancel button, so only a click or Escape can cancel a load. Created and
// destroyed by vdOpenPartNotifyDlg; a child window of the main window. User-interface thread only.
#pragma once

#include "dialogs/vdDialog.h"

class vdOpenPartNotifyWnd : public vdDialog {
  Q_OBJECT
 public:
  explicit vdOpenPartNotifyWnd(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
