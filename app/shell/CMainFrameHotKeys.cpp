/*
 * Lets a hotkey press start at most one action, after a chain of tests whose order matters: held
 * input is cleared even if the press is then refused. m_busy and m_lastId outlive the call because
 * Run may lead back into OnHotKey.
 */
#include "shell/CMainFrameHotKeys.h"

char CMainFrameHotKeys::KeyLetter(Key key) {
  static const char kLetters[] = "HTMNIPARD";
  if (key < kCtrlH || key > kCtrlD) return 0;
  // Ids start at 1: kCtrlN is 4 and reads index 3, 'N'. The letters must stay in enum order.
  return kLetters[key - kCtrlH];
}

int CMainFrameHotKeys::OnHotKey(Key id, Target& target) {
  if (!target.HasActive3DView()) return 0;
  target.ClearHeldInput();
  if (target.NoHotKeys()) return 0;
  // While a hotkey's command still runs (its dialog is open), only the same hotkey passes.
  if (m_busy && id != m_lastId) return 0;
  m_lastId = kNone;
  if (target.IsPrintPreview()) return 0;

  switch (id) {
    case kCtrlH:
      m_busy = true;
      if (target.HasActiveTool()) {
        m_lastId = id;
        // Only these two analyses have a method to change; the comparison is exact on purpose.
        const QString name = target.GetActiveToolName();
        if (name == QLatin1String("Thickness Checker") || name == QLatin1String("Section 2D"))
          target.Run(Action::ChangeMethod);
      }
      break;
    case kCtrlT:
      m_lastId = id;
      m_busy = true;
      target.Run(Action::ThicknessChecker);
      break;
    case kCtrlM:
      m_lastId = id;
      target.Run(Action::Section2D);
      break;
    case kCtrlN:
      m_lastId = id;
      target.Run(Action::SectionThickness);
      break;
    case kCtrlA:
      m_busy = true;
      if (target.ActiveToolDocHasResults()) target.Run(Action::AddToReport);
      break;
    case kCtrlI:
      if (!target.IsCriticalMode()) {
        m_busy = true;
        target.Run(Action::PrintPreview);
      }
      break;
    case kCtrlP:
      if (!target.IsCriticalMode()) {
        m_busy = true;
        target.Run(Action::Print);
      }
      break;
    case kCtrlR:
      target.Run(Action::ResetView);
      break;
    case kCtrlD:
      if (target.UsesCtrlDReset()) {
        m_lastId = id;
        target.Run(Action::ResetView);
      }
      break;
    case kNone:
      break;
  }
  m_busy = false;
  return 0;
}
