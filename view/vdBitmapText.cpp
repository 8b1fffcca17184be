// vdDrawBitmapText: the analyses' labels at model points, drawn over the finished picture.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "core/rwtklVector.h"
#include "framework/pmMetaView.h"
#include "shell/CTarvixApp.h"
#include "vdPrintOverlay.h"

namespace {

// The box starts this many pixels right of and above the point; its padding around the text.
constexpr int kOffset = 8;
constexpr int kPadding = 4;
constexpr int kTextHeight = 18;

}  // namespace

// Projects the point to window pixels, then draws a filled, outlined box and the text in a
// pixel-sized projection. The view's GL context must be current. Without an active view, a camera
// or any text nothing is drawn.
void vdDrawBitmapText(const rwtklVector& point, const QString& text) {
  CTarvixApp* app = vdGetApp();
  CTarvixView* view = app ? app->GetActive3DView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  if (!camera || text.isEmpty()) return;
  const float model[3] = {static_cast<float>(point.x), static_cast<float>(point.y),
                          static_cast<float>(point.z)};
  float window[3];
  if (!camera->Project(model, window)) return;
  const int width = camera->GetWidth(), height = camera->GetHeight();
  if (width < 1 || height < 1) return;
  const QByteArray bytes = text.toLatin1();
  const bool fonts = vdPrintOverlay::EnsureBitmapFonts();
  // Estimate for when the fonts cannot be used; the box is then drawn without text.
  int textWidth = 10 * static_cast<int>(bytes.size());
  if (fonts)
    textWidth =
        glutBitmapLength(GLUT_BITMAP_HELVETICA_18, reinterpret_cast<const unsigned char*>(bytes.constData()));
  // Window y grows upwards here. A point at (100, 200) with text 50 wide gives a box from (108,
  // 208) to (166, 234).
  const double x0 = window[0] + kOffset, y0 = window[1] + kOffset;
  const double x1 = x0 + textWidth + 2 * kPadding, y1 = y0 + kTextHeight + 2 * kPadding;

  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT |
               GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The view's clip planes would otherwise cut the label as well.
  for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  // glPushAttrib does not save the matrices, so both stacks are pushed separately.
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColor3f(1.0f, 1.0f, 0.8f);
  glRectd(x0, y0, x1, y1);
  glColor3f(0.0f, 0.0f, 0.0f);
  glLineWidth(1.0f);
  glBegin(GL_LINE_LOOP);
  glVertex2d(x0, y0);
  glVertex2d(x1, y0);
  glVertex2d(x1, y1);
  glVertex2d(x0, y1);
  glEnd();
  if (fonts) {
    // The raster position takes the colour current at this call, so black must be set before it.
    // The extra 4 pixels leave room for descenders.
    glRasterPos2d(x0 + kPadding, y0 + kPadding + 4);
    for (char c : bytes) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, static_cast<unsigned char>(c));
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // Comes last because it also restores the caller's matrix mode.
  glPopAttrib();
}
