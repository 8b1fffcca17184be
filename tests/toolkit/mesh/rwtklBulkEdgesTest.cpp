// rwtklLibFace::AddFacets against AddFacet called triple by triple: the same edge objects on the
// facets, the same ends A and B, and the same edge lists at every vertex in the same order, for
// one large face, many small faces whose edges the later faces find again, a fan round one vertex,
// duplicate, reversed and collapsed triples, at 1, 2 and 7 threads. The cases reach the three
// roads: few triples, many against the body's vertices, many but few against them.
#include <gtest/gtest.h>
#include <omp.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "vdTestThreads.h"

namespace {

using Triple = std::array<int, 3>;  // vertex indices

struct Mesh {
  std::vector<double> points;                // x, y, z per vertex
  std::vector<std::vector<Triple>> faces;    // the triples of each face, in order
};

// A tube of n x m quads (two triples each, every inner vertex in six), cut into faces of
// faceSize triples; extras adds a fan of 2,000 triples round one rim vertex and duplicate,
// reversed and collapsed triples to the last face.
Mesh MakeMesh(int faceSize, bool extras, int n = 80, int m = 40) {
  Mesh mesh;
  for (int j = 0; j <= m; ++j) {
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * M_PI * i / n;
      mesh.points.insert(mesh.points.end(), {40.0 * std::cos(a), 40.0 * std::sin(a), 0.5 * j});
    }
  }
  const auto at = [&](int i, int j) { return j * n + (i % n); };
  std::vector<Triple> all;
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i < n; ++i) {
      all.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      all.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  if (extras) {
    const int rim = static_cast<int>(mesh.points.size() / 3);
    for (int k = 0; k <= 2000; ++k) mesh.points.insert(mesh.points.end(), {60.0 + k, 0.0, 0.0});
    for (int k = 0; k < 2000; ++k) all.push_back({at(3, 0), rim + k, rim + k + 1});  // the fan
    all.push_back(all[10]);                                           // a duplicate
    all.push_back({all[11][2], all[11][1], all[11][0]});              // reversed
    all.push_back({all[12][0], all[12][0], all[12][1]});              // collapsed: no facet
    all.push_back(all[5]);
  }
  for (size_t t = 0; t < all.size(); t += static_cast<size_t>(faceSize)) {
    const size_t e = std::min(all.size(), t + static_cast<size_t>(faceSize));
    mesh.faces.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(t), all.begin() + static_cast<std::ptrdiff_t>(e));
  }
  return mesh;
}

std::unique_ptr<rwtklLibBody> Build(const Mesh& mesh, bool bulk) {
  auto body = std::make_unique<rwtklLibBody>(0, 0);
  std::vector<rwtklLibVertex*> v;
  for (size_t i = 0; i < mesh.points.size(); i += 3)
    v.push_back(body->AddVertex(mesh.points[i], mesh.points[i + 1], mesh.points[i + 2], 0));
  int id = 0;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    rwtklLibFace* face = body->AddFace(static_cast<int>(f), 0);
    if (bulk) {
      std::vector<rwtklLibVertex*> corners;
      for (const Triple& t : mesh.faces[f]) corners.insert(corners.end(), {v[t[0]], v[t[1]], v[t[2]]});
      id += face->AddFacets(corners.data(), mesh.faces[f].size(), id, 0);
    } else {
      for (const Triple& t : mesh.faces[f]) {
        if (face->AddFacet(v[t[0]], v[t[1]], v[t[2]], id, 0)) ++id;
      }
    }
  }
  return body;
}

// The edges by numbers: every vertex's list as (A, B) index pairs, and every facet edge as
// (index of its end A, its place in A's list), which names the edge object.
struct EdgePicture {
  std::vector<std::vector<std::array<int, 2>>> lists;
  std::vector<std::array<int, 6>> facetEdges;
};

EdgePicture Take(const rwtklLibBody& body) {
  EdgePicture p;
  std::map<const rwtkl3DEdge*, int> place;
  for (int i = 0; i < body.GetVertexCount(); ++i) {
    std::vector<std::array<int, 2>> list;
    int k = 0;
    for (const rwtkl3DEdge* e : body.GetVertex(i)->Edges()) {
      list.push_back({e->GetVertexA()->GetIndex(), e->GetVertexB()->GetIndex()});
      if (e->GetVertexA() == body.GetVertex(i)) place[e] = k;
      ++k;
    }
    p.lists.push_back(list);
  }
  for (int f = 0; f < body.GetFaceCount(); ++f) {
    const rwtklLibFace* face = body.GetFace(f);
    for (int k = 0; k < face->GetFacetCount(); ++k) {
      const rwtklLibFacet* facet = face->GetFacet(k);
      std::array<int, 6> e{};
      for (int j = 0; j < 3; ++j) {
        const rwtkl3DEdge* edge = facet->GetEdges()[j];
        EXPECT_TRUE(edge->Joins(facet->Vertex(j), facet->Vertex((j + 1) % 3)));
        e[2 * j] = edge->GetVertexA()->GetIndex();
        e[2 * j + 1] = place.count(edge) ? place.at(edge) : -1;
      }
      p.facetEdges.push_back(e);
    }
  }
  return p;
}

struct EdgeCase {
  const char* name;
  int faceSize;
  bool extras;
  int sides = 80;  // the tube's size (sides x rings quads)
  int rings = 40;
};

class BulkEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BulkEdges, AddFacetsMakesTheEdgesOfAddFacetOneByOne) {
  const Mesh mesh = MakeMesh(GetParam().faceSize, GetParam().extras, GetParam().sides, GetParam().rings);
  const EdgePicture reference = Take(*Build(mesh, false));
  for (int threads : {1, 2, 7}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const vdtest::ThreadScope scope(false, threads);
    const auto body = Build(mesh, true);
    const EdgePicture bulk = Take(*body);
    ASSERT_EQ(bulk.lists.size(), reference.lists.size());
    for (size_t i = 0; i < bulk.lists.size(); ++i) ASSERT_EQ(bulk.lists[i], reference.lists[i]) << "edges of vertex " << i;
    ASSERT_EQ(bulk.facetEdges, reference.facetEdges);
  }
}

INSTANTIATE_TEST_SUITE_P(Mesh, BulkEdges,
                         ::testing::Values(EdgeCase{"OneFace", 1 << 30, false},
                                           EdgeCase{"OneFaceWithFanAndCopies", 1 << 30, true},
                                           EdgeCase{"SmallFaces", 97, false},
                                           EdgeCase{"MidFaces", 1500, true},
                                           // faces of many triples, few against the body's vertices
                                           EdgeCase{"LargeFacesOfALargerBody", 4100, true, 600, 100}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// A body destroyed with facets of both roads and edges made one by one between them frees
// everything once (the sanitizer build sees a leak or a double free).
TEST(BulkEdges, MixedRoadsFreeCleanly) {
  Mesh mesh = MakeMesh(1000, true);
  auto body = std::make_unique<rwtklLibBody>(0, 0);
  std::vector<rwtklLibVertex*> v;
  for (size_t i = 0; i < mesh.points.size(); i += 3)
    v.push_back(body->AddVertex(mesh.points[i], mesh.points[i + 1], mesh.points[i + 2], 0));
  int id = 0;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    rwtklLibFace* face = body->AddFace(static_cast<int>(f), 0);
    if (f % 2 == 0) {
      std::vector<rwtklLibVertex*> corners;
      for (const Triple& t : mesh.faces[f]) corners.insert(corners.end(), {v[t[0]], v[t[1]], v[t[2]]});
      id += face->AddFacets(corners.data(), mesh.faces[f].size(), id, 0);
    } else {
      for (const Triple& t : mesh.faces[f]) {
        if (face->AddFacet(v[t[0]], v[t[1]], v[t[2]], id, 0)) ++id;
      }
    }
  }
  body->BuildTopology();
  EXPECT_EQ(body->GetFacetCount(), id);
  // An edge of the blocks removed at its vertex is unlisted at both ends, not freed alone.
  rwtklLibVertex* a = v[mesh.faces[0][0][0]];
  rwtklLibVertex* b = v[mesh.faces[0][0][1]];
  a->RemoveEdge(b);
  for (const rwtkl3DEdge* e : a->Edges()) EXPECT_FALSE(e->Joins(a, b));
  for (const rwtkl3DEdge* e : b->Edges()) EXPECT_FALSE(e->Joins(a, b));
  body.reset();
}

}  // namespace

namespace {

std::vector<const rwtklLibFacet*> ListOf(const rwtklLibVertex* v) {
  return std::vector<const rwtklLibFacet*>(v->Facets().begin(), v->Facets().end());
}

// Vertex lists kept in the body's blocks (the topology pass, the bulk edge step) grow past their
// slice, shrink and are rebuilt in place like lists of their own; the sanitizer build sees any
// free of a slice.
TEST(BulkEdges, ListsInBodyBlocksGrowShrinkAndRebuild) {
  const Mesh mesh = MakeMesh(1 << 30, false);
  const auto body = Build(mesh, true);
  body->BuildTopology();
  std::vector<std::vector<const rwtklLibFacet*>> before;
  for (int i = 0; i < body->GetVertexCount(); ++i) before.push_back(ListOf(body->GetVertex(i)));

  rwtklLibVertex* v = body->GetVertex(100);
  rwtklLibFacet* extra = body->GetFace(0)->GetFacet(0);
  const size_t facets = v->Facets().size();
  for (int k = 0; k < 20; ++k) v->AddFacet(extra);  // far past its slice
  ASSERT_EQ(v->Facets().size(), facets + 20);
  for (size_t k = 0; k < facets; ++k) EXPECT_EQ(v->Facets()[k], before[100][k]);
  for (int k = 0; k < 20; ++k) v->RemoveFacet(extra);
  EXPECT_EQ(ListOf(v), before[100]);

  // A new edge at a vertex whose edge list fills its slice, then removed again.
  rwtklLibVertex* far = body->AddVertex(500.0, 500.0, 500.0, 0);
  const std::vector<rwtkl3DEdge*> edges(v->Edges().begin(), v->Edges().end());
  int existed = -1;
  rwtkl3DEdge* e = v->GetEdge(far, &existed);
  EXPECT_EQ(existed, 0);
  EXPECT_EQ(v->Edges().back(), e);
  v->RemoveEdge(far);
  EXPECT_EQ(std::vector<rwtkl3DEdge*>(v->Edges().begin(), v->Edges().end()), edges);
  EXPECT_EQ(far->GetEdgeCount(), 0);

  // Rebuilt: every list as before (refilled where it has room, in a new slice where not).
  body->BuildTopology();
  for (int i = 0; i < static_cast<int>(before.size()); ++i) ASSERT_EQ(ListOf(body->GetVertex(i)), before[static_cast<size_t>(i)]) << i;
}

}  // namespace
