// vdBandAreaRows: the colour-band rows as the colour bands see them: an ordered list (lowest
// boundary first) of boundary values, each with an area the band adds to.
//
// The colour-band panel adapts its own rows to this; the panel owns the rows. Not thread-safe.
#pragma once

class vdBandAreaRows {
 public:
  virtual ~vdBandAreaRows() = default;
  virtual int GetCount() const = 0;
  virtual double GetValue(int row) const = 0;
  virtual void AddArea(int row, double area) = 0;
};
