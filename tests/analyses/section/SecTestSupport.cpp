/*
 * Section faces are flattened into plain lists, and the tools are driven either on a bare document
 * or inside the whole program. In the fixture OpenDocument comes first, then the derived class
 * adds its tools, then ActivateDocument; with RunningApp, Start has to come before any export
 * because it creates the program. The fatal assertions leave only the function they stand in, so a
 * caller that must not go on has to check for the failure itself.
 */
#include "SecTestSupport.h"

#include <QFile>
#include <QLineEdit>

#include "../thickness/tckTestSupport.h"
#include "common/vdMultiProgressIndicator.h"
#include "common/vdProgressRun.h"
#include "dialogs/vdCreateSectionPlaneDlg.h"
#include "document/vdExchangeCommands.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdPanelDlgSectionPlane.h"
#include "sections/rwtklSectionFace.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace sectest {

std::vector<rwtklLibFacet*> SectionFacets(rwtklHandle h) {
  std::vector<rwtklLibFacet*> out;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b)
    for (int f = 0; f < rwtklGetBody(h, b)->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = rwtklGetBody(h, b)->GetSectionFace(f);
      for (int t = 0; t < face->GetFacetCount(); ++t) out.push_back(face->GetFacet(t));
    }
  return out;
}

std::vector<LoopEdge> LoopEdges(rwtklHandle h) {
  std::vector<LoopEdge> out;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      // A null loop adds nothing, and the number comes from the caller, so the first inner loop is
      // 1 even when the face has no outer loop.
      const auto add = [&](rwtklLoop* loop, int number) {
        for (int e = 0; loop && e < loop->GetEdgeCount(); ++e)
          out.push_back({loop->GetEdge(e), face, b, f, number});
      };
      add(face->GetOuterLoop(), 0);
      for (int k = 0; k < face->GetInnerLoopCount(); ++k) add(face->GetInnerLoop(k), k + 1);
    }
  }
  return out;
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  // An empty file and an unreadable one answer alike, so two equal results prove something only if
  // they are not empty.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TypePlane(vdPanelDlgSectionPlane* panel, int mode, const QString& point1) {
  vdCreateSectionPlaneDlg* dlg = panel->GetCreatePlaneDlg();
  panel->OnChange();
  dlg->SelectMode(mode);
  dlg->OnPlaneModeChanged(mode);
  // The text goes in after the mode change, so nothing that change does to the fields can
  // overwrite it.
  dlg->GetEdit(0)->setText(point1);
  return dlg->OnOk();
}

void ToolTest::SetUp() {
  vdtest::EnsureApp();
  ASSERT_TRUE(dir.isValid());
}

void ToolTest::TearDown() {
  // The registry goes before the document, because its tools were given parts of that document.
  tools.reset();
  doc.reset();
}

void ToolTest::OpenDocument(const vdtest::Part& model, const QString& fileName) {
  const QString path = dir.filePath(fileName);
  ASSERT_TRUE(vdtest::WriteVdFile(model, path.toStdString()));
  doc = std::make_unique<CTarvixDoc>();
  ASSERT_TRUE(doc->OnOpenDocument(path));
  tools = std::make_unique<vdToolRegistry>(&host);
}

void ToolTest::ActivateDocument() {
  tools->AddToolDocs(doc.get());
  host.activeDoc = doc.get();
}

RunningApp::RunningApp() {
  vdtest::EnsureApp();
  CTarvixApp::SetSplashDelay(0);
}

RunningApp::~RunningApp() {
  // The program ends while the cancelling runner is still installed, so a dialog raised on the way
  // out waits for nobody. The flag keeps an object that never got that far in Start from
  // installing an empty runner.
  app.reset();
  if (m_runnerSet) vdDialog::SetModalRunner(m_previous);
}

void RunningApp::Start(int command, const QString& toolName) {
  ASSERT_TRUE(m_dir.isValid());
  // Set before the program is constructed, so dialogs raised during its start are cancelled as
  // well.
  m_previous = vdDialog::SetModalRunner([](vdDialog&) { return 2; });
  m_runnerSet = true;
  messages = std::make_unique<vdMessageRecorder>();
  const QString model = m_dir.filePath("plate.vd");
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakePlate(40.0, 30.0, 2.5), model.toStdString()));
  app = std::make_unique<CTarvixApp>(QStringList{model});
  ASSERT_TRUE(app->InitInstance());
  source = app->GetActiveDoc();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(app->OnCommand(command));
  tool = app->GetActiveTool();
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetName(), toolName);
  part = tool->GetActiveDoc();
  ASSERT_NE(part, nullptr);
}

void RunningApp::ExportAndImport(const QString& fileName, pmMetaDoc** imported) {
  *imported = nullptr;
  // The caller's pointer is null by now and is filled last, so it stays null when a fatal
  // assertion below fails.
  Export(fileName);
  ASSERT_TRUE(app->OpenDocumentFile(m_dir.filePath(fileName)));
  CTarvixDoc* document = app->GetActiveDoc();
  ASSERT_NE(document, source);
  ASSERT_EQ(app->GetActiveTool(), tool);
  pmMetaDoc* back = tool->GetActiveDoc();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetDocument(), document);
  EXPECT_TRUE(back->IsRunning());
  EXPECT_TRUE(back->HasResults());
  *imported = back;
}

void RunningApp::Export(const QString& fileName) {
  ASSERT_TRUE(vdExportResultsTo(*app, m_dir.filePath(fileName)));
}

int ApplyCancellingInSecondStage(vdPanelDlgSectionPlane* panel, const std::function<void()>& prepare) {
  tcktest::WindowLog log;
  log.onPump = [](tcktest::WindowLog& l) {
    if (l.run && l.texts[vdMultiProgressIndicator::kFirstLeft] == vdLoadString(61528)) l.run->Cancel();
  };
  {
    // The log is declared outside this block because the window object refers to it. Windows made
    // by prepare count too, since it runs inside the block.
    tcktest::ScopedProgressWindow windows(log);
    vdMultiProgressIndicator::SetProgressEnabled(true);
    if (prepare) prepare();
    panel->Apply();
  }
  return log.created;
}

void ExpectSameRange(pmMetaDoc* a, pmMetaDoc* b) {
  double lo0, hi0, lo1, hi1;
  a->GetResultRange(&lo0, &hi0);
  b->GetResultRange(&lo1, &hi1);
  // The ends are compared exactly, without a tolerance, so a range that was rounded on its way
  // through a file fails.
  EXPECT_EQ(lo1, lo0);
  EXPECT_EQ(hi1, hi0);
}

}  // namespace sectest
