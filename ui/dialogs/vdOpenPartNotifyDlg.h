// vdOpenPartNotifyDlg: the modeless "Opening Model..." notice (dialog 134) shown while a model
// loads, with a progress bar (1271, 0..100) and "Cancel" (1270).
//
// One object for the whole run (vdOpenPartNotifyDlg::Instance); its window exists only while a
// model loads: ShowModeless creates it over the main window, DestroyWindow removes it. The Cancel
// button and Escape hide the window, which the loading code takes as the user's cancellation;
// Enter and Space on the focused button do not cancel. PumpMessages keeps the notice responsive:
// the loading code calls it at every progress step. User-interface thread only.
#pragma once

#include <QPointer>

class QProgressBar;
class QWidget;
class vdDialog;

class vdOpenPartNotifyDlg {
 public:
  static constexpr int kTemplateId = 134;
  static constexpr int kProgressId = 1271;
  static constexpr int kCancelId = 1270;
  static constexpr int kTextId = 1272;

  static vdOpenPartNotifyDlg& Instance();

  // Creates the window as a child of the main window (the given one, else the program's main
  // window), centres it over the main window's client area, shows it and repaints both.
  void ShowModeless(QWidget* mainWindow = nullptr);
  // Processes every pending event of the thread (the notice's Cancel among them).
  void PumpMessages();
  void DestroyWindow();

  bool HasWindow() const { return !m_window.isNull(); }
  bool IsWindowVisible() const;
  vdDialog* GetWindow() const { return m_window.data(); }
  QProgressBar* GetProgressCtrl() const;
  void SetPos(int position);

  // The loading progress step: the bar to count x 100 / total, events pumped; 1 to go on while the
  // notice is visible, 0 once it was hidden (cancelled).
  int OnLoadProgress(long long count, long long total);

 private:
  vdOpenPartNotifyDlg() = default;
  QPointer<vdDialog> m_window;
};
