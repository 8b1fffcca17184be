/*
 * Finds the section plane's normal by going from the tool to its active document part and on to
 * that part's plane panel, taking an all-zero normal as no plane.
 */
#include "section/SecRegionHost.h"

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "panels/vdIPanelDlgSectionPlane.h"

bool SecRegionHost::GetSectionPlaneNormal(double* normal) {
  pmMetaDoc* part = m_sectionTool ? m_sectionTool->GetActiveDoc() : nullptr;
  vdIPanelDlgSectionPlane* panel = part ? part->GetSectionPlanePanel() : nullptr;
  if (!panel || !normal) return false;
  double n[3] = {0.0, 0.0, 0.0};
  panel->GetPlaneNormal(n);  // left alone without a current plane
  if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) return false;
  for (int i = 0; i < 3; ++i) normal[i] = n[i];
  return true;
}
