/*
 * Measures section areas by walking the session's bodies, their section faces and the facets of
 * those. Each facet's value and area go to a vdBandAreaSorter, which picks the row, while the
 * total is summed here independently of the sorter's choice.
 */
#include "display/Sec3DColorBand.h"

#include "display/vdBandAreaRows.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "sections/rwtklSectionFace.h"

void Sec3DColorBand::ComputeBandAreas(vdBandAreaRows& rows) {
  // Reset before the early return, so a call without a session or rows leaves 0, not the previous
  // total.
  m_totalArea = 0.0;
  rwtklHandle session = SessionOrActive(m_session);
  if (!session || rows.GetCount() < 1) return;
  vdBandAreaSorter bands(rows);
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    if (!body) continue;
    for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      if (!face) continue;
      for (int t = 0; t < face->GetFacetCount(); ++t) {
        rwtklLibFacet* facet = face->GetFacet(t);
        if (!facet) continue;
        const double a = facet->GetArea();
        bands.Add(facet->GetValue(), a);
        m_totalArea += a;
      }
    }
  }
}
