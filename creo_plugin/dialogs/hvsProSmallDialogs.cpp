// The about box and the duplicate-title list: created from their resources, run modally with a
// Close button, destroyed.
#include <cstdio>
#include <string>

#include "common/vdPluginUtils.h"
#include "dialogs/hvsProAboutDlg.h"
#include "dialogs/hvsProAnnoListDlg.h"

namespace {

// Returns 1 when the dialog was destroyed without error and 0 otherwise; text is UTF-8 and is
// shown in area.
int RunSmallDialog(hvsProUIDialog* dialog, hvsProUIPushButton& ok, hvsProUITextArea& area, const std::string& text) {
  if (ProUIDialogCreate(dialog->GetName(), dialog->GetResourceName()) != PROHOST_OK) return 0;
  // The button and the window's own close share one action, so either ends the wait in
  // ProUIDialogActivate().
  ok.SetAction(hvsProUIDialog::ExitAction, nullptr);
  ProUIDialogCloseActionSet(dialog->GetName(), hvsProUIDialog::ExitAction, nullptr);
  ok.SetText(L"Close");
  std::wstring wide = vdWiden(text);
  // Cut after widening, so the cut at 2047 falls between characters and not inside a UTF-8
  // sequence.
  if (wide.size() > 2047) wide.resize(2047);
  area.SetValue(wide.c_str());
  int status = 0;
  ProUIDialogActivate(dialog->GetName(), &status);
  return ProUIDialogDestroy(dialog->GetName()) == PROHOST_OK ? 1 : 0;
}

}  // namespace

int hvsProAboutDlg::DoModal() {
  char text[512];
  std::snprintf(text, sizeof text, "%s %s\n%s %s %s %s", "Vandrel on Creo Parametric(R) Version:", "2.5 SP1",
                "Build Day:", "15-11-2017 17.30", "Build Code:", "5456");
  return RunSmallDialog(this, m_ok, m_text, text);
}

int hvsProAnnoListDlg::DoModal() { return RunSmallDialog(this, m_ok, m_text, m_value); }
