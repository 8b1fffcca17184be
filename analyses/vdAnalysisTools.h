// vdAnalysisTools: the five analysis tools as the application creates them, and the start check
// they share.
//
// vdCreateAnalysisTools builds the tools in the application's order (Thickness Checker, Voxel
// Comparator, Section Thickness, Gap Analysis, Section 2D) on the host and appends each to the
// registry, which initialises it once and owns it from then on.
//
// Thread-safety: user-interface thread only.
#pragma once

class CTarvixDoc;
class pmMetaDoc;
class pmMetaHost;
class pmMetaTool;
class vdToolRegistry;

void vdCreateAnalysisTools(pmMetaHost* app, vdToolRegistry* registry);

// The start check of a tool that works on the active document: its part for the active
// document, or null after the message that says why it cannot start (61555 without a document,
// 61556 when the tool already runs in it).
pmMetaDoc* vdGetStartableDoc(pmMetaTool* tool);

