#include "display/tckColorBand.h"

#include "display/vdBandAreaRows.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

bool tckColorBand::AcceptsIntervalCount(int) { return true; }

void tckColorBand::ComputeBandAreas(vdBandAreaRows& rows) {
  m_total = 0.0;
  rwtklHandle session = SessionOrActive(m_session);
  if (!session || rows.GetCount() < 1) return;
  vdBandAreaSorter bands(rows);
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
        if (v < 0.0) continue;
        const double a = facet->GetArea();
        bands.Add(v, a);
        m_total += a;
      }
    }
  }
}
