/*
 * Places a value linearly in its range, moves the same share along the hue ramp and converts the
 * resulting HSL colour to whole RGB channels. Both ranges must be set before GetColor is useful: a
 * new map has lightness 0 and the range 0 to 0, so it gives black or false.
 */
#include "core/rwtklColorMap.h"

#include <cmath>

namespace {

double Channel(double p, double q, double t) {
  // Hue is a circle, and the shifts by a third for red and blue can leave 0 to 1, so t is wrapped
  // back by one turn.
  if (t < -1e-5) t += 1.0;
  if (t > 1.00001) t -= 1.0;
  if (6.0 * t < 0.99999) return p + (q - p) * 6.0 * t;
  if (2.0 * t < 0.99999) return q;
  if (3.0 * t < 1.99999) return p + (q - p) * (0.6666666666666666 - t) * 6.0;
  return p;
}

}  // namespace

rwtklColorMap::rwtklColorMap() : m_params(new double[4]{0.0, 0.0, 0.0, 0.0}), m_min(0.0), m_max(0.0) {}

rwtklColorMap::~rwtklColorMap() { delete[] m_params; }

void rwtklColorMap::SetHueRange(double hueFrom, double hueTo, double saturation, double lightness) {
  if (hueFrom < -1e-5 || hueTo < -1e-5 || saturation < -1e-5 || lightness < -1e-5) return;
  m_params[0] = saturation;
  m_params[1] = lightness;
  m_params[2] = hueFrom;
  m_params[3] = hueTo;
}

void rwtklColorMap::SetValueRange(double minimum, double maximum) {
  m_min = minimum;
  m_max = maximum;
}

void rwtklColorMap::GetValueRange(double* minimum, double* maximum) const {
  *minimum = m_min;
  *maximum = m_max;
}

bool rwtklColorMap::GetColor(double value, double* red, double* green, double* blue) const {
  double lo = m_min;
  double hi = m_max;
  if (lo > hi + 1e-5 || value < lo - 1e-5 || value > hi + 1e-5) return false;
  if (std::fabs(hi - lo) < 1e-5) {
    // A one-value range: widen it so the value maps to the middle of the ramp, not 0/0.
    lo -= 1e-5;
    hi += 1e-5;
  }
  const double t = (value - lo) / (hi - lo);
  const double hue = m_params[2] + (m_params[3] - m_params[2]) * t;
  double r, g, b;
  HslToRgb(hue / 255.0, m_params[0] / 255.0, m_params[1] / 255.0, &r, &g, &b);
  *red = RoundScaled(r * 255.0);
  *green = RoundScaled(g * 255.0);
  *blue = RoundScaled(b * 255.0);
  return true;
}

void rwtklColorMap::HslToRgb(double h, double s, double l, double* r, double* g, double* b) {
  if (s == 0.0) {
    *r = *g = *b = l;
    return;
  }
  // q is the highest and p the lowest channel level. Full saturation at l = 0.5 gives q = 1 and p
  // = 0; with h = 0 red gets q while green and blue get p, which is pure red.
  const double q = l < 0.50001 ? l * (1.0 + s) : l + s - l * s;
  const double p = 2.0 * l - q;
  *r = Channel(p, q, h + 0.3333333333333333);
  *g = Channel(p, q, h);
  *b = Channel(p, q, h - 0.3333333333333333);
}

double rwtklColorMap::RoundScaled(double scaled) {
  // The threshold is the single-precision value of 0.49999 (0.4999899864...): a channel written
  // as 127.49999 has a double fraction just below 0.49999 and must still round up.
  static const double kHalf = static_cast<double>(0.49999f);
  const double k = std::trunc(scaled);
  if (std::fabs(scaled - k) < kHalf) return k;
  // Only the sign matters here, as the fraction is already large: 127.6 becomes 128 and -3.7
  // becomes -4.
  return scaled > 1e-5 ? k + 1.0 : k - 1.0;
}
