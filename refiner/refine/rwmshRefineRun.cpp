/*
 * Takes a triangulation record through one whole run: unusable input is refused, the triangles are
 * linked into a refiner's mesh, the edges are marked and refined, and the result is copied into
 * new arrays. The refiner holds the state shared by the steps, so their order matters: the
 * triangles are linked before the edges are marked, and the target length and feature angle are
 * set before the steps that read them. Each refusal returns 0 before *output is written, and the
 * owning pointers then free the partial work.
 */
#include "refine/rwmshRefineRun.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "mesh/rwmshGeometry.h"

namespace {

constexpr double kMinTarget = 1e-6;
// Beyond this size squared lengths and cross products of coordinates overflow.
constexpr double kMaxCoordinate = 1e150;
constexpr double kSliverLimit = 0.05;

// A rough lower bound of the run's size: a triangle whose edges are all below 1.25 target has at
// most the area of the equilateral one, and a triangulation has about 1.5 edges per triangle.
// True for every run that meets the target; the split cap catches the rest.
bool WouldOutgrowCap(const rwmshTriangulation3d& in, double target) {
  double area = 0.0;
  for (int t = 0; t < in.triangleCount; ++t) {
    const int* tri = in.triangles + 3 * t;
    double u[3], v[3], n[3];
    rwmshGeom::Sub(in.points + 3 * tri[1], in.points + 3 * tri[0], u);
    rwmshGeom::Sub(in.points + 3 * tri[2], in.points + 3 * tri[0], v);
    rwmshGeom::Cross(u, v, n);
    area += std::sqrt(rwmshGeom::Dot(n, n)) / 2.0;
  }
  // With target 1 the side is 1.25 and a face covers at most about 0.677, so an input area of
  // about 1.89 million already predicts 2^22 edges and is refused. The negated comparison also
  // refuses an estimate that is not a number.
  const double side = 1.25 * target;
  const double faces = std::max(area / (std::sqrt(3.0) / 4.0 * side * side), double(in.triangleCount));
  return !(1.5 * faces < rwmshMaxElements);
}

// The order of the tests counts: sizes and pointers are checked before the arrays are read, and
// the corner indices before WouldOutgrowCap uses them to address points. The negated coordinate
// test refuses infinities and values that are not numbers too.
bool InputUsable(const rwmshTriangulation3d& in, double target, int mode) {
  if (in.pointCount <= 0 || in.triangleCount <= 0) return false;
  if (!(target >= kMinTarget)) return false;  // also refuses a target that is not a number
  if (mode != 0 && mode != 1) return false;
  if (in.points == nullptr || in.triangles == nullptr) return false;
  if (in.pointCount >= rwmshMaxElements || in.triangleCount >= rwmshMaxElements) return false;
  for (long long i = 0; i < 3LL * in.pointCount; ++i) {
    if (!(std::fabs(in.points[i]) <= kMaxCoordinate)) return false;
  }
  for (long long i = 0; i < 3LL * in.triangleCount; ++i) {
    if (in.triangles[i] < 0 || in.triangles[i] >= in.pointCount) return false;
  }
  return !WouldOutgrowCap(in, target);
}

}  // namespace

int rwmshRunRefinement(const rwmshTriangulation3d& in, double target, rwmshTriangulation3d** output, int mode,
                       const rwmshRefiner::Observer& observer, int elementLimit) {
  if (!InputUsable(in, target, mode)) return 0;
  auto refiner = std::make_unique<rwmshRefiner>();
  refiner->SetObserver(observer);
  refiner->SetElementLimit(elementLimit);
  std::vector<rwmshVertex*> vertices(in.pointCount);
  for (int i = 0; i < in.pointCount; ++i) vertices[i] = refiner->AddVertex(in.points + 3 * i);
  for (int t = 0; t < in.triangleCount; ++t) {
    const int* tri = in.triangles + 3 * t;
    // Input points can merge into one vertex and so collapse a triangle; one such triangle, or one
    // third face on an edge, refuses the whole input.
    if (refiner->AddTriangle(vertices[tri[0]], vertices[tri[1]], vertices[tri[2]]) != 0) return 0;
  }
  rwmshMesh& mesh = refiner->Mesh();
  mesh.ReleaseVertexEdgeLists();
  refiner->SetTarget(target);
  refiner->SetFeatureAngle(2.0);
  if (refiner->MarkEdges(mode) == -1) return 0;

  double ratio = refiner->Refine(mode);
  if (ratio > kSliverLimit && !refiner->GrowthCapped()) {
    refiner->ClearFlatEdgeMarks(5.0);
    ratio = refiner->Refine(mode);
    if (ratio > kSliverLimit && !refiner->GrowthCapped()) {
      refiner->ClearFlatEdgeMarks(10.0);
      refiner->Refine(mode);
    }
  }
  if (refiner->GrowthCapped()) return 0;

  const int pointCount = mesh.VertexCount();
  const int triangleCount = mesh.FaceCount();
  std::unique_ptr<double[]> points(new double[3 * static_cast<std::size_t>(pointCount)]);
  std::unique_ptr<int[]> triangles(new int[3 * static_cast<std::size_t>(triangleCount)]);
  for (int i = 0; i < pointCount; ++i) {
    const double* p = mesh.Vertex(i)->m_pos;
    std::copy(p, p + 3, points.get() + 3 * static_cast<std::size_t>(i));
  }
  for (int i = 0; i < triangleCount; ++i) {
    const rwmshFace* f = mesh.Face(i);
    for (int k = 0; k < 3; ++k) triangles[3 * static_cast<std::size_t>(i) + k] = f->m_c[k]->Index();
  }
  // The last allocation comes while both arrays still have owners, so they are freed if it throws;
  // after the releases below nothing can throw.
  rwmshTriangulation3d* out = *output != nullptr ? *output : new rwmshTriangulation3d;
  out->points = points.release();
  out->pointCount = pointCount;
  out->triangles = triangles.release();
  out->triangleCount = triangleCount;
  *output = out;
  return 1;
}
