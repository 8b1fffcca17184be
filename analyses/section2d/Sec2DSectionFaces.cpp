#include "section2d/Sec2DSectionFaces.h"

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "sections/rwtklSectionFace.h"

rwtklSectionFace* Sec2DSectionFaces::Face(int body, int face) const {
  rwtklLibBody* b = rwtklGetBody(m_session, body);
  return b ? b->GetSectionFace(face) : nullptr;
}

int Sec2DSectionFaces::GetBodyCount() const { return rwtklGetBodyCount(m_session); }

int Sec2DSectionFaces::GetSectionFaceCount(int body) const {
  rwtklLibBody* b = rwtklGetBody(m_session, body);
  return b ? b->GetSectionFaceCount() : 0;
}

int Sec2DSectionFaces::GetFacetCount(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetFacetCount() : 0;
}

rwtklLibFacet* Sec2DSectionFaces::GetFacet(int body, int face, int index) const {
  rwtklSectionFace* f = Face(body, face);
  return f && index >= 0 && index < f->GetFacetCount() ? f->GetFacet(index) : nullptr;
}

rwtklLibFacet* Sec2DSectionFaces::FindFacet(int body, int face, int id) const {
  rwtklSectionFace* f = Face(body, face);
  for (int i = 0; f && i < f->GetFacetCount(); ++i)
    if (rwtklLibFacet* facet = f->GetFacet(i); facet && facet->GetId() == id) return facet;
  return nullptr;
}

rwtklLoop* Sec2DSectionFaces::GetOuterLoop(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetOuterLoop() : nullptr;
}

int Sec2DSectionFaces::GetInnerLoopCount(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetInnerLoopCount() : 0;
}

rwtklLoop* Sec2DSectionFaces::GetInnerLoop(int body, int face, int index) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetInnerLoop(index) : nullptr;
}

bool Sec2DSectionFaces::GetPlaneNormal(int body, int face, double* normal) const {
  rwtklSectionFace* f = Face(body, face);
  if (!f || !normal) return false;
  f->GetPlaneNormal(normal);
  return true;
}
