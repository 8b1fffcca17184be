/*
 * Chooses the view's surface format, sets the fixed GL state and light colours, and places a
 * finished picture on a printed page. InitGLState ends by calling SetupLight3, which can also be
 * called by itself. PrintView brackets its drawing with BeginPrintBitmap and EndPrintBitmap, which
 * hold the page size for that time.
 */
#include "vdGLObj.h"

#include "vdPrintOverlay.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <GL/gl.h>

vdGLObj::vdGLObj() = default;

vdGLObj::~vdGLObj() = default;

bool vdGLObj::SetupPixelFormat(QSurfaceFormat* format, unsigned) {
  if (!format) return false;
  format->setRenderableType(QSurfaceFormat::OpenGL);
  format->setProfile(QSurfaceFormat::CompatibilityProfile);
  format->setRedBufferSize(8);
  format->setGreenBufferSize(8);
  format->setBlueBufferSize(8);
  format->setAlphaBufferSize(0);
  // 24 depth bits: the software renderers offer no 32-bit depth buffer, and 24 keeps the
  // model's depth order at the sizes the camera sets up.
  format->setDepthBufferSize(24);
  format->setStencilBufferSize(8);
  return true;
}

void vdGLObj::SetupLight3() {
  const GLfloat ambient[4] = {0.14f, 0.14f, 0.14f, 0.6f};
  const GLfloat diffuse[4] = {0.34f, 0.34f, 0.34f, 1.0f};
  const GLfloat specular[4] = {0.02f, 0.02f, 0.02f, 1.0f};
  // The fourth component 0 makes this a direction rather than a place. GL transforms it by the
  // modelview matrix current at the call, so that matrix matters here.
  const GLfloat position[4] = {10.0f, 20.0f, 30.0f, 0.0f};
  glLightfv(GL_LIGHT3, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT3, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT3, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT3, GL_POSITION, position);
}

void vdGLObj::InitGLState() {
  // Rescales normals to unit length after the modelview transform, so a scaled model keeps its
  // brightness.
  glEnable(GL_NORMALIZE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClearDepth(1.0);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const GLfloat ambient[4] = {0.22f, 0.22f, 0.22f, 0.6f};
  const GLfloat diffuse[4] = {0.53f, 0.53f, 0.53f, 1.0f};
  const GLfloat specular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
  const GLfloat position0[4] = {10.0f, 20.0f, 30.0f, 0.0f};
  // Light 1 shines from exactly opposite light 0. The lights are only described here; neither this
  // method nor SetupLight3 enables them.
  const GLfloat position1[4] = {-10.0f, -20.0f, -30.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT0, GL_POSITION, position0);
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT1, GL_POSITION, position1);
  SetupLight3();
}

bool vdGLObj::BeginPrintBitmap(const QRect& page) {
  m_pageWidth = page.width();
  m_pageHeight = page.height();
  // The size is stored even for an empty page; PrintView then skips the drawing.
  return m_pageWidth > 0 && m_pageHeight > 0;
}

bool vdGLObj::EndPrintBitmap() {
  m_pageWidth = m_pageHeight = 0;
  return true;
}

bool vdGLObj::PrintView(QPainter* painter, const QRect& page, const QImage& picture) {
  if (!painter || !painter->isActive()) return false;
  if (BeginPrintBitmap(page) && !picture.isNull()) {
    const vdPagePlacement place = vdPrintOverlay::PlaceOnPage(picture.width(), picture.height(), m_pageWidth, m_pageHeight);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The placement is relative to the page, so the page's own corner is added.
    painter->drawImage(QRect(page.x() + place.x, page.y() + place.y, place.width, place.height), picture);
    painter->restore();
  }
  // Also runs when nothing was drawn, so no page size is left over. A null picture or empty page
  // still returns true.
  EndPrintBitmap();
  return true;
}
