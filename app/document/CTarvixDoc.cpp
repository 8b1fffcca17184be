/*
 * Sets up and tears down a document with its scenes and toolkit session, and provides the smaller
 * services around it: header reading, facet counting, load progress and tab calls passed on to the
 * active window. A registry shared by the documents lists each one from the end of its constructor
 * to the start of its destructor, so a pointer can be tested before use. Closing goes through the
 * tools, the frames and the log before the deletion, because the earlier steps still need a live
 * document.
 */
#include "document/CTarvixDoc.h"

#include <QFile>
#include <algorithm>

#include "CNativeFormView.h"
#include "CTarvixView.h"
#include "IPlexaApi.h"
#include "IPlexaScene.h"
#include "PlexaInit.h"
#include "common/vdDebugLog.h"
#include "common/vdPath.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdOpenPartNotifyDlg.h"
#include "document/ModelLoader.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"

namespace {

// A local static is built on the first call, so the list is ready whichever caller comes first.
std::vector<CTarvixDoc*>& Documents() {
  static std::vector<CTarvixDoc*> documents;
  return documents;
}

}  // namespace

CTarvixDoc::CTarvixDoc() {
  // If this fails the document is still created, with both scene pointers null; code that uses the
  // scenes has to test them, as AddSceneBox does.
  if (PlexaInit(&m_plexa) == PLX_OK && m_plexa) {
    m_modelScene = m_plexa->CreateScene();
    m_boundsScene = m_plexa->CreateScene();
  }
  rwtklCreateSession(&m_session);
  CreateDisplayParts();
  Documents().push_back(this);
}

CTarvixDoc::~CTarvixDoc() {
  std::vector<CTarvixDoc*>& docs = Documents();
  docs.erase(std::remove(docs.begin(), docs.end(), this), docs.end());
  delete m_modelScene;
  m_modelScene = nullptr;
  delete m_boundsScene;
  m_boundsScene = nullptr;
  // The loader's body lists hold raw pointers to bodies of the session, so the loader goes before
  // the session is destroyed.
  m_loader.reset();
  rwtklDestroySession(&m_session);
  DestroyDisplayParts();
}

const std::vector<CTarvixDoc*>& CTarvixDoc::GetDocuments() { return Documents(); }

// Only addresses are compared and doc is never dereferenced, so a pointer to a deleted document
// may be asked about. A newer document at the same address would also answer true.
bool CTarvixDoc::IsDocument(const CTarvixDoc* doc) {
  const std::vector<CTarvixDoc*>& docs = Documents();
  return doc && std::find(docs.begin(), docs.end(), doc) != docs.end();
}

bool CTarvixDoc::OnNewDocument() {
  if (CTarvixApp* app = vdGetApp()) app->AddToolDocs(this);
  return true;
}

void CTarvixDoc::OnCloseDocument() {
  CTarvixApp* app = vdGetApp();
  if (app) app->RemoveToolDocs(this);
  // A frame that still shows the document (it was closed from elsewhere) lets go of it: the
  // pointer is about to dangle.
  if (app && app->GetMainFrame())
    for (CChildFrame* frame : app->GetMainFrame()->GetChildFrames())
      if (frame->GetDocument() == this) frame->SetDocument(nullptr);
  vdLogWrite(QStringLiteral("Closing Document"));
  vdLogClose();
  // The document must have been created with new, and no member may be touched after this line.
  delete this;
}

QString CTarvixDoc::GetModelName() const { return vdPath(m_pathName).GetName(); }

void CTarvixDoc::ReadModelHeader(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  // Behind the 15-byte version text and the 10-byte start marker.
  if (!file.seek(25)) return;
  const QByteArray bytes = file.read(static_cast<qint64>(vdModelHeader::kSize));
  // A short read means the file ends inside the header. FromBytes receives a pointer without a
  // length, so the size has to be settled first.
  if (bytes.size() != static_cast<int>(vdModelHeader::kSize)) return;
  m_header = vdModelHeader::FromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()));
}

