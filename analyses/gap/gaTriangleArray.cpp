/*
 * Gathers triangles as tightly packed floats and passes them to OpenGL in one call. Reserve must
 * come before the first AddTriangle, as it fixes the capacity and zeroes the arrays; Free returns
 * the memory and sets both counters to zero, so later adds are refused until the next Reserve.
 */
#include "gap/gaTriangleArray.h"

#include <GL/gl.h>

#include <cstddef>

void gaTriangleArray::Reserve(int count) {
  if (count < 0) count = 0;
  m_reserved = count;
  m_filled = 0;
  m_positions.assign(static_cast<std::size_t>(count) * 9, 0.0f);
  m_normals.assign(static_cast<std::size_t>(count) * 9, 0.0f);
  m_colours.assign(static_cast<std::size_t>(count) * 12, 0.0f);
}

bool gaTriangleArray::AddTriangle(const double* const positions[3], const double* const normals[3],
                                  const double* const colours[3]) {
  if (m_filled >= m_reserved) return false;
  const std::size_t t = static_cast<std::size_t>(m_filled);
  for (int v = 0; v < 3; ++v) {
    for (int k = 0; k < 3; ++k) {
      // Vertex 1 of triangle 2 starts at float 2 * 9 + 1 * 3 = 21 here, and at 2 * 12 + 1 * 4 = 28
      // in the colours.
      m_positions[t * 9 + v * 3 + k] = static_cast<float>(positions[v][k]);
      m_normals[t * 9 + v * 3 + k] = static_cast<float>(normals[v][k]);
    }
    for (int k = 0; k < 4; ++k) m_colours[t * 12 + v * 4 + k] = static_cast<float>(colours[v][k]);
  }
  ++m_filled;
  return true;
}

void gaTriangleArray::SetAlpha(double alpha) {
  const float a = static_cast<float>(alpha);
  // Alpha is the fourth of each four floats: 3, 7, 11 and so on, including reserved triangles not
  // yet filled.
  for (std::size_t i = 3; i < m_colours.size(); i += 4) m_colours[i] = a;
}

void gaTriangleArray::Draw() const {
  if (m_filled <= 0) return;
  // Saves the caller's client-array state; the matching pop restores it.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
  glNormalPointer(GL_FLOAT, 0, m_normals.data());
  glColorPointer(4, GL_FLOAT, 0, m_colours.data());
  glDrawArrays(GL_TRIANGLES, 0, m_filled * 3);
  glPopClientAttrib();
}

void gaTriangleArray::Free() {
  m_positions.clear();
  m_positions.shrink_to_fit();
  m_normals.clear();
  m_normals.shrink_to_fit();
  m_colours.clear();
  m_colours.shrink_to_fit();
  m_reserved = m_filled = 0;
}
