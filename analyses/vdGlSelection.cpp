/*
 * Finds what lies under a window pixel by drawing once more in OpenGL's selection mode. vdGlSelect
 * narrows the projection to the pick box, runs the caller's drawing and repeats it with a larger
 * buffer on overflow. The flat buffer is then parsed into hits, from which the nearest can be
 * chosen.
 */
#include "vdGlSelection.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Growth stops once a buffer has at least this many entries.
constexpr std::size_t kLargestBuffer = std::size_t(16) << 20;

}  // namespace

std::vector<vdGlSelectionHit> vdParseSelectionBuffer(const uint32_t* buffer, std::size_t size, int hits) {
  std::vector<vdGlSelectionHit> out;
  if (!buffer || hits <= 0) return out;
  std::size_t at = 0;
  for (int h = 0; h < hits; ++h) {
    if (at + 3 > size) break;
    const std::size_t names = buffer[at];
    // The check above keeps this subtraction from wrapping. With size 10 and a record at 4, 3
    // names fit and 4 do not.
    if (names > size - at - 3) break;
    vdGlSelectionHit hit;
    hit.minDepth = buffer[at + 1];
    hit.maxDepth = buffer[at + 2];
    hit.names.assign(buffer + at + 3, buffer + at + 3 + names);
    out.push_back(std::move(hit));
    at += 3 + names;
  }
  return out;
}

int vdNearestSelectionHit(const std::vector<vdGlSelectionHit>& hits) {
  int best = -1;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (hits[i].names.empty()) continue;
    if (best < 0 || hits[i].minDepth < hits[static_cast<std::size_t>(best)].minDepth) best = static_cast<int>(i);
  }
  return best;
}

std::vector<vdGlSelectionHit> vdGlSelect(int x, int y, double size, uint32_t baseName,
                                         const std::function<void()>& draw, std::size_t initialSize) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  GLint matrixMode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  std::vector<GLuint> buffer(initialSize < 16 ? 16 : initialSize);
  GLint hits = -1;
  while (true) {
    // OpenGL requires the buffer before selection mode is entered.
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(baseName);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // OpenGL counts y from the bottom: in a viewport 600 high, y 100 becomes 500. The pick matrix
    // must stand in front of the saved projection.
    gluPickMatrix(x, viewport[3] - y, size, size, viewport);
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    if (draw) draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glFlush();
    hits = glRenderMode(GL_RENDER);
    if (hits >= 0 || buffer.size() >= kLargestBuffer) break;
    buffer.assign(buffer.size() * 4, 0);
  }
  glMatrixMode(static_cast<GLenum>(matrixMode));
  static_assert(sizeof(GLuint) == sizeof(uint32_t), "GLuint is 32 bits");
  return vdParseSelectionBuffer(reinterpret_cast<const uint32_t*>(buffer.data()), buffer.size(), hits);
}
