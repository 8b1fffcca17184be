/*
 * Takes the reference bodies afresh at each measurement and hands each facet's value and area to
 * the rows' sorter while summing the total.
 */
#include "gap/gaColorBand.h"

#include <utility>

#include "display/vdBandAreaRows.h"

gaColorBand::gaColorBand(BodySource bodies) : m_bodies(std::move(bodies)) {}

void gaColorBand::ComputeBandAreas(vdBandAreaRows& rows) {
  m_totalArea = 0.0;
  if (!m_bodies) return;
  const gaBodyList bodies = m_bodies();
  vdBandAreaSorter bands(rows);
  gaForEachFacet(bodies, [&](rwtklLibFacet* f) {
    const double a = f->GetArea();
    m_totalArea += a;
    bands.Add(f->GetValue(), a);
  });
}
