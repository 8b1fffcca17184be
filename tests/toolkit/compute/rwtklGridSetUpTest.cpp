// The computation's search-grid set-up, and the body's grid preparation, build the grid the
// body's own set-up builds: the same cells or nodes holding the same facets in the same order,
// copies of a triangle filed once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "compute/rwtklCompute.h"
#include "compute/rwtklComputeTestUtil.h"
#include "grids/rwtklKdTreeGrid.h"
#include "grids/rwtklUniformGrid.h"
#include "vdTestOddParts.h"
#include "vdTestThreads.h"

using rwtkltest::Session;

namespace {

// Facet ids cell by cell (uniform grid) or leaf by leaf in node order (kd-tree), with the
// grid's shape, as one list to compare.
std::vector<long> GridContents(rwtklGrid* grid) {
  std::vector<long> out;
  if (auto* uniform = dynamic_cast<rwtklUniformGrid*>(grid)) {
    out = {uniform->GetCountX(), uniform->GetCountY(), uniform->GetCountZ()};
    for (int i = 0; i < uniform->GetCountX(); ++i)
      for (int j = 0; j < uniform->GetCountY(); ++j)
        for (int k = 0; k < uniform->GetCountZ(); ++k) {
          rwtklCell* cell = uniform->GetCell(i, j, k);
          out.push_back(-1 - cell->Count());
          for (int e = 0; e < cell->Count(); ++e) out.push_back(cell->Get(e)->GetId());
        }
  } else if (auto* tree = dynamic_cast<rwtklKdTreeGrid*>(grid)) {
    // Node numbers may differ; the tree is compared node by node in preorder (lower first):
    // leaf or not, the box, the facets of a leaf.
    out = {tree->GetNodeCount(), tree->GetFacetCount()};
    for (int i = 0; i < tree->GetFacetCount(); ++i) out.push_back(tree->GetFacet(i)->GetId());
    std::vector<int> stack = {0};
    while (!stack.empty()) {
      const int n = stack.back();
      stack.pop_back();
      out.push_back(tree->IsLeaf(n) ? -1 : -2);
      for (int a = 0; a < 6; ++a) {
        long bits = 0;
        std::memcpy(&bits, &tree->GetNodeBox(n)[a], sizeof bits);
        out.push_back(bits);
      }
      if (!tree->IsLeaf(n)) {
        stack.push_back(tree->GetUpper(n));
        stack.push_back(tree->GetLower(n));
        continue;
      }
      for (int e = 0; e < tree->GetLeafItemCount(n); ++e) out.push_back(tree->GetLeafItem(n, e)->GetId());
    }
  }
  return out;
}

struct SetUpCase {
  const char* name;
  rwtklFacetOperation op;
  bool serial;
  bool prepare;  // through the body's PrepareGrid (the section runs, the sphere-grid preparation)
};

class GridSetUp : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(GridSetUp, BuildsTheGridOfTheBodysOwnSetUp) {
  const SetUpCase& c = GetParam();
  // A tube with every tenth triangle given twice more (copies on the same three vertices).
  vdtest::Part part = vdtest::MakeTube(8.0, 10.0, 40.0, 24, 2.0);
  for (vdtest::Face& f : part.bodies[0].faces) {
    const size_t n = f.triangles.size();
    for (size_t t = 0; t < n; t += 10) {
      f.triangles.push_back(f.triangles[t]);
      f.triangles.push_back({f.triangles[t].b, f.triangles[t].c, f.triangles[t].a});
    }
  }
  // Copies only; a fan and slivers, whose leaves split along other axes or wait to split.
  const vdtest::Part odd[] = {vdtest::MakeDuplicateTriangles(500), vdtest::MakeFanCoin(400),
                              vdtest::MakeSliverPlate(100)};
  for (const vdtest::Part& p : {part, odd[0], odd[1], odd[2]}) {
    Session own(p);
    Session ours(p);
    own.body(0)->SetUpGrid(c.op, nullptr, nullptr);
    {
      const vdtest::ThreadScope scope(c.serial);
      std::atomic<int> cancel(0);
      if (c.prepare)
        EXPECT_EQ(ours.body(0)->PrepareGrid(c.op, 0.0), 0) << p.name;
      else
        rwtklSetUpSearchGrid(ours.body(0), c.op, rwtklProgress(nullptr, &cancel));
    }
    ASSERT_NE(own.body(0)->GetCurrentGrid(), nullptr);
    ASSERT_NE(ours.body(0)->GetCurrentGrid(), nullptr);
    // Facet ids are the file's triangle numbers, the same in both sessions.
    const std::vector<long> expected = GridContents(own.body(0)->GetCurrentGrid());
    ASSERT_GT(expected.size(), 3u);
    EXPECT_EQ(GridContents(ours.body(0)->GetCurrentGrid()), expected) << p.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Compute, GridSetUp,
                         ::testing::Values(SetUpCase{"UniformParallel", rwtklOp1Ray, false, false},
                                           SetUpCase{"UniformSerial", rwtklOp5Ray, true, false},
                                           SetUpCase{"KdTreeParallel", rwtklOpSphere, false, false},
                                           SetUpCase{"KdTreeSerial", rwtklOpClearance, true, false},
                                           SetUpCase{"PreparedKdTreeParallel", rwtklOpSphere, false, true},
                                           SetUpCase{"PreparedKdTreeSerial", rwtklOpSphere, true, true},
                                           SetUpCase{"PreparedUniformParallel", rwtklOp1Ray, false, true}),
                         [](const ::testing::TestParamInfo<SetUpCase>& info) { return info.param.name; });

// The kd-tree's records as numbered: per node its links, split box and leaf facets.
std::vector<long> NodeRecords(const rwtklKdTreeGrid* tree) {
  std::vector<long> out = {tree->GetNodeCount()};
  for (int n = 0; n < tree->GetNodeCount(); ++n) {
    out.insert(out.end(), {tree->GetLower(n), tree->GetUpper(n), tree->GetParent(n)});
    for (int a = 0; a < 6; ++a) {
      long bits = 0;
      std::memcpy(&bits, &tree->GetNodeBox(n)[a], sizeof bits);
      out.push_back(bits);
    }
    for (int e = 0; e < tree->GetLeafItemCount(n); ++e) out.push_back(tree->GetLeafItem(n, e)->GetId());
  }
  return out;
}

// The kd-tree filed in one go numbers its nodes the same on any number of workers (subtrees
// are built and numbered as tasks), on a body large enough for many of them.
TEST(GridSetUp, KdTreeNodeNumbersDoNotDependOnTheWorkers) {
  const vdtest::Part part = vdtest::MakeTube(8.0, 10.0, 40.0, 160, 0.4);
  std::vector<long> expected;
  for (int threads : {1, 2, 7, 16}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    Session s(part);
    {
      const vdtest::ThreadScope scope = vdtest::ThreadScope::Workers(threads);
      std::atomic<int> cancel(0);
      rwtklSetUpSearchGrid(s.body(0), rwtklOpClearance, rwtklProgress(nullptr, &cancel));
    }
    const auto* tree = dynamic_cast<const rwtklKdTreeGrid*>(s.body(0)->GetCurrentGrid());
    ASSERT_NE(tree, nullptr);
    if (threads == 1) {
      ASSERT_GT(tree->GetNodeCount(), 8000);
      expected = NodeRecords(tree);
    } else {
      EXPECT_EQ(NodeRecords(tree), expected);
    }
  }
}

// Only the sphere run's kd-tree gets the slabs of the sphere search. A tree set up for the
// clearance goes without them; a sphere run or the sphere-grid preparation that finds it kept
// adds them, and the sphere values are those of a tree set up for the sphere run.
TEST(GridSetUp, SphereSlabsOnlyWhereTheSphereSearchRuns) {
  const vdtest::Part part = vdtest::MakeTube(8.0, 10.0, 40.0, 24, 2.0);
  auto tree = [](Session& s) { return dynamic_cast<rwtklKdTreeGrid*>(s.body(0)->GetCurrentGrid()); };
  rwtklOperationParams params;
  Session fresh(part);
  ASSERT_EQ(rwtklComputeThickness(fresh.h(), &params, rwtklOpSphere, 0, 0, nullptr, nullptr), 0);
  ASSERT_NE(tree(fresh), nullptr);
  EXPECT_TRUE(tree(fresh)->HasSphereSlabs());
  const std::vector<double> expected = rwtkltest::Values(fresh.body(0));

  for (bool prepare : {false, true}) {
    SCOPED_TRACE(prepare ? "prepared" : "computed");
    Session s(part);
    ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOpClearance, 0, 0, nullptr, nullptr), 0);
    ASSERT_NE(tree(s), nullptr);
    EXPECT_FALSE(tree(s)->HasSphereSlabs());
    const rwtklKdTreeGrid* kept = tree(s);
    if (prepare) {
      EXPECT_EQ(s.body(0)->PrepareGrid(rwtklOpSphere, 0.0), 0);
      EXPECT_TRUE(tree(s)->HasSphereSlabs());
    }
    ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOpSphere, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(tree(s), kept) << "the clearance's tree is reused";
    EXPECT_TRUE(tree(s)->HasSphereSlabs());
    EXPECT_EQ(rwtkltest::Values(s.body(0)), expected);
  }
}

