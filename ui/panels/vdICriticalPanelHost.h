// vdICriticalPanelHost: what the critical-regions panel and its region list control ask of the
// running program: the active tool's region list and parts, the active 3-D view's CAD name and
// redraw, critical mode, and the picking of a region in the view.
//
// The application's answers (vdGetAppCriticalPanelHost) go through CTarvixApp; tests give a panel
// or a list control their own host. Every answer has a "nothing there" fallback.
// Not owned by the panels. User-interface thread only.
#pragma once

#include <QPoint>
#include <QString>

class pmMetaDoc;
class pmMetaView;
class vdICriticalRegionList;

class vdICriticalPanelHost {
 public:
  virtual ~vdICriticalPanelHost() = default;

  // The active tool's region list; null without an active tool or list.
  virtual vdICriticalRegionList* GetRegionList() = 0;
  // The active tool's part for the active document, and its part for the active 3-D view.
  virtual pmMetaDoc* GetActiveToolDoc() = 0;
  virtual pmMetaView* GetActiveToolView() = 0;
  // The active tool runs.
  virtual bool IsToolRunning() = 0;
  // The application is in critical-regions mode.
  virtual bool IsCriticalMode() = 0;
  // The active 3-D view's CAD-system name; empty without one.
  virtual QString GetCadName() = 0;
  // The active tool's size column label (pmMetaTool::GetAreaLabel).
  virtual QString GetAreaLabel() = 0;
  // Repaints the active 3-D view now.
  virtual void Redraw3DView() = 0;
  // Model transparency 0..1 to the document's display mesh and the 3-D view.
  virtual void SetModelTransparency(float transparency) = 0;
  // The options' PLM page: tracking enabled, and its two switches; all false without options.
  virtual void GetPlmSettings(bool* tracking, bool* logUser, bool* logTime) = 0;
  // The index of the active tool's region under the screen point of the 3-D view; -1 none.
  virtual int PickRegion(const QPoint& point) = 0;
};

// The application's host (one object for the run).
vdICriticalPanelHost* vdGetAppCriticalPanelHost();
