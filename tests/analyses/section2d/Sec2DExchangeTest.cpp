// Section 2D results through the exchange file inside the running application (offscreen):
// computed by the sphere with the contact-distance choice, exported, imported into a new document
// with the tool running, its edge values, statistics and choice, and exported again with the same blocks and edges.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <memory>
#include <vector>

#include "../section/SecTestSupport.h"
#include "dialogs/vdCreateSectionPlaneDlg.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "document/vdExchangeCommands.h"
#include "framework/pmMetaTool.h"
#include "io/rwtklImpExpData.h"
#include "framework/vdToolRegistry.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdPanelDlgSectionPlane.h"
#include "section2d/Sec2DDoc.h"
#include "sections/rwtklSectionFace.h"
#include "settings/vdColorBandPage.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// Value and shown value of every loop edge, in order.
std::vector<std::pair<double, double>> EdgeValues(CTarvixDoc* doc) {
  std::vector<std::pair<double, double>> out;
  for (const sectest::LoopEdge& e : sectest::LoopEdges(doc->GetSession()))
    out.emplace_back(e.edge->GetValue(), e.edge->GetDisplayValue());
  return out;
}

struct StoredEdge {
  double value, distance, start[3];
};

std::vector<StoredEdge> Edges(rwtklHandle h) {
  std::vector<StoredEdge> out;
  for (const sectest::LoopEdge& e : sectest::LoopEdges(h)) {
    StoredEdge s{e.edge->GetValue(), e.edge->GetOppositeDistance(), {0, 0, 0}};
    e.edge->GetStart(s.start);
    out.push_back(s);
  }
  return out;
}

TEST(Sec2DExchangeGui, ExportImportExportGivesTheSameResultsAndTheSameShownValues) {
  sectest::RunningApp run;
  ASSERT_NO_FATAL_FAILURE(run.Start(vdToolCommand::Section2D, QStringLiteral("Section 2D")));
  CTarvixApp* app = run.app.get();
  vdMessageRecorder& messages = *run.messages;
  auto* part = dynamic_cast<Sec2DDoc*>(run.part);
  ASSERT_NE(part, nullptr);
  ASSERT_FALSE(part->HasResults());
  part->GetMethodDlg()->SetMethodChoice(vdSelectMethodDlg::kSphere);
  part->GetMethodDlg()->SetContactDistance(true);
  auto* panel = dynamic_cast<vdPanelDlgSectionPlane*>(part->GetSectionPlanePanel());
  ASSERT_NE(panel, nullptr);
  panel->SelectPlaneType(32809);  // YZ through the model's centre
  panel->Apply();
  ASSERT_TRUE(part->HasResults()) << messages.LastText().toStdString();
  const auto values = EdgeValues(run.source);
  ASSERT_FALSE(values.empty());
  bool contactShown = false;
  for (const auto& v : values) contactShown |= v.first != v.second;
  EXPECT_TRUE(contactShown);
  pmMetaDoc* imported = nullptr;
  ASSERT_NO_FATAL_FAILURE(run.ExportAndImport(QStringLiteral("a.vdx"), &imported));
  auto* back = dynamic_cast<Sec2DDoc*>(imported);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetMethodDlg()->GetMethodChoice(), vdSelectMethodDlg::kSphere);
  EXPECT_TRUE(back->GetMethodDlg()->IsContactDistance());
  EXPECT_EQ(EdgeValues(back->GetDocument()), values);
  double n[3] = {0, 0, 0};
  back->GetSectionPlanePanel()->GetPlaneNormal(n);
  EXPECT_EQ(n[0], 1.0);
  sectest::ExpectSameRange(part, back);
  EXPECT_EQ(back->GetAverageValue(), part->GetAverageValue());
  ASSERT_NO_FATAL_FAILURE(run.Export(QStringLiteral("b.vdx")));
  // The second file says what the first said. (Starting the tool scales the session up and back
  // for its sphere grids, which may move a section point by one unit in the last place: points
  // are compared to that, everything else exactly.)
  rwtklSession* sa = nullptr;
  rwtklSession* sb = nullptr;
  rwtklHandle ha = rwtklCreateSession(&sa), hb = rwtklCreateSession(&sb);
  rwtklImpExpData ra, rb;
  ASSERT_TRUE(rwtklReadResults(ha, QFile::encodeName(run.FilePath("a.vdx")).constData(), &ra));
  ASSERT_TRUE(rwtklReadResults(hb, QFile::encodeName(run.FilePath("b.vdx")).constData(), &rb));
  EXPECT_EQ(sectest::FileBytes(run.FilePath("a.vdx")).size(), sectest::FileBytes(run.FilePath("b.vdx")).size());
  EXPECT_TRUE(std::equal(std::begin(ra.m_section->m_partA), std::end(ra.m_section->m_partA), rb.m_section->m_partA));
  EXPECT_TRUE(std::equal(std::begin(ra.m_section->m_partB), std::end(ra.m_section->m_partB), rb.m_section->m_partB));
  EXPECT_TRUE(std::equal(std::begin(ra.m_section->m_colorBand), std::end(ra.m_section->m_colorBand),
                         rb.m_section->m_colorBand));
  EXPECT_EQ(ra.m_section->m_partA[0], 1);  // contact distance
  EXPECT_STREQ(ra.GetHeaderText(rwtklHdrToolName), rb.GetHeaderText(rwtklHdrToolName));
  const auto ea = Edges(ha), eb = Edges(hb);
  ASSERT_EQ(ea.size(), eb.size());
  ASSERT_EQ(ea.size(), values.size());
  for (size_t i = 0; i < ea.size(); ++i) {
    EXPECT_EQ(ea[i].value, eb[i].value) << i;
    EXPECT_EQ(ea[i].value, values[i].first) << i;
    EXPECT_EQ(ea[i].distance, eb[i].distance) << i;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(ea[i].start[k], eb[i].start[k], 1e-12) << i;
  }
  rwtklDestroySession(ha);
  rwtklDestroySession(hb);
  EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();

  // The colour-band presets: "Section2DRay" for the ray, "Section2DSphere" otherwise, when on.
  vdColorBandPage& page = app->GetOptionsSheet()->m_colorBandPage;
  const vdColorBandPage saved = page;
  page.m_presetMin[2] = 1.0, page.m_presetMax[2] = 2.0;
  page.m_presetMin[3] = 3.0, page.m_presetMax[3] = 4.0;
  const struct {
    int choice;
    int rayOn, sphereOn;
    double lo, hi;
  } presets[] = {
      {vdSelectMethodDlg::kRay, 1, 1, 1.0, 2.0},      {vdSelectMethodDlg::kSphere, 1, 1, 3.0, 4.0},
      {vdSelectMethodDlg::kMultiRay, 1, 1, 3.0, 4.0}, {vdSelectMethodDlg::kRay, 0, 1, -1.0, -1.0},
      {vdSelectMethodDlg::kSphere, 1, 0, -1.0, -1.0},
  };
  for (const auto& p : presets) {
    SCOPED_TRACE(testing::Message() << p.choice << " " << p.rayOn << p.sphereOn);
    page.m_presetStatus[2] = p.rayOn;
    page.m_presetStatus[3] = p.sphereOn;
    back->GetMethodDlg()->SetMethodChoice(p.choice);
    double lo = -1.0, hi = -1.0;
    back->GetColorBandOptions(&lo, &hi);
    EXPECT_EQ(lo, p.lo);
    EXPECT_EQ(hi, p.hi);
  }
  page = saved;
}

}  // namespace