// A cancel while the facets are filed leaves no grid.
int CancelAtFiling(int stage, int) { return stage == 1 ? 0 : 1; }

TEST(GridSetUp, CancelWhileFilingLeavesNoGrid) {
  Session s(vdtest::MakeTube(8.0, 10.0, 40.0, 24, 2.0));
  std::atomic<int> cancel(0);
  rwtklSetUpSearchGrid(s.body(0), rwtklOp1Ray, rwtklProgress(CancelAtFiling, &cancel));
  EXPECT_EQ(s.body(0)->GetCurrentGrid(), nullptr);
  EXPECT_EQ(cancel.load(), 1);
}

// A body large enough for the copies to be sorted by several workers and the cells filled from
// many chunks of facets: still the grid of the body's own set-up, cell by cell.
TEST(GridSetUp, LargeBodyGivesTheGridOfTheBodysOwnSetUp) {
  vdtest::Part part = vdtest::MakeTube(8.0, 10.0, 40.0, 300, 0.25);
  for (vdtest::Face& f : part.bodies[0].faces) {
    const size_t n = f.triangles.size();
    for (size_t t = 0; t < n; t += 10) f.triangles.push_back({f.triangles[t].c, f.triangles[t].a, f.triangles[t].b});
  }
  Session own(part);
  Session ours(part);
  ASSERT_GT(ours.body(0)->GetFacetCount(), 3 * 65536);
  own.body(0)->SetUpGrid(rwtklOp1Ray, nullptr, nullptr);
  std::atomic<int> cancel(0);
  rwtklSetUpSearchGrid(ours.body(0), rwtklOp1Ray, rwtklProgress(nullptr, &cancel));
  ASSERT_NE(own.body(0)->GetCurrentGrid(), nullptr);
  ASSERT_NE(ours.body(0)->GetCurrentGrid(), nullptr);
  EXPECT_EQ(GridContents(ours.body(0)->GetCurrentGrid()), GridContents(own.body(0)->GetCurrentGrid()));
}

