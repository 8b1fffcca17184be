// vdIPanelDlgColorBand: the "Results" panel (template 204): the colour band of the results with its
// boundary values, one colour per interval, discrete or continuous display, the optional display
// of values outside the band, the share of the area in each interval and in-place editing of the
// boundaries. For the Thickness Checker the panel also hands the facet colours to the document's
// display mesh; the other analyses colour their results themselves from the panel's answers.
//
// Values are in model units; colours as red, green, blue doubles 0..255 (rgb[3]) or COLORREF.
// Intervals are numbered from 0 (lowest); interval i runs from boundary i to boundary i + 1.
#pragma once

#include <vector>

#include "common/vdColorRef.h"
#include "panels/vdIPanelDlg.h"

struct vdColorBandLegend;

class vdIPanelDlgColorBand : public vdIPanelDlg {
 public:
  static constexpr int kTemplateId = 204;

  // Rebuilds the rows over min..max with the count in the Intervals box and hands the colours on;
  // nothing when either end is negative.
  virtual void SetRange(double min, double max) = 0;
  // Rebuilds the band from its own limits and has the document recolour and update its views
  // (after a change of the display precision).
  virtual void RefreshBand() = 0;
  // Enables the band's controls, or collapses the band to one interval and disables them when
  // min and max are equal within the display tolerance.
  virtual void ValidateRange(double min, double max) = 0;
  virtual void ClearRange() = 0;  // SetRange(0, 0)
  // Hands the facet colours of the first count intervals (all when count < 1) to the document.
  virtual void SetIntervalCount(int count) = 0;
  virtual void ShowOutsideRangeOption(bool show) = 0;
  virtual void ClearOutsideRange() = 0;
  virtual int IsDiscrete() = 0;  // 1 discrete, 0 continuous
  // The band's lowest / highest boundary; the output is unchanged when there are no rows.
  virtual void GetMinLimit(double* min) = 0;
  virtual void GetMaxLimit(double* max) = 0;
  virtual int GetIntervalCount() = 0;
  virtual void GetInterval(int i, double* lower, double* upper) = 0;
  virtual double GetIntervalValue(int i) = 0;  // the area (amount) of interval i
  virtual double GetTotal() = 0;
  // The interval colour of a value inside the band (a value on an inner boundary belongs to the
  // interval below); *found 0 and rgb unchanged outside the band.
  virtual void GetColorForValue(double value, double rgb[3], int* found) = 0;
  // With the outside-range display: end colour 0 below the band, 1 above; else *found 0.
  virtual void GetOutsideColor(double value, double rgb[3], int* found) = 0;
  // Takes a stored band (a count below 1 first becomes the default band over the document's
  // result range; an unusable record is replaced by that default too).
  virtual void SetIntervals(vdColorBandLegend* legend) = 0;
  virtual void FillLegend(vdColorBandLegend* legend) = 0;
  virtual void GetIntervalColor(int i, double rgb[3]) = 0;
  virtual void GetEndColor(int i, double rgb[3]) = 0;  // 0 below the minimum, 1 above the maximum
  // The entry point after every computation, with the analysis' display range.
  virtual void ApplyRange(double min, double max) = 0;
  // The facet area below and above the band in the active document's session.
  virtual void ComputeOutsideAmounts(double* below, double* above) = 0;
  virtual void GetColors(std::vector<vdColorRef>* colors) = 0;
};
