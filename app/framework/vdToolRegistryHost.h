// vdToolRegistryHost: what command routing (vdToolRegistry) asks of the application's windows.
//
// It extends the framework's host (active document and view, documents, views) with the window
// side of routing: the active child frame, the status bar's value panes, the CAD adapter's mouse
// mode, the tool-bar groups, the child frame's left pane, the critical-regions and collapsible
// panels, and the dialogs of the document-level commands. The application object implements it;
// tests implement it with a recording fake, so that the routing rules run without widgets.
//
// Every operation has a neutral default (null, false, nothing).
//
// Ownership: owns nothing; must outlive the registry. Thread-safety: user-interface thread only.
#pragma once

#include "framework/pmMetaHost.h"

class CChildFrame;
class CTarvixDoc;
class vdICollapsiblePanel;
class vdICriticalPanelFormView;

class vdToolRegistryHost : public pmMetaHost {
 public:
  ~vdToolRegistryHost() override;

  // The active MDI child frame; null when none.
  virtual CChildFrame* GetActiveChildFrame();

  // The main frame's status bar clears its value panes (vdStatusBar::ClearValues).
  virtual void ClearStatusValues();
  // The active child frame's 3-D view: its CAD adapter's mouse mode back to select (5). Called
  // only while a child frame is active and its active view exists.
  virtual void SetSelectMouseMode();
  // The active child frame's 3-D view learns that the active tool changed
  // (CTarvixView::OnActiveToolChanged). Called only while a child frame is active.
  virtual void NotifyActiveToolChanged();
  // Hides the main frame's per-tool tool bars, then shows the group (1 thickness checker,
  // 2 Section 2D, 3 Section Thickness, 4 gap analysis); group 0 shows none.
  virtual void ShowToolBarGroup(int group);
  // The active child frame's left pane shows the alternative view with the id (1 the analysis
  // panels, 2 to 5 the critical-regions panels; vdSplitterWnd::ShowView).
  virtual void ShowLeftPaneView(int viewId);
  // Repaints the active 3-D view at once (invalidate, erase, update now).
  virtual void RedrawActive3DView();

  // ---- the critical-regions panel and the panel stack (subsystem 6 interfaces) ---------------

  // vdICriticalPanelFormView::ValidateInputs: true when the panel may be left.
  virtual bool ValidateCriticalPanel(vdICriticalPanelFormView* panel);
  // vdICriticalPanelFormView::InitializePanel.
  virtual void InitializeCriticalPanel(vdICriticalPanelFormView* panel);
  // vdICriticalPanelFormView::EnableCriticalMode with the switch.
  virtual void EnableCriticalPanelMode(vdICriticalPanelFormView* panel, bool enable);
  // vdICriticalPanelFormView::UpdateListAndView: the panel clears its region selection.
  virtual void UpdateCriticalPanelList(vdICriticalPanelFormView* panel);
  // vdICollapsiblePanel::FitWidth.
  virtual void FitPanelWidth(vdICollapsiblePanel* panel);

  // ---- document-level commands ---------------------------------------------------------------

  // Add to Report: captures the active 3-D view into a new bitmap and runs the add-to-report
  // dialog (366) modally with it.
  virtual void RunAddToReport();
  // True when the document's report list holds no entry.
  virtual bool IsReportListEmpty(CTarvixDoc* doc);
  // Runs the report manager dialog (367) modally for the document.
  virtual void RunReportManager(CTarvixDoc* doc);
  // Runs the Thickness At Coordinates dialog (328) modally.
  virtual void RunThicknessAtCoordinates();
};
