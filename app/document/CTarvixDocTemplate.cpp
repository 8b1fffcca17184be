#include "document/CTarvixDocTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include "CTarvixView.h"
#include "cad/vdICadSys.h"
#include "common/vdPath.h"
#include "document/CTarvixDoc.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {

bool SamePath(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

CChildFrame* FrameOf(CTarvixApp& app, const CTarvixDoc* doc) {
  if (!app.GetMainFrame()) return nullptr;
  for (CChildFrame* frame : app.GetMainFrame()->GetChildFrames())
    if (frame->GetDocument() == doc) return frame;
  return nullptr;
}

// The program's document road is in place from the start: main() needs no call of its own.
// Safe before the application exists (the hooks are plain function records).
const bool g_hooksInstalled = (CTarvixDocTemplate::InstallHooks(), true);

// Closes a document whose frame is gone (or never existed), unless the frame's close handler
// already did.
void CloseIfAlive(CTarvixDoc* doc) {
  if (CTarvixDoc::IsDocument(doc)) doc->OnCloseDocument();
}

// The origin of a request through the application's open-document hook. Only the first request
// naming the command line's (or the batch run's) file is that hand-over; the same path asked for
// later in the run (the recent-file list, a repeated request) is the user's own open, and a file
// the user opened is never removed, even when a tessellator wrote it again under the same name.
vdOpenOrigin RequestOrigin(CTarvixApp& app, const QString& path) {
  const vdOpenOrigin origin = CTarvixDocTemplate::OriginOf(app, path);
  if (origin == vdOpenOrigin::UserOpened) return origin;
  static const char* const kHandOverRequested = "vdHandOverRequested";
  if (app.property(kHandOverRequested).toBool()) return vdOpenOrigin::UserOpened;
  app.setProperty(kHandOverRequested, true);
  return origin;
}

}  // namespace

bool CTarvixDocTemplate::IsReadable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QFileDevice::Permissions read =
      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  return (file.permissions() & read) != 0;
}

CTarvixDoc* CTarvixDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible, vdOpenOrigin origin) {
  (void)makeVisible;  // document windows are always shown; batch runs keep the main window hidden
  CTarvixDoc* doc = new CTarvixDoc();
  CTarvixApp* app = vdGetApp();
  CChildFrame* frame = nullptr;
  if (app && app->GetMainFrame()) {
    // The frame makes its splitter, the form view and the 3-D view now, before anything is read;
    // it shows 61700 itself when it cannot.
    frame = app->GetMainFrame()->CreateChildFrame(doc);
    if (!frame) {
      delete doc;
      return nullptr;
    }
  }
  doc->SetOpenOrigin(origin);
  const bool ok = path.isEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
  if (!ok) {
    if (frame) delete frame;  // its close handler closes and deletes the document
    CloseIfAlive(doc);
    return nullptr;
  }
  if (path.isEmpty()) doc->SetTitle(QStringLiteral("Untitled"));
  return doc;
}

vdOpenOrigin CTarvixDocTemplate::OriginOf(const CTarvixApp& app, const QString& path) {
  const CTarvixAppArgs& args = app.GetAutomationData();
  if (args.Batch() && SamePath(path, args.InputPath())) return vdOpenOrigin::BatchRun;
  if (args.Batch() && SamePath(path, args.FileName())) return vdOpenOrigin::BatchRun;
  if (SamePath(path, args.FileName())) return vdOpenOrigin::CommandLine;
  return vdOpenOrigin::UserOpened;
}

CTarvixDoc* CTarvixDocTemplate::OpenRequest(CTarvixApp& app, const QString& path, vdOpenOrigin origin) {
  const vdPath parts(path);
  const QString extension = parts.GetExtension().toLower();
  if (extension == QLatin1String(".vdx") || extension == QLatin1String(".vdr")) app.SetImportMode(true);

  const QFileInfo info(path);
  if (!info.exists()) {
    vdMessageBoxId(61550, vdMB_OK | vdMB_ICONERROR);
    app.SetImportMode(false);
    return nullptr;
  }
  // A folder, a pipe or a device is no model file; opening a pipe would even wait for a writer.
  if (!info.isFile() || !IsReadable(path)) {
    vdMessageBoxId(61551, vdMB_OK | vdMB_ICONERROR);
    app.SetImportMode(false);
    return nullptr;
  }

  // A document already open under the path is activated, not read again.
  for (CTarvixDoc* open : CTarvixDoc::GetDocuments()) {
    if (!SamePath(open->GetPathName(), path)) continue;
    if (CChildFrame* frame = FrameOf(app, open)) app.ActivateChildFrame(frame);
    app.SetImportMode(false);
    return open;
  }

  CTarvixDoc* doc = OpenDocumentFile(path, true, origin);
  app.SetImportMode(false);
  if (!doc) return nullptr;
  QString title = path;
  CTarvixApp::GetFileTitle(&title);
  doc->SetTitle(title);
  if (CChildFrame* frame = FrameOf(app, doc)) frame->setWindowTitle(title);
  app.UpdateCaption();
  if (CMainFrame* main = app.GetMainFrame()) {
    // The model's CAD-system adapter may adjust the main menu before the menu bar is redrawn.
    CTarvixView* view = app.GetActive3DView();
    if (vdICadSys* adapter = view ? view->GetCadSys() : nullptr) adapter->AdjustMenu(main->GetCurrentMenu());
    main->DrawMenuBar();
  }
  return doc;
}

void CTarvixDocTemplate::OnFileOpen(CTarvixApp& app) {
  if (app.HasActiveTool()) return;
  vdFileDialogRequest request;
  request.open = true;
  request.defaultExtension = QStringLiteral("vd");
  request.filter = QStringLiteral("Vandrel (*.vd)");
  // Hide the read-only box; path and file must exist (the framework's flag values).
  request.flags = 0x00000004 | 0x00000800 | 0x00001000;
  QString path;
  if (!vdRunPlatformFileDialog(request, &path)) return;
  if (QFileInfo(path).suffix().compare(QLatin1String("vd"), Qt::CaseInsensitive) != 0) {
    vdMessageBoxId(61695, vdMB_OK | vdMB_ICONERROR);
    return;
  }
  OpenRequest(app, path, vdOpenOrigin::UserOpened);
}

void CTarvixDocTemplate::OnFileNew(CTarvixApp& /*app*/) { OpenDocumentFile(QString(), true); }

void CTarvixDocTemplate::InstallHooks() {
  // The exchange-file commands install their own hooks; keep them.
  CTarvixApp::DocumentHooks hooks = CTarvixApp::SetDocumentHooks({});
  hooks.openDocumentFile = [](CTarvixApp& app, const QString& path) {
    return OpenRequest(app, path, RequestOrigin(app, path)) != nullptr;
  };
  hooks.fileOpen = [](CTarvixApp& app) { OnFileOpen(app); };
  hooks.fileNew = [](CTarvixApp& app) { OnFileNew(app); };
  CTarvixApp::SetDocumentHooks(std::move(hooks));
  CChildFrame::SetCloseDocumentHandler([](CTarvixDoc* doc) { CloseIfAlive(doc); });
}
