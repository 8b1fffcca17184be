/*
 * Keeps the colours of a colour band and turns them into texels for the mesh. The table holds one
 * colour per interval, and a separate pair holds the two end colours; the two-colour flag decides
 * which list is read and edited. RefreshEndColors keeps both in agreement, copying from the table
 * to the pair in normal mode and from the pair to the table in two-colour mode. Changing the
 * interval count interpolates in hue, lightness and saturation, while default and continuous
 * colours come from RampColor. Building a band also sets the mode, so those calls change the
 * object's state.
 */
#include "controls/vdColorBandColors.h"

#include <algorithm>

#include "core/rwtklColorMap.h"

namespace {
// Hue, lightness and saturation all run from 0 to 240, in integers.
constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
// A grey has no hue and gets 160. HlsToRgb ignores it at saturation 0, but AddIntervals does
// interpolate from it.
constexpr int kHueUndefined = kHlsMax * 2 / 3;
constexpr vdColorRef kWhite = 0xFFFFFF;

void ToRgb(vdColorRef c, double rgb[3]) {
  rgb[0] = vdColorRefRed(c);
  rgb[1] = vdColorRefGreen(c);
  rgb[2] = vdColorRefBlue(c);
}

void PushTexel(std::vector<uint8_t>& texels, vdColorRef c) {
  texels.push_back(static_cast<uint8_t>(vdColorRefRed(c)));
  texels.push_back(static_cast<uint8_t>(vdColorRefGreen(c)));
  texels.push_back(static_cast<uint8_t>(vdColorRefBlue(c)));
  texels.push_back(vdColorBandColors::kTexelAlpha);
}

// One channel as a function of hue: it rises from n1 to n2 over 0 to 40, stays at n2 up to 120,
// falls back by 160 and then stays at n1. The added 20 rounds the division by 40. With n1 = 0, n2
// = 240 and hue 20 the result is 4820 / 40 = 120. One wrap is enough because callers shift a hue
// in range by at most 80.
int HueToRgb(int n1, int n2, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + (((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6));
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3)
    return n1 + (((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6));
  return n1;
}
}  // namespace

vdColorBandColors::vdColorBandColors() { BuildDefaultColors(); }

void vdColorBandColors::Initialize(int discrete, int count) {
  m_discrete = discrete ? 1 : 0;
  m_bandCount = std::max(1, count);
  // Cleared before the build; otherwise RefreshEndColors would write the old end colours over the
  // new table.
  m_twoColor = false;
  BuildDefaultColors();
}

void vdColorBandColors::SetColors(const std::vector<vdColorRef>& colors) {
  m_table = colors;
  m_bandCount = static_cast<int>(m_table.size());
  RefreshEndColors();
}

std::vector<vdColorRef> vdColorBandColors::GetColors() const { return m_twoColor ? m_ends : m_table; }

// Counts below 1 are ignored, and an empty table stays empty because there is no colour to extend
// from.
void vdColorBandColors::SetIntervalCount(int n) {
  const int count = static_cast<int>(m_table.size());
  if (n < 1) return;
  if (n < count)
    RemoveIntervals(count - n);
  else if (n > count)
    AddIntervals(n - count);
}

void vdColorBandColors::GetIntervalColor(int i, double rgb[3]) const {
  if (i < 0 || i >= static_cast<int>(m_table.size())) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    return;
  }
  ToRgb(m_table[static_cast<size_t>(i)], rgb);
}

void vdColorBandColors::GetEndColor(int i, double rgb[3]) const {
  if (i < 0 || i >= static_cast<int>(m_ends.size())) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    return;
  }
  ToRgb(m_ends[static_cast<size_t>(i)], rgb);
}

void vdColorBandColors::SetTwoColorMode(bool on) {
  m_twoColor = on;
  m_bandCount = on ? 2 : static_cast<int>(m_table.size());
}

vdColorRef vdColorBandColors::GetBandColor(int i) const {
  const std::vector<vdColorRef>& list = m_twoColor ? m_ends : m_table;
  if (i < 0 || i >= static_cast<int>(list.size())) return 0;
  return list[static_cast<size_t>(i)];
}

// Edits the list in use; the refresh then carries a changed end colour over to the other list.
bool vdColorBandColors::SetBandColor(int i, vdColorRef color) {
  std::vector<vdColorRef>& list = m_twoColor ? m_ends : m_table;
  if (i < 0 || i >= static_cast<int>(list.size())) return false;
  list[static_cast<size_t>(i)] = color;
  RefreshEndColors();
  return true;
}

