// tklVocView: the voxel comparator's part of one 3-D view.
//
// Its overlay pass prepares a white, cleared picture (clear colour white, depth 1.0, depth test,
// smooth shading, colour material, modelview matrix) and visits the comparison's non-empty cells;
// no cell is drawn. The GL state is restored afterwards. The view calls it only while the
// comparator is the active tool, which it never is (it does not count as running); the results
// are read in the result dialog. Picking, the camera reset and the stored clip plane are the
// framework's.
//
// Ownership: owned by its tklVocDoc; the view is not owned. User-interface thread only, with the
// view's GL context current while drawing.
#pragma once

#include "framework/pmMetaView.h"

class tklVocDoc;

class tklVocView : public pmMetaView {
 public:
  tklVocView(tklVocDoc* doc, CTarvixView* view);

  void DrawOverlay() override;
  // Cells visited by the last overlay pass.
  long long GetVisitedCells() const { return m_visited; }

 private:
  tklVocDoc* m_vocDoc;  // not owned
  long long m_visited = 0;
};
