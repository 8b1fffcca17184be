// Sec3DRegionHost: what the Section Thickness region list needs of the running program, beyond
// the shared section host's answers (session, running flag, cap flag, redraw, the section plane's
// normal): the section faces of the session while it exists (for detection, import and restore)
// and a painter that draws the regions' facets through the section renderer of the active view
// part (so regions lie on the section triangles the way those are drawn, and load their pick
// names for the region pick).
//
// Owned by Sec3DTool, which outlives its list. User-interface thread only.
#pragma once

#include <memory>

#include "section/SecRegionHost.h"

class Sec3DRegionHost : public SecRegionHost {
 public:
  explicit Sec3DRegionHost(pmMetaTool* tool);
  ~Sec3DRegionHost() override;

  vdISectionFaces* GetSectionFaces() override;
  vdIRegionPainter* GetPainter() override;

 private:
  class Painter;
  std::unique_ptr<Painter> m_painter;
};
