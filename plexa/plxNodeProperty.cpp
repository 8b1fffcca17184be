/*
 * Stores a colour and transparency as four floats that pass through one clamp on every write, so
 * GetAlpha stays within 0..1.
 */
#include "plxNodeProperty.h"

#include <cmath>

namespace {
// NaN and both infinities become 0, so +infinity gives 0 while 1.5 gives 1.
float Clamp01(float v) {
  if (!std::isfinite(v)) return 0.0f;
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
}  // namespace

plxNodeProperty::plxNodeProperty() : plxNodeProperty(0.67f, 0.67f, 0.67f, 0.0f) {}

plxNodeProperty::plxNodeProperty(float r, float g, float b, float transparency) {
  SetColor(r, g, b, transparency);
}

void plxNodeProperty::SetColor(float r, float g, float b, float transparency) {
  m_color[0] = Clamp01(r);
  m_color[1] = Clamp01(g);
  m_color[2] = Clamp01(b);
  m_color[3] = Clamp01(transparency);
}

void plxNodeProperty::GetColor(float* out) const {
  for (int i = 0; i < 4; ++i) out[i] = m_color[i];
}
