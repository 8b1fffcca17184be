/*
 * Looks up the program's shared view state, tolerating a missing application or frame, and draws a
 * part's model with alpha blending.
 */
#include "section/SecViewDraw.h"

#include <GL/gl.h>

#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"

vdStatusBar* SecStatusBar() {
  CTarvixApp* app = vdGetApp();
  CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

bool SecCriticalMode() {
  CTarvixApp* app = vdGetApp();
  return app && app->GetCriticalMode();
}

void SecDrawTransparentModel(pmMetaDoc* part) {
  CTarvixDoc* doc = part ? part->GetDocument() : nullptr;
  if (!doc) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  doc->DrawModel();
  // Blending is off afterwards even if it was on before, and the blend function stays as set here.
  glDisable(GL_BLEND);
}
