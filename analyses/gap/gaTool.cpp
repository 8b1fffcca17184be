/*
 * Takes a gap run from its command to a started analysis and gives the critical-region list what
 * it needs of the application. RunCommand leads to Run, which shows the file dialog unless dialogs
 * are suppressed; OpenModels then stores the two paths, opens the compare document, loads the
 * reference into it and returns the part on which Run starts the analysis. The title getters read
 * those same stored paths, so after a failed attempt they name the files of that attempt. The
 * region host keeps only a pointer to the tool and looks up the active part or view at each call.
 */
#include "gap/gaTool.h"

#include <QApplication>
#include <QCoreApplication>

#include "CTarvixView.h"
#include "common/vdPath.h"
#include "common/vdWaitCursor.h"
#include "dialogs/vdOpenGapFilesDlg.h"
#include "display/vdGLRegionPainter.h"
#include "document/CTarvixDoc.h"
#include "frames/vdMainWindowLookup.h"
#include "frames/vdSplitterWnd.h"
#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "gap/gaDoc.h"
#include "panels/vdICriticalPanelFormView.h"
#include "regions/vdICriticalRegionList.h"
#include "regions/vdIRegionHost.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdAnalysisTools.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

// What the gap region list needs of the application: the active gap part's reference bodies.
class gaRegionHost : public vdIRegionHost {
 public:
  explicit gaRegionHost(gaTool* tool) : m_tool(tool) {}
  rwtklHandle GetSession() override {
    pmMetaDoc* part = m_tool->GetActiveDoc();
    CTarvixDoc* doc = part ? part->GetDocument() : nullptr;
    return doc ? doc->GetSession() : nullptr;
  }
  // With no active part, or one of another type, the cast gives null and the list is empty, so a
  // search over it finds no candidates.
  std::vector<rwtklLibBody*> GetReferenceBodies() override {
    auto* part = dynamic_cast<gaDoc*>(m_tool->GetActiveDoc());
    return part ? part->GetReferenceBodies() : std::vector<rwtklLibBody*>();
  }
  bool IsToolRunning() override { return m_tool->IsRunning(); }
  bool GetShowCap() override {
    CTarvixView* view = ActiveView();
    return view && view->IsShowCap();
  }
  vdIRegionPainter* GetPainter() override {
    return CTarvixView::IsGlAvailable() ? vdGLRegionPainter::Get() : nullptr;
  }
  void RedrawView() override {
    if (CTarvixView* view = ActiveView()) view->repaint();
  }

 private:
  // Null when the tool has no host or the host reports no active view; the callers above then
  // answer false for the cap flag or skip the repaint.
  CTarvixView* ActiveView() const {
    pmMetaHost* host = m_tool->GetApp();
    CTarvixView* view = nullptr;
    if (!host || !host->GetActiveView(&view)) return nullptr;
    return view;
  }
  gaTool* m_tool;
};

}  // namespace

// The host is built in the initialiser list because the region list receives its raw pointer in
// the body. The destructor deletes the list in its own body, before the members go, so the list
// never outlives its host.
gaTool::gaTool(pmMetaHost* app)
    : pmMetaTool(app), m_regionHost(std::make_unique<gaRegionHost>(this)) {
  vdCreateCriticalRegionList(&m_regionList, vdKindGap, m_regionHost.get());
}

gaTool::~gaTool() {
  // The QPointer reads null once the main window has deleted the dialog, and deleting null does
  // nothing, so the dialog is not deleted twice.
  delete m_dialog.data();
  if (m_regionList) m_regionList->Clear();
  vdDeleteCriticalRegionList(&m_regionList, vdKindGap);
}

vdOpenGapFilesDlg* gaTool::GetFilesDialog() {
  // A widget needs a QApplication. Under a plain QCoreApplication, or with no application object,
  // nothing is made and the null result ends Run just as a cancelled dialog does.
  if (!m_dialog && qobject_cast<QApplication*>(QCoreApplication::instance()))
    m_dialog = new vdOpenGapFilesDlg(vdFindMainWindow());
  return m_dialog.data();
}

