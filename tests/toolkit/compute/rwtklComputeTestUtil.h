// Small helpers of the toolkit computation tests: a session that frees itself, value lists and
// facet walks.
#pragma once

#include <functional>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace rwtkltest {

// A session for one test, destroyed with the object.
class Session {
public:
  Session() { rwtklCreateSession(&m_session); }
  explicit Session(const vdtest::Part& part) : Session() { vdtest::FillSession(h(), part); }
  ~Session() { rwtklDestroySession(&m_session); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  rwtklHandle h() { return &m_session; }
  rwtklLibBody* body(int i) { return rwtklGetBody(h(), i); }

private:
  rwtklSession* m_session = nullptr;
};

inline void ForEachFacet(rwtklLibBody* body, const std::function<void(rwtklLibFace*, rwtklLibFacet*)>& fn) {
  for (int i = 0; i < body->GetFaceCount(); ++i) {
    rwtklLibFace* face = body->GetFace(i);
    for (int j = 0; j < face->GetFacetCount(); ++j) fn(face, face->GetFacet(j));
  }
}

inline std::vector<double> Values(rwtklLibBody* body) {
  std::vector<double> v;
  ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) { v.push_back(f->GetValue()); });
  return v;
}

inline std::vector<double> Positions(rwtklLibBody* body) {
  std::vector<double> v;
  for (int i = 0; i < body->GetVertexCount(); ++i) {
    double p[3];
    body->GetVertex(i)->GetPosition(p);
    v.insert(v.end(), p, p + 3);
  }
  return v;
}

// Distance of the facet centroid from the nearest side of the box in x and y.
inline double BorderDistanceXY(rwtklLibFacet* f, double lx, double ly) {
  double c[3];
  f->GetCentroid(c);
  double d = c[0];
  if (lx - c[0] < d) d = lx - c[0];
  if (c[1] < d) d = c[1];
  if (ly - c[1] < d) d = ly - c[1];
  return d;
}

}  // namespace rwtkltest
