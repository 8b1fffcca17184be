// vdBandAreaRows: the colour-band rows as the colour bands see them: an ordered list (lowest
// boundary first) of boundary values, each with an area the band adds to.
//
// The colour-band panel adapts its own rows to this; the panel owns the rows. Not thread-safe.
#pragma once

#include <vector>

class vdBandAreaRows {
 public:
  virtual ~vdBandAreaRows() = default;
  virtual int GetCount() const = 0;
  virtual double GetValue(int row) const = 0;
  virtual void AddArea(int row, double area) = 0;
};

// vdBandAreaSorter: files facet areas into the bands of a set of rows, as every analysis's colour
// band measures them: a value within the rows' range (widened by the display tolerance) goes to
// the first band whose upper boundary, rounded to the display precision, it stays below within
// that tolerance; a value outside the range goes to no band. The boundaries are read once, when
// the sorter is made; the rows must outlive it.
class vdBandAreaSorter {
 public:
  explicit vdBandAreaSorter(vdBandAreaRows& rows);
  void Add(double value, double area);

 private:
  vdBandAreaRows& m_rows;
  std::vector<double> m_upper;  // each row's boundary, rounded to the display precision
  double m_lowest = 0.0;
  double m_highest = 0.0;
  double m_tolerance = 0.0;
};
