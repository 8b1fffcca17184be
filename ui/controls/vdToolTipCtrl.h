// vdToolTipCtrl: the tool tips over a dialog's or page's controls.
//
// Keeps the (control id, text) pairs it was told to remember and shows each text as the tool tip
// of the control with that id below the parent window. RelayEvent, called from the owner's event
// handling, puts the remembered texts back on their controls; UpdateTipText sets one control's
// text as an event passes (the pages set their texts that way). Not a widget: the owner deletes
// it. The texts are copied. User-interface thread only.
#pragma once

#include <QString>

#include <vector>

class QEvent;
class QWidget;

class vdToolTipCtrl {
 public:
  explicit vdToolTipCtrl(QWidget* parent);
  ~vdToolTipCtrl();
  vdToolTipCtrl(const vdToolTipCtrl&) = delete;
  vdToolTipCtrl& operator=(const vdToolTipCtrl&) = delete;

  // Registers the control with the text and activates the tips; remembers the pair unless told not to.
  bool AddTool(int controlId, const QString& text, bool doNotRemember = false);
  void RelayEvent(QEvent* event);
  void UpdateTipText(QEvent* event, int controlId, const QString& text);

  bool IsActive() const { return m_active; }
  int GetRememberedCount() const { return static_cast<int>(m_tools.size()); }

 private:
  struct Tool {
    int id;
    QString text;
  };
  QWidget* m_parent;
  std::vector<Tool> m_tools;
  bool m_active = false;
};
