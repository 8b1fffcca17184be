// vdBatchOptions: the batch job's choices that outlive the command-line pass.
//
// A member of the application object. The batch pass fills the tool keyword, the batch flag and
// the plane points; the batch run sets the export path just before it asks for the export; the
// 3-D view's section-at-selection commands fill all three points; the section-plane panel takes
// them when it builds a plane from points. Plain data; user-interface thread only.
#pragma once

#include <QString>

struct vdBatchOptions {
  QString toolKeyword = QStringLiteral("tcray");  // the last value given to "tool", as typed
  bool batch = false;                             // "batch" was given
  QString exportPath;                             // set by the batch run before the export
  float points[3][3] = {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}};
  bool pointSet[3] = {false, false, false};

  void SetPoint(int slot, float x, float y, float z) {
    points[slot][0] = x;
    points[slot][1] = y;
    points[slot][2] = z;
    pointSet[slot] = true;
  }
};
