// hvsProAnnoListDlg: "DuplicateAnnoListDlg" lists the titles of notes that the import could not
// create because their name was taken, one a line.
#pragma once

#include <string>

#include "ui/hvsProUIComponent.h"
#include "ui/hvsProUIDialog.h"

class hvsProAnnoListDlg : public hvsProUIDialog {
 public:
  int UpdateData(int save) override { return save; }
  const char* GetName() const override { return "DuplicateAnnoListDlg"; }
  void SetText(const std::string& text) { m_value = text; }
  int DoModal();

 private:
  hvsProUIPushButton m_ok{this, "PB_OK"};
  hvsProUITextArea m_text{this, "TA_text"};
  std::string m_value;
};
