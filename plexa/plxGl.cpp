/*
 * Moves camera matrices into the current GL context and reads clip planes and pixels out of it,
 * with HasContext guarding each transfer.
 */
#include "plxGl.h"

#include <GL/gl.h>

bool plxGl::HasContext() { return glGetString(GL_VERSION) != nullptr; }

void plxGl::LoadCamera(const double* projection, const double* modelview, int width, int height) {
  if (!HasContext()) return;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview);
}

void plxGl::ReadClipPlanes(const double* mv, std::vector<double>* planes) {
  // Clearing first means a missing context yields an empty list, not stale planes.
  planes->clear();
  if (!HasContext()) return;
  for (int i = 0; i < 6; ++i) {
    // Disabled planes are skipped, so a position in the list is not the GL plane number.
    if (!glIsEnabled(GL_CLIP_PLANE0 + i)) continue;
    double e[4];
    glGetClipPlane(GL_CLIP_PLANE0 + i, e);
    // GL keeps the plane in eye space; a model point x is kept when e . (MV x) >= 0, so the
    // model-space plane is the row vector e times MV.
    for (int col = 0; col < 4; ++col) {
      double s = 0.0;
      for (int row = 0; row < 4; ++row) s += e[row] * mv[col * 4 + row];
      planes->push_back(s);
    }
  }
}

bool plxGl::ReadPixels(int width, int height, int bytesPerPixel, unsigned char* out) {
  if (!out || width < 1 || height < 1 || !HasContext()) return false;
  if (bytesPerPixel != 3 && bytesPerPixel != 4) return false;
  // Drains errors left by earlier calls, so the final check reports on this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Alignment 1 packs the rows: five RGB pixels take 15 bytes, which alignment 4 would pad to 16.
  // The attribute push and pop restore the caller's settings.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glFinish();
  glReadPixels(0, 0, width, height, bytesPerPixel == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, out);
  glPopClientAttrib();
  return glGetError() == GL_NO_ERROR;
}
