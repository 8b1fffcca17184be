#include "section/SecViewDraw.h"

#include <GL/gl.h>

#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"

void SecDrawTransparentModel(pmMetaDoc* part) {
  CTarvixDoc* doc = part ? part->GetDocument() : nullptr;
  if (!doc) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  doc->DrawModel();
  glDisable(GL_BLEND);
}
