// vdIRegionHost: what the critical regions and their lists need of the running analysis and
// its view: the toolkit session of the tool's document part and its search sets, whether the
// tool runs, the active 3-D view's camera, show-cap flag and painter, the section plane, and the
// two view requests (plain model colour, redraw).
//
// The tool's side implements it; every answer has a "nothing there" default, so regions work in
// batch runs and tests without a view. Not owned by the lists; it must outlive them.
// User-interface thread only.
#pragma once

#include <vector>

#include "api/rwtklInterface.h"

class rwtklLibBody;
class vdIRegionPainter;
class vdISectionFaces;

class vdIRegionHost {
 public:
  virtual ~vdIRegionHost() = default;

  // The session of the running tool's document part; null when there is none.
  virtual rwtklHandle GetSession() { return nullptr; }
  // Gap analysis: the bodies that receive the gap values (the reference bodies).
  virtual std::vector<rwtklLibBody*> GetReferenceBodies() { return {}; }
  // Section analyses: the section faces of the session; null when there is no section.
  virtual vdISectionFaces* GetSectionFaces() { return nullptr; }

  // The active tool runs (views are captured and the plane normal read only then).
  virtual bool IsToolRunning() { return false; }
  // The active 3-D view's camera centre and half size; false without a view.
  virtual bool GetCamera(double* centre, double* halfSize) {
    (void)centre;
    (void)halfSize;
    return false;
  }
  // The normal of the section-plane panel's plane; false when there is none.
  virtual bool GetSectionPlaneNormal(double* normal) {
    (void)normal;
    return false;
  }
  // The active 3-D view shows caps on clipped walls.
  virtual bool GetShowCap() { return false; }
  virtual vdIRegionPainter* GetPainter() { return nullptr; }

  // The active document draws the plain model colour (before a thickness detection).
  virtual void HideResultColors() {}
  // Redraws the active 3-D view.
  virtual void RedrawView() {}
};
