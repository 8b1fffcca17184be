// tckView: the Thickness Checker's part of one 3-D view.
//
// While the checker runs, the view hands its scene and overlay passes here; both draw the
// document's display mesh lit, as the plain view does, so the facets show their result colours,
// and in critical-regions mode the checker's regions over it.
// Probing, labels and probe spheres belong to the checker's renderer, which takes over these
// operations when it comes; until then they keep the framework's neutral answers.
//
// Ownership: owned by its tckDoc; the view is not owned. User-interface thread only, with the
// view's GL context current while drawing.
#pragma once

#include "framework/pmMetaView.h"

class tckDoc;

class tckView : public pmMetaView {
 public:
  tckView(tckDoc* doc, CTarvixView* view);

  void DrawScene() override;
  void DrawOverlay() override;
  // Forgets the probed point (nothing is probed yet).
  void ClearProbe() {}

 private:
  void DrawModel();
  void DrawRegions();
};
