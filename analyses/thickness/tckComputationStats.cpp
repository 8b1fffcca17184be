// tckComputation: range and averages over the counted facets.
//
// The passes only read the facets, so they run over the faces in parallel (one face per step,
// fixed blocks of faces per thread, so the sums come out the same at every run).
#include <omp.h>

#include <vector>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "thickness/tckComputation.h"
#include "thickness/tckIComputationClient.h"

namespace {

bool IsCounted(rwtklLibFacet* facet) {
  // The test above 0 drops a plain 0 as well as the markers -1, -2 and -3, which the facet table
  // counts as not analysed, invalid and sliver.
  return facet->GetDisplayValue() > 0.0 && !facet->IsExcluded() && !facet->IsSuppressed();
}

// Every face of every body, in order.
std::vector<rwtklLibFace*> Faces(rwtklHandle session) {
  std::vector<rwtklLibFace*> faces;
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) faces.push_back(body->GetFace(i));
  }
  return faces;
}

// Sums over the counted facets (whose value lies within low..high when bounded).
struct Sums {
  double weighted = 0.0, values = 0.0, area = 0.0;
  long long count = 0;
};

// One pass serves both averages. Without withArea the weighted sum and the area stay 0, so such a
// caller must judge emptiness by the count; low and high matter only when bounded is set.
Sums SumCounted(rwtklHandle session, bool withArea, bool bounded, double low, double high) {
  const std::vector<rwtklLibFace*> faces = Faces(session);
  const long n = static_cast<long>(faces.size());
  double weighted = 0.0, values = 0.0, area = 0.0;
  long long count = 0;
#pragma omp parallel for schedule(static) reduction(+ : weighted, values, area, count)
  // Each thread adds into private copies that OpenMP combines at the end; without the reduction
  // the threads would race on the shared sums.
  for (long i = 0; i < n; ++i) {
    rwtklLibFace* face = faces[static_cast<size_t>(i)];
    const int facets = face->GetFacetCount();
    for (int j = 0; j < facets; ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      if (!IsCounted(facet)) continue;
      const double v = facet->GetDisplayValue();
      if (bounded && !(low < v && v < high)) continue;
      if (withArea) {
        const double a = facet->GetArea();
        weighted += a * v;
        area += a;
      }
      values += v;
      ++count;
    }
  }
  return Sums{weighted, values, area, count};
}

}  // namespace

void tckComputation::ComputeRange() {
  const std::vector<rwtklLibFace*> faces = Faces(m_client->GetSession());
  const long n = static_cast<long>(faces.size());
  double minimum = 1e9;
  double maximum = -1e9;
#pragma omp parallel for schedule(static) reduction(min : minimum) reduction(max : maximum)
  for (long i = 0; i < n; ++i) {
    rwtklLibFace* face = faces[static_cast<size_t>(i)];
    const int facets = face->GetFacetCount();
    for (int j = 0; j < facets; ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      if (!IsCounted(facet)) continue;
      const double v = facet->GetDisplayValue();
      if (v < minimum) minimum = v;
      // Kept as a second separate test because the first counted value must set both ends: a lone
      // 2.5 gives 2.5 and 2.5, whereas an else would leave the maximum at -1e9.
      if (v > maximum) maximum = v;
    }
  }
  m_minimum = minimum;
  m_maximum = maximum;
}

void tckComputation::GetRange(double& minimum, double& maximum) const {
  // Exact comparison works because ComputeRange stores its start values unchanged when no facet
  // was counted.
  if (m_minimum == 1e9 || m_maximum == -1e9) return;
  minimum = m_minimum;
  maximum = m_maximum;
}

double tckComputation::GetAverage() const {
  const Sums s = SumCounted(m_client->GetSession(), true, false, 0.0, 0.0);
  // An area above 0 implies at least one counted facet, so neither division below can be by zero.
  // Values 2 on area 3 and 6 on area 1 give 12 / 4 = 3 weighted, but 8 / 2 = 4 as the plain mean.
  if (!(s.area > 0.0)) return 0.0;
  if (m_client->IsPlainAverage()) return s.values / static_cast<double>(s.count);
  return s.weighted / s.area;
}

double tckComputation::GetAverageInRange(double low, double high) const {
  const double t = m_client->GetDisplayTolerance();
  // With low 1, high 2 and t 0.1 the open interval runs from 0.9 to 2.1, so 0.95 is averaged and
  // 2.2 is not.
  const Sums s = SumCounted(m_client->GetSession(), false, true, low - t, high + t);
  return s.count > 0 ? s.values / static_cast<double>(s.count) : 0.0;
}
