// The section faces of a session, as both section analyses walk them and as their region lists
// address them (body by index, face by index in its body).
//
// SecSessionSectionFaces reads the faces from its session (or the session its host gives) at every
// call; nothing is cached across a run, so it stays right across new cuts. Every index out of
// range gives 0 or null. User-interface thread only.
#pragma once

#include <type_traits>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "regions/vdISectionFaces.h"
#include "sections/rwtklSectionFace.h"

// Calls visit(bodyIndex, body, face) for every section face of every body of the session, in
// order; a visit that returns true ends the walk.
template <class Visit>
void SecForEachSectionFace(rwtklHandle session, Visit&& visit) {
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      if (!face) continue;
      if constexpr (std::is_same_v<std::invoke_result_t<Visit&, int, rwtklLibBody*, rwtklSectionFace*>,
                                   bool>) {
        if (visit(b, body, face)) return;
      } else {
        visit(b, body, face);
      }
    }
  }
}

class vdIRegionHost;

class SecSessionSectionFaces : public vdISectionFaces {
 public:
  // The faces of one session (none without one).
  explicit SecSessionSectionFaces(rwtklHandle session = nullptr) : m_session(session) {}
  // The faces of the session the host gives at each call (not owned; it outlives this object).
  explicit SecSessionSectionFaces(vdIRegionHost* host) : m_host(host) {}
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
  // Whether any body holds a section face.
  bool HasAnyFace() const;

 protected:
  rwtklSectionFace* Face(int body, int face) const;

 private:
  rwtklHandle Session() const;
  rwtklLibBody* Body(int body) const;

  rwtklHandle m_session = nullptr;
  vdIRegionHost* m_host = nullptr;
};
