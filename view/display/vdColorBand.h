// vdColorBand: the base of the analyses' colour bands, which the colour-band panel holds for its
// analysis. With the base answers the panel does not hand its band colours to the display mesh
// (the analysis colours its results itself), measures no areas and reports a total of 0.
//
// No data. Created and deleted by the colour-band panel, through this base (hence the virtual
// destructor). User-interface thread only.
#pragma once

#include "api/rwtklInterface.h"

class vdBandAreaRows;

class vdColorBand {
 public:
  virtual ~vdColorBand() = default;
  // Whether the panel hands its colours to the document's display mesh.
  virtual bool AcceptsIntervalCount(int count);
  // Adds the facet area of each interval to its row (the base adds nothing).
  virtual void ComputeBandAreas(vdBandAreaRows& rows);
  virtual double GetTotalArea();

 protected:
  // The session a band measures: the one it was given, else the active document's (null when
  // there is none).
  static rwtklHandle SessionOrActive(rwtklHandle given);
};
