// The GL side of vdDisplayMesh: the passes, the display lists, the texture and the edges.
#include "display/vdDisplayMesh.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>

namespace {
// Pass colours of the table the drawing follows: the grey skin and the unlit cap colour.
constexpr float kSkinGrey = 0.67f;
constexpr float kCap[3] = {0.24f, 0.48f, 0.48f};

// Index into m_lists and m_listCounts: textured with cap is 2 + 1 = 3.
int VariantOf(bool textured, bool cap) { return (textured ? 2 : 0) + (cap ? 1 : 0); }

unsigned GenLists(int range) { return glGenLists(range); }
vdDisplayMesh::ListNameSource g_listNames = &GenLists;
}  // namespace

vdDisplayMesh::ListNameSource vdDisplayMesh::SetListNameSource(ListNameSource source) {
  ListNameSource previous = g_listNames;
  g_listNames = source ? source : &GenLists;
  return previous;
}

bool vdDisplayMesh::BindCurrentContext() {
  QOpenGLContext* current = QOpenGLContext::currentContext();
  if (!current) return false;
  if (m_context == current) return true;
  // Objects made in another context mean nothing here: free them there, start again here.
  ReleaseGlResources();
  // The release above still needs m_context to find the old owner, so the pointer changes only
  // after it. The old connection goes too, or the end of the former context would free the names
  // made in the new one.
  QObject::disconnect(m_contextGone);
  m_context = current;
  // A direct connection runs the release inside the signal, while the context still exists; a
  // queued one would come too late.
  m_contextGone = QObject::connect(current, &QOpenGLContext::aboutToBeDestroyed, current,
                                   [this] { ReleaseGlResources(); }, Qt::DirectConnection);
  if (!m_texels.empty()) m_textureStale = true;
  return true;
}

// Needs the context that owns the names to be current, since GL would otherwise delete the same
// numbers in another context. Each range is deleted with the count stored when it was made.
void vdDisplayMesh::FreeNames(bool lists, bool texture) {
  if (lists) {
    for (int v = 0; v < 4; ++v) {
      if (m_lists[v] != 0) glDeleteLists(m_lists[v], m_listCounts[v]);
      m_lists[v] = 0;
      m_listCounts[v] = 0;
    }
  }
  if (texture && m_texture != -1) {
    const GLuint name = static_cast<GLuint>(m_texture);
    glDeleteTextures(1, &name);
    m_texture = -1;
    if (!m_texels.empty()) m_textureStale = true;
  }
}

void vdDisplayMesh::ReleaseGlResources() {
  bool held = m_texture != -1;
  for (unsigned list : m_lists) held = held || list != 0;
  if (!held) return;
  QOpenGLContext* owner = m_context.data();
  if (!owner) {
    // The context is gone and took its objects with it.
    for (int v = 0; v < 4; ++v) m_lists[v] = 0, m_listCounts[v] = 0;
    m_texture = -1;
    if (!m_texels.empty()) m_textureStale = true;
    return;
  }
  QOpenGLContext* current = QOpenGLContext::currentContext();
  if (current == owner) {
    FreeNames(true, true);
    return;
  }
  // Make the owning context current on a surface of our own, free, and put back what was current.
  QSurface* previousSurface = current ? current->surface() : nullptr;
  // A widget draws into a framebuffer object of its own: put that binding back as well.
  GLint previousFramebuffer = 0;
  if (current) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  // The surface takes the owner's format, as makeCurrent needs a compatible one, and it must
  // outlive the doneCurrent call below.
  QOffscreenSurface surface;
  surface.setFormat(owner->format());
  surface.create();
  if (owner->makeCurrent(&surface)) {
    FreeNames(true, true);
    owner->doneCurrent();
  } else {
    // The names cannot be deleted without their context, so they are dropped; DrawVariant uploads
    // again because m_texture is -1.
    for (int v = 0; v < 4; ++v) m_lists[v] = 0, m_listCounts[v] = 0;
    m_texture = -1;
  }
  if (current && previousSurface && current->makeCurrent(previousSurface))
    current->functions()->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
}

void vdDisplayMesh::DeleteDisplayLists() {
  bool built = false;
  for (unsigned list : m_lists) built = built || list != 0;
  if (!built) return;
  QOpenGLContext* current = QOpenGLContext::currentContext();
  // In the lists' own context the texture survives, so a later textured draw need not upload it
  // again.
  if (current && current == m_context) {
    FreeNames(true, false);
    return;
  }
  // Not in the lists' own context: free everything there (the texture is made again on demand).
  ReleaseGlResources();
}

bool vdDisplayMesh::UploadTexture() {
  if (m_texels.empty()) return false;
  // Errors left by earlier GL calls are drained first, so that the check after glTexImage1D sees
  // only those of this upload.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  if (m_texture == -1) {
    glGenTextures(1, &name);
    if (name == 0) return false;
    m_texture = static_cast<int>(name);
  } else {
    name = static_cast<GLuint>(m_texture);
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_1D, &previous);
  glBindTexture(GL_TEXTURE_1D, name);
  // Nearest filtering keeps each band one flat colour; linear filtering would mix neighbouring
  // bands at their boundary.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, static_cast<GLsizei>(m_texels.size() / 4), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, m_texels.data());
  bool failed = false;
  while (glGetError() != GL_NO_ERROR) failed = true;
  glBindTexture(GL_TEXTURE_1D, static_cast<GLuint>(previous));
  // A failed upload gives up the name even if it held an earlier texture; m_texture at -1 makes
  // the next textured draw try again.
  if (failed) {
    glDeleteTextures(1, &name);
    m_texture = -1;
    return false;
  }
  m_textureStale = false;
  return true;
}

