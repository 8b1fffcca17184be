// Helpers of the tests that run the program's windows: the temp folder for the life of a test,
// waiting for a 3-D view to draw a frame, where a model point lands in the last frame, and a
// check that the view was clipped through a facet.
//
// Header only: it needs the program's view (view/), which only the executables that link the
// program's folders have. User-interface thread only.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QPoint>
#include <QString>

#include <cstdlib>

#include <gtest/gtest.h>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "mesh/rwtklLibFacet.h"
#include "plane/vdPlaneWidget.h"

namespace vdtest {

// TEMP names the folder while the object lives; the old value (or none) comes back after.
class ScopedTemp {
 public:
  explicit ScopedTemp(const QString& folder) : m_had(qEnvironmentVariableIsSet("TEMP")), m_old(qgetenv("TEMP")) {
    qputenv("TEMP", folder.toLocal8Bit());
  }
  ~ScopedTemp() {
    if (m_had)
      qputenv("TEMP", m_old);
    else
      qunsetenv("TEMP");
  }
  ScopedTemp(const ScopedTemp&) = delete;
  ScopedTemp& operator=(const ScopedTemp&) = delete;

 private:
  bool m_had;
  QByteArray m_old;
};

// Lets Qt paint until the view has drawn one more frame (bounded by rounds, not by time).
inline bool WaitForFrame(CTarvixView* view) {
  const int start = view->GetPaintCount();
  for (int round = 0; round < 200 && view->GetPaintCount() == start; ++round) {
    view->update();
    QApplication::processEvents();
  }
  return view->GetPaintCount() > start;
}

// The client pixel (y down) of a model point in the view's last frame; (-1, -1) when none.
inline QPoint PixelOf(CTarvixView* view, double x, double y, double z) {
  const float model[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  float window[3] = {0, 0, 0};
  if (!view->GetCamera() || !view->GetCamera()->Project(model, window)) return QPoint(-1, -1);
  return QPoint(static_cast<int>(window[0]), view->GetCamera()->GetHeight() - 1 - static_cast<int>(window[1]));
}

// The distance of two hues in degrees (0..180); 999 when either has none.
inline int HueDistance(int a, int b) {
  if (a < 0 || b < 0) return 999;
  const int d = std::abs(a - b) % 360;
  return d > 180 ? 360 - d : d;
}

// The view was clipped through the facet as a region clip does it: the clip is on, the widget's
// plane holds the facet's ray (through the ray's origin, along the facet's normal) and the centre
// of the facet's box lies in the middle of the view.
inline void ExpectClippedThroughFacet(CTarvixView* view, rwtklLibFacet* facet) {
  EXPECT_TRUE(view->IsClipOn());
  double origin[3], normal[3], n[3];
  view->GetPlaneWidget()->GetOrigin(origin);
  view->GetPlaneWidget()->GetNormal(normal);
  facet->GetNormal(n);
  const double* o = facet->RayOrigin();
  double off = 0.0, along = 0.0;
  for (int a = 0; a < 3; ++a) {
    off += (o[a] - origin[a]) * normal[a];
    along += n[a] * normal[a];
  }
  EXPECT_NEAR(off, 0.0, 1e-9) << "the plane misses the ray's origin";
  EXPECT_NEAR(along, 0.0, 1e-9) << "the plane does not hold the ray";
  double box[6];
  facet->GetBox(box);
  const float centre[3] = {static_cast<float>((box[0] + box[3]) / 2), static_cast<float>((box[1] + box[4]) / 2),
                           static_cast<float>((box[2] + box[5]) / 2)};
  float window[3];
  IPlexaCamera* camera = view->GetCamera();
  ASSERT_TRUE(camera->Project(centre, window));
  EXPECT_NEAR(window[0], camera->GetWidth() / 2.0, 0.5);
  EXPECT_NEAR(window[1], camera->GetHeight() / 2.0, 0.5);
}

}  // namespace vdtest
