/*
 * Stands in for the application around the code under test: commands are written as short words
 * into a log, and queries are answered from plain fields. Documents, views, frames and panels are
 * bare addresses inside static byte blocks, so they can be compared and numbered without real
 * objects behind them. The number recovered from an address goes into the log text, so redrawing
 * view 2 is logged as "redraw-view2". Activation sets the document, frame and view fields
 * together, and taking the log empties it for the next check.
 */
#include "framework/pmFakeHost.h"

#include <cstring>

namespace {

// Token indices run from 0 to 7; the range is not checked when a token is made, and IndexOf only
// recognises addresses inside it.
constexpr int kTokens = 8;
// One block per kind, so that tokens of different kinds never share an address.
char g_docs[kTokens];
char g_views[kTokens];
char g_frames[kTokens];
char g_criticalPanels[kTokens];
char g_panelStacks[kTokens];

// The returned pointer is an identity only. No T lives at that address, so it must never be
// dereferenced.
template <typename T>
T* Token(char* block, int index) {
  return reinterpret_cast<T*>(block + index);
}

std::string Name(const char* kind, const void* token) {
  return std::string(kind) + std::to_string(pmFakeHost::IndexOf(token));
}

}  // namespace

CTarvixDoc* pmFakeHost::Doc(int index) { return Token<CTarvixDoc>(g_docs, index); }
CTarvixView* pmFakeHost::View(int index) { return Token<CTarvixView>(g_views, index); }
CChildFrame* pmFakeHost::Frame(int index) { return Token<CChildFrame>(g_frames, index); }
vdICriticalPanelFormView* pmFakeHost::CriticalPanel(int index) {
  return Token<vdICriticalPanelFormView>(g_criticalPanels, index);
}
vdICollapsiblePanel* pmFakeHost::PanelStack(int index) {
  return Token<vdICollapsiblePanel>(g_panelStacks, index);
}

// The position is relative to whichever block holds the address, so Doc(2) and View(2) both give 2
// and the kind must come from the log word. Null or a foreign pointer gives -1, which logs as for
// example "redraw-view-1".
int pmFakeHost::IndexOf(const void* token) {
  const char* p = static_cast<const char*>(token);
  for (const char* block : {g_docs, g_views, g_frames, g_criticalPanels, g_panelStacks}) {
    if (p >= block && p < block + kTokens) return static_cast<int>(p - block);
  }
  return -1;
}

// The frame takes the document's index, so Doc(3) brings Frame(3); doc must therefore come from
// Doc(). The first view becomes the active 3D view, and an empty list leaves the document active
// without a view.
void pmFakeHost::Activate(CTarvixDoc* doc, std::vector<CTarvixView*> docViews) {
  activeDoc = doc;
  activeFrame = Frame(IndexOf(doc));
  views[doc] = docViews;
  hasActiveView = !docViews.empty();
  activeView3d = docViews.empty() ? nullptr : docViews.front();
}

// The views and sessions maps stay filled, so a document can still be queried after it is no
// longer active.
void pmFakeHost::DeactivateAll() {
  activeDoc = nullptr;
  activeFrame = nullptr;
  hasActiveView = false;
  activeView3d = nullptr;
}

std::string pmFakeHost::TakeLog() {
  std::string text;
  for (const std::string& entry : log) {
    if (!text.empty()) text += ' ';
    text += entry;
  }
  log.clear();
  return text;
}

CTarvixDoc* pmFakeHost::GetActiveDoc() { return activeDoc; }

// The flag and the pointer are separate fields: true with a null view is possible when they are
// set individually.
bool pmFakeHost::GetActiveView(CTarvixView** view3d) {
  *view3d = hasActiveView ? activeView3d : nullptr;
  return hasActiveView;
}

std::vector<CTarvixView*> pmFakeHost::GetDocumentViews(CTarvixDoc* doc) {
  auto it = views.find(doc);
  return it == views.end() ? std::vector<CTarvixView*>() : it->second;
}

rwtklHandle pmFakeHost::GetDocumentSession(CTarvixDoc* doc) {
  auto it = sessions.find(doc);
  return it == sessions.end() ? nullptr : it->second;
}

void pmFakeHost::UpdateDocumentViews(CTarvixDoc* doc) { log.push_back(Name("update-doc", doc)); }

