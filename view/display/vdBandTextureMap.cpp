/*
 * Builds the texels of the colour band and, from the same layout, the table that leads from a
 * value to a texture coordinate. Build fixes the range, the padding and the coordinates of the
 * first and last colour edge; BuildTable then derives the pairs from these, so it must run after
 * them. The lookups read that state without changing it, and depend on the boundaries ascending.
 */
#include "display/vdBandTextureMap.h"

#include "common/vdUtils.h"

namespace {
void PushTexel(std::vector<uint8_t>& out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  out.push_back(r);
  out.push_back(g);
  out.push_back(b);
  out.push_back(a);
}
void PushGrey(std::vector<uint8_t>& out) {
  PushTexel(out, vdBandTextureMap::kPaddingGrey, vdBandTextureMap::kPaddingGrey, vdBandTextureMap::kPaddingGrey,
            vdBandTextureMap::kTexelAlpha);
}
// COLORREF: red in the low byte, then green, then blue.
void PushColorRef(std::vector<uint8_t>& out, uint32_t c) {
  PushTexel(out, static_cast<uint8_t>(c & 0xff), static_cast<uint8_t>((c >> 8) & 0xff),
            static_cast<uint8_t>((c >> 16) & 0xff), vdBandTextureMap::kTexelAlpha);
}
}  // namespace

std::vector<uint8_t> vdBandTextureMap::Build(const uint8_t* texels, int colourCount, const double* values,
                                             int valueCount, bool twoColour, uint32_t colour1, uint32_t colour2) {
  std::vector<uint8_t> out;
  m_table.clear();
  if (!values || valueCount < 1) return out;
  m_lowest = static_cast<float>(values[0]);
  m_highest = static_cast<float>(values[valueCount - 1]);
  if (twoColour) {
    PushGrey(out);
    PushColorRef(out, colour1);
    PushColorRef(out, colour2);
    PushGrey(out);
    // Each of the four texels is a quarter wide, so the two colours span 0.25 to 0.75.
    m_first = 0.25f;
    m_end = 0.75f;
    return out;
  }
  const int n = texels ? colourCount : 0;
  // The range has already been overwritten here although the result is empty. A caller that must
  // keep its old map builds into a local one, as vdDisplayMesh::BuildTexture does.
  if (n < 1) return out;
  // The smallest power of two that leaves a grey texel on each side. Five colours give size 8 with
  // one grey texel in front and two behind, so the colours span 1/8 to 6/8.
  int size = 1;
  while (size < n + 2) size <<= 1;
  const int spare = size - n - 2;
  const int front = (spare >> 1) + 1;
  const int back = size - n - 2 - (spare >> 1) + 1;
  for (int i = 0; i < front; ++i) PushGrey(out);
  out.insert(out.end(), texels, texels + 4 * n);
  for (int i = 0; i < back; ++i) PushGrey(out);
  m_first = static_cast<float>(front) / static_cast<float>(size);
  m_end = static_cast<float>(front + n) / static_cast<float>(size);
  BuildTable(values, valueCount, n);
  return out;
}

void vdBandTextureMap::BuildTable(const double* values, int k, int n) {
  const float w = (m_end - m_first) / static_cast<float>(n);
  // The first pair points at the centre of the first colour texel, as every later pair does: at
  // the texel's left edge the nearest filter may pick the grey padding beside it, and facets
  // exactly at the band minimum would speckle grey.
  const float firstCentre = m_first + w * 0.5f;
  if (k < 2) {
    m_table.emplace_back(static_cast<float>(values[0]), firstCentre);
    return;
  }
  // Colours per interval. With 4 colours and boundaries 0, 10, 20 this is 2, so the thresholds
  // advance by 5.
  const float e = static_cast<float>(n) / static_cast<float>(k - 1);
  float g = static_cast<float>(values[0]);
  float c = firstCentre;
  for (int i = 0; i <= k - 2; ++i) {
    float h = m_first + static_cast<float>(i) * e * w;
    const float l = h + e * w;
    const float m = static_cast<float>(values[i + 1] - values[i]) / e;
    // Each pair joins a colour's upper threshold to that colour's centre, hence c lags one texel
    // behind h. In the example the table is (0, 0.3125), (5, 0.3125), (10, 0.4375), (15, 0.5625),
    // (20, 0.6875), and a value of 7 takes the second colour through threshold 10.
    while (l > h) {
      m_table.emplace_back(static_cast<float>(vdRoundToDisplay(g)), c);
      g = g + m;
      c = h + w / 2.0f;
      h = h + w;
    }
  }
  m_table.emplace_back(g, c);
}

float vdBandTextureMap::Lookup(float x, double tol) const {
  // Written as a negation so that NaN also ends on the grey padding.
  if (!(m_lowest - tol < x && x < m_highest + tol)) return 0.0f;
  for (const auto& pair : m_table)
    if (pair.first + tol > x) return pair.second;
  return 0.0f;
}

float vdBandTextureMap::LookupBlocks(float x, double tol) const {
  if (!(m_lowest - tol < x && x < m_highest + tol)) return 0.0f;
  // Skipping a block is correct because thresholds ascend: if its last one does not exceed x, none
  // before it does.
  const size_t count = m_table.size();
  size_t start = 0;
  // Skip whole blocks of sixteen while the block's last threshold does not exceed x yet.
  while (start + 16 <= count && !(m_table[start + 15].first + tol > x)) start += 16;
  for (size_t i = start; i < count; ++i)
    if (m_table[i].first + tol > x) return m_table[i].second;
  return 0.0f;
}

float vdBandTextureMap::LookupTwoColour(float x, double tol) const {
  if (x > 0.0f) {
    // 0.35 lies in the second texel, which is colour1, and 0.65 in the third, which is colour2.
    if (x < m_lowest - tol) return 0.35f;
    if (x > m_highest + tol) return 0.65f;
  }
  return 0.0f;
}