void CTarvixDoc::CountFacets() {
  // Summed in 64 bits so that the limit below sees the true total: two models of 1.5 billion
  // facets give 3 billion, stored as 2147483647.
  long long count = 0;
  const int bodies = rwtklGetBodyCount(GetSession());
  for (int i = 0; i < bodies; ++i) {
    rwtklLibBody* body = rwtklGetBody(GetSession(), i);
    if (!body) continue;
    const int faces = body->GetFaceCount();
    for (int j = 0; j < faces; ++j) count += body->GetFace(j)->GetFacetCount();
  }
  // Facet ids are ints: a session never holds more than INT_MAX facets from one file, but two
  // models together might; the count saturates rather than wraps.
  m_facetCount = static_cast<int>(std::min<long long>(count, 0x7fffffff));
}

void CTarvixDoc::AddSceneBox(const double* box) {
  if (!box) return;
  if (m_modelScene) m_modelScene->AddBoundingBox(box);
  if (m_boundsScene) m_boundsScene->AddBoundingBox(box);
}

void CTarvixDoc::UpdateAllViews() {
  CTarvixApp* app = vdGetApp();
  if (!app) return;
  for (CTarvixView* view : app->GetDocumentViews(this))
    if (view) view->update();
}

// The first test also keeps a zero total away from the division. The result is cut, not rounded:
// step 1 of 3 gives 33 and step 299 of 300 gives 99, so 100 appears only when the step reaches the
// total.
int CTarvixDoc::LoadProgressPercent(long long step, long long total) {
  if (total < 1 || step < 1) return 0;
  if (step >= total) return 100;
  // Totals reach 2^62 (faces x bodies of int32 counts): step * 100 needs more than 64 bits.
  return static_cast<int>(static_cast<__int128>(step) * 100 / total);
}

bool CTarvixDoc::StepLoadProgress(long long total) {
  ++m_loadStep;
  vdOpenPartNotifyDlg& notice = vdOpenPartNotifyDlg::Instance();
  notice.SetPos(LoadProgressPercent(m_loadStep, total));
  // Must come before the visibility test: a click on Cancel is handled here, and the hidden notice
  // is how it becomes known.
  notice.PumpMessages();
  if (notice.IsWindowVisible()) return true;
  m_loadStep = 0;
  return false;
}

// The lookup goes through the application's active child frame and does not use this document, so
// the tab changes in whichever window is active. A missing application, frame or form view each
// ends in 0.
int CTarvixDoc::SelectPanelTab(int tab) {
  CTarvixApp* app = vdGetApp();
  CChildFrame* frame = app ? app->GetActiveChildFrame() : nullptr;
  CNativeFormView* form = frame ? frame->GetNativeFormView() : nullptr;
  if (!form) return 0;
  const int result = form->SelectPanelTab(tab);
  // repaint draws before it returns, where update would wait for the event loop.
  form->repaint();
  return result;
}

int CTarvixDoc::AddPanelTab(QWidget* panel, int index, const QString& caption) {
  CTarvixApp* app = vdGetApp();
  CChildFrame* frame = app ? app->GetActiveChildFrame() : nullptr;
  CNativeFormView* form = frame ? frame->GetNativeFormView() : nullptr;
  if (!form) return 0;
  const int result = form->InsertPanelTab(panel, index, caption);
  form->repaint();
  return result;
}

int CTarvixDoc::RemovePanelTab(int index) {
  CTarvixApp* app = vdGetApp();
  CChildFrame* frame = app ? app->GetActiveChildFrame() : nullptr;
  CNativeFormView* form = frame ? frame->GetNativeFormView() : nullptr;
  if (!form) return 0;
  const int result = form->RemovePanelTab(index);
  form->repaint();
  return result;
}

void CTarvixDoc::ShowReportManager() {
  if (CTarvixApp* app = vdGetApp()) app->RunReportManager(this);
}

double vdDotProduct(const float* a, const float* b) {
  // The sum is rounded to float before it is widened. Widening the factors first would change the
  // last digits and could tip a comparison that lies close to its limit.
  const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return static_cast<double>(dot);
}
