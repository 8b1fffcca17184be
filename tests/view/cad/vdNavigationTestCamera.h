// A camera of known volume for the CAD adapters' tests: viewport 800 x 600, half size 10,
// volume +-10, default orientation, and a target that counts redraws and answers a facet count.
#pragma once

#include "cad/vdCadTarget.h"
#include "plxCamera.h"
#include "plxMatrix.h"

#include <gtest/gtest.h>

namespace vdnavtest {

struct KnownView {
  KnownView() {
    camera.SetViewport(800, 600);
    camera.halfSize = 10.0;
    camera.left = camera.bottom = -10.0;
    camera.right = camera.top = 10.0;
    target.camera = &camera;
    target.redraw = [this] { ++redraws; };
    target.facetCount = [this] { return facets; };
  }
  void Volume(double l, double r, double b, double t) const {
    EXPECT_NEAR(camera.left, l, 1e-9);
    EXPECT_NEAR(camera.right, r, 1e-9);
    EXPECT_NEAR(camera.bottom, b, 1e-9);
    EXPECT_NEAR(camera.top, t, 1e-9);
  }
  // The orientation equals R x M0, R the rotation by degrees about the axis.
  void TurnedBy(const double* m0, double degrees, double x, double y, double z) const {
    double r[16], expected[16];
    plxMatrix::Rotation(degrees, x, y, z, r);
    plxMatrix::Multiply(r, m0, expected);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(camera.orientation[i], expected[i], 1e-12) << i;
  }
  void Unchanged(const double* m0) const {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.orientation[i], m0[i]) << i;
  }

  plxCamera camera;
  vdCadTarget target;
  int redraws = 0;
  long long facets = 1000;
};

}  // namespace vdnavtest
