// vdFacetColorBand: the colour band the colour-band panel hands to the document's display mesh
// (through CTarvixDoc::SetFacetColors) so that the facets are coloured by their values.
//
// Data: the band colours as RGBA bytes (four per colour), the ascending band boundary values in
// the model's unit, the mode switches (continuous ramp; two-colour "outside" mode, where values
// below the first boundary take colour1, above the last colour2 and the rest grey) and the two
// end colours (COLORREF, 0x00BBGGRR). A plain value type; copy it freely. No thread affinity.
#pragma once

#include <cstdint>
#include <vector>

struct vdFacetColorBand {
  std::vector<uint8_t> texels;  // RGBA, four bytes per band colour
  std::vector<double> values;   // ascending boundaries
  bool continuous = false;
  bool twoColour = false;
  uint32_t colour1 = 0;
  uint32_t colour2 = 0;

  // Whole colours in texels (a trailing partial colour does not count).
  int ColourCount() const { return static_cast<int>(texels.size() / 4); }
  int ValueCount() const { return static_cast<int>(values.size()); }
};
