// rwtklColorMap: turns a value into a colour along a hue ramp in the HSL colour model.
//
// Hue, saturation and lightness are on the 0-255 scale; colours come out as whole numbers 0-255
// in doubles. With the ramp 0 to 165 the smallest values come out red and the largest blue.
// The map owns its parameter block and is not copyable. Not thread-safe for writes; GetColor
// only reads.
#pragma once

class rwtklColorMap {
 public:
  // Parameters all 0, range 0 to 0.
  rwtklColorMap();
  ~rwtklColorMap();
  rwtklColorMap(const rwtklColorMap&) = delete;
  rwtklColorMap& operator=(const rwtklColorMap&) = delete;

  // Ignored altogether when any value is below -1e-5.
  void SetHueRange(double hueFrom, double hueTo, double saturation, double lightness);
  void SetValueRange(double minimum, double maximum);
  void GetValueRange(double* minimum, double* maximum) const;
  // The colour of the value; false (outputs untouched) for a value outside the range by more
  // than 1e-5, or for a range whose minimum exceeds its maximum.
  bool GetColor(double value, double* red, double* green, double* blue) const;

  // HSL (each 0-1) to RGB channels, each 0-1.
  static void HslToRgb(double h, double s, double l, double* r, double* g, double* b);
  // A channel already scaled by 255, rounded: a fraction of 0.49999 or more rounds away from 0.
  static double RoundScaled(double scaled);

 private:
  // saturation, lightness, hue from, hue to
  double* m_params;
  double m_min;
  double m_max;
};
