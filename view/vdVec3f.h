// vdVec3f: a float triple (x, y, z) for the display mesh's positions and normals.
//
// Plain value type, copied freely; no units of its own. Thread-safe as any value.
#pragma once

#include <limits>

class vdVec3f {
 public:
  vdVec3f() = default;
  vdVec3f(float x, float y, float z) : m_v{x, y, z} {}

  void Set(float x, float y, float z) {
    m_v[0] = x;
    m_v[1] = y;
    m_v[2] = z;
  }
  void SetToMax() { m_v[0] = m_v[1] = m_v[2] = std::numeric_limits<float>::max(); }
  float* At(int i) { return &m_v[i]; }
  const float* At(int i) const { return &m_v[i]; }
  float Get(int i) const { return m_v[i]; }
  float X() const { return m_v[0]; }
  float Y() const { return m_v[1]; }
  float Z() const { return m_v[2]; }
  void DivideBy(float f) {
    m_v[0] /= f;
    m_v[1] /= f;
    m_v[2] /= f;
  }
  void DividedBy(float f, vdVec3f* out) const { out->Set(m_v[0] / f, m_v[1] / f, m_v[2] / f); }
  vdVec3f& Add(const vdVec3f& other) {
    m_v[0] += other.m_v[0];
    m_v[1] += other.m_v[1];
    m_v[2] += other.m_v[2];
    return *this;
  }

 private:
  float m_v[3] = {0.0f, 0.0f, 0.0f};
};