void vdDisplayMesh::Draw() { DrawVariant(m_resultColors, false); }

void vdDisplayMesh::DrawWithCap() { DrawVariant(m_resultColors, true); }

// Pass 0 draws front faces under light 3, pass 1 back faces under lights 0 and 1, and pass 2 front
// faces again, unlit, in the cap colour. Each pass sets its own culling, lighting and colour, so
// its display list does not rely on the pass before it.
void vdDisplayMesh::DrawPass(int pass, bool textured, const vdDisplayMeshChunk& chunk) const {
  glEnable(GL_CULL_FACE);
  if (pass == 1) {
    glCullFace(GL_FRONT);
  } else {
    glCullFace(GL_BACK);
  }
  if (pass == 2) {
    glDisable(GL_LIGHTING);
    if (textured) glDisable(GL_TEXTURE_1D);
    glColor3f(kCap[0], kCap[1], kCap[2]);
  } else {
    glEnable(GL_LIGHTING);
    if (pass == 0) {
      glEnable(GL_LIGHT3);
      glDisable(GL_LIGHT0);
      glDisable(GL_LIGHT1);
    } else {
      glDisable(GL_LIGHT3);
      glEnable(GL_LIGHT0);
      glEnable(GL_LIGHT1);
    }
    if (textured) {
      glEnable(GL_TEXTURE_1D);
      glColor4f(kSkinGrey, kSkinGrey, kSkinGrey, 1.0f);
    } else {
      glColor4f(kSkinGrey, kSkinGrey, kSkinGrey, m_alpha);
    }
  }
  const std::vector<vdDisplayVertex>& vertices = chunk.GetVertices();
  const std::vector<uint16_t>& indices = chunk.GetIndices();
  const bool texCoords = textured && pass != 2;
  glBegin(GL_TRIANGLES);
  for (uint16_t index : indices) {
    if (index >= vertices.size()) continue;
    const vdDisplayVertex& v = vertices[index];
    glNormal3fv(v.normal);
    if (texCoords) glTexCoord1f(v.s);
    glVertex3fv(v.position);
  }
  glEnd();
}

// Draws one variant from its lists, building them on the first draw. The texture is brought up to
// date before any GL state is pushed, so that a failed upload can return without a matching pop.
void vdDisplayMesh::DrawVariant(bool textured, bool cap) {
  if (!BindCurrentContext()) return;
  if (textured) {
    if (m_texels.empty()) return;
    if ((m_textureStale || m_texture == -1) && !UploadTexture()) return;
    if (m_texture == -1) return;
  }
  const int variant = VariantOf(textured, cap);
  const int passes = cap ? 3 : 2;

  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_1D);
    // The binding stays outside the lists, so new texels or a new texture name take effect without
    // rebuilding them.
    glBindTexture(GL_TEXTURE_1D, static_cast<GLuint>(m_texture));
    // Modulate multiplies the texel by the lit grey, which keeps the shading visible on the band
    // colours.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (cap) {
      // The material mode is chosen before the enable, because enabling copies the current colour
      // into the selected material at once.
      glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    }
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

  const int count = passes * m_chunkCount;
  if (m_lists[variant] == 0 && count > 0) {
    const GLuint base = g_listNames(count);
    // A name of 0 means no lists could be had: draw directly and try again next time.
    if (base != 0) {
      m_lists[variant] = base;
      m_listCounts[variant] = count;
      for (int pass = 0; pass < passes; ++pass) {
        for (int c = 0; c < m_chunkCount; ++c) {
          // Names run pass by pass: with base 100 and 5 chunks, pass 2 of chunk 3 is 100 + 2 * 5 +
          // 3 = 113. GL_COMPILE_AND_EXECUTE also draws, so the frame that builds the lists shows
          // the mesh.
          glNewList(base + static_cast<GLuint>(pass * m_chunkCount + c), GL_COMPILE_AND_EXECUTE);
          DrawPass(pass, textured, m_chunks[static_cast<size_t>(c)]);
          glEndList();
        }
      }
    } else {
      for (int pass = 0; pass < passes; ++pass)
        for (const vdDisplayMeshChunk& chunk : m_chunks) DrawPass(pass, textured, chunk);
    }
  } else if (m_lists[variant] != 0) {
    for (int i = 0; i < count; ++i) glCallList(m_lists[variant] + static_cast<GLuint>(i));
  }

  if (textured) glBindTexture(GL_TEXTURE_1D, 0);
  glPopClientAttrib();
  glPopAttrib();
}

// Draws from client memory and makes no GL objects, so any current context will do and
// BindCurrentContext is not needed.
void vdDisplayMesh::DrawEdges() {
  if (!QOpenGLContext::currentContext()) return;
  for (const vdDisplayMeshChunk& chunk : m_chunks) {
    const std::vector<vdDisplayVertex>& vertices = chunk.GetVertices();
    const std::vector<uint16_t>& indices = chunk.GetIndices();
    if (vertices.empty() || indices.empty()) continue;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
                 GL_HINT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_LINE_SMOOTH);
    // Line smoothing works through alpha coverage, so it needs blending to show.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glLineWidth(2.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // The stride steps over the other fields of each vertex. The pointers lead into the chunk's
    // own array, which glDrawElements reads before it returns; they count as addresses only while
    // no buffer is bound to GL_ARRAY_BUFFER.
    glVertexPointer(3, GL_FLOAT, sizeof(vdDisplayVertex), vertices[0].position);
    glNormalPointer(GL_FLOAT, sizeof(vdDisplayVertex), vertices[0].normal);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
    glPopClientAttrib();
    glPopAttrib();
  }
}
