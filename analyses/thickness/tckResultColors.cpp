/*
 * Turns a list of colours into opaque RGBA texels and the interval limits that go with them.
 */
#include "thickness/tckResultColors.h"

vdFacetColorBand tckMakeResultBand(double minimum, double maximum, const std::vector<vdColorRef>& colors) {
  vdFacetColorBand band;
  const int count = maximum > minimum ? static_cast<int>(colors.size()) : (colors.empty() ? 0 : 1);
  for (int i = 0; i < count; ++i) {
    const vdColorRef c = colors[static_cast<size_t>(i)];
    band.texels.insert(band.texels.end(),
                       {static_cast<uint8_t>(vdColorRefRed(c)), static_cast<uint8_t>(vdColorRefGreen(c)),
                        static_cast<uint8_t>(vdColorRefBlue(c)), 255});
  }
  // There is one limit more than colours: 0 to 10 with four colours gives 0, 2.5, 5, 7.5 and 10.
  for (int i = 0; i <= count; ++i)
    band.values.push_back(count > 0 ? minimum + (maximum - minimum) * i / count : minimum);
  return band;
}
