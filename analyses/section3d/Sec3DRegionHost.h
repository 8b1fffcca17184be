// Sec3DRegionHost: what the Section Thickness region list needs of the running program, beyond
// the thickness host's session, running flag, cap flag and redraw: the section faces of the
// session (for detection, import and restore), the section plane's normal, and a painter that
// draws the regions' facets through the section renderer of the active view part (so regions
// lie on the section triangles the way those are drawn, and load their pick names for the
// region pick).
//
// Owned by Sec3DTool, which outlives its list. User-interface thread only.
#pragma once

#include <memory>

#include "thickness/tckRegionHost.h"

class vdISectionFaces;

class Sec3DRegionHost : public tckRegionHost {
 public:
  explicit Sec3DRegionHost(pmMetaTool* tool);
  ~Sec3DRegionHost() override;

  vdISectionFaces* GetSectionFaces() override;
  bool GetSectionPlaneNormal(double* normal) override;
  vdIRegionPainter* GetPainter() override;

 private:
  class Faces;
  class Painter;
  pmMetaTool* m_sectionTool;  // not owned
  std::unique_ptr<Faces> m_faces;
  std::unique_ptr<Painter> m_painter;
};
