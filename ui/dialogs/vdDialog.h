// vdDialog: base of the program's dialogs and panel dialogs.
//
// A QDialog built for one dialog template id whose controls carry their numeric ids
// (vdControlId.h), so code and tests reach them as GetDlgItem(id). The dialog paints itself in the
// interface colours of the active CAD system: background and text colour come from the
// process-wide colour source (set by the 3-D view side once an adapter is active) and fall back to
// (236, 233, 216) and black. OnInitDialog runs once, when the dialog is first shown (modal or
// modeless); derived dialogs call the base first. User-interface thread only; Qt parent ownership.
#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

class vdDialog : public QDialog {
  Q_OBJECT
 public:
  // Answers the interface colours of the active 3-D view's adapter; false when there is none.
  using ColorSource = std::function<bool(QColor& background, QColor& text)>;
  // Runs a dialog modally in place of exec(): tests answer dialogs in code with it.
  using ModalRunner = std::function<int(vdDialog& dialog)>;

  explicit vdDialog(int templateId, QWidget* parent = nullptr);
  ~vdDialog() override;

  int GetTemplateId() const { return m_templateId; }
  // Cancel, Escape and the close box end with 2 (the framework's IDCANCEL), not Qt's 0.
  void reject() override;
  QWidget* GetDlgItem(int id) const;
  template <class T>
  T* GetDlgItemAs(int id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  // Gives a control its id and makes it a child of the dialog; returns the control.
  template <class T>
  T* AddControl(int id, T* control) {
    AttachControl(id, control);
    return control;
  }

  // The modal run: the installed runner when there is one; else exec() on a real display; without
  // a display (no widget application, the offscreen or minimal platform) it answers 2 (cancel)
  // at once, so nothing ever waits for a user who cannot answer.
  int DoModal();
  static ModalRunner SetModalRunner(ModalRunner runner);  // returns the previous runner

  // The control that gets the keyboard focus when the dialog is shown and first activated (the
  // framework's "focus set in OnInitDialog").
  void SetInitialFocus(QWidget* control) { m_initialFocus = control; }

  // Dialogs that keep the framework's plain colours switch the interface colours off.
  void SetUseInterfaceColors(bool use) { m_useInterfaceColors = use; }

  // Runs OnInitDialog now when it has not run yet (showing the dialog does the same).
  void EnsureInitialized();
  bool IsInitialized() const { return m_initialized; }

  // A rectangle of the dialog templates (dialog units of their 8-point font) in pixels.
  static QRect Dlu(int x, int y, int width, int height);

  // The colours the dialog paints with at this moment.
  static QColor CurrentBackgroundColor();
  static QColor CurrentTextColor();
  static ColorSource SetColorSource(ColorSource source);  // returns the previous source

 protected:
  // The base set-up of every dialog; true. Called once, before the first show.
  virtual bool OnInitDialog();

  void showEvent(QShowEvent* event) override;

  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void AttachControl(int id, QWidget* control);
  void ApplyColors();

  int m_templateId;
  bool m_initialized = false;
  bool m_useInterfaceColors = true;
  QWidget* m_initialFocus = nullptr;
  bool m_focusPlaced = false;
};
