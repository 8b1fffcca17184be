// tckComputation: range and averages over the counted facets.

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "thickness/tckComputation.h"
#include "thickness/tckIComputationClient.h"

namespace {

bool IsCounted(rwtklLibFacet* facet) {
  return facet->GetDisplayValue() > 0.0 && !facet->IsExcluded() && !facet->IsSuppressed();
}

template <typename Fn>
void ForEachFacet(rwtklHandle session, Fn&& fn) {
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      const int count = face->GetFacetCount();
      for (int j = 0; j < count; ++j) fn(face->GetFacet(j));
    }
  }
}

}  // namespace

void tckComputation::ComputeRange() {
  double minimum = 1e9;
  double maximum = -1e9;
  ForEachFacet(m_client->GetSession(), [&](rwtklLibFacet* facet) {
    if (!IsCounted(facet)) return;
    const double v = facet->GetDisplayValue();
    if (v < minimum) minimum = v;
    if (v > maximum) maximum = v;
  });
  m_minimum = minimum;
  m_maximum = maximum;
}

void tckComputation::GetRange(double& minimum, double& maximum) const {
  if (m_minimum == 1e9 || m_maximum == -1e9) return;
  minimum = m_minimum;
  maximum = m_maximum;
}

double tckComputation::GetAverage() const {
  double weighted = 0.0, sum = 0.0, area = 0.0;
  long long count = 0;
  ForEachFacet(m_client->GetSession(), [&](rwtklLibFacet* facet) {
    if (!IsCounted(facet)) return;
    const double a = facet->GetArea();
    const double v = facet->GetDisplayValue();
    weighted += a * v;
    sum += v;
    area += a;
    ++count;
  });
  if (!(area > 0.0)) return 0.0;
  if (m_client->IsPlainAverage()) return sum / static_cast<double>(count);
  return weighted / area;
}

double tckComputation::GetAverageInRange(double low, double high) const {
  const double t = m_client->GetDisplayTolerance();
  double sum = 0.0;
  long long count = 0;
  ForEachFacet(m_client->GetSession(), [&](rwtklLibFacet* facet) {
    if (!IsCounted(facet)) return;
    const double v = facet->GetDisplayValue();
    if (low - t < v && v < high + t) {
      sum += v;
      ++count;
    }
  });
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}
