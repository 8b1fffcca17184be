// gaTriangleArray: a triangle list in GL client-array form: 9 position floats, 9 normal floats and
// 12 RGBA colour floats per triangle.
//
// Reserve(n) sizes the arrays for n triangles and empties the list; AddTriangle appends one and
// refuses (false) once n are stored, so a fill never writes past what was reserved. Draw draws the
// triangles filled so far (with a GL context current); SetAlpha changes every vertex alpha.
// Owned by its renderer; not thread-safe.
#pragma once

#include <vector>

class gaTriangleArray {
 public:
  void Reserve(int count);
  bool AddTriangle(const double* const positions[3], const double* const normals[3],
                   const double* const colours[3]);
  void SetAlpha(double alpha);
  void Draw() const;
  void Free();

  int GetReserved() const { return m_reserved; }
  int GetCount() const { return m_filled; }
  const float* Positions() const { return m_positions.data(); }
  const float* Normals() const { return m_normals.data(); }
  const float* Colours() const { return m_colours.data(); }

 private:
  std::vector<float> m_positions, m_normals, m_colours;
  int m_reserved = 0;
  int m_filled = 0;
};
