// The factories of the left-pane panels and the panel stack.
//
// Analyses never see the panel classes: they create each panel here for their tool document
// (pmMetaDoc, kept by the panel without owning it) and keep the interface pointer. Each factory
// writes the new object into *out, or null when it cannot be made (a panel kind that this build
// does not have yet gives null too; callers treat a missing panel as absent). No panel window
// exists before the panel's AddToPanel; the stack's window appears with its first ShowInLeftPane.
//
// The delete functions delete the whole object behind an interface pointer (virtual destructors),
// accept null and set the pointer to null, so the caller keeps no dangling pointer. A deleted
// panel also leaves the stack it was in. User-interface thread only.
#pragma once

#include "panels/vdAnalysisKind.h"

class pmMetaDoc;
class vdICollapsiblePanel;
class vdIPanelDlg;
class vdIPanelDlgCalculateMethod;
class vdIPanelDlgColorBand;
class vdIPanelDlgGaTransparency;
class vdIPanelDlgSectionPlane;
class vdIPanelDlgSummary;
class vdIPanelDlgTransparency;

void vdCreateCollapsiblePanel(vdICollapsiblePanel** out);
void vdCreatePanelDlgCalculateMethod(vdIPanelDlgCalculateMethod** out, pmMetaDoc* document);
// The colour band of the kind (0 Thickness Checker, 1 Section 2D, 2 Section Thickness, 3 Gap
// Analysis), owned by the panel.
void vdCreatePanelDlgColorBand(vdIPanelDlgColorBand** out, vdAnalysisKind kind, pmMetaDoc* document);
void vdCreatePanelDlgGaTransparency(vdIPanelDlgGaTransparency** out, pmMetaDoc* document);
void vdCreatePanelDlgSectionPlane(vdIPanelDlgSectionPlane** out, pmMetaDoc* document);
void vdCreatePanelDlgSummary(vdIPanelDlgSummary** out, pmMetaDoc* document);
void vdCreatePanelDlgTransparency(vdIPanelDlgTransparency** out, pmMetaDoc* document);

void vdDeleteCollapsiblePanel(vdICollapsiblePanel*& panel);
void vdDeletePanelDlg(vdIPanelDlg*& panel);
void vdDeletePanelDlg(vdIPanelDlgCalculateMethod*& panel);
void vdDeletePanelDlg(vdIPanelDlgColorBand*& panel);
void vdDeletePanelDlg(vdIPanelDlgGaTransparency*& panel);
void vdDeletePanelDlg(vdIPanelDlgSectionPlane*& panel);
void vdDeletePanelDlg(vdIPanelDlgSummary*& panel);
void vdDeletePanelDlg(vdIPanelDlgTransparency*& panel);
