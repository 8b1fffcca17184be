// Sec2DSectionFaces: the section faces of a toolkit session as the section region lists and
// regions see them (vdISectionFaces): bodies and section faces by index, the loops of a face
// (-1 the outer loop, 0.. the inner loops) and, for the facet-based section, its facets.
//
// Holds the session handle only; every answer is read from the session at the call, so it stays
// right across new cuts. Null for anything that does not exist. User-interface thread only.
#pragma once

#include "api/rwtklInterface.h"
#include "regions/vdISectionFaces.h"

class rwtklSectionFace;

class Sec2DSectionFaces : public vdISectionFaces {
 public:
  explicit Sec2DSectionFaces(rwtklHandle session = nullptr) : m_session(session) {}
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

  rwtklHandle m_session;
};
