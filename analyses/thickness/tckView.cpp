#include "thickness/tckView.h"

#include <GL/gl.h>

#include "document/CTarvixDoc.h"
#include "framework/pmMetaTool.h"
#include "regions/vdICriticalRegionList.h"
#include "thickness/tckDoc.h"

tckView::tckView(tckDoc* doc, CTarvixView* view) : pmMetaView(doc, view) {}

void tckView::DrawModel() {
  CTarvixDoc* doc = GetDoc() ? GetDoc()->GetDocument() : nullptr;
  if (!doc) return;
  // Lit with the material following the colour, as the plain view draws the model; the result
  // texture modulates it.
  glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  doc->DrawModel();
  glPopAttrib();
}

void tckView::DrawRegions() {
  // In critical-regions mode the checker's regions are drawn over the model.
  pmMetaTool* tool = GetDoc() ? GetDoc()->GetTool() : nullptr;
  if (!tool || !tool->GetCriticalMode()) return;
  if (vdICriticalRegionList* list = tool->GetCriticalRegionList()) list->Draw();
}

void tckView::DrawScene() { DrawModel(); }

// The regions are drawn once per frame, after the overlay's model (which would cover anything
// the scene pass drew on the same facets): each drawing of a blinking region advances its blink
// phase, so drawing it in both passes would show the same colour in every frame.
void tckView::DrawOverlay() {
  DrawModel();
  DrawRegions();
}
