// vdGLObj: the OpenGL base of the 3-D view: the surface format it asks for and the program's
// fixed GL state (normalised normals, depth test less-or-equal, white clear colour, smooth
// shading, filled polygons and the colours and positions of GL lights 0, 1 and 3).
//
// Printing through an off-screen picture is not part of this class yet: PrintView and the bitmap
// pair answer false and print nothing. The legend and model-name overlays drawn over a printed
// picture, and the picture's place on the page, are vdPrintOverlay's. User-interface thread only;
// InitGLState needs the view's context current.
#pragma once

#include <QSurfaceFormat>

class vdGLObj {
 public:
  vdGLObj();
  virtual ~vdGLObj();

  // Fills the format: RGB 8 bits each without alpha, depth and stencil buffers, compatibility
  // profile (fixed-function drawing). The flags are kept for the printing road.
  virtual bool SetupPixelFormat(QSurfaceFormat* format, unsigned flags);
  virtual void InitGLState();
  virtual bool PrintView();
  virtual bool BeginPrintBitmap();
  virtual bool EndPrintBitmap();

  // Light 3: the light of front faces, set by every view on its own context.
  static void SetupLight3();

 protected:
  int m_pageWidth = 0;
  int m_pageHeight = 0;
};