// Facets filed in batches, each batch finalized before the next (the second batch joins cells
// that already hold facets), give the cells of facets inserted one by one.
TEST(GridSetUp, BatchesFiledAfterAFinalizeJoinTheCellsInOrder) {
  Session s(vdtest::MakeTube(8.0, 10.0, 40.0, 48, 1.0));
  rwtklLibBody* body = s.body(0);
  std::vector<rwtklLibFacet*> facets;
  rwtkltest::ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) { facets.push_back(f); });
  ASSERT_GT(facets.size(), 3 * 2048u);
  const double size = 0.45 * body->GetMeanFacetSize();
  const size_t half = facets.size() / 2;
  rwtklUniformGrid one(body, size);
  for (size_t i = 0; i < half; ++i) one.Insert(facets[i]);
  one.Finalize(nullptr);
  for (size_t i = half; i < facets.size(); ++i) one.Insert(facets[i]);
  one.Finalize(nullptr);
  for (const bool serial : {false, true}) {
    rwtklUniformGrid batches(body, size);
    EXPECT_EQ(batches.InsertMany(facets.data(), half, serial), half);
    batches.Finalize(nullptr);
    EXPECT_EQ(batches.InsertMany(facets.data() + half, facets.size() - half, serial), facets.size() - half);
    batches.Finalize(nullptr);
    EXPECT_EQ(GridContents(&batches), GridContents(&one)) << (serial ? "serial" : "parallel");
  }
}

