// The colour-band panel of Section 2D for the renderer's tests, created apart: the panels'
// analysis kinds and the region lists' kinds share one enum name.
#include "Sec2DTestBand.h"

#include "panels/vdPanelDlgColorBand.h"
#include "panels/vdPanelFactory.h"

vdIPanelDlgColorBand* Sec2DTestCreateBand(pmMetaDoc* doc) {
  vdIPanelDlgColorBand* band = nullptr;
  vdCreatePanelDlgColorBand(&band, vdAnalysisSection2D, doc);
  return band;
}

void Sec2DTestDeleteBand(vdIPanelDlgColorBand*& band) { vdDeletePanelDlg(band); }

bool Sec2DTestMakeContinuous(vdIPanelDlgColorBand* band) {
  auto* panel = dynamic_cast<vdPanelDlgColorBand*>(band);
  if (!panel) return false;
  panel->OnContinuous();
  return panel->IsDiscrete() == 0;
}
