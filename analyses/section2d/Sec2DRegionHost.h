// Sec2DRegionHost: what the Section 2D region list (kind 1) needs of the running program. On top
// of the shared section host's answers (session, running flag, cap flag, redraw, section faces
// with their loops, plane normal) it offers the faces only while the session holds one and, while
// a Section 2D view part exists, its renderer's region painter, so that region edges are drawn
// with the loop edges' line set-up.
//
// The section faces are read from the session at every call; nothing is cached across a run.
// Owned by Sec2DTool, which outlives its list. User-interface thread only.
#pragma once

#include "section/SecRegionHost.h"

class Sec2DRegionHost : public SecRegionHost {
 public:
  explicit Sec2DRegionHost(pmMetaTool* tool) : SecRegionHost(tool) {}

  // Null while the session holds no section face.
  vdISectionFaces* GetSectionFaces() override;
  vdIRegionPainter* GetPainter() override;
};