vdColorRef vdColorBandColors::RampColor(double value, double min, double max) {
  rwtklColorMap map;
  map.SetHueRange(0.0, 165.0, 255.0, 150.0);
  map.SetValueRange(min, max);
  double r = 0, g = 0, b = 0;
  map.GetColor(value, &r, &g, &b);
  return vdMakeColorRef(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

void vdColorBandColors::BuildDefaultColors() {
  const int n = std::max(1, m_bandCount);
  m_table.clear();
  for (int i = 0; i < n; ++i) {
    // Samples the ramp at the middle of each band: 4 bands give 12.5, 37.5, 62.5 and 87.5, so the
    // ramp's extremes are not reached.
    const double share = 100.0 / n;
    m_table.push_back(RampColor(i * share + share * 0.5, 0.0, 100.0));
  }
  RefreshEndColors();
}

void vdColorBandColors::RefreshEndColors() {
  if (m_table.empty()) return;
  if (m_twoColor) {
    if (m_ends.size() != 2) return;  // nothing to carry over yet
    m_table.front() = m_ends[0];
    if (m_table.size() >= 2) m_table.back() = m_ends[1];
    return;
  }
  // A table of one colour has no last colour, so the previous second end is kept, or white at
  // first. AddIntervals takes it up when the table grows again.
  const vdColorRef kept = m_ends.size() == 2 ? m_ends[1] : kWhite;
  m_ends = {m_table.front(), m_table.size() >= 2 ? m_table.back() : kept};
}

// Inserts the new colours between the last two and leaves all earlier ones alone. The first and
// last colours do not change, so the end pair stays valid without a refresh.
void vdColorBandColors::AddIntervals(int m) {
  if (m < 1 || m_table.empty()) return;
  std::vector<vdColorRef> copy = m_table;
  int n = static_cast<int>(copy.size());
  if (n == 1) {
    copy.push_back(m_ends.size() == 2 ? m_ends[1] : kWhite);
    n = 2;
    // The end colour just added is one of the m requested; going from 1 to 2 leaves nothing to
    // interpolate.
    --m;
  }
  m_table.assign(copy.begin(), copy.begin() + (n - 2));
  int h1, l1, s1, h2, l2, s2;
  RgbToHls(copy[static_cast<size_t>(n - 2)], &h1, &l1, &s1);
  RgbToHls(copy[static_cast<size_t>(n - 1)], &h2, &l2, &s2);
  m_table.push_back(copy[static_cast<size_t>(n - 2)]);
  // q(d) is d / (m + 1) truncated toward zero in integers.
  auto q = [m](int d) { return d / (m + 1); };
  // The step is truncated before it is multiplied, so the remainder falls into the last gap: a
  // difference of 10 with m = 3 gives offsets 2, 4, 6 and then 10. Hue is interpolated as a plain
  // number, not the short way round: from 230 to 10 with m = 1 it passes through 120.
  for (int k = 1; k <= m; ++k)
    m_table.push_back(HlsToRgb(h1 + k * q(h2 - h1), l1 + k * q(l2 - l1), s1 + k * q(s2 - s1)));
  m_table.push_back(copy[static_cast<size_t>(n - 1)]);
  m_bandCount = static_cast<int>(m_table.size());
}

// Removes the colours just before the last one, so both ends survive: A B C D E less 2 becomes A B
// E. Down to one colour, the first stays. Requests that would leave none are ignored.
void vdColorBandColors::RemoveIntervals(int m) {
  const int n = static_cast<int>(m_table.size());
  const int r = n - m;
  if (m < 1 || r < 1) return;
  if (r == 1) {
    m_table.resize(1);
  } else {
    const vdColorRef last = m_table.back();
    m_table.resize(static_cast<size_t>(r - 1));
    m_table.push_back(last);
  }
  m_bandCount = r;
}

vdFacetColorBand vdColorBandColors::ContinuousBand(const std::vector<double>& values, int height) {
  vdFacetColorBand band;
  band.values = values;
  band.continuous = true;
  m_twoColor = false;
  m_bandCount = static_cast<int>(m_table.size());
  if (values.empty()) return band;
  // The values are band boundaries, one more than the colours: 4 colours use values 0 to 4, and
  // further values do not affect the maximum.
  const size_t top = std::min(m_table.size(), values.size() - 1);
  const double min = values.front();
  const double max = values[top];
  const int texels = std::max(1, height);
  const float step = static_cast<float>((max - min) / texels);
  // Each texel takes the colour at its middle: 0 to 10 over 5 texels samples 1, 3, 5, 7 and 9. The
  // table's own colours go only into colour1 and colour2.
  for (int i = 0; i < texels; ++i) PushTexel(band.texels, RampColor(min + (i + 0.5) * step, min, max));
  band.colour1 = m_table.empty() ? 0 : m_table.front();
  band.colour2 = m_table.empty() ? 0 : m_table.back();
  return band;
}

vdFacetColorBand vdColorBandColors::DiscreteBand(const std::vector<double>& values, bool outside) {
  vdFacetColorBand band;
  band.values = values;
  if (!outside) {
    m_twoColor = false;
    m_bandCount = static_cast<int>(m_table.size());
    for (vdColorRef c : m_table) PushTexel(band.texels, c);
  } else {
    // The mesh reads only the end colours in this mode; the two texels keep the band well formed.
    m_twoColor = true;
    m_bandCount = 2;
    for (vdColorRef c : m_ends) PushTexel(band.texels, c);
    band.twoColour = true;
  }
  band.colour1 = m_ends.size() == 2 ? m_ends[0] : 0;
  band.colour2 = m_ends.size() == 2 ? m_ends[1] : 0;
  return band;
}

// The lower edges are truncated to whole pixels: height 10 with 4 bands gives 2, 5, 7 and 10, so y
// = 2 is already band 1. A y at or below the bottom gives -1.
int vdColorBandColors::BandIndexAt(int y, int height, int count) {
  if (count < 1) return -1;
  for (int i = 0; i < count; ++i)
    if (y < static_cast<int>(static_cast<double>(height) / count * (i + 1))) return i;
  return -1;
}

void vdColorBandColors::RgbToHls(vdColorRef color, int* hue, int* lightness, int* saturation) {
  const int r = vdColorRefRed(color), g = vdColorRefGreen(color), b = vdColorRefBlue(color);
  const int cMax = std::max({r, g, b});
  const int cMin = std::min({r, g, b});
  const int l = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  int h = kHueUndefined, s = 0;
  // Greys skip this block, which would divide by a span of 0.
  if (cMax != cMin) {
    const int span = cMax - cMin;
    if (l <= kHlsMax / 2)
      s = (span * kHlsMax + (cMax + cMin) / 2) / (cMax + cMin);
    else
      s = (span * kHlsMax + (2 * kRgbMax - cMax - cMin) / 2) / (2 * kRgbMax - cMax - cMin);
    // How far each channel lies below the largest, scaled to 0 to 40. Pure red gives 0, 40, 40 and
    // so hue 0.
    const int rd = ((cMax - r) * (kHlsMax / 6) + span / 2) / span;
    const int gd = ((cMax - g) * (kHlsMax / 6) + span / 2) / span;
    const int bd = ((cMax - b) * (kHlsMax / 6) + span / 2) / span;
    if (r == cMax)
      h = bd - gd;
    else if (g == cMax)
      h = kHlsMax / 3 + rd - bd;
    else
      h = 2 * kHlsMax / 3 + gd - rd;
    // Red as the largest with more blue than green goes negative: (255, 0, 255) gives -40, which
    // becomes 200.
    if (h < 0) h += kHlsMax;
    if (h > kHlsMax) h -= kHlsMax;
  }
  *hue = h;
  *lightness = l;
  *saturation = s;
}

vdColorRef vdColorBandColors::HlsToRgb(int hue, int lightness, int saturation) {
  hue = std::clamp(hue, 0, kHlsMax);
  lightness = std::clamp(lightness, 0, kHlsMax);
  saturation = std::clamp(saturation, 0, kHlsMax);
  if (saturation == 0) {
    const int v = lightness * kRgbMax / kHlsMax;
    return vdMakeColorRef(v, v, v);
  }
  // m2 is the highest channel level and m1 the lowest, with the lightness midway. Lightness 120 at
  // saturation 240 gives 240 and 0.
  const int m2 = lightness <= kHlsMax / 2
                     ? (lightness * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax
                     : lightness + saturation - (lightness * saturation + kHlsMax / 2) / kHlsMax;
  const int m1 = 2 * lightness - m2;
  // Red and blue read the same curve as green, a third of the circle (80) ahead and behind.
  const int r = (HueToRgb(m1, m2, hue + kHlsMax / 3) * kRgbMax + kHlsMax / 2) / kHlsMax;
  const int g = (HueToRgb(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax;
  const int b = (HueToRgb(m1, m2, hue - kHlsMax / 3) * kRgbMax + kHlsMax / 2) / kHlsMax;
  return vdMakeColorRef(r, g, b);
}
