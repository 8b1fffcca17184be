// rwtkl2DCell: one square cell of the planar grid of a section face and the markers filed in it.
//
// The square is (x0, y0) to (x1, y1) in the section plane's coordinates (model units, z = 0). The
// marker list holds pointers the cell does not own (the loops own their markers). Built and read
// on one thread, during one measurement.
#pragma once

#include "core/vdPtrArray.h"

class rwtklEdge;

class rwtkl2DCell {
public:
  rwtkl2DCell() = default;
  rwtkl2DCell(double x0, double y0, double x1, double y1) : m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1) {}

  // The edge's segment touches the square (tolerance 1e-5, see TouchesSegment).
  bool MeetsEdge(const rwtklEdge* edge) const;
  // The segment from start to end (x and y only) touches the rectangle widened by 1e-5: an end
  // inside, or a crossing of a side's line within the side's widened range.
  static bool TouchesSegment(double x0, double y0, double x1, double y1, const double* start,
                             const double* end);

  void AddMarker(void* marker) { m_markers.Add(marker); }
  int GetMarkerCount() const { return m_markers.GetCount(); }
  void* GetMarker(int index) const { return m_markers.GetAt(index); }
  vdPtrArray& GetMarkers() { return m_markers; }

  double m_x0 = 0.0;
  double m_y0 = 0.0;
  double m_x1 = 0.0;
  double m_y1 = 0.0;

private:
  vdPtrArray m_markers;
};
