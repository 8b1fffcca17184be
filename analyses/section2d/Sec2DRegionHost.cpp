/*
 * Answers the region list's questions by looking up the current faces and the active view at each
 * call.
 */
#include "section2d/Sec2DRegionHost.h"

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "section2d/Sec2DSectionRenderer.h"
#include "section2d/Sec2DView.h"

vdISectionFaces* Sec2DRegionHost::GetSectionFaces() { return m_faces.HasAnyFace() ? &m_faces : nullptr; }

vdIRegionPainter* Sec2DRegionHost::GetPainter() {
  pmMetaDoc* part = m_sectionTool ? m_sectionTool->GetActiveDoc() : nullptr;
  auto* view = part ? dynamic_cast<Sec2DView*>(part->GetActiveView()) : nullptr;
  Sec2DSectionRenderer* renderer = view ? view->GetRenderer() : nullptr;
  vdIRegionPainter* painter = renderer ? renderer->GetRegionPainter() : nullptr;
  // Reached with a null painter when any link is absent or the active view is not a Sec2DView.
  return painter ? painter : tckRegionHost::GetPainter();
}
