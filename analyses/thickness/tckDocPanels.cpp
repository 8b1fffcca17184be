// tckDoc: the panels of the left pane and the result colours without a colour-band panel.
#include <vector>

#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "panels/vdIPanelDlgCalculateMethod.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSummary.h"
#include "panels/vdPanelFactory.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "thickness/tckDoc.h"
#include "thickness/tckResultColors.h"
#include "vdStrings.h"

// Each factory fills the member pointer it is given and may leave it null. That panel is then
// skipped and the ones after it are still created.
void tckDoc::CreatePanels() {
  vdCreatePanelDlgCalculateMethod(&m_methodPanel, this);
  if (m_methodPanel)
    m_methodPanel->AddToPanel(vdLoadString(61499), 0, vdIPanelDlgCalculateMethod::kTemplateId);
  vdCreatePanelDlgColorBand(&m_colorBandPanel, vdAnalysisThickness, this);
  if (m_colorBandPanel)
    m_colorBandPanel->AddToPanel(vdLoadString(61519), 0, vdIPanelDlgColorBand::kTemplateId);
  vdCreatePanelDlgSummary(&m_summaryPanel, this);
  if (m_summaryPanel) m_summaryPanel->AddToPanel(vdLoadString(61521), 0, vdIPanelDlgSummary::kTemplateId);
}

// Writes both outputs only when the preset for the chosen method is switched on. Every other way
// out leaves them untouched, so the caller must set its own range first.
void tckDoc::GetColorBandOptions(double* minimum, double* maximum) {
  CTarvixApp* app = vdGetApp();
  vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr;
  if (!sheet || !minimum || !maximum) return;
  const int choice = GetMethodDlg()->GetMethodChoice();
  // Sphere and multi-ray share preset group 1, ray has group 0, and any other choice gives -1,
  // which must be caught before it is used as an index.
  const int group = choice == vdSelectMethodDlg::kRay                                                ? 0
                    : choice == vdSelectMethodDlg::kSphere || choice == vdSelectMethodDlg::kMultiRay ? 1
                                                                                                     : -1;
  if (group < 0 || !sheet->m_colorBandPage.m_presetStatus[group]) return;
  *minimum = sheet->m_colorBandPage.m_presetMin[group];
  *maximum = sheet->m_colorBandPage.m_presetMax[group];
}

void tckDoc::ApplyResultColors() {
  double minimum = 0.0, maximum = 0.0;
  GetDisplayRange(&minimum, &maximum);
  int count = vdColorBandPage::kDefaultIntervals;
  std::vector<vdColorRef> colors;
  CTarvixApp* app = vdGetApp();
  if (vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr) {
    count = sheet->m_colorBandPage.GetIntervalCount();
    sheet->m_colorBandPage.GetBandSettings(colors);
  }
  // A colour list that is too short is replaced as a whole, not topped up: with 10 intervals, 7
  // colours give way to the 10 defaults, while 12 colours lose their last two in the resize.
  // Without an options sheet the list is empty, so the defaults are used here too.
  if (static_cast<int>(colors.size()) < count) colors = vdColorBandPage::DefaultColors(count);
  colors.resize(static_cast<size_t>(count));
  GetDocument()->SetFacetColors(tckMakeResultBand(minimum, maximum, colors), false);
}
