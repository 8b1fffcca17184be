// Loading a body in bulk (a mesh file through rwtklAddBody, AddVertices, the topology pass on flat
// arrays) against the one-point-at-a-time road: the same vertices with the same indices and
// coordinates, the same facets, vertex facet lists, neighbours and neighbour faces, at any
// thread count.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "api/rwtklInterface.h"
#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklKdTreeHash.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "vdTestThreads.h"

namespace {

using Triangle = std::array<float, 9>;  // three corners as the file stores them

// A tube of quads (two triangles each) around the z axis, radius r, n sides, m rings: every
// inner point is shared by six triangles, as in a tessellated part.
std::vector<Triangle> TubeSoup(double r, int n, int m) {
  std::vector<Triangle> soup;
  auto point = [&](int i, int j, float* out) {
    const double a = 2.0 * M_PI * (i % n) / n;
    out[0] = static_cast<float>(r * std::cos(a));
    out[1] = static_cast<float>(r * std::sin(a));
    out[2] = static_cast<float>(0.5 * j);
  };
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i < n; ++i) {
      Triangle t1, t2;
      point(i, j, &t1[0]);
      point(i + 1, j, &t1[3]);
      point(i + 1, j + 1, &t1[6]);
      point(i, j, &t2[0]);
      point(i + 1, j + 1, &t2[3]);
      point(i, j + 1, &t2[6]);
      soup.push_back(t1);
      soup.push_back(t2);
    }
  }
  return soup;
}

float Up(float v, int ulps) {
  for (int k = 0; k < ulps; ++k) v = std::nextafter(v, std::numeric_limits<float>::infinity());
  return v;
}

// The cases: what a file may hold besides cleanly shared corners.
enum class Soup { Clean, NearCopies, Chains, Ambiguous, Degenerate, SignedZeros, ManyBlocks };

std::vector<Triangle> MakeSoup(Soup kind) {
  // 6,400 triangles: 19,200 points, enough for the parallel passes. ManyBlocks: 408,000
  // triangles, whose facets, vertices and edges each fill several of the body's blocks.
  std::vector<Triangle> soup = kind == Soup::ManyBlocks ? TubeSoup(40.0, 600, 340) : TubeSoup(40.0, 80, 40);
  std::mt19937 random(7);
  switch (kind) {
    case Soup::Clean:
    case Soup::ManyBlocks:
      break;
    case Soup::NearCopies:
      // Every 7th corner a float step or two off on one axis (4e-6 to 8e-6 at radius 40): it must
      // merge with the exact point, whichever comes first.
      for (size_t t = 0; t < soup.size(); t += 7) soup[t][3 * (t % 3) + t % 2] = Up(soup[t][3 * (t % 3) + t % 2], 1 + t % 2);
      break;
    case Soup::Chains:
      // Points 2 and 4 float steps off (7.6e-6 and 15e-6): the middle one reaches both ends, the
      // ends do not reach each other; which merges depends on the order they come in.
      for (size_t t = 0; t < soup.size(); t += 11) soup[t][0] = Up(soup[t][0], 2 * (1 + t % 2));
      break;
    case Soup::Ambiguous: {
      // Two vertices 15e-6 apart, then a point within reach of both: the hash's tree order picks.
      Triangle a = soup[5], b = soup[5], c = soup[5];
      b[0] = Up(a[0], 4);
      c[0] = Up(a[0], 2);
      c[3] = Up(c[3], 1);
      soup.insert(soup.begin() + 100, b);
      soup.insert(soup.begin() + 3000, c);
      break;
    }
    case Soup::Degenerate: {
      // A copy of a triangle, a triangle whose two corners merge, and a third facet on an edge.
      soup.push_back(soup[10]);
      Triangle collapsed = soup[20];
      for (int a = 0; a < 3; ++a) collapsed[3 + a] = Up(collapsed[a], 1);
      soup.insert(soup.begin() + 50, collapsed);
      Triangle fin = soup[30];
      fin[6] = 0.0f;
      fin[7] = 0.0f;
      soup.push_back(fin);
      break;
    }
    case Soup::SignedZeros: {
      Triangle t = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
      Triangle u = {-0.0f, 0.0f, -0.0f, 0.0f, -1.0f, 0.0f, 1.0f, -0.0f, 0.0f};
      soup.insert(soup.begin() + 3, t);
      soup.push_back(u);
      break;
    }
  }
  // Shuffle blocks of triangles, so that repeats come both soon and late.
  std::shuffle(soup.begin() + 200, soup.end(), random);
  return soup;
}

void PutU32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

