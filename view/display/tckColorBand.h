// tckColorBand: the Thickness Checker's colour band. It accepts every interval count (the panel
// colours the display mesh through the document) and measures the area of the analysed facets
// per interval: a facet counts when it carries neither the exclusion mark nor the suppression
// flag and its displayed value is not negative; it adds its area to the first interval whose
// upper boundary (rounded to the display precision) plus the display tolerance exceeds its value
// (so a value on an inner boundary counts below it, as the display mesh colours it), and to the
// total also when it lies outside the band.
//
// Areas in square model units. The session is the active document's unless one is given.
// Created and deleted by the colour-band panel. User-interface thread only.
#pragma once

#include "api/rwtklInterface.h"
#include "display/vdColorBand.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

// Calls fn(facet, value) for every facet of the session that the Thickness Checker's band
// measures: one that carries neither the exclusion mark nor the suppression flag and whose
// displayed value (passed as value) is not negative.
template <typename Fn>
void tckForEachBandFacet(rwtklHandle session, Fn fn) {
  const int bodies = rwtklGetBodyCount(session);
  for (int b = 0; b < bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    if (!body) continue;
    for (int f = 0; f < body->GetFaceCount(); ++f) {
      rwtklLibFace* face = body->GetFace(f);
      if (!face) continue;
      for (int t = 0; t < face->GetFacetCount(); ++t) {
        rwtklLibFacet* facet = face->GetFacet(t);
        if (!facet || facet->IsDone() != 0 || facet->GetFlagC() != 0) continue;
        const double v = facet->GetDisplayValue();
        if (v >= 0.0) fn(facet, v);
      }
    }
  }
}

class tckColorBand : public vdColorBand {
 public:
  // session: the facets to measure; null measures the application's active document.
  explicit tckColorBand(rwtklHandle session = nullptr) : m_session(session) {}

  bool AcceptsIntervalCount(int count) override;
  void ComputeBandAreas(vdBandAreaRows& rows) override;
  // The total of the last ComputeBandAreas; 0 before the first.
  double GetTotalArea() override { return m_total; }

 private:
  rwtklHandle m_session;
  double m_total = 0.0;
};
