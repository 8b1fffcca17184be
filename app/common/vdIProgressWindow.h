// vdIProgressWindow: the window side of the shared progress dialog, as the staged progress sees it.
//
// Implemented by the "Processing..." dialog (ui side) and by test doubles. PostPosition and PostStep
// may be called from any thread and never wait for the user-interface thread; everything else runs
// on the user-interface thread. Text controls are addressed by their ids (383, 385 first row,
// 384, 386 second row). Close destroys the window; the indicator never touches it afterwards.
#pragma once

#include <QString>

class vdIProgressWindow {
 public:
  virtual ~vdIProgressWindow() = default;

  virtual void SetTitle(const QString& title) = 0;
  virtual QString GetTitle() const = 0;
  virtual bool HasText(int controlId) const = 0;
  virtual QString GetText(int controlId) const = 0;
  virtual void SetText(int controlId, const QString& text) = 0;
  virtual void PostPosition(int position) = 0;  // any thread
  virtual void PostStep() = 0;                  // any thread
  virtual void PumpMessages() = 0;              // user-interface thread only
  virtual void Close() = 0;                     // destroys the window
};