std::string WriteStl(const std::vector<Triangle>& soup, bool text) {
  static int counter = 0;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("rwtklBulkLoad-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".stl"))
                               .string();
  std::string out;
  if (text) {
    out = "solid soup\n";
    char line[200];
    for (const Triangle& t : soup) {
      out += " facet normal 0 0 1\n  outer loop\n";
      for (int k = 0; k < 3; ++k) {
        std::snprintf(line, sizeof line, "   vertex %.17g %.17g %.17g\n", static_cast<double>(t[3 * k]),
                      static_cast<double>(t[3 * k + 1]), static_cast<double>(t[3 * k + 2]));
        out += line;
      }
      out += "  endloop\n endfacet\n";
    }
    out += "endsolid soup\n";
  } else {
    out.assign(80, '\0');
    PutU32(out, static_cast<uint32_t>(soup.size()));
    for (const Triangle& t : soup) {
      for (int k = 0; k < 3; ++k) PutU32(out, 0);
      for (float f : t) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        PutU32(out, bits);
      }
      out.append(2, '\0');
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f) {
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
  return path;
}

// The reference: the same triangles through a face's own point hash, one point at a time, and
// the topology pass over the vertices' lists (a face's own vertices take that road).
std::unique_ptr<rwtklLibBody> OneByOne(const std::vector<Triangle>& soup) {
  auto body = std::make_unique<rwtklLibBody>(0, 0);
  rwtklLibFace* face = body->AddFace(0, 0);
  int id = 0;
  for (const Triangle& t : soup) {
    rwtklLibVertex* v[3];
    for (int k = 0; k < 3; ++k) v[k] = face->AddVertex(t[3 * k], t[3 * k + 1], t[3 * k + 2], 0);
    if (face->AddFacet(v[2], v[1], v[0], id, 0)) ++id;
  }
  body->BuildTopology();
  return body;
}

// Everything the rest of the program sees of a one-face body, by numbers.
struct Picture {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> corners;     // vertex indices per facet
  std::vector<int> ids;
  std::vector<std::array<int, 3>> neighbours;  // facet numbers, -1 for none
  std::vector<std::vector<int>> lists;         // every vertex's facet list as facet numbers
  std::vector<std::array<int, 6>> edges;       // per facet: each edge's end A and B
  int neighbourFaces = 0;
};

Picture Take(const rwtklLibBody& body, bool faceVertices) {
  Picture p;
  const rwtklLibFace* face = body.GetFace(0);
  std::unordered_map<const rwtklLibFacet*, int> number;
  number.reserve(static_cast<size_t>(face->GetFacetCount()));
  for (int k = 0; k < face->GetFacetCount(); ++k) number[face->GetFacet(k)] = k;
  const int vertexCount = faceVertices ? face->GetFaceVertexCount() : body.GetVertexCount();
  for (int i = 0; i < vertexCount; ++i) {
    const rwtklLibVertex* v = faceVertices ? face->GetFaceVertex(i) : body.GetVertex(i);
    EXPECT_EQ(v->GetIndex(), i);
    p.vertices.push_back({v->Position()[0], v->Position()[1], v->Position()[2]});
    std::vector<int> list;
    for (const rwtklLibFacet* f : v->Facets()) list.push_back(number.at(f));
    p.lists.push_back(list);
  }
  for (int k = 0; k < face->GetFacetCount(); ++k) {
    const rwtklLibFacet* f = face->GetFacet(k);
    p.corners.push_back({f->Vertex(0)->GetIndex(), f->Vertex(1)->GetIndex(), f->Vertex(2)->GetIndex()});
    p.ids.push_back(f->GetId());
    std::array<int, 3> n{};
    std::array<int, 6> e{};
    for (int j = 0; j < 3; ++j) {
      n[j] = f->GetNeighbour(j) ? number.at(f->GetNeighbour(j)) : -1;
      e[2 * j] = f->GetEdges()[j]->GetVertexA()->GetIndex();
      e[2 * j + 1] = f->GetEdges()[j]->GetVertexB()->GetIndex();
    }
    p.neighbours.push_back(n);
    p.edges.push_back(e);
  }
  p.neighbourFaces = face->GetNeighbourFaceCount();
  return p;
}

void ExpectSame(const Picture& a, const Picture& b) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      // Bit for bit: the vertex sits at its first point, the sign of a zero included.
      ASSERT_EQ(std::signbit(a.vertices[i][k]), std::signbit(b.vertices[i][k])) << "vertex " << i;
      ASSERT_EQ(a.vertices[i][k], b.vertices[i][k]) << "vertex " << i;
    }
    ASSERT_EQ(a.lists[i], b.lists[i]) << "facet list of vertex " << i;
  }
  ASSERT_EQ(a.corners, b.corners);
  ASSERT_EQ(a.ids, b.ids);
  ASSERT_EQ(a.neighbours, b.neighbours);
  ASSERT_EQ(a.edges, b.edges);
  ASSERT_EQ(a.neighbourFaces, b.neighbourFaces);
}

