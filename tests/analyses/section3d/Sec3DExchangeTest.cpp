// Section Thickness results through the exchange file inside the running application
// (offscreen): exported, imported into a new document with the tool running and its section
// values, and exported again byte for byte.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/vdDialog.h"
#include "document/CTarvixDoc.h"
#include "document/vdExchangeCommands.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section3d/Sec3DDoc.h"
#include "sections/rwtklSectionFace.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

std::vector<double> SectionValues(CTarvixDoc* doc) {
  std::vector<double> out;
  rwtklHandle h = doc->GetSession();
  for (int b = 0; b < rwtklGetBodyCount(h); ++b)
    for (int f = 0; f < rwtklGetBody(h, b)->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = rwtklGetBody(h, b)->GetSectionFace(f);
      for (int t = 0; t < face->GetFacetCount(); ++t) out.push_back(face->GetFacet(t)->GetValue());
    }
  return out;
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Sec3DExchangeGui, ExportImportExportGivesTheSameFile) {
  vdtest::EnsureApp();
  CTarvixApp::SetSplashDelay(0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const vdDialog::ModalRunner previous = vdDialog::SetModalRunner([](vdDialog&) { return 2; });
  vdMessageRecorder messages;
  const QString model = dir.filePath("plate.vd");
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(40.0, 30.0, 2.5), model.toStdString()));
  auto app = std::make_unique<CTarvixApp>(QStringList{model});
  ASSERT_TRUE(app->InitInstance());
  CTarvixDoc* source = app->GetActiveDoc();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(app->OnCommand(vdToolCommand::SectionThickness));
  pmMetaTool* tool = app->GetActiveTool();
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetName(), QStringLiteral("Section Thickness"));
  auto* part = dynamic_cast<Sec3DDoc*>(tool->GetActiveDoc());
  ASSERT_NE(part, nullptr);
  ASSERT_FALSE(part->HasResults());
  part->GetSectionPlanePanel()->Apply();
  ASSERT_TRUE(part->HasResults());
  const std::vector<double> values = SectionValues(source);
  ASSERT_FALSE(values.empty());
  ASSERT_TRUE(vdExportResultsTo(*app, dir.filePath("a.vdx")));

  ASSERT_TRUE(app->OpenDocumentFile(dir.filePath("a.vdx")));
  CTarvixDoc* imported = app->GetActiveDoc();
  ASSERT_NE(imported, source);
  ASSERT_EQ(app->GetActiveTool(), tool);
  auto* back = dynamic_cast<Sec3DDoc*>(tool->GetActiveDoc());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetDocument(), imported);
  EXPECT_TRUE(back->IsRunning());
  EXPECT_TRUE(back->HasResults());
  EXPECT_EQ(SectionValues(imported), values);
  double lo0, hi0, lo1, hi1;
  part->GetResultRange(&lo0, &hi0);
  back->GetResultRange(&lo1, &hi1);
  EXPECT_EQ(lo1, lo0);
  EXPECT_EQ(hi1, hi0);
  ASSERT_TRUE(vdExportResultsTo(*app, dir.filePath("b.vdx")));
  const QByteArray a = Bytes(dir.filePath("a.vdx")), b = Bytes(dir.filePath("b.vdx"));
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
  EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();
  app.reset();
  vdDialog::SetModalRunner(previous);
}

}  // namespace
