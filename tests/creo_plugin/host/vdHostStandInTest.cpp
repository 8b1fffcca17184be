// The host stand-in itself: surfaces of a box with their types, ids and outward normals, its
// tessellation facing into the material, the same-surface halves of a hole, refused chord
// heights, and a script that can never hang the host.
#include <gtest/gtest.h>

#include <cmath>

#include "ProHost.h"
#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace vdcreotest {
namespace {

class HostStandIn : public PluginTest {};

TEST_F(HostStandIn, BoxSurfacesAreOutwardPlanesAndTheirTrianglesFaceIn) {
  WriteBoxStep(m_parts + "/box.step", 2, 3, 4);
  LoadPart(m_parts + "/box.step");
  ProMdl model = nullptr;
  ASSERT_EQ(ProMdlCurrentGet(&model), PROHOST_OK);
  ProSurfaceTessellationData* tess = nullptr;
  ASSERT_EQ(ProPartTessellate(model, 0.01, 0.0, 1, &tess), PROHOST_OK);
  int n = 0;
  ASSERT_EQ(ProArraySizeGet(tess, &n), PROHOST_OK);
  ASSERT_EQ(n, 6);
  double volume = 0.0;
  for (int i = 0; i < n; ++i) {
    int id = 0;
    ASSERT_EQ(ProSurfaceIdGet(tess[i].surface, &id), PROHOST_OK);
    EXPECT_EQ(id, 100 + i);
    ProSurfacedata data{};
    ASSERT_EQ(ProSurfaceDataGet(tess[i].surface, &data), PROHOST_OK);
    EXPECT_EQ(data.type, PROHOST_SRF_PLANE);
    // The outward normal points away from the box centre (1, 1.5, 2).
    double p[3], du[3], dv[3], normal[3];
    ASSERT_EQ(ProSurfaceXyzdataEval(tess[i].surface, data.uv_min, p, du, dv, normal), PROHOST_OK);
    const double out = (p[0] - 1.0) * normal[0] + (p[1] - 1.5) * normal[1] + (p[2] - 2.0) * normal[2];
    EXPECT_GT(out, 0.0);
    for (int t = 0; t < tess[i].n_facets; ++t) {
      const double* a = tess[i].vertices[tess[i].facets[t][0]];
      const double* b = tess[i].vertices[tess[i].facets[t][1]];
      const double* c = tess[i].vertices[tess[i].facets[t][2]];
      volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    }
  }
  // Triangles facing into the material enclose the volume negatively.
  EXPECT_NEAR(volume, -24.0, 1e-9);
  EXPECT_EQ(ProPartTessellationFree(&tess), PROHOST_OK);
  EXPECT_EQ(ProPartTessellate(model, 0.0, 0.0, 1, &tess), PROHOST_BAD_INPUTS);
  EXPECT_EQ(ProPartTessellate(model, -1.0, 0.0, 1, &tess), PROHOST_BAD_INPUTS);
  double outline[2][3];
  ASSERT_EQ(ProSolidOutlineGet(model, outline), PROHOST_OK);
  EXPECT_NEAR(outline[1][0] - outline[0][0], 2.0, 1e-6);
  EXPECT_NEAR(outline[1][2] - outline[0][2], 4.0, 1e-6);
}

TEST_F(HostStandIn, HoleHalvesShareOneGeometricSurface) {
  WriteBracketStep(m_parts + "/bracket.step");
  LoadPart(m_parts + "/bracket.step");
  ProMdl model = nullptr;
  ASSERT_EQ(ProMdlCurrentGet(&model), PROHOST_OK);
  int holes = 0;
  for (int id = 100; id < 140; ++id) {
    ProSurface s = nullptr;
    if (ProSurfaceInit(model, id, &s) != PROHOST_OK) continue;
    ProSurfacedata data{};
    ProSurfaceDataGet(s, &data);
    if (data.type != PROHOST_SRF_CYLINDER || std::fabs(data.radius - BracketGeometry::kHoleRadius) > 1e-9) continue;
    ++holes;
    ProSurface* same = nullptr;
    int count = 0;
    ASSERT_EQ(ProSurfaceSameSrfsFind(model, s, &same, &count), PROHOST_OK);
    EXPECT_EQ(count, 2);
    ProArray array = same;
    ProArrayFree(&array);
  }
  EXPECT_EQ(holes, 2);
}

TEST_F(HostStandIn, UnansweredQuestionsNeverHang) {
  WriteBoxStep(m_parts + "/box.step", 2, 3, 4);
  LoadPart(m_parts + "/box.step");
  StartPlugin();
  // The main dialog opens with no step for it: the host ends it and says so.
  EXPECT_EQ(Host().RunCommand("vda_an_startVDLI"), 0);
  ASSERT_FALSE(Host().Record().scriptErrors.empty());
  EXPECT_EQ(Host().Record().scriptErrors.back().rfind("dialog VandrelMain left open", 0), 0u);
  // A selection without its answer is aborted.
  ProSelection* sels = nullptr;
  int count = 0;
  EXPECT_EQ(ProSelect("surface", -1, nullptr, &sels, &count), PROHOST_USER_ABORT);
  // A step for a dialog that is not open is reported, not kept.
  Script("dialog VandrelMain press PB_Launch\n");
  Host().RunScript();
  EXPECT_EQ(Host().Record().scriptErrors.back(), "not asked: dialog VandrelMain press PB_Launch");
  // Components the resource does not hold are refused.
  ASSERT_EQ(ProUIDialogCreate("VandrelAboutDlg", "VandrelAboutDlg"), PROHOST_OK);
  EXPECT_EQ(ProUIPushbuttonTextSet("VandrelAboutDlg", "PB_Nothing", L"x"), PROHOST_NOT_FOUND);
  EXPECT_EQ(ProUITextareaValueSet("VandrelAboutDlg", "PB_OK", L"x"), PROHOST_NOT_FOUND);
  EXPECT_EQ(ProUIDialogDestroy("VandrelAboutDlg"), PROHOST_OK);
}

}  // namespace
}  // namespace vdcreotest
