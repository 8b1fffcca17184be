// Sec3DColorBand: the colour band of the Section Thickness analysis. It keeps the panel's
// interval count to itself (the section triangles are coloured by the analysis) and measures the
// area of the section triangles per interval: a triangle whose value lies within the band (plus
// and minus the display tolerance) adds its area to the first interval whose upper boundary
// (rounded to the display precision) plus the tolerance exceeds the value; every triangle adds to
// the total, whatever its value.
//
// Areas in square model units. The session is the active document's unless one is given.
// Created and deleted by the colour-band panel. User-interface thread only.
#pragma once

#include "api/rwtklInterface.h"
#include "display/vdColorBand.h"

class Sec3DColorBand : public vdColorBand {
 public:
  explicit Sec3DColorBand(rwtklHandle session = nullptr) : m_session(session) {}

  void ComputeBandAreas(vdBandAreaRows& rows) override;
  double GetTotalArea() override { return m_totalArea; }

 private:
  rwtklHandle m_session;
  double m_totalArea = 0.0;
};
