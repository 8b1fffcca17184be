// vdGLObj: the OpenGL base of the 3-D view: the surface format it asks for and the program's
// fixed GL state (normalised normals, depth test less-or-equal, white clear colour, smooth
// shading, filled polygons and the colours and positions of GL lights 0, 1 and 3).
//
// Printing: the view renders its picture (with the legend and model name over it, see
// vdPrintOverlay) at its own size; PrintView puts that picture on the page, fitted and centred
// where vdPrintOverlay::PlaceOnPage says, smoothly scaled. A picture that could not be had
// leaves the page empty. User-interface thread only; InitGLState needs the view's context
// current.
#pragma once

#include <QSurfaceFormat>

class QImage;
class QPainter;
class QRect;

class vdGLObj {
 public:
  vdGLObj();
  virtual ~vdGLObj();

  // Fills the format: RGB 8 bits each without alpha, depth and stencil buffers, compatibility
  // profile (fixed-function drawing). The flags are kept for the printing road.
  virtual bool SetupPixelFormat(QSurfaceFormat* format, unsigned flags);
  virtual void InitGLState();
  // The page rectangle is in the painter's device pixels; false when the painter cannot paint.
  virtual bool PrintView(QPainter* painter, const QRect& page, const QImage& picture);
  // Page size of the print in progress (set by PrintView).
  virtual bool BeginPrintBitmap(const QRect& page);
  virtual bool EndPrintBitmap();

  // Light 3: the light of front faces, set by every view on its own context.
  static void SetupLight3();

 public:
  int GetPageWidth() const { return m_pageWidth; }
  int GetPageHeight() const { return m_pageHeight; }

 protected:
  int m_pageWidth = 0;
  int m_pageHeight = 0;
};
