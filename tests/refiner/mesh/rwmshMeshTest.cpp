/*
 * Tests of the mesh below the refinement: block storage of elements, merging of near points into
 * one vertex, and the links between vertices, edges and faces that adding triangles builds. The
 * first tests drive the arrays and the mesh directly, while the fixture goes through a refiner,
 * whose AddTriangle returns 0 when a triangle is taken and 1 when it is refused. Expected indices
 * follow creation order, so reordering the calls that add points or triangles changes what the
 * checks mean.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mesh/rwmshMesh.h"
#include "refine/rwmshRefiner.h"

namespace {

TEST(RefinerBlockArray, ElementsFillBlocksInOrderAndNeverMove) {
  rwmshMesh mesh;
  std::vector<rwmshVertex*> made;
  // One vertex more than a block holds: index 1024 lands in block 1024 / 1024 = 1 at slot 0. The
  // pointers saved here are compared after that growth, so relocating elements would fail the
  // test.
  for (int i = 0; i < 1025; ++i) {
    const double p[3] = {double(i), 0.0, 0.0};
    made.push_back(mesh.NewVertex(p));
  }
  const rwmshBlockArray<rwmshVertex>& vertices = mesh.Vertices();
  EXPECT_EQ(1024, vertices.BlockSize());
  EXPECT_EQ(1025, vertices.Count());
  EXPECT_EQ(made[1024], vertices.Block(1)[0]);
  EXPECT_EQ(1024, made[1024]->Index());
  EXPECT_EQ(made[1023], vertices.Block(0)[1023]);
  for (int i = 0; i < 1025; ++i) ASSERT_EQ(made[i], vertices.At(i));
}

TEST(RefinerBlockArray, SmallBlocksAreRaisedToEightAndCapacityMakesBlocks) {
  // Only the addresses of these ints are stored and compared, so the values stay unset.
  int dummy[40];
  rwmshBlockArray<int> small(3, 2);
  EXPECT_EQ(8, small.BlockSize());
  EXPECT_EQ(1, small.BlockCount());
  rwmshBlockArray<int> wide(40, 8);
  EXPECT_EQ(5, wide.BlockCount());
  // The first argument is room for 10, which one block of 12 covers, so appending 40 has to add
  // blocks. 40 elements need four of them, and block 3 starts at element 3 * 12 = 36.
  rwmshBlockArray<int> odd(10, 12);  // block size not a power of two
  for (int i = 0; i < 40; ++i) odd.Append(&dummy[i]);
  EXPECT_EQ(40, odd.Count());
  EXPECT_EQ(4, odd.BlockCount());
  for (int i = 0; i < 40; ++i) ASSERT_EQ(&dummy[i], odd.At(i));
  EXPECT_EQ(&dummy[36], odd.Block(3)[0]);
}

TEST(RefinerMesh, PointsWithinTheToleranceOnEveryAxisMergeIntoTheFirstVertex) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> points;
    std::vector<int> vertexOf;  // index of the vertex each point becomes
  };
  // The tolerance is a box, not a sphere: the first case merges although its points are about
  // 1.73e-6 apart. In the two "near two" cases the vertices are 1.5e-6 apart and stay separate,
  // and the third point is 0.75e-6 from both. Swapping their order shows that the index decides,
  // not the position.
  const Case cases[] = {
      {"1e-6 on every axis, bounds included", {{0, 0, 0}, {1e-6, 1e-6, 1e-6}}, {0, 0}},
      {"2e-6 on one axis", {{0, 0, 0}, {0, 2e-6, 0}}, {0, 1}},
      {"2e-6 on one axis, equal on two", {{5, 5, 5}, {5, 5, 5 + 2e-6}}, {0, 1}},
      {"near two: the lower index wins", {{0, 0, 0}, {1.5e-6, 0, 0}, {0.75e-6, 0, 0}}, {0, 1, 0}},
      {"near two, listed the other way", {{1.5e-6, 0, 0}, {0, 0, 0}, {0.75e-6, 0, 0}}, {0, 1, 0}},
      {"negative coordinates across cells", {{-1e-7, -1e-7, 0}, {3e-7, 3e-7, 0}}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rwmshMesh mesh;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(c.vertexOf[i], mesh.FindOrAddVertex(c.points[i].data())->Index()) << "point " << i;
    }
  }
}

// The merging index must answer exactly as the linear scan in index order would.
TEST(RefinerMesh, MergingMatchesTheLinearScan) {
  std::mt19937 rng(7);
  // One lattice step of 0.6e-6 is within the tolerance and two steps, 1.2e-6, are not. No distance
  // falls near 1e-6 itself, so rounding around 1000 cannot change an answer.
  std::uniform_int_distribution<int> grid(0, 12);
  rwmshMesh mesh;
  std::vector<std::vector<double>> kept;
  for (int n = 0; n < 3000; ++n) {
    // Points on a 0.6e-6 lattice around 1000, so that many lie within the tolerance of others.
    const double p[3] = {1000.0 + grid(rng) * 0.6e-6, -3.0 + grid(rng) * 0.6e-6, grid(rng) * 0.6e-6};
    int expected = -1;
    for (std::size_t i = 0; i < kept.size() && expected < 0; ++i) {
      bool inside = true;
      for (int k = 0; k < 3; ++k) inside = inside && kept[i][k] >= p[k] - 1e-6 && kept[i][k] <= p[k] + 1e-6;
      if (inside) expected = static_cast<int>(i);
    }
    // Merged points are not kept, so later points are measured against the first vertex's position
    // only. Both sides grow just when nothing matches, which keeps positions in the list equal to
    // vertex indices.
    if (expected < 0) {
      expected = static_cast<int>(kept.size());
      kept.push_back({p[0], p[1], p[2]});
    }
    ASSERT_EQ(expected, mesh.FindOrAddVertex(p)->Index()) << "point " << n;
  }
}

class RefinerMeshTriangles : public testing::Test {
 protected:
  // Returns the existing vertex when the point merges, so two calls can give the same pointer.
  rwmshVertex* V(double x, double y, double z) {
    const double p[3] = {x, y, z};
    return refiner.AddVertex(p);
  }
  rwmshRefiner refiner;
};

TEST_F(RefinerMeshTriangles, SharedEdgesAreLinkedToBothFaces) {
  rwmshVertex* a = V(0, 0, 0);
  rwmshVertex* b = V(1, 0, 0);
  rwmshVertex* c = V(1, 1, 0);
  rwmshVertex* d = V(0, 1, 0);
  ASSERT_EQ(0, refiner.AddTriangle(a, b, c));
  ASSERT_EQ(0, refiner.AddTriangle(a, c, d));
  const rwmshMesh& mesh = refiner.Mesh();
  ASSERT_EQ(5, mesh.EdgeCount());
  EXPECT_EQ(2, mesh.TriangleCount());
  // The first triangle makes edges 0 to 2 as a-b, b-c and c-a, and the second reuses c-a, giving
  // five edges instead of six. The diagonal keeps the direction of the face that made it, and the
  // second face runs it from a to c.
  const rwmshEdge* diagonal = mesh.Edge(2);
  EXPECT_EQ(c, diagonal->Start());
  EXPECT_EQ(a, diagonal->End());
  EXPECT_EQ(mesh.Face(0), diagonal->m_f[0]);
  EXPECT_EQ(mesh.Face(1), diagonal->m_f[1]);
  EXPECT_EQ(0, diagonal->IsOrientationInconsistent());
  // Edge i of a face runs from corner i to corner i + 1.
  for (int f = 0; f < 2; ++f) {
    const rwmshFace* face = mesh.Face(f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(face->m_e[i]->HasVertex(face->m_c[i]) && face->m_e[i]->HasVertex(face->m_c[(i + 1) % 3]));
    }
  }
  // The edges at a are a-b, c-a and d-a. The count has to be read before the release, which leaves
  // the pointer null.
  EXPECT_EQ(3, a->m_edges->Count());
  refiner.Mesh().ReleaseVertexEdgeLists();
  EXPECT_EQ(nullptr, a->m_edges);
}

TEST_F(RefinerMeshTriangles, RefusesDegenerateAndNonManifoldTriangles) {
  rwmshVertex* a = V(0, 0, 0);
  rwmshVertex* b = V(1, 0, 0);
  rwmshVertex* b2 = V(1 + 5e-7, 0, 0);  // merges into b
  rwmshVertex* c = V(0, 1, 0);
  EXPECT_EQ(b, b2);
  EXPECT_EQ(1, refiner.AddTriangle(a, b, b2));
  EXPECT_EQ(0, refiner.Mesh().FaceCount());
  ASSERT_EQ(0, refiner.AddTriangle(a, b, c));
  // This face runs the shared edge from b to a, against the first one, and fills the edge's second
  // face slot.
  ASSERT_EQ(0, refiner.AddTriangle(b, a, V(0, -1, 0)));
  EXPECT_EQ(1, refiner.AddTriangle(a, b, V(0, 0, 1)));  // a third face on a-b
}

TEST_F(RefinerMeshTriangles, SameDirectionAlongASharedEdgeIsInconsistent) {
  rwmshVertex* a = V(0, 0, 0);
  rwmshVertex* b = V(1, 0, 0);
  ASSERT_EQ(0, refiner.AddTriangle(a, b, V(0, 1, 0)));
  // Adding does not check direction: both faces run from a to b and are accepted, and only the
  // query on the edge tells.
  ASSERT_EQ(0, refiner.AddTriangle(a, b, V(0, -1, 0)));
  EXPECT_EQ(1, refiner.Mesh().Edge(0)->IsOrientationInconsistent());
}

TEST_F(RefinerMeshTriangles, NormalsAndFaceQueries) {
  rwmshVertex* a = V(0, 0, 0);
  rwmshVertex* b = V(2, 0, 0);
  rwmshVertex* c = V(0, 2, 0);
  rwmshVertex* m = V(1, 0, 0);
  ASSERT_EQ(0, refiner.AddTriangle(a, b, c));
  // This face runs b to a, so it fits as the second face on a-b. Its cross product is zero, and
  // the normal must come out as zeros rather than NaN from a division by zero length.
  ASSERT_EQ(0, refiner.AddTriangle(a, m, b));  // collinear corners
  rwmshFace* f = refiner.Mesh().Face(0);
  EXPECT_EQ(0.0, f->m_n[0]);
  EXPECT_EQ(0.0, f->m_n[1]);
  EXPECT_EQ(1.0, f->m_n[2]);
  const rwmshFace* flat = refiner.Mesh().Face(1);
  EXPECT_EQ(0.0, flat->m_n[0]);
  EXPECT_EQ(0.0, flat->m_n[1]);
  EXPECT_EQ(0.0, flat->m_n[2]);

  EXPECT_EQ(c, f->ThirdVertex(a, b));
  EXPECT_EQ(b, f->NextCorner(a));
  EXPECT_EQ(c, f->PreviousCorner(a));
  EXPECT_EQ(nullptr, f->NextCorner(m));
  rwmshEdge* ab = f->m_e[0];
  rwmshEdge *first, *second;
  f->OtherEdges(ab, first, second);
  EXPECT_EQ(f->m_e[2], first);   // c-a meets a-b at a, its start
  EXPECT_EQ(f->m_e[1], second);  // b-c meets it at b
  EXPECT_EQ(a, ab->CommonVertex(first));
  EXPECT_EQ(b, ab->CommonVertex(second));
  EXPECT_EQ(2.0, f->Area());
  EXPECT_EQ(0, f->IsSliver());
  EXPECT_EQ(1, flat->IsSliver());
  // The smallest angle gives the same value, (60 - 45) / 60 = 0.25. The flat face has 180 degrees
  // at m, hence (180 - 60) / 120 = 1.
  EXPECT_NEAR(0.25, f->EquiangleSkew(), 1e-12);  // 90 degrees: (90 - 60) / 120
  EXPECT_NEAR(1.0, flat->EquiangleSkew(), 1e-12);
}

}  // namespace
