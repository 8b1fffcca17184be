// vdMultiProgressDlg: the modeless "Processing..." dialog (dialog 313) of staged progress.
//
// Progress bar 381 (0..100), texts 383/385 (first row) and 384/386 (second row), an empty text
// 387 and "Cancel" (2). Cancel and Escape clear the run's continue flag and leave the dialog open;
// Enter and Space do nothing; the close box counts as Cancel. The dialog is created by the staged
// progress (vdMultiProgressIndicator) through the window factory this file installs, and deleted
// by it through Close. It refers to the run (stages, cancel flag) owned by the progress state.
//
// PumpMessages processes pending events with input to every other window dropped, so nothing else
// can be started or closed from inside a computation. Bar positions arrive as queued calls, so
// worker threads never wait for the user-interface thread.
#pragma once

#include "common/vdIProgressWindow.h"
#include "dialogs/vdDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;
class vdProgressRun;

class vdMultiProgressDlg : public vdDialog, public vdIProgressWindow {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 313;
  static constexpr int kProgressId = 381;
  static constexpr int kStepSize = 10;  // the framework progress bar's default step

  vdMultiProgressDlg(vdProgressRun* run, QWidget* parent = nullptr);
  ~vdMultiProgressDlg() override;

  // The factory the staged progress uses: the dialog opened modeless without parent, centred on
  // the main window and shown; null when the process has no widget application.
  static vdIProgressWindow* Create(vdProgressRun& run);

  // vdIProgressWindow
  void SetTitle(const QString& title) override;
  QString GetTitle() const override;
  bool HasText(int controlId) const override;
  QString GetText(int controlId) const override;
  void SetText(int controlId, const QString& text) override;
  void PostPosition(int position) override;
  void PostStep() override;
  void PumpMessages() override;
  void Close() override;

  QProgressBar* GetProgressBar() const { return m_bar; }
  vdProgressRun* GetRun() const { return m_run; }

 public slots:
  void reject() override;  // Escape
  void OnCancel();

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  vdProgressRun* m_run;
  QProgressBar* m_bar;
  QPushButton* m_cancel;
};