struct LoadCase {
  const char* name;
  Soup soup;
  bool text;
};

class BulkLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(BulkLoad, StlFileGivesTheOneByOneBodyAtAnyThreadCount) {
  const std::vector<Triangle> soup = MakeSoup(GetParam().soup);
  const Picture reference = Take(*OneByOne(soup), true);
  ASSERT_GT(reference.corners.size(), 6000u);
  const std::string path = WriteStl(soup, GetParam().text);
  for (int threads : {1, 2, 7}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const vdtest::ThreadScope scope(false, threads);
    rwtklSession* session = nullptr;
    rwtklHandle h = rwtklCreateSession(&session);
    rwtklLibBody* body = rwtklAddBody(h, 0, 0, path.c_str(), 1.0);
    ASSERT_NE(body, nullptr);
    ExpectSame(Take(*body, false), reference);
    rwtklDestroySession(h);
  }
  std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Mesh, BulkLoad,
                         ::testing::Values(LoadCase{"Clean", Soup::Clean, false},
                                           LoadCase{"NearCopies", Soup::NearCopies, false},
                                           LoadCase{"Chains", Soup::Chains, false},
                                           LoadCase{"Ambiguous", Soup::Ambiguous, false},
                                           LoadCase{"Degenerate", Soup::Degenerate, false},
                                           LoadCase{"SignedZeros", Soup::SignedZeros, false},
                                           LoadCase{"NearCopiesText", Soup::NearCopies, true},
                                           LoadCase{"ManyBlocks", Soup::ManyBlocks, false}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// AddVertices against AddVertex on point sequences that probe the merge: the indices, the
// coordinates and what later AddVertex calls find (the hash adopted the vertices).
TEST(BulkMerge, AddVerticesGivesWhatAddVertexGivesPointByPoint) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-300.0, 300.0);
  std::uniform_real_distribution<double> nudge(-1.4e-5, 1.4e-5);
  struct Case {
    const char* name;
    std::vector<double> points;
  };
  std::vector<Case> cases;
  {
    // Scattered points, each repeated, some nudged by up to 1.4 tolerances on every axis.
    Case c{"scattered with near copies", {}};
    std::vector<double> base;
    for (int i = 0; i < 9000; ++i) base.insert(base.end(), {coordinate(random), coordinate(random), coordinate(random)});
    for (int r = 0; r < 3; ++r) {
      for (size_t i = 0; i < base.size(); i += 3) {
        const bool nudged = (i / 3 + r) % 5 == 0;
        for (int k = 0; k < 3; ++k) c.points.push_back(base[i + k] + (nudged ? nudge(random) : 0.0));
      }
    }
    cases.push_back(c);
  }
  {
    // Points refused (not finite, beyond the limit) in between.
    Case c{"refused points", {}};
    for (int i = 0; i < 20000; ++i) {
      const double x = (i % 97 == 0) ? nan : (i % 89 == 0) ? inf : (i % 83 == 0) ? 2e12 : 0.25 * (i % 1000);
      c.points.insert(c.points.end(), {x, 0.5 * (i % 7), -1.0});
    }
    cases.push_back(c);
  }
  {
    // Far out (beyond the bulk range) and a grown root: the hash must still agree.
    Case c{"far points", {}};
    for (int i = 0; i < 17000; ++i) c.points.insert(c.points.end(), {1e3 * (i % 50), i % 3 == 0 ? 5e11 : 1.0, 2.0});
    cases.push_back(c);
  }
  {
    // Exact tolerance apart (never merged), half apart (merged), signed zeros.
    Case c{"tolerance edges", {}};
    for (int i = 0; i < 6000; ++i) {
      const double x = 1e-5 * i;
      c.points.insert(c.points.end(), {x, 0.0, 0.0, x + 0.5e-5, -0.0, 0.0, -0.0 * x, 3.0, 1e-5 * (i % 3)});
    }
    cases.push_back(c);
  }
  {
    // A point that merged with one vertex and later has a second within reach, on the far side
    // of the hash's first split (along z, at 0): the tree then finds the second first. Twelve
    // points away from it make the split.
    Case c{"merged point later within reach of two", {}};
    for (int k = 1; k <= 12; ++k) c.points.insert(c.points.end(), {double(k), double(k), -20.0});
    const double p = 2.3e-5, m = 1.4e-5, q = 0.5e-5;
    c.points.insert(c.points.end(), {0.0, 0.0, p, 0.0, 0.0, m, 0.0, 0.0, q, 0.0, 0.0, m});
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t count = c.points.size() / 3;
    rwtklLibBody plain(0, 0);
    std::vector<rwtklLibVertex*> expected(count);
    for (size_t i = 0; i < count; ++i) expected[i] = plain.AddVertex(c.points[3 * i], c.points[3 * i + 1], c.points[3 * i + 2], 5);
    for (int threads : {1, 2, 7}) {
      SCOPED_TRACE("threads " + std::to_string(threads));
      const vdtest::ThreadScope scope(false, threads);
      rwtklLibBody bulk(0, 0);
      std::vector<rwtklLibVertex*> got(count);
      bulk.AddVertices(c.points.data(), count, 5, got.data());
      ASSERT_EQ(bulk.GetVertexCount(), plain.GetVertexCount());
      for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(got[i] == nullptr, expected[i] == nullptr) << "point " << i;
        if (!got[i]) continue;
        ASSERT_EQ(got[i]->GetIndex(), expected[i]->GetIndex()) << "point " << i;
        ASSERT_EQ(got[i]->GetUserValue(), 5);
        for (int k = 0; k < 3; ++k) ASSERT_EQ(got[i]->Position()[k], expected[i]->Position()[k]);
      }
      // Later points, one by one into both: the same answers from the adopted tree.
      rwtklLibBody again(0, 0);
      std::vector<rwtklLibVertex*> first(count);
      again.AddVertices(c.points.data(), count, 5, first.data());
      rwtklLibBody plainAgain(0, 0);
      for (size_t i = 0; i < count; ++i) plainAgain.AddVertex(c.points[3 * i], c.points[3 * i + 1], c.points[3 * i + 2], 5);
      for (size_t i = 0; i < count; i += 5) {
        const double p[3] = {c.points[3 * i] + 0.7e-5, c.points[3 * i + 1] - 0.3e-5, c.points[3 * i + 2] + 40.0 * (i % 2)};
        rwtklLibVertex* a = again.AddVertex(p[0], p[1], p[2], 0);
        rwtklLibVertex* b = plainAgain.AddVertex(p[0], p[1], p[2], 0);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a) {
          ASSERT_EQ(a->GetIndex(), b->GetIndex()) << "later point " << i;
        }
      }
    }
  }
}

