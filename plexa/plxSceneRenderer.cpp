/*
 * Draws the scene in immediate passes over its leaves, in traversal order, straight from each
 * leaf's own arrays. Draw first saves attribute groups and sets the state shared by all leaves,
 * then sets blending, colour and matrix per leaf, and finally pops what it pushed.
 */
#include "plxSceneRenderer.h"

#include <GL/gl.h>

#include "IPlexaScene.h"
#include "PlexaTypes.h"
#include "plxSingleDataLeafNode.h"

void plxSceneRenderer::Draw(const IPlexaScene& scene, int drawMode, bool lit) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT |
               GL_POINT_BIT | GL_DEPTH_BUFFER_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glShadeModel(GL_SMOOTH);
  if (lit && drawMode == PLX_DRAW_SHADED) {
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);  // branch transforms may scale
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  } else {
    glDisable(GL_LIGHTING);
  }
  // Size 2 applies to point mode alone.
  if (drawMode == PLX_DRAW_POINTS) glPointSize(2.0f);
  glPolygonMode(GL_FRONT_AND_BACK, drawMode == PLX_DRAW_WIREFRAME ? GL_LINE : GL_FILL);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);

  scene.ForEachLeaf([drawMode](const plxSingleDataLeafNode& leaf, const double* world) {
    const plxSmoothFacets& data = *leaf.GetData();
    if (data.GetFacetCount() == 0) return;
    const plxNodeProperty& prop = leaf.GetProperty();
    const float* c = prop.Color();
    const float alpha = prop.GetAlpha();
    // Blending is decided anew for each leaf, otherwise an opaque leaf would inherit it from a
    // transparent one before it.
    if (alpha < 1.0f) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glColor4f(c[0], c[1], c[2], alpha);
    glPushMatrix();
    // Multiplies onto the camera's model-view matrix already loaded; the push and pop keep one
    // leaf's transform from reaching the next.
    glMultMatrixd(world);
    glVertexPointer(3, GL_FLOAT, 0, data.Positions());
    glNormalPointer(GL_FLOAT, 0, data.Normals());
    // Three vertices per facet without indices, so 10 facets draw 30 vertices, and point mode
    // repeats corners that facets share.
    glDrawArrays(drawMode == PLX_DRAW_POINTS ? GL_POINTS : GL_TRIANGLES, 0, data.GetFacetCount() * 3);
    glPopMatrix();
  });

  glPopClientAttrib();
  glPopAttrib();
}
