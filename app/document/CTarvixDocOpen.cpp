// The open road of CTarvixDoc: OnOpenDocument and the second-model load of the gap analysis.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "CTarvixView.h"
#include "IPlexaScene.h"
#include "common/vdDebugLog.h"
#include "common/vdWaitCursor.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdOpenPartNotifyDlg.h"
#include "document/CTarvixDoc.h"
#include "document/ModelLoader.h"
#include "document/vdExchangeCommands.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {

CTarvixDoc::ImportPrepareFn& ImportPreparer() {
  static CTarvixDoc::ImportPrepareFn preparer;
  return preparer;
}

}  // namespace

CTarvixDoc::ImportPrepareFn CTarvixDoc::SetImportPreparer(ImportPrepareFn preparer) {
  ImportPrepareFn old = std::move(ImportPreparer());
  ImportPreparer() = std::move(preparer);
  return old;
}

bool CTarvixDoc::OnOpenDocument(const QString& path) {
  vdWaitCursor wait;
  // The framework's own open step: the file must open for reading. Only regular files: opening
  // a pipe would wait for a writer.
  if (!QFileInfo(path).isFile()) return false;
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
  }
  const int64_t start = vdNowSeconds();
  vdLogOpen(path);
  vdLogWrite(QStringLiteral("Begin Loading Document"));

  CTarvixApp* app = vdGetApp();
  const bool importMode = app && app->GetImportMode();
  const bool batch = app && app->IsBatchMode();
  QString cadName;
  QString cadVersion;
  QString convertedCopy;
  if (importMode) {
    if (!ImportPreparer()) {
      vdMessageBoxId(61694, vdMB_OK | vdMB_ICONERROR);
      return false;
    }
    if (!ImportPreparer()(path, &cadName, &cadVersion, &convertedCopy)) {
      if (!convertedCopy.isEmpty()) vdRemoveConvertedCopy(convertedCopy);
      return false;
    }
  } else {
    // Mesh files carry no header: the document keeps its default one.
    if (QFileInfo(path).suffix().compare(QLatin1String("stl"), Qt::CaseInsensitive) != 0)
      ReadModelHeader(path);
    cadName = QString::fromLatin1(m_header.GetCadName().c_str());
    cadVersion = QString::fromLatin1(m_header.GetCadVersion().c_str());
  }

  vdLogWriteText(QStringLiteral("Cad System"), cadName);
  CTarvixView* view = app ? app->GetActive3DView() : nullptr;
  if (view) {
    view->SetCadSystem(cadName);
    view->RedrawScene(0);
  }

  // The loading notice, outside batch and import mode; the main window waits meanwhile. A
  // document opened without a main window (a tool of its own, a test) loads without notice.
  vdOpenPartNotifyDlg& notice = vdOpenPartNotifyDlg::Instance();
  QWidget* mainWindow = app ? app->GetMainFrame() : nullptr;
  m_noticeShown = false;
  if (!importMode && !batch && mainWindow) {
    notice.ShowModeless(mainWindow);
    m_noticeShown = notice.HasWindow();
    if (m_noticeShown) {
      if (mainWindow) mainWindow->setEnabled(false);
      // The notice is a child of the main window: it stays usable while its parent is not.
      notice.GetWindow()->setEnabled(true);
    }
    m_loadStep = 0;
  }

  if (app) app->AddToolDocs(this);

  m_loader = std::make_unique<ModelLoader>();
  m_loader->SetImportMode(importMode);
  m_loader->SetDisplayMeshHandler([this] { BuildDisplayMesh(); });
  m_loader->SetSceneBuiltHandler(&CTarvixDoc::UpdateActiveViewPlaneBox);
  if (m_noticeShown) m_loader->SetProgress([this](long long total) { return StepLoadProgress(total); });
  // An upgraded copy of an old exchange file is read in its place.
  const bool loaded = m_loader->Load(convertedCopy.isEmpty() ? path : convertedCopy, GetSession(), m_modelScene);
  // The reader takes no more progress steps for this document.
  m_loader->SetProgress(nullptr);

  if (m_noticeShown) {
    if (mainWindow) mainWindow->setEnabled(true);
    notice.DestroyWindow();
    m_noticeShown = false;
  }
  if (loaded) {
    m_loader->AddBoxesToScene(m_boundsScene);
    UpdateAllViews();
    SetPathName(path);
    if (app) app->AddToRecentFileList(path);
    vdRemoveHandOverFile(path, m_origin, importMode, m_header);
    CountFacets();
    // Looked up again: the events handled during the load may have changed the active view.
    if (CTarvixView* active = app ? app->GetActive3DView() : nullptr) active->CreateAnimation(m_facetCount);
  }
  if (app) app->SetImportMode(false);
  if (!convertedCopy.isEmpty()) vdRemoveConvertedCopy(convertedCopy);

  vdLogWriteDuration(QStringLiteral("Total Loading Time"), start, vdNowSeconds());
  vdLogWrite(QStringLiteral("End Loading Document"));
  return loaded;
}

bool CTarvixDoc::LoadSecondModel(const QString& path) {
  if (!m_loader) {
    m_loader = std::make_unique<ModelLoader>();
    m_loader->SetDisplayMeshHandler([this] { BuildDisplayMesh(); });
    m_loader->SetSceneBuiltHandler(&CTarvixDoc::UpdateActiveViewPlaneBox);
  }
  const int before = rwtklGetBodyCount(GetSession());
  std::vector<rwtklLibBody*>& compare = m_loader->GetCompareBodies();
  compare.clear();
  for (int i = 0; i < before; ++i) compare.push_back(rwtklGetBody(GetSession(), i));

  // No notice: the read never stops early, and the file stays where it is.
  m_loader->SetProgress(nullptr);
  m_loader->SetImportMode(false);
  const bool loaded = m_loader->Load(path, GetSession(), m_modelScene);

  double box[6];
  if (m_modelScene && m_boundsScene && m_modelScene->GetBoundingBox(box)) m_boundsScene->AddBoundingBox(box);
  std::vector<rwtklLibBody*>& reference = m_loader->GetReferenceBodies();
  reference.clear();
  // A part that was not read completely is no reference part: the bodies made before the error
  // stay in the session, but the gap analysis must not run on them.
  const int after = loaded ? rwtklGetBodyCount(GetSession()) : before;
  for (int i = before; i < after; ++i) reference.push_back(rwtklGetBody(GetSession(), i));
  UpdateAllViews();
  return loaded;
}

void CTarvixDoc::UpdateActiveViewPlaneBox() {
  CTarvixApp* app = vdGetApp();
  if (CTarvixView* view = app ? app->GetActive3DView() : nullptr) view->UpdatePlaneWidgetBox();
}