// The tree a hash adopts is the tree Find and InsertFound build from the same points.
TEST(BulkMerge, AdoptedTreeIsTheTreeTheFindsBuild) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(-300.0, 300.0);
  std::vector<double> points;
  for (int i = 0; i < 3000; ++i) points.insert(points.end(), {coordinate(random), coordinate(random), 0.01 * i});
  // Repeats (they grow the root like any point) and a last point far beyond the others.
  for (int i = 0; i < 3000; i += 3) points.insert(points.end(), {points[3 * i], points[3 * i + 1], points[3 * i + 2]});
  points.insert(points.end(), {5000.0, -7000.0, 1.0});
  rwtklKdTreeHash found(1e-5);
  found.SetLeafCapacity(10);
  std::vector<std::unique_ptr<rwtklLibVertex>> vertices;
  std::vector<rwtklLibVertex*> made;
  double low[3], high[3];
  for (size_t i = 0; i < points.size(); i += 3) {
    const double* p = &points[i];
    for (int k = 0; k < 3; ++k) {
      low[k] = i == 0 ? p[k] : std::min(low[k], p[k]);
      high[k] = i == 0 ? p[k] : std::max(high[k], p[k]);
    }
    if (found.Find(p)) continue;
    vertices.push_back(std::make_unique<rwtklLibVertex>(p[0], p[1], p[2], static_cast<int>(made.size()), 0));
    made.push_back(vertices.back().get());
    found.InsertFound(made.back());
  }
  rwtklKdTreeHash adopted(1e-5);
  adopted.SetLeafCapacity(10);
  adopted.Adopt(points.data(), low, high, made);
  EXPECT_EQ(adopted.GetLeafCount(), found.GetLeafCount());
  EXPECT_EQ(adopted.GetDepth(), found.GetDepth());
  for (const rwtklLibVertex* v : made) ASSERT_EQ(adopted.CountLeavesHolding(v), found.CountLeavesHolding(v));
}

}  // namespace
