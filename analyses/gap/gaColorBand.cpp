#include "gap/gaColorBand.h"

#include <utility>
#include <vector>

#include "common/vdUtils.h"
#include "display/vdBandAreaRows.h"
#include "vdDisplayPrecision.h"

gaColorBand::gaColorBand(BodySource bodies) : m_bodies(std::move(bodies)) {}

void gaColorBand::ComputeBandAreas(vdBandAreaRows& rows) {
  m_totalArea = 0.0;
  if (!m_bodies) return;
  const gaBodyList bodies = m_bodies();
  const int n = rows.GetCount();
  const double tol = vdGetDisplayTolerance();
  std::vector<double> thresholds(n > 0 ? n : 0);
  for (int i = 0; i < n; ++i) thresholds[i] = vdRoundToDisplay(rows.GetValue(i));
  const double lowest = n > 0 ? rows.GetValue(0) : 0.0;
  const double highest = n > 0 ? rows.GetValue(n - 1) : 0.0;
  gaForEachFacet(bodies, [&](rwtklLibFacet* f) {
    const double v = f->GetValue();
    const double a = f->GetArea();
    m_totalArea += a;
    if (n < 2 || !(v > lowest - tol && v < highest + tol)) return;
    for (int l = 1; l < n; ++l) {
      if (v < thresholds[l] + tol) {
        rows.AddArea(l - 1, a);
        break;
      }
    }
  });
}
