/*
 * Reads and summarises the values a gap run left on the facets, holding no state of its own. Most
 * functions pass a small lambda to the shared facet visitor; the lookup has its own loops so that
 * it can stop at the first match.
 */
#include "gap/gaResults.h"

void gaApplyDisplayValues(const gaBodyList& bodies) {
  gaForEachFacet(bodies, [](rwtklLibFacet* f) { f->SetDisplayValue(f->GetValue()); });
}

void gaComputeRange(const gaBodyList& bodies, double* minimum, double* maximum) {
  double lo = 1e9, hi = -1e9;
  gaForEachFacet(bodies, [&](rwtklLibFacet* f) {
    const double v = f->GetValue();
    if (v < 0.0) return;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  });
  if (minimum) *minimum = lo;
  if (maximum) *maximum = hi;
}

// Value 1 on area 3 and value 2 on area 1 average to 5 / 4 = 1.25, not 1.5.
double gaAverageValue(const gaBodyList& bodies, double tolerance) {
  double sum = 0.0, area = 0.0;
  gaForEachFacet(bodies, [&](rwtklLibFacet* f) {
    const double v = f->GetValue();
    if (!(v > -tolerance)) return;
    const double a = f->GetArea();
    sum += v * a;
    area += a;
  });
  return area > 0.0 ? sum / area : 0.0;
}

rwtklLibFacet* gaFindFacet(const gaBodyList& bodies, int id) {
  for (rwtklLibBody* body : bodies) {
    if (!body) continue;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      if (!face) continue;
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* f = face->GetFacet(j);
        if (f && f->GetId() == id) return f;
      }
    }
  }
  return nullptr;
}

int gaFacetCount(const gaBodyList& bodies) {
  int n = 0;
  gaForEachFacet(bodies, [&](rwtklLibFacet*) { ++n; });
  return n;
}

// One of three facets gives 33 percent and so 3300. The product is formed in 64 bits, since 30
// million facets times 100 would overflow an int.
int gaProgressPosition(int done, int total) {
  if (total <= 0 || done <= 0) return 0;
  if (done >= total) return 10000;
  const long long percent = static_cast<long long>(done) * 100 / total;
  return static_cast<int>(percent) * 100;
}

void gaBandRange(double minimumDeviation, double largest, double* lower, double* upper) {
  *lower = minimumDeviation;
  *upper = minimumDeviation > largest ? minimumDeviation : largest;
}