// The kd-tree filed in one go (its leaf lists packed by the build) reads as the tree of facets
// inserted one by one, before and after Finalize, and goes on taking facets one by one, then in
// a second go, as that tree does. Given an array, it takes it over and leaves it empty.
TEST(GridSetUp, KdTreeFiledInOneGoTakesFurtherFacetsAsInsertDoes) {
  Session s(vdtest::MakeTube(8.0, 10.0, 40.0, 48, 1.0));
  rwtklLibBody* body = s.body(0);
  std::vector<rwtklLibFacet*> facets;
  rwtkltest::ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) { facets.push_back(f); });
  ASSERT_GT(facets.size(), 3 * 4096u);
  const size_t half = facets.size() / 2;
  const size_t late = half + facets.size() / 4;
  rwtklKdTreeGrid one(body);
  for (size_t i = 0; i < half; ++i) one.Insert(facets[i]);
  const std::vector<long> halfFiled = GridContents(&one);
  for (size_t i = half; i < facets.size(); ++i) one.Insert(facets[i]);
  one.Finalize(nullptr);
  const std::vector<long> allFiled = GridContents(&one);
  for (const bool serial : {false, true}) {
    SCOPED_TRACE(serial ? "serial" : "parallel");
    for (const bool byArray : {false, true}) {
      SCOPED_TRACE(byArray ? "array taken over" : "pointers copied");
      rwtklKdTreeGrid tree(body);
      std::vector<rwtklLibFacet*> first(facets.begin(), facets.begin() + static_cast<long>(half));
      EXPECT_EQ(byArray ? tree.InsertMany(std::move(first), serial) : tree.InsertMany(first.data(), half, serial),
                half);
      EXPECT_EQ(first.empty(), byArray);
      EXPECT_EQ(GridContents(&tree), halfFiled);
      for (size_t i = half; i < late; ++i) EXPECT_TRUE(tree.Insert(facets[i]));
      // Into a tree holding facets a second go runs facet by facet.
      std::vector<rwtklLibFacet*> rest(facets.begin() + static_cast<long>(late), facets.end());
      EXPECT_EQ(tree.InsertMany(std::move(rest), serial), facets.size() - late);
      EXPECT_TRUE(rest.empty());
      tree.Finalize(nullptr);
      EXPECT_EQ(GridContents(&tree), allFiled);
    }
  }
}

// A grid filled in one go maps its filled cells while it packs them. The ray walk passes the
// cells that map shows empty, so rays across the wall and across the bore find the hits of a
// grid filled facet by facet, and the statistics count the same filled cells.
TEST(GridSetUp, GridFilledInOneGoMapsItsFilledCells) {
  Session s(vdtest::MakeTube(8.0, 10.0, 40.0, 96, 0.5));
  rwtklLibBody* body = s.body(0);
  std::vector<rwtklLibFacet*> facets;
  rwtkltest::ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) { facets.push_back(f); });
  const double size = 0.45 * body->GetMeanFacetSize();
  rwtklUniformGrid one(body, size);
  for (rwtklLibFacet* f : facets) one.Insert(f);
  one.Finalize(nullptr);
  ASSERT_GT(one.GetCountX() * one.GetCountY() * one.GetCountZ(), 64 * 64);
  for (const bool serial : {false, true}) {
    rwtklUniformGrid many(body, size);
    ASSERT_EQ(many.InsertMany(facets.data(), facets.size(), serial), facets.size());
    many.Finalize(nullptr);
    EXPECT_STREQ(many.GetStatistics(), one.GetStatistics());
    int hits = 0;
    for (rwtklLibFacet* f : facets) {
      const double* n = f->Normal();
      for (const double sign : {1.0, -1.0}) {
        const double u[3] = {sign * n[0], sign * n[1], sign * n[2]};
        double expected = 0.0, got = 0.0;
        rwtklLibFacet* want = one.FirstHit(f->Centroid(), u, nullptr, &expected, f);
        ASSERT_EQ(many.FirstHit(f->Centroid(), u, nullptr, &got, f), want) << f->GetId() << (serial ? " serial" : "");
        ASSERT_EQ(got, expected) << f->GetId();
        if (want) ++hits;
      }
    }
    EXPECT_GT(hits, static_cast<int>(facets.size()));
  }
}

}  // namespace
