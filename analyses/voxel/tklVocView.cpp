#include "voxel/tklVocView.h"

#include <GL/gl.h>

#include "voxel/tklVocDoc.h"

tklVocView::tklVocView(tklVocDoc* doc, CTarvixView* view) : pmMetaView(doc, view), m_vocDoc(doc) {}

void tklVocView::DrawOverlay() {
  if (!m_vocDoc) return;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_COLOR_MATERIAL);
  glMatrixMode(GL_MODELVIEW);
  m_visited = 0;
  // How a cell would look is not settled: each is visited and none drawn.
  m_vocDoc->VisitCells([this](const double*, double) { ++m_visited; });
  glPopAttrib();
}
