// vdRenderer: the base of the analyses' renderers. Every drawing and probe operation does
// nothing here; an analysis overrides what it draws.
//
// No data. Owned by the analysis' per-view part; drawing happens on the user-interface thread
// with the view's GL context current.
#pragma once

class vdRenderer {
 public:
  virtual ~vdRenderer();
  virtual void DrawOverlay();
  virtual void DrawScene();
  virtual void ClearProbe();
  virtual void ClearRayRecords();
  virtual void DrawRayRecords();
  virtual void DrawProbe();
};
