// Appearance of a leaf: its colour.
//
// Colour is red, green, blue in 0..1 and a transparency in 0..1 (0 opaque, the loader's value for
// models; 1 fully clear), drawn as alpha = 1 - transparency. Values are clamped to 0..1 when
// set. Value type.
#pragma once

class plxNodeProperty {
 public:
  plxNodeProperty();
  plxNodeProperty(float r, float g, float b, float transparency);

  void SetColor(float r, float g, float b, float transparency);
  // Four floats: red, green, blue, transparency.
  void GetColor(float* out) const;
  const float* Color() const { return m_color; }
  float GetAlpha() const { return 1.0f - m_color[3]; }

 private:
  float m_color[4];
};
