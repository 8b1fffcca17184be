/*
 * Caches the rounded boundaries of the rows and finds the band of a value by searching them
 * upwards.
 */
#include "display/vdBandAreaRows.h"

#include "common/vdUtils.h"
#include "vdDisplayPrecision.h"

vdBandAreaSorter::vdBandAreaSorter(vdBandAreaRows& rows) : m_rows(rows) {
  const int n = rows.GetCount();
  if (n < 1) return;
  m_tolerance = vdGetDisplayTolerance();
  m_lowest = rows.GetValue(0);
  m_highest = rows.GetValue(n - 1);
  m_upper.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) m_upper[static_cast<size_t>(i)] = vdRoundToDisplay(rows.GetValue(i));
}

void vdBandAreaSorter::Add(double value, double area) {
  if (!(m_lowest - m_tolerance < value && value < m_highest + m_tolerance)) return;
  // Row 0 is just a lower boundary, so the area goes to row l - 1. With boundaries 0, 1, 2 and a
  // tolerance of 0.005, 1.004 goes to row 0 and 1.01 to row 1.
  for (size_t l = 1; l < m_upper.size(); ++l) {
    if (value < m_upper[l] + m_tolerance) {
      m_rows.AddArea(static_cast<int>(l) - 1, area);
      return;
    }
  }
}
