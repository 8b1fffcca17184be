#include "cad/vdCadOverlay.h"

#include "IPlexaCamera.h"

#include <GL/gl.h>

#include <cmath>

void vdCadOverlay::DrawGradient(const Stop* stops, int count) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!stops || count < 2) return;
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
  for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  for (int i = 0; i + 1 < count; ++i) {
    const Stop& a = stops[i];
    const Stop& b = stops[i + 1];
    glColor3ub(a.r, a.g, a.b);
    glVertex3f(-1.0f, a.y, -1.0f);
    glVertex3f(1.0f, a.y, -1.0f);
    glColor3ub(b.r, b.g, b.b);
    glVertex3f(1.0f, b.y, -1.0f);
    glVertex3f(-1.0f, b.y, -1.0f);
  }
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void vdCadOverlay::DrawCatiaBackground() {
  static const Stop stops[] = {{1.0f, 51, 51, 102}, {-0.5f, 73, 73, 119}, {-1.0f, 172, 172, 192}};
  DrawGradient(stops, 3);
}

void vdCadOverlay::DrawProEBackground() {
  static const Stop stops[] = {{1.0f, 60, 60, 60}, {-1.0f, 100, 100, 100}};
  DrawGradient(stops, 2);
}

void vdCadOverlay::DrawCentreTriad() const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  if (!c) return;
  const double length = std::fabs(c->top - c->bottom) * 0.03;
  if (!std::isfinite(length) || length <= 0.0) return;
  const double* o = c->centre;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
  glLineWidth(1.0f);
  glPointSize(5.5f);
  glColor3f(0.1f, 0.25f, 0.95f);
  glBegin(GL_POINTS);
  glVertex3d(o[0], o[1], o[2]);
  glEnd();
  glBegin(GL_LINES);
  glColor3f(0.95f, 0.1f, 0.25f);
  glVertex3d(o[0], o[1], o[2]);
  glVertex3d(o[0] + length, o[1], o[2]);
  glColor3f(0.1f, 0.85f, 0.1f);
  glVertex3d(o[0], o[1], o[2]);
  glVertex3d(o[0], o[1] + length, o[2]);
  glColor3f(0.1f, 0.35f, 0.95f);
  glVertex3d(o[0], o[1], o[2]);
  glVertex3d(o[0], o[1], o[2] + length);
  glEnd();
  glPopAttrib();
}
