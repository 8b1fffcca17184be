// vdIPanelDlg: what every left-pane panel offers, whatever its kind.
//
// A panel is created by its factory (vdPanelFactory.h) for a tool document, which it keeps without
// owning it, and gets its window when it is added to the document's panel stack. The analysis holds
// only the interface pointer and deletes the panel with vdDeletePanelDlg, through the virtual
// destructor. User-interface thread only.
#pragma once

#include <QString>

class vdIPanelDlg {
 public:
  virtual ~vdIPanelDlg() = default;

  // Hands the panel to its document's panel stack (pmMetaDoc::GetCollapsiblePanel, then
  // vdICollapsiblePanel::AddPanel with the panel itself as sub-panel). Nothing without a stack.
  virtual void AddToPanel(const QString& caption, int bitmapId, int templateId) = 0;
  // Expands (true) or collapses (false) the panel in the stack.
  virtual void ShowPanel(bool expand) = 0;
  // The dialog's data exchange: save true takes the controls' state into the members, false shows
  // the members in the controls. False when a value was refused.
  virtual bool UpdateData(bool save) = 0;
};
