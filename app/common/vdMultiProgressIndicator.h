// vdMultiProgressIndicator: staged progress of one computation run.
//
// A handle on the one process-wide progress state: while progress is enabled, the outermost
// indicator opens the shared "Processing..." window with its stages, nested indicators join it,
// and the last one that joined closes it. The window comes from the window factory (the ui side
// installs the dialog's; tests install doubles); when the factory gives none there is no dialog and
// the calls behave as with progress disabled.
//
// Threads: construction, destruction, SetTitle, SetStage and SetTexts belong to the user-interface
// thread (the thread that opened the window). SetPercent and Continue may be called from the
// toolkit's worker threads: there they only read the stage data and the cancel flag under their
// locks and post the bar position; events are pumped only on the user-interface thread.
#pragma once

#include <QString>

#include <functional>

class vdIProgressWindow;
class vdProgressRun;

class vdMultiProgressIndicator {
 public:
  using WindowFactory = std::function<vdIProgressWindow*(vdProgressRun& run)>;

  // Text control ids of the window's two rows.
  static constexpr int kFirstLeft = 383, kFirstRight = 385, kSecondLeft = 384, kSecondRight = 386;

  explicit vdMultiProgressIndicator(int stageCount = 0, const int* weights = nullptr);
  virtual ~vdMultiProgressIndicator();
  vdMultiProgressIndicator(const vdMultiProgressIndicator&) = delete;
  vdMultiProgressIndicator& operator=(const vdMultiProgressIndicator&) = delete;

  void SetTitle(const QString& title);
  QString GetTitle() const;  // empty without dialog
  void SetStage(int stage);
  bool SetPercent(double percent);  // false without dialog, else Continue()
  // Row 1 or less: the first row's texts, row 2 or more: the second row's; false without dialog.
  bool SetTexts(int row, const QString& left, const QString& right);
  bool Continue();  // true without dialog; false once the user cancelled

  // The process-wide switches and state.
  static void SetProgressEnabled(bool enabled);
  static bool IsProgressEnabled();
  static WindowFactory SetWindowFactory(WindowFactory factory);  // returns the previous one
  static int GetNestingCount();
  static bool HasDialog();

 private:
  bool m_joined = false;  // this indicator opened or joined the dialog
};

// The stage text of an analysis's progress callback: the first row's left text, right text empty.
void vdSetProgressText(vdMultiProgressIndicator* indicator, const QString& text);
