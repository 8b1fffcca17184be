// The report collectors' source filled from the running application.
#include <QFileInfo>

#include "CTarvixView.h"
#include "cad/vdICadSys.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "panels/vdICriticalPanelFormView.h"
#include "report/vdReportCollect.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"

// Fills in what it can reach and leaves the struct's defaults for the rest. The tool, document and
// view are handed over as raw pointers that the source does not keep alive, so the collectors must
// run while those objects still exist.
vdReportSource vdReportGatherSource() {
  vdReportSource source;
  source.displayPrecision = vdGetDisplayPrecision();
  CTarvixApp* app = vdGetApp();
  // Without an application only the display precision is set; the tool stays null and toolName
  // empty, which sends FillFrom down its non-gap branch.
  if (!app) return source;
  if (CTarvixDoc* doc = app->GetActiveDoc()) {
    source.header = doc->GetModelHeader();
    source.modelName = doc->GetModelName();
  }
  if (CTarvixView* view = app->GetActive3DView())
    if (vdICadSys* cad = view->GetCadSys()) source.cadName = cad->GetCadName();
  source.tool = app->GetActiveTool();
  source.toolName = app->GetActiveToolName();
  if (source.tool) {
    source.toolDoc = source.tool->GetActiveDoc();
    // The view and the method dialog are reached only through the tool's document; without a
    // dialog, method stays -1 and contactDistance false.
    if (source.toolDoc) {
      source.toolView = source.toolDoc->GetActiveView();
      if (vdSelectMethodDlg* dlg = source.toolDoc->GetMethodDlg()) {
        source.method = dlg->GetMethodChoice();
        source.contactDistance = dlg->IsContactDistance();
      }
    }
  }
  source.criticalMode = app->GetCriticalMode();
  if (vdICriticalPanelFormView* panel = app->GetActiveCriticalPanel()) {
    // Lets a collector tell empty panel texts from having no panel.
    source.hasCriticalPanel = true;
    panel->GetRangeText(&source.criticalRangeText);
    panel->GetAreaText(&source.criticalAreaText);
  }
  vdOptionsSheet::ReadSettingsPath(&source.settingsPath);
  if (vdOptionsSheet* sheet = app->GetOptionsSheet())
    source.intelligentModeText = sheet->m_preferencesPage.GetIntelligentModeText();
  return source;
}
