// vdBandTextureMap: how values map onto the display mesh's one-dimensional colour-band
// texture, and the texels of that texture.
//
// Build lays the band colours out in a power-of-two texture between grey padding texels (RGBA
// 200, 200, 200, 102) and fills the table of (threshold, texture coordinate) pairs; the lookups
// turn a value into a coordinate. Coordinate 0 always lands on the grey padding: values outside
// the band, negative values (not computed, no result, skipped) and facets without colour.
// Values and coordinates are float32 as the mesh stores them; thresholds are compared with the
// display tolerance (half a unit of the last displayed decimal), so that a value shown as a
// boundary takes the colour of the interval below it.
// Plain value type; thread-safe as any value (the rounding reads the display precision).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class vdBandTextureMap {
 public:
  // texels: RGBA bytes, four per band colour (n colours); values: k >= 1 ascending band
  // boundaries. twoColour: the four-texel texture grey, colour1, colour2, grey (COLORREF
  // colours) and an empty table. Fills this map and answers the texture's RGBA bytes (empty when
  // there is neither a colour nor a value).
  std::vector<uint8_t> Build(const uint8_t* texels, int colourCount, const double* values, int valueCount,
                             bool twoColour, uint32_t colour1, uint32_t colour2);

  // Discrete and continuous modes: the coordinate of the first pair whose threshold + tol
  // exceeds x, for lowest - tol < x < highest + tol; else 0. The continuous form steps through
  // the table sixteen pairs at a time first; it answers the same.
  float Lookup(float x, double tol) const;
  float LookupBlocks(float x, double tol) const;
  // Two-colour mode: for x > 0, 0.35 below lowest - tol, 0.65 above highest + tol; else 0.
  float LookupTwoColour(float x, double tol) const;

  float GetLowest() const { return m_lowest; }
  float GetHighest() const { return m_highest; }
  float GetFirst() const { return m_first; }
  float GetEnd() const { return m_end; }
  const std::vector<std::pair<float, float>>& GetTable() const { return m_table; }
  // The grey of the padding texels.
  static constexpr uint8_t kPaddingGrey = 200;
  static constexpr uint8_t kTexelAlpha = 102;

 private:
  void BuildTable(const double* values, int valueCount, int colourCount);

  float m_lowest = 3.4028235e38f;
  float m_highest = 0.0f;
  float m_first = 0.0f;
  float m_end = 0.0f;
  std::vector<std::pair<float, float>> m_table;
};