QString gaTool::GetName() { return QStringLiteral("Gap Analysis ..."); }

void gaTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::GapAnalysisRun) Run();
}

pmMetaDoc* gaTool::CreateToolDoc(CTarvixDoc* doc) { return AddToolDoc(new gaDoc(this, doc)); }

vdICriticalPanelFormView* gaTool::GetCriticalPanel(CChildFrame* frame) {
  vdSplitterWnd* splitter = frame ? frame->GetSplitter() : nullptr;
  return splitter ? dynamic_cast<vdICriticalPanelFormView*>(splitter->GetView(GetCriticalPanelIndex())) : nullptr;
}

int gaTool::GetCriticalPanelIndex() { return 5; }

void gaTool::GetAreaLabel(QString* label) {
  if (label)
    *label = vdLoadString(61666) + QStringLiteral(" (sq. ") + vdGetModelUnitName() + QStringLiteral(")");
}

void gaTool::GetReferenceTitle(QString* title) {
  if (title) *title = vdPath(m_referencePath).GetFileName();
}

void gaTool::GetCompareTitle(QString* title) {
  if (title) *title = vdPath(m_comparePath).GetFileName();
}

void gaTool::Run() {
  // The gap analysis needs no open document (it opens its own), only one run per document.
  pmMetaDoc* active = GetActiveDoc();
  if (active && active->IsRunning()) {
    vdMessageBoxId(kAlreadyRunning);
    return;
  }
  CTarvixApp* app = vdGetApp();
  const bool noDialogs = app && app->GetAutomationData().NoModalDialogs();
  if (!noDialogs) {
    vdOpenGapFilesDlg* dialog = GetFilesDialog();
    if (!dialog || dialog->DoModal() != 1) return;
  }
  if (gaDoc* part = OpenModels()) part->StartAnalysis();
}

gaDoc* gaTool::OpenModels() {
  vdWaitCursor wait;
  CTarvixApp* app = vdGetApp();
  if (!app) return nullptr;
  double minDeviation = 0.0;
  if (app->GetGapCommand()) {
    m_referencePath = app->GetAutomationData().ReferencePath();
    m_comparePath = app->GetAutomationData().ComparePath();
    // Both paths are needed before any document opens.
    if (m_referencePath.isEmpty()) {
      vdMessageBoxId(kReferenceEmpty);
      return nullptr;
    }
    if (m_comparePath.isEmpty()) {
      vdMessageBoxId(kCompareEmpty);
      return nullptr;
    }
  } else {
    // With dialogs suppressed outside gap-command mode, Run has made no dialog, so the run ends
    // here unless an earlier call left one; that one is then asked for its paths.
    if (!m_dialog) return nullptr;
    m_dialog->GetFilePaths(&m_referencePath, &m_comparePath);
    minDeviation = m_dialog->GetMinDeviation();
  }
  if (!app->OpenDocumentFile(m_comparePath)) return nullptr;
  CTarvixDoc* doc = app->GetActiveDoc();
  auto* part = doc ? dynamic_cast<gaDoc*>(FindDoc(doc)) : nullptr;
  if (!part) return nullptr;
  // GetFileTitle works in place, so it gets a copy; m_referencePath must stay intact for
  // LoadSecondModel below.
  QString title = m_referencePath;
  CTarvixApp::GetFileTitle(&title);
  doc->SetTitle(title);
  if (CMainFrame* main = app->GetMainFrame())
    for (CChildFrame* frame : main->GetChildFrames())
      if (frame->GetDocument() == doc) frame->setWindowTitle(title);
  // Set before the part is returned, so the value is in place when Run starts the analysis.
  // Gap-command mode leaves it at 0.0.
  part->SetMinimumDeviation(minDeviation);
  // The bodies are examined only after a successful load; a file that loads but yields no
  // reference bodies ends the run too.
  if (!doc->LoadSecondModel(m_referencePath) || part->GetReferenceBodies().empty()) {
    // The loader has given its message; the compare document has no analysis to show.
    part->ResetAnalysis();
    return nullptr;
  }
  return part;
}
