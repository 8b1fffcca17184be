// Section Thickness results through the exchange file inside the running application
// (offscreen): exported, imported into a new document with the tool running and its section
// values, and exported again byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../section/SecTestSupport.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section3d/Sec3DDoc.h"

namespace {

std::vector<double> SectionValues(CTarvixDoc* doc) {
  std::vector<double> out;
  for (rwtklLibFacet* facet : sectest::SectionFacets(doc->GetSession())) out.push_back(facet->GetValue());
  return out;
}

TEST(Sec3DExchangeGui, ExportImportExportGivesTheSameFile) {
  sectest::RunningApp run;
  ASSERT_NO_FATAL_FAILURE(run.Start(vdToolCommand::SectionThickness, QStringLiteral("Section Thickness")));
  auto* part = dynamic_cast<Sec3DDoc*>(run.part);
  ASSERT_NE(part, nullptr);
  ASSERT_FALSE(part->HasResults());
  part->GetSectionPlanePanel()->Apply();
  ASSERT_TRUE(part->HasResults());
  const std::vector<double> values = SectionValues(run.source);
  ASSERT_FALSE(values.empty());

  pmMetaDoc* imported = nullptr;
  ASSERT_NO_FATAL_FAILURE(run.ExportAndImport(QStringLiteral("a.vdx"), &imported));
  auto* back = dynamic_cast<Sec3DDoc*>(imported);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(SectionValues(back->GetDocument()), values);
  sectest::ExpectSameRange(part, back);
  ASSERT_NO_FATAL_FAILURE(run.Export(QStringLiteral("b.vdx")));
  const QByteArray a = sectest::FileBytes(run.FilePath("a.vdx")), b = sectest::FileBytes(run.FilePath("b.vdx"));
  ASSERT_FALSE(a.isEmpty());
  EXPECT_EQ(a.size(), b.size());
  // The header's model name is the name of the document that exported (here "a" against
  // "plate"); every other byte is the same.
  constexpr int kNameFrom = 15 + 120, kNameTo = 15 + 180;
  int firstDiff = -1, diffs = 0;
  for (int i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i] && (i < kNameFrom || i >= kNameTo)) {
      if (firstDiff < 0) firstDiff = i;
      ++diffs;
    }
  EXPECT_EQ(firstDiff, -1) << diffs << " bytes differ";
  EXPECT_EQ(run.messages->Count(), 0u) << run.messages->LastText().toStdString();
}

}  // namespace
