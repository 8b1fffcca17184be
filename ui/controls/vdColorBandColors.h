// vdColorBandColors: the colours of a colour band and how they change, without a window.
//
// Keeps one colour per interval (the table, lowest interval first, drawn at the top), the two end
// colours (below the minimum, above the maximum), the display mode (discrete stripes or the hue
// ramp) and the two-colour "outside range" mode; grows and shrinks the table when the interval
// count changes, shading new colours in HLS between the last two; and turns the band into the
// texels the display mesh colours the facets with.
//
// The hue ramp is the toolkit's colour map over hue 0..165 (saturation 255, lightness 150): red
// at the low end, blue at the high end. Colours are COLORREF (0x00BBGGRR). A value type, no thread
// affinity. vdColorBandStaticCtrl draws it.
#pragma once

#include <vector>

#include "common/vdColorRef.h"
#include "display/vdFacetColorBand.h"

class vdColorBandColors {
 public:
  static constexpr uint8_t kTexelAlpha = 102;

  // Discrete, four intervals in the default colours.
  vdColorBandColors();

  // Mode and interval count set, two-colour mode off, the default colours for count intervals.
  void Initialize(int discrete, int count);
  // The table becomes the list; the band count its size; the end colours are refreshed.
  void SetColors(const std::vector<vdColorRef>& colors);
  // The end colours in two-colour mode, else the table.
  std::vector<vdColorRef> GetColors() const;
  // Grows (AddIntervals) or shrinks (RemoveIntervals) the table to n colours (n >= 1).
  void SetIntervalCount(int n);
  // Red, green, blue 0..255 of table entry i / end colour i; zeros outside the table.
  void GetIntervalColor(int i, double rgb[3]) const;
  void GetEndColor(int i, double rgb[3]) const;
  void SetDiscrete(int discrete) { m_discrete = discrete ? 1 : 0; }
  int IsDiscrete() const { return m_discrete; }
  // Band count 2 while on, else the table size.
  void SetTwoColorMode(bool on);
  bool IsTwoColorMode() const { return m_twoColor; }
  int GetBandCount() const { return m_bandCount; }
  const std::vector<vdColorRef>& GetTable() const { return m_table; }
  const std::vector<vdColorRef>& GetEndColors() const { return m_ends; }

  // The colour of band i as drawn and edited (the end colours in two-colour mode); 0 outside.
  vdColorRef GetBandColor(int i) const;
  // Replaces the colour of band i (an end colour in two-colour mode), then refreshes the end
  // colours. False for an index outside the bands.
  bool SetBandColor(int i, vdColorRef color);

  void BuildDefaultColors();
  void RefreshEndColors();
  void AddIntervals(int m);
  void RemoveIntervals(int m);

  // The facet colours for the display mesh; values are the band's n + 1 boundaries.
  // Continuous: the ramp over values[0]..values[table size] in `height` texels (at least one, a
  // band not yet given a height still gets one); two-colour mode goes off.
  vdFacetColorBand ContinuousBand(const std::vector<double>& values, int height);
  // Discrete: one texel per table colour, or, with outside set, the two-colour band (two-colour
  // mode goes on).
  vdFacetColorBand DiscreteBand(const std::vector<double>& values, bool outside);

  // The band under a client row y of a control `height` high showing `count` bands; -1 when none.
  static int BandIndexAt(int y, int height, int count);
  // The ramp's colour of a value over min..max.
  static vdColorRef RampColor(double value, double min, double max);
  // The HLS model of the shell's colour helpers: each component 0..240.
  static void RgbToHls(vdColorRef color, int* hue, int* lightness, int* saturation);
  static vdColorRef HlsToRgb(int hue, int lightness, int saturation);

 private:
  std::vector<vdColorRef> m_table;
  std::vector<vdColorRef> m_ends;
  bool m_twoColor = false;
  int m_discrete = 1;
  int m_bandCount = 4;
};
