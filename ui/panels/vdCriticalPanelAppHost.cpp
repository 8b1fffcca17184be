// The application's answers to the critical-regions panel: through CTarvixApp's active tool,
// its parts for the active document and 3-D view, and the options sheet.
#include "CTarvixView.h"
#include "cad/vdICadSys.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "panels/vdICriticalPanelHost.h"
#include "regions/vdIRegionPicker.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"

namespace {

// Looks up the application, tool, document and view again on each call and stores none of them, so
// the answers follow a change of the active tool or view. When a link in the chain is missing, the
// answer is neutral: null, false, an empty string or -1, and the setters skip that target.
class AppHost : public vdICriticalPanelHost {
 public:
  vdICriticalRegionList* GetRegionList() override {
    pmMetaTool* tool = Tool();
    return tool ? tool->GetCriticalRegionList() : nullptr;
  }
  pmMetaDoc* GetActiveToolDoc() override {
    pmMetaTool* tool = Tool();
    return tool ? tool->GetActiveDoc() : nullptr;
  }
  pmMetaView* GetActiveToolView() override {
    // Joins two lookups: the document comes from the active tool, the view from the application.
    // Both are needed to find the view part.
    pmMetaDoc* doc = GetActiveToolDoc();
    CTarvixView* view = View();
    return doc && view ? doc->FindView(view) : nullptr;
  }
  bool IsToolRunning() override {
    pmMetaTool* tool = Tool();
    return tool && tool->IsRunning();
  }
  bool IsCriticalMode() override {
    CTarvixApp* app = vdGetApp();
    return app && app->GetCriticalMode();
  }
  QString GetCadName() override {
    CTarvixView* view = View();
    vdICadSys* cad = view ? view->GetCadSys() : nullptr;
    return cad ? cad->GetCadName() : QString();
  }
  QString GetAreaLabel() override {
    QString label;
    if (pmMetaTool* tool = Tool()) tool->GetAreaLabel(&label);
    return label;
  }
  void Redraw3DView() override {
    if (CTarvixView* view = View()) view->repaint();
  }
  void SetModelTransparency(float transparency) override {
    // The document and the view are served independently: without a tool document the view still
    // takes the value, and without a view the document does.
    if (pmMetaDoc* part = GetActiveToolDoc())
      if (CTarvixDoc* doc = part->GetDocument()) {
        doc->SetModelTransparency(transparency);
        doc->ResetDisplayLists();
      }
    if (CTarvixView* view = View()) view->SetModelTransparency(transparency);
  }
  // The three outputs are cleared first, so the caller gets defined values even without an options
  // sheet. The pointers must not be null.
  void GetPlmSettings(bool* tracking, bool* logUser, bool* logTime) override {
    *tracking = *logUser = *logTime = false;
    CTarvixApp* app = vdGetApp();
    vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr;
    if (!sheet) return;
    *tracking = sheet->m_plmTrackingPage.IsTrackingEnabled();
    *logUser = sheet->m_plmTrackingPage.m_logUserInfo == 1;
    *logTime = sheet->m_plmTrackingPage.m_logDateTime == 1;
  }
  // The active tool's view part picks when it can (vdIRegionPicker).
  int PickRegion(const QPoint& point) override {
    // The cast gives null both for a missing view part and for one that cannot pick, so both end
    // in -1.
    auto* picker = dynamic_cast<vdIRegionPicker*>(GetActiveToolView());
    return picker ? picker->PickCriticalRegion(point) : -1;
  }

 private:
  static pmMetaTool* Tool() {
    CTarvixApp* app = vdGetApp();
    return app ? app->GetActiveTool() : nullptr;
  }
  static CTarvixView* View() {
    CTarvixApp* app = vdGetApp();
    return app ? app->GetActive3DView() : nullptr;
  }
};

}  // namespace

vdICriticalPanelHost* vdGetAppCriticalPanelHost() {
  // Made on the first call and shared by all later ones. It lives until the program ends, so
  // callers must not delete it.
  static AppHost host;
  return &host;
}
