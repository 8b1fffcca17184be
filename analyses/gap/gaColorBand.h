// gaColorBand: the gap analysis' colour band. It measures the reference area in each interval of
// the colour-band rows and keeps the total reference area of its last measurement.
//
// The reference bodies come from the function given at construction (the active gap document's
// reference part); without one the band measures nothing. Owned by the colour-band panel through
// its vdColorBand base. User-interface thread only.
#pragma once

#include <functional>

#include "display/vdColorBand.h"
#include "gap/gaResults.h"

class gaColorBand : public vdColorBand {
 public:
  using BodySource = std::function<gaBodyList()>;
  explicit gaColorBand(BodySource bodies = BodySource());

  // Rows n: value v of area a lies in the band when lowest - tol < v < highest + tol and adds
  // a to the row l - 1 of the first l in 1..n-1 with v < rounded(row l) + tol. Every facet's area
  // adds to the total.
  void ComputeBandAreas(vdBandAreaRows& rows) override;
  double GetTotalArea() override { return m_totalArea; }

 private:
  BodySource m_bodies;
  double m_totalArea = 0.0;
};
