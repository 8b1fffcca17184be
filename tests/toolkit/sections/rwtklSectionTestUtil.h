// Helpers of the section tests: loops from point lists, fixtures of one body, and walks over
// section faces and their edges.
#pragma once

#include <cmath>
#include <vector>

#include "compute/rwtklComputeTestUtil.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwtklLoopList.h"
#include "sections/rwtklSectionFace.h"

namespace rwtkltest {

// A closed loop through the (x, y) points at the given z.
inline rwtklLoop* MakeLoop(const std::vector<std::vector<double>>& xy, double z = 0.0) {
  rwtklLoop* loop = new rwtklLoop();
  for (const auto& p : xy) loop->AddPoint(new rwtklLoopPoint(p[0], p[1], z));
  loop->SetClosed(1);
  return loop;
}

inline rwtklLoop* MakeSquare(double cx, double cy, double half, double z = 0.0) {
  return MakeLoop({{cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half}, {cx - half, cy + half}}, z);
}

// Area of a loop's polygon in the x-y plane (signed: counter-clockwise positive).
inline double SignedAreaXY(rwtklLoop* loop) {
  double s = 0.0;
  const int n = loop->GetPointCount();
  for (int i = 0; i < n; ++i) {
    const double* a = loop->GetPoint(i)->p;
    const double* b = loop->GetPoint((i + 1) % n)->p;
    s += a[0] * b[1] - b[0] * a[1];
  }
  return 0.5 * s;
}

// Every edge of the section face's loops, outer loop first.
inline std::vector<rwtklEdge*> FaceEdges(rwtklSectionFace* face, int loop = -2) {
  std::vector<rwtklEdge*> out;
  auto add = [&out](rwtklLoop* l) {
    for (int k = 0; l && k < l->GetEdgeCount(); ++k) out.push_back(l->GetEdge(k));
  };
  if (loop == -2 || loop == -1) add(face->GetOuterLoop());
  for (int i = 0; i < face->GetInnerLoopCount(); ++i)
    if (loop == -2 || loop == i) add(face->GetInnerLoop(i));
  return out;
}

// Two tubes about the z axis in one body (radii 3-5 and 1-2 by default), n-gons, length 20.
inline vdtest::Part TwoTubes(int sides = 16) {
  vdtest::Part outer = vdtest::MakeTube(3.0, 5.0, 20.0, sides);
  vdtest::Part inner = vdtest::MakeTube(1.0, 2.0, 20.0, sides);
  for (const vdtest::Face& f : inner.bodies[0].faces) outer.bodies[0].faces.push_back(f);
  return outer;
}

}  // namespace rwtkltest
