// CMainFrameHotKeys: the dispatcher of the main window's nine Ctrl hotkeys (H, T, M, N, I, P, A,
// R, D).
//
// The main window turns each key press into OnHotKey; the dispatcher applies the rules in order
// (no 3-D view: nothing; the view's adapter forgets held input; "nohotkeys": nothing more; a
// different hotkey pressed while one still runs is dropped, the same one passes; print preview:
// nothing more) and then asks the target to run one action. A hotkey's action can open a modal
// dialog whose event loop delivers further hotkeys re-entrantly, which is what the busy flag and
// the last hotkey id are for.
//
// The target answers the questions about the running program and runs the actions; it is an
// interface so that the rules are tested without any window. Single-threaded (UI thread).
#pragma once

#include <QString>

class CMainFrameHotKeys {
 public:
  // Hotkey ids; 0 means "none".
  enum Key { kNone = 0, kCtrlH = 1, kCtrlT, kCtrlM, kCtrlN, kCtrlI, kCtrlP, kCtrlA, kCtrlR, kCtrlD };
  static constexpr int kKeyCount = 9;

  enum class Action {
    ChangeMethod,      // command 32806 to the active tool's part for the active document
    ThicknessChecker,  // the thickness checker command
    Section2D,
    SectionThickness,
    AddToReport,
    PrintPreview,      // of the active 3-D view
    Print,
    ResetView,
  };

  class Target {
   public:
    virtual ~Target() = default;
    virtual bool HasActive3DView() = 0;
    // The active view's CAD adapter forgets the mouse buttons and modifier keys it holds.
    virtual void ClearHeldInput() = 0;
    virtual bool NoHotKeys() = 0;  // the automation token "nohotkeys"
    virtual bool IsPrintPreview() = 0;
    virtual bool HasActiveTool() = 0;
    virtual QString GetActiveToolName() = 0;
    // A tool is active, it has a part for the active document and that part has results.
    virtual bool ActiveToolDocHasResults() = 0;
    virtual bool IsCriticalMode() = 0;
    // The active view's adapter answers yes to the Ctrl+D question.
    virtual bool UsesCtrlDReset() = 0;
    virtual void Run(Action action) = 0;
  };

  // The key letter of a hotkey ('H' for kCtrlH ...); 0 for kNone.
  static char KeyLetter(Key key);

  // Always 0, as the window message handler reports.
  int OnHotKey(Key id, Target& target);

  bool IsBusy() const { return m_busy; }
  Key GetLastHotKeyId() const { return m_lastId; }

 private:
  bool m_busy = false;
  Key m_lastId = kNone;
};
