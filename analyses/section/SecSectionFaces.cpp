/*
 * Gives bounds-checked access to a session's section faces by body, face and item index. Each
 * query resolves the session first, then the body, then the face, and a failure at one step
 * becomes null or 0 at the end. Callers can therefore pass stale indices after a new cut, but must
 * not keep the returned pointers across one.
 */
#include "section/SecSectionFaces.h"

#include "regions/vdIRegionHost.h"

// A host takes precedence: once the object was built with one, a session given through SetSession
// has no effect.
rwtklHandle SecSessionSectionFaces::Session() const { return m_host ? m_host->GetSession() : m_session; }

rwtklLibBody* SecSessionSectionFaces::Body(int body) const {
  rwtklHandle s = Session();
  return s && body >= 0 && body < rwtklGetBodyCount(s) ? rwtklGetBody(s, body) : nullptr;
}

rwtklSectionFace* SecSessionSectionFaces::Face(int body, int face) const {
  rwtklLibBody* b = Body(body);
  return b && face >= 0 && face < b->GetSectionFaceCount() ? b->GetSectionFace(face) : nullptr;
}

int SecSessionSectionFaces::GetBodyCount() const {
  rwtklHandle s = Session();
  return s ? rwtklGetBodyCount(s) : 0;
}

int SecSessionSectionFaces::GetSectionFaceCount(int body) const {
  rwtklLibBody* b = Body(body);
  return b ? b->GetSectionFaceCount() : 0;
}

int SecSessionSectionFaces::GetFacetCount(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetFacetCount() : 0;
}

rwtklLibFacet* SecSessionSectionFaces::GetFacet(int body, int face, int index) const {
  rwtklSectionFace* f = Face(body, face);
  return f && index >= 0 && index < f->GetFacetCount() ? f->GetFacet(index) : nullptr;
}

// Takes a facet's id, not its index, so there is no range to check here; the lookup is left to the
// face.
rwtklLibFacet* SecSessionSectionFaces::FindFacet(int body, int face, int id) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->FindFacet(id) : nullptr;
}

rwtklLoop* SecSessionSectionFaces::GetOuterLoop(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetOuterLoop() : nullptr;
}

int SecSessionSectionFaces::GetInnerLoopCount(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetInnerLoopCount() : 0;
}

rwtklLoop* SecSessionSectionFaces::GetInnerLoop(int body, int face, int index) const {
  rwtklSectionFace* f = Face(body, face);
  return f && index >= 0 && index < f->GetInnerLoopCount() ? f->GetInnerLoop(index) : nullptr;
}

// The output is written only when the face exists; on false the caller's array is unchanged.
bool SecSessionSectionFaces::GetPlaneNormal(int body, int face, double* normal) const {
  rwtklSectionFace* f = Face(body, face);
  if (!f || !normal) return false;
  f->GetPlaneNormal(normal);
  return true;
}

bool SecSessionSectionFaces::HasAnyFace() const {
  for (int b = 0; b < GetBodyCount(); ++b)
    if (GetSectionFaceCount(b) > 0) return true;
  return false;
}