// The call is logged even when the preset answer is false, e.g. "centre-view0@10,20".
bool pmFakeHost::CenterCameraAt(CTarvixView* view, int x, int y) {
  log.push_back(Name("centre-view", view) + "@" + std::to_string(x) + "," + std::to_string(y));
  return centreAnswer;
}

void pmFakeHost::ResetViewCamera(CTarvixView* view) { log.push_back(Name("reset-camera", view)); }

bool pmFakeHost::GetPlaneWidget(CTarvixView*, double origin[3], double normal[3]) {
  if (!hasPlaneWidget) return false;
  // The size comes from the member, because the array parameter is really a pointer and sizeof
  // would give the pointer's size.
  std::memcpy(origin, widgetOrigin, sizeof widgetOrigin);
  std::memcpy(normal, widgetNormal, sizeof widgetNormal);
  return true;
}

// One plane serves all views: what is set through one view is read back through another. The flag
// that GetPlaneWidget checks is not touched here.
void pmFakeHost::SetPlaneWidget(CTarvixView* view, const double origin[3], const double normal[3]) {
  log.push_back(Name("set-plane", view));
  std::memcpy(widgetOrigin, origin, sizeof widgetOrigin);
  std::memcpy(widgetNormal, normal, sizeof widgetNormal);
}

void pmFakeHost::ShowScene(CTarvixView* view, bool resultScene) {
  log.push_back(Name(resultScene ? "result-scene" : "model-scene", view));
}

bool pmFakeHost::GetCameraOrientation(CTarvixView*, double matrix[16]) {
  if (!hasCamera) return false;
  std::memcpy(matrix, camera, sizeof camera);
  return true;
}

// The matrix is likewise shared by all views, and reading it back still depends on hasCamera.
void pmFakeHost::SetCameraOrientation(CTarvixView* view, const double matrix[16]) {
  log.push_back(Name("set-camera", view));
  std::memcpy(camera, matrix, sizeof camera);
}

void pmFakeHost::RedrawView(CTarvixView* view) { log.push_back(Name("redraw-view", view)); }

CChildFrame* pmFakeHost::GetActiveChildFrame() { return activeFrame; }
void pmFakeHost::ClearStatusValues() { log.push_back("status-clear"); }
void pmFakeHost::SetSelectMouseMode() { log.push_back("select-mode"); }
void pmFakeHost::NotifyActiveToolChanged() { log.push_back("tool-changed"); }
void pmFakeHost::ShowToolBarGroup(int group) { log.push_back("bars" + std::to_string(group)); }
void pmFakeHost::ShowLeftPaneView(int viewId) { log.push_back("pane" + std::to_string(viewId)); }
void pmFakeHost::RedrawActive3DView() { log.push_back("redraw"); }

bool pmFakeHost::ValidateCriticalPanel(vdICriticalPanelFormView* panel) {
  log.push_back(Name("validate-panel", panel));
  return validateAnswer;
}

void pmFakeHost::InitializeCriticalPanel(vdICriticalPanelFormView* panel) {
  log.push_back(Name("init-panel", panel));
}

void pmFakeHost::EnableCriticalPanelMode(vdICriticalPanelFormView* panel, bool enable) {
  log.push_back(Name(enable ? "enable-panel" : "disable-panel", panel));
}

// The logged word differs from the method's name, so expected logs must use
// "clear-selection-panel".
void pmFakeHost::UpdateCriticalPanelList(vdICriticalPanelFormView* panel) {
  log.push_back(Name("clear-selection-panel", panel));
}

void pmFakeHost::FitPanelWidth(vdICollapsiblePanel* panel) { log.push_back(Name("fit-width-stack", panel)); }
void pmFakeHost::RunAddToReport() { log.push_back("add-to-report"); }
// Answered from a field without a log entry, so asking does not disturb an expected command
// sequence.
bool pmFakeHost::IsReportListEmpty(CTarvixDoc*) { return reportListEmpty; }
void pmFakeHost::RunReportManager(CTarvixDoc* doc) { log.push_back(Name("report-manager-doc", doc)); }
void pmFakeHost::RunThicknessAtCoordinates() { log.push_back("thickness-at-coordinates"); }
