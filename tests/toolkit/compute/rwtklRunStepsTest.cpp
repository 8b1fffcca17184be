// The steps around the face pass on a large, scaled body (scale up and back, the body box, the
// reset before the run, the marks cleared after it, the hit classification): shared among the
// workers they leave every result, position and box bit for bit as the serial run does.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compute/rwtklComputeTestUtil.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibVertex.h"
#include "vdTestThreads.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;

namespace {

void Append(std::vector<double>* out, const double* v, int n) { out->insert(out->end(), v, v + n); }

// Everything a run leaves on the body, as one list of numbers to compare bit for bit.
std::vector<double> RunState(rwtklLibBody* body) {
  std::vector<double> out;
  double box[6];
  body->GetBox(box);
  Append(&out, box, 6);
  ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
    double p[3];
    out.push_back(f->GetValue());
    out.push_back(f->GetThirdValue());
    out.push_back(f->GetFlagA() + 2.0 * f->GetFlagB() + 4.0 * f->GetWorkListMark());
    out.push_back(f->GetHitFacet() ? f->GetHitFacet()->GetId() : -1.0);
    f->GetCentroid(p);
    Append(&out, p, 3);
    f->GetRayOrigin(p);
    Append(&out, p, 3);
  });
  for (int i = 0; i < body->GetVertexCount(); ++i) {
    double p[3];
    body->GetVertex(i)->GetPosition(p);
    Append(&out, p, 3);
  }
  return out;
}

// A plate in metres (the session scales it by 10000 for the run) of about 150,000 facets, as
// its six faces, or as one face like a mesh-file body with a small plate far off at its end.
vdtest::Part LargeScaledPlate(bool oneFace) {
  vdtest::Part part = vdtest::MakePlate(0.04, 0.03, 0.004, 0.0002);
  if (!oneFace) return part;
  // A small plate far off comes last: the last facets alone reach the far end of the box.
  vdtest::Part far = vdtest::MakePlate(0.004, 0.003, 0.002);
  vdtest::Translate(far, 0.1, 0.05, 0.01);
  vdtest::Face all;
  for (const vdtest::Face& f : far.bodies[0].faces) part.bodies[0].faces.push_back(f);
  for (const vdtest::Face& f : part.bodies[0].faces) {
    const int base = static_cast<int>(all.points.size());
    all.points.insert(all.points.end(), f.points.begin(), f.points.end());
    for (vdtest::Triangle t : f.triangles) all.triangles.push_back({t.a + base, t.b + base, t.c + base});
  }
  part.bodies[0].faces = {all};
  return part;
}

struct StepsCase {
  const char* name;
  bool oneFace;
  rwtklFacetOperation op;
};

class ComputeRunSteps : public ::testing::TestWithParam<StepsCase> {};

}  // namespace

TEST_P(ComputeRunSteps, LargeScaledBodyEndsAsInTheSerialRun) {
  const StepsCase& c = GetParam();
  const vdtest::Part part = LargeScaledPlate(c.oneFace);
  std::vector<double> state[2];
  for (int run = 0; run < 2; ++run) {
    Session s(part);
    rwtklLibBody* body = s.body(0);
    ASSERT_GT(body->GetFacetCount(), 100000);
    // Vertex values are reset by every run, wherever they stood.
    for (int i = 0; i < body->GetVertexCount(); ++i) body->GetVertex(i)->SetValue(5.0);
    const vdtest::ThreadScope env(run == 0);
    rwtklOperationParams params;
    params.m_recordRays = 1;
    ASSERT_EQ(rwtklComputeThickness(s.h(), &params, c.op, 0, 0, nullptr, nullptr), 0);
    EXPECT_NE(rwtklGetUnitScale(s.h()), 1.0);
    for (int i = 0; i < body->GetVertexCount(); ++i) ASSERT_EQ(body->GetVertex(i)->GetValue(), -1.0) << i;
    state[run] = RunState(body);
    // The records were scaled back with the values: a record's length is the facet's value.
    int recorded = 0;
    ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
      const rwtklFacetRayRecord* record = f->GetRayRecord();
      if (!record || !(f->GetValue() > 0.0)) return;
      ++recorded;
      ASSERT_DOUBLE_EQ(record->length, f->GetValue());
    });
    EXPECT_GT(recorded, 0);
  }
  ASSERT_EQ(state[0].size(), state[1].size());
  EXPECT_EQ(0, std::memcmp(state[0].data(), state[1].data(), state[0].size() * sizeof(double)));
}

INSTANTIATE_TEST_SUITE_P(Compute, ComputeRunSteps,
                         ::testing::Values(StepsCase{"SixFacesOneRay", false, rwtklOp1Ray},
                                           StepsCase{"OneFaceOneRay", true, rwtklOp1Ray},
                                           StepsCase{"OneFaceFiveRays", true, rwtklOp5Ray}),
                         [](const ::testing::TestParamInfo<StepsCase>& info) { return info.param.name; });

namespace {

std::vector<int> g_stage2;
std::atomic<int> g_stage3{0};  // reported by the workers

int RecordStages(int stage, int count) {
  if (stage == 2) g_stage2.push_back(count);  // reported on the caller's thread only
  if (stage == 3) g_stage3.fetch_add(1);
  return 1;
}

}  // namespace

// The facet split visits every facet of a one-face body: its leftover stage reports none, and
// every facet is counted once.
TEST(ComputeRunSteps, FacetSplitReportsNothingLeftOver) {
  vdtest::Part part = LargeScaledPlate(true);
  Session s(part);
  g_stage2.clear();
  g_stage3 = 0;
  rwtklSetProgressCallback(s.h(), RecordStages);
  rwtklOperationParams params;
  const int result = rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, nullptr, nullptr);
  rwtklSetProgressCallback(s.h(), nullptr);
  ASSERT_EQ(result, 0);
  const int facets = s.body(0)->GetFacetCount();
  EXPECT_EQ(g_stage2, (std::vector<int>{facets, 0}));
  EXPECT_EQ(g_stage3.load(), facets);
  ForEachFacet(s.body(0), [](rwtklLibFace*, rwtklLibFacet* f) { ASSERT_NE(f->GetValue(), -1.0) << f->GetId(); });
}
