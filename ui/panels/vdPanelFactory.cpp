/*
 * Makes the left-pane panels and the panel stack behind their interface pointers and deletes them
 * again. The create functions allocate with new (std::nothrow), so an object that finds no memory
 * shows up as null in *out, and a null out makes the call do nothing. The colour band panel takes
 * two steps: a band chosen by the analysis kind is built first and then handed to the panel. The
 * delete functions share one template, which works on the caller's own pointer.
 */
#include "panels/vdPanelFactory.h"

#include <new>

#include "display/Sec2DColorBand.h"
#include "display/Sec3DColorBand.h"
#include "display/tckColorBand.h"
#include "display/vdColorBand.h"
#include "framework/pmMetaDoc.h"
#include "panels/vdCollapsiblePanel.h"
#include "panels/vdIPanelDlgCalculateMethod.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgGaTransparency.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "panels/vdIPanelDlgSummary.h"
#include "panels/vdIPanelDlgTransparency.h"
#include "panels/vdPanelDlgCalculateMethod.h"
#include "panels/vdPanelDlgColorBand.h"
#include "panels/vdPanelDlgGaTransparency.h"
#include "panels/vdPanelDlgSectionPlane.h"
#include "panels/vdPanelDlgSummary.h"
#include "panels/vdPanelDlgTransparency.h"

namespace {
// T is the interface type and must be complete here for its virtual destructor to run, which is
// why the interface headers are included above.
template <class T>
void DeleteAndClear(T*& p) {
  T* doomed = p;
  p = nullptr;  // cleared first: a destructor that looks the panel up finds it gone
  delete doomed;
}
}  // namespace

void vdCreateCollapsiblePanel(vdICollapsiblePanel** out) {
  if (!out) return;
  *out = new (std::nothrow) vdCollapsiblePanel();
}

void vdCreatePanelDlgCalculateMethod(vdIPanelDlgCalculateMethod** out, pmMetaDoc* document) {
  if (out) *out = new (std::nothrow) vdPanelDlgCalculateMethod(document);
}

void vdCreatePanelDlgColorBand(vdIPanelDlgColorBand** out, vdAnalysisKind kind, pmMetaDoc* document) {
  // Left before a band is allocated that nobody would own.
  if (!out) return;
  *out = nullptr;
  // The gap analysis brings its own band; until then it gets the base band, which measures
  // nothing and leaves the colouring to the analysis.
  vdColorBand* band = nullptr;
  // The two thickness bands get the document's session, or null without a document; the others
  // need none.
  if (kind == vdAnalysisThickness)
    band = new (std::nothrow) tckColorBand(document ? document->GetSession() : nullptr);
  else if (kind == vdAnalysisSectionThickness)
    band = new (std::nothrow) Sec3DColorBand(document ? document->GetSession() : nullptr);
  else if (kind == vdAnalysisSection2D)
    band = new (std::nothrow) Sec2DColorBand();
  else
    band = new (std::nothrow) vdColorBand();
  // *out is already null here, so a failed band reads as a missing panel.
  if (!band) return;
  *out = new (std::nothrow) vdPanelDlgColorBand(band, document);
  // Only a panel that exists can own the band; without this delete a failed panel allocation would
  // leak it.
  if (!*out) delete band;
}

void vdCreatePanelDlgGaTransparency(vdIPanelDlgGaTransparency** out, pmMetaDoc* document) {
  if (out) *out = new (std::nothrow) vdPanelDlgGaTransparency(document);
}

void vdCreatePanelDlgSectionPlane(vdIPanelDlgSectionPlane** out, pmMetaDoc* document) {
  if (out) *out = new (std::nothrow) vdPanelDlgSectionPlane(document);
}

void vdCreatePanelDlgSummary(vdIPanelDlgSummary** out, pmMetaDoc* document) {
  if (out) *out = new (std::nothrow) vdPanelDlgSummary(document);
}

void vdCreatePanelDlgTransparency(vdIPanelDlgTransparency** out, pmMetaDoc* document) {
  if (out) *out = new (std::nothrow) vdPanelDlgTransparency(document);
}

void vdDeleteCollapsiblePanel(vdICollapsiblePanel*& panel) { DeleteAndClear(panel); }
// A pointer to another interface type cannot bind to vdIPanelDlg*&, so each interface has an
// overload of its own.
void vdDeletePanelDlg(vdIPanelDlg*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgCalculateMethod*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgColorBand*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgGaTransparency*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgSectionPlane*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgSummary*& panel) { DeleteAndClear(panel); }
void vdDeletePanelDlg(vdIPanelDlgTransparency*& panel) { DeleteAndClear(panel); }
