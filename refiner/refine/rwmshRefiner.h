// rwmshRefiner: one refinement run over one surface patch.
//
// Owns the mesh (rwmshMesh) for the run. The caller fills it with AddVertex and AddTriangle,
// releases the vertex edge lists, sets the target length, marks the edges (MarkEdges) and runs
// Refine, up to three times with the crease marks beside slivers relaxed in between; see
// rwmshRefineTriangulation, which drives a run. Lengths are in model units, angles in degrees.
//
// Growth is capped: a level whose splits would bring any element kind to 2^22 (or the lower limit
// a test sets) is not done; the run is then marked as capped (GrowthCapped) and splits no more.
// Progress lines go to standard output. One run on one thread.
#pragma once

#include <functional>

#include "mesh/rwmshMesh.h"

class rwmshRefiner {
 public:
  rwmshRefiner() = default;

  // rwmshMesh::FindOrAddVertex on the refiner's mesh.
  rwmshVertex* AddVertex(const double point[3]);
  // Adds the triangle with corners c0, c1, c2 (merged vertices), sharing the edges that exist.
  // 1 when two corners are the same vertex (nothing is added) or an edge would get a third face
  // (the face stays half linked: abandon the mesh); else 0.
  int AddTriangle(rwmshVertex* c0, rwmshVertex* c1, rwmshVertex* c2);

  void SetTarget(double target) { m_target = target; }
  double Target() const { return m_target; }
  void SetFeatureAngle(double degrees) { m_featureAngle = degrees; }

  // Sets the refine mark on boundary edges and creases; the number of marked edges, or -1 when
  // the patch is refused (an inconsistently oriented edge; in mode 0 also two faces whose normals
  // make a negative dot product). Mode 1 leaves edges beside nearly degenerate faces unmarked.
  int MarkEdges(int mode);
  // Splits and swaps level by level (at most 100 levels), marks the edges again and returns the
  // sliver ratio.
  double Refine(int mode);
  // One level's splits; the number of edges split.
  int SplitLongEdges();
  // Swap passes over the candidate edges until one swaps nothing or maxPasses have run.
  void SwapEdges(int maxPasses);
  // Slivers / faces; prints the sliver line.
  double SliverRatio();
  // Clears the refine mark of edges beside a sliver whose faces lie within `degrees` of flat.
  void ClearFlatEdgeMarks(double degrees);

  bool GrowthCapped() const { return m_capped; }
  rwmshMesh& Mesh() { return m_mesh; }
  const rwmshMesh& Mesh() const { return m_mesh; }

  // Lowers the element cap below 2^22 (for tests); larger values are ignored.
  void SetElementLimit(int limit) { m_limit = limit < rwmshMaxElements ? limit : rwmshMaxElements; }
  int ElementLimit() const { return m_limit; }

  // Lets tests look at the mesh between the steps of a run: called after every level's splits,
  // before its swaps (LevelSplit, with the level and the number of edges split), and at the end of
  // every Refine (RefineDone, with the last level and its splits).
  enum class Event { LevelSplit, RefineDone };
  using Observer = std::function<void(const rwmshRefiner& refiner, Event event, int level, int splits)>;
  void SetObserver(Observer observer) { m_observer = std::move(observer); }

 private:
  rwmshMesh m_mesh;
  double m_featureAngle = 2.0;
  double m_target = 0.0;
  bool m_capped = false;
  int m_limit = rwmshMaxElements;
  Observer m_observer;
};
