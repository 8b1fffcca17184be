// hvsProAboutDlg: the about box "VandrelAboutDlg": the version and build, and a Close button.
#pragma once

#include "ui/hvsProUIComponent.h"
#include "ui/hvsProUIDialog.h"

class hvsProAboutDlg : public hvsProUIDialog {
 public:
  int UpdateData(int save) override { return save; }
  const char* GetName() const override { return "VandrelAboutDlg"; }
  // 1 when the host destroyed the dialog without error.
  int DoModal();

 private:
  hvsProUIPushButton m_ok{this, "PB_OK"};
  hvsProUITextArea m_text{this, "TA_text"};
};
