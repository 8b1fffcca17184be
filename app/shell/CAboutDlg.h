// CAboutDlg: the About box (dialog 100, "About Vandrel"), shown modally by command 57664.
//
// Its version control (1020) shows two lines: the version ("Version :  2.5 SP1") and the build
// ("Build Day: 15-11-2017 17.30,  Build Code: 5456"). Lives on the caller's stack; user-interface
// thread only.
#pragma once

#include "dialogs/vdDialog.h"

class CAboutDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 100;
  static constexpr int kVersionId = 1020;

  explicit CAboutDlg(QWidget* parent = nullptr);
  // The text of the version control.
  static QString VersionText();
};
