/*
 * Sums facet areas per band and in total; tckForEachBandFacet decides which facets count, and the
 * total restarts at 0 on each measurement.
 */
#include "display/tckColorBand.h"

#include "display/vdBandAreaRows.h"

bool tckColorBand::AcceptsIntervalCount(int) { return true; }

void tckColorBand::ComputeBandAreas(vdBandAreaRows& rows) {
  m_total = 0.0;
  rwtklHandle session = SessionOrActive(m_session);
  if (!session || rows.GetCount() < 1) return;
  vdBandAreaSorter bands(rows);
  tckForEachBandFacet(session, [&](rwtklLibFacet* facet, double v) {
    const double a = facet->GetArea();
    bands.Add(v, a);
    m_total += a;
  });
}
