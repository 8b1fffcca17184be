/*
 * Tallies triangle values per input for one grid cell and compares the two means.
 */
#include "voxel/tklVoxelCell.h"

#include "mesh/rwtklFacet.h"

bool tklVoxelCell::AddFacet(rwtklFacet* facet, int index, const double* cellBox) {
  if (!facet || index < 0 || index > 1) return false;
  // Negative values mean "no result" (-1 not computed, -2 no result, -3 skipped).
  const double value = facet->GetValue();
  // Written as a negation so that NaN is refused too.
  if (!(value >= 0.0)) return false;
  if (!facet->IntersectsBox(cellBox)) return false;
  AddValue(index, value);
  return true;
}

double tklVoxelCell::GetValue() const {
  // Sums 6 over 3 and 1 over 2 give 2 - 0.5 = 1.5.
  const double current = m_count[0] > 0 ? m_sum[0] / m_count[0] : 0.0;
  const double base = m_count[1] > 0 ? m_sum[1] / m_count[1] : 0.0;
  return current - base;
}
