// SecRegionHost: what both section analyses' region lists need of the running program beyond the
// thickness host's session, running flag, cap flag and redraw: the session's section faces and
// the normal of the section-plane panel of the tool's part for the active document. Each analysis
// decides when its faces are on offer and how its regions are painted.
//
// Owned by its tool, which outlives its list. User-interface thread only.
#pragma once

#include "section/SecSectionFaces.h"
#include "thickness/tckRegionHost.h"

class SecRegionHost : public tckRegionHost {
 public:
  explicit SecRegionHost(pmMetaTool* tool) : tckRegionHost(tool), m_sectionTool(tool), m_faces(this) {}

  // The plane panel's normal; false without a panel or a current plane (output unchanged).
  bool GetSectionPlaneNormal(double* normal) override;

 protected:
  pmMetaTool* m_sectionTool;  // not owned
  SecSessionSectionFaces m_faces;
};
