// vdICollapsiblePanel: the left-pane panel stack of one analysis document part.
//
// The stack shows its sub-panels under rounded caption bars, one below the other; a click on a bar
// shows or hides the sub-panel below it, and the stack scrolls vertically (in steps of 4 pixels)
// when the expanded sub-panels do not fit. It is the left form view's tab page with id 189.
//
// The stack does not own its sub-panels: the analysis deletes them (vdDeletePanelDlg). A sub-panel
// that is deleted while it is in the stack leaves the stack at once (its caption bar goes too), so
// the stack never keeps a pointer to a dead panel. Created by vdCreateCollapsiblePanel, deleted by
// vdDeleteCollapsiblePanel (through the virtual destructor). User-interface thread only.
#pragma once

#include <QString>

class QRect;
class QRegion;
class QWidget;

class vdICollapsiblePanel {
 public:
  static constexpr int kTemplateId = 189;  // the stack's dialog template and its tab page id

  virtual ~vdICollapsiblePanel() = default;

  // Shows the stack in the active child frame's left pane as tab page 189 with the caption
  // (creating its window the first time), then FitWidth.
  virtual void ShowInLeftPane(const QString& caption) = 0;
  // Removes tab page 189 from the left pane and gives the left column the width 0 (the stack and
  // its sub-panels stay).
  virtual void RemoveFromLeftPane() = 0;
  // The left column's width becomes the stack's client width, plus 17 pixels for the scroll bar
  // when the content overflows.
  virtual void FitWidth() = 0;
  // Appends a sub-panel under a caption (cut at 31 characters); its window becomes a hidden child
  // of the stack. bitmapId 0: no icon. Returns the item's index (-1 when the stack has no window).
  virtual int AddPanel(const QString& caption, int bitmapId, QWidget* subPanel, int templateId) = 0;
  // The stack's height in pixels (its top stays); scrolls back to the top.
  virtual void SetHeight(int height) = 0;
  // SetHeight with the client height of the stack's parent window (0 without one).
  virtual void FitHeight() = 0;
  // Expands or collapses every item of that sub-panel; re-lays out when any changed.
  virtual void ExpandPanel(QWidget* subPanel, bool expand) = 0;
  // Repaints the stack's window (rect and region may be null: the whole window).
  virtual void Redraw(const QRect* rect, const QRegion* region, unsigned flags) = 0;
  // The stack's window (what one paints on and measures with); null before ShowInLeftPane.
  virtual QWidget* GetDC() = 0;
};
