#include "display/vdGLRegionPainter.h"

#include <GL/gl.h>

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

constexpr float kCapColor[3] = {0.24f, 0.48f, 0.48f};

// Immediate mode: the arrays are plain memory, whatever buffer objects the model's drawing left
// bound (a bound array buffer would turn client pointers into offsets).
void DrawArrays(const float* vertices, const float* normals, int facetCount) {
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 3 * facetCount; ++i) {
    glNormal3fv(normals + 3 * i);
    glVertex3fv(vertices + 3 * i);
  }
  glEnd();
}

// The two passes of a plain facet region: back faces, then front faces under the region light
// (lights 0 and 1 off, light 3 on) or, with caps, unlit in the cap colour.
void TwoPasses(const float* v, const float* n, int count, const float rgb[3], float alpha, bool cap,
               float capAlpha) {
  glColor4f(rgb[0], rgb[1], rgb[2], alpha);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glPolygonMode(GL_BACK, GL_FILL);
  DrawArrays(v, n, count);
  glCullFace(GL_BACK);
  glPolygonMode(GL_FRONT, GL_FILL);
  if (!cap) {
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHT3);
    DrawArrays(v, n, count);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glDisable(GL_LIGHT3);
  } else {
    glDisable(GL_LIGHTING);
    glColor4f(kCapColor[0], kCapColor[1], kCapColor[2], capAlpha);
    DrawArrays(v, n, count);
    glEnable(GL_LIGHTING);
  }
}

}  // namespace

vdGLRegionPainter* vdGLRegionPainter::Get() {
  static vdGLRegionPainter painter;
  return &painter;
}

void vdGLRegionPainter::BeginBlendedRegions() {
  // Beyond the list's own mask, the colour, current and polygon state the passes change are
  // saved too, so the view draws on with the state it had.
  glPushAttrib(kBlendedAttribMask | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void vdGLRegionPainter::EndBlendedRegions() { glPopAttrib(); }

void vdGLRegionPainter::LoadPickName(int index) { glLoadName(static_cast<GLuint>(index)); }

void vdGLRegionPainter::DrawFacetRegion(const float* vertices, const float* normals, int facetCount,
                                        const float rgb[3], float regionAlpha, bool cap, bool highlighted) {
  if (!vertices || !normals || facetCount <= 0) return;
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT);
  glEnable(GL_LIGHTING);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  // The region lies on the model's own facets, drawn just before: equal depths pass.
  glDepthFunc(GL_LEQUAL);
  if (!highlighted) {
    TwoPasses(vertices, normals, facetCount, rgb, regionAlpha, cap, regionAlpha);
  } else if (regionAlpha < 0.5f) {
    // Mostly transparent regions: the marked one shows through the model.
    glDisable(GL_DEPTH_TEST);
    TwoPasses(vertices, normals, facetCount, rgb, 1.0f, false, 1.0f);
  } else {
    glEnable(GL_DEPTH_TEST);
    TwoPasses(vertices, normals, facetCount, rgb, 1.0f, cap, 1.0f);
  }
  glPopAttrib();
}

void vdGLRegionPainter::DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3],
                                          float alpha) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(rgb255[0] / 255.0f, rgb255[1] / 255.0f, rgb255[2] / 255.0f, alpha);
  glBegin(GL_TRIANGLES);
  double p[3];
  for (rwtklLibFacet* f : facets) {
    if (!f) continue;
    rwtklLibVertex* const* v = f->GetVertices();
    for (int k = 0; k < 3; ++k) {
      v[k]->GetPosition(p);
      glVertex3dv(p);
    }
  }
  glEnd();
  glPopAttrib();
}

void vdGLRegionPainter::DrawSectionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3],
                                         float alpha) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineWidth(3.0f);
  glColor4f(rgb[0], rgb[1], rgb[2], alpha);
  glBegin(GL_LINES);
  for (rwtklEdge* e : edges) {
    if (!e) continue;
    glVertex3dv(e->GetStart());
    glVertex3dv(e->GetEnd());
  }
  glEnd();
  glPopAttrib();
}
