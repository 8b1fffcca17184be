// Sec2DRegionHost: what the Section 2D region list (kind 1) needs of the running program. On top
// of the checker's answers (session of the tool's part for the active document, running flag,
// cap flag, redraw) it gives the session's section faces with their loops, the plane normal of
// the part's section-plane panel and, while a Section 2D view part exists, its renderer's region
// painter, so that region edges are drawn with the loop edges' line set-up.
//
// The section faces are read from the session at every call; nothing is cached across a run.
// Owned by Sec2DTool, which outlives its list. User-interface thread only.
#pragma once

#include "regions/vdISectionFaces.h"
#include "thickness/tckRegionHost.h"

class rwtklSectionFace;

// The section faces of a session, body by index, face by index in its body.
class Sec2DSessionSectionFaces : public vdISectionFaces {
 public:
  void SetSession(rwtklHandle session) { m_session = session; }

  int GetBodyCount() const override;
  int GetSectionFaceCount(int body) const override;
  int GetFacetCount(int body, int face) const override;
  rwtklLibFacet* GetFacet(int body, int face, int index) const override;
  rwtklLibFacet* FindFacet(int body, int face, int id) const override;
  rwtklLoop* GetOuterLoop(int body, int face) const override;
  int GetInnerLoopCount(int body, int face) const override;
  rwtklLoop* GetInnerLoop(int body, int face, int index) const override;
  bool GetPlaneNormal(int body, int face, double* normal) const override;

 private:
  rwtklSectionFace* Face(int body, int face) const;

  rwtklHandle m_session = nullptr;
};

class Sec2DRegionHost : public tckRegionHost {
 public:
  explicit Sec2DRegionHost(pmMetaTool* tool) : tckRegionHost(tool), m_tool(tool) {}

  // Null while the session holds no section face.
  vdISectionFaces* GetSectionFaces() override;
  bool GetSectionPlaneNormal(double* normal) override;
  vdIRegionPainter* GetPainter() override;

 private:
  pmMetaTool* m_tool;  // not owned
  Sec2DSessionSectionFaces m_faces;
};
