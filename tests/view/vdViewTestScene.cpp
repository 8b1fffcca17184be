/*
 * Prepares a plate with computed thickness for the view tests and judges the pictures taken of it.
 * A session is filled and computed first; then a face can be picked by position and direction and
 * its facets marked as excluded. The done mark on the facets carries that exclusion, so marking
 * has to follow the computation, which ends by clearing it. The colour helpers compare pixels by
 * hue and saturation instead of exact values.
 */
#include "vdViewTestScene.h"

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

#include <cmath>
#include <cstdlib>

namespace vdviewtest {

int FillComputedStepPlate(rwtklHandle h) {
  const int facets = vdtest::FillSession(h, vdtest::MakeStepPlate());
  if (facets <= 0) return 0;
  rwtklOperationParams params;
  if (rwtklComputeThickness(h, &params, rwtklOp1Ray, 0, 0, nullptr, nullptr) != 0) return 0;
  rwtklApplyDisplayValues(h, &params);
  // The compute road leaves its done mark, which is also the exclusion mark, on every facet it
  // handled; the Thickness Checker clears the marks before it marks edges and colours.
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int f = 0; f < body->GetFaceCount(); ++f)
      for (int t = 0; t < body->GetFace(f)->GetFacetCount(); ++t) body->GetFace(f)->GetFacet(t)->SetDone(0);
  }
  return facets;
}

// Only faces whose first facet points within about 8 degrees of the unit normal given (cosine
// 0.99) compete; the smallest sum of axis distances from the mean facet centroid wins. Null if
// none qualifies.
rwtklLibFace* FindFace(rwtklHandle h, double cx, double cy, double cz, double nx, double ny, double nz) {
  rwtklLibFace* best = nullptr;
  double bestScore = 1e300;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int f = 0; f < body->GetFaceCount(); ++f) {
      rwtklLibFace* face = body->GetFace(f);
      if (face->GetFacetCount() < 1) continue;
      double n[3], c[3] = {0, 0, 0};
      face->GetFacet(0)->GetNormal(n);
      if (n[0] * nx + n[1] * ny + n[2] * nz < 0.99) continue;
      for (int t = 0; t < face->GetFacetCount(); ++t) {
        double p[3];
        face->GetFacet(t)->GetCentroid(p);
        for (int i = 0; i < 3; ++i) c[i] += p[i] / face->GetFacetCount();
      }
      const double score = std::fabs(c[0] - cx) + std::fabs(c[1] - cy) + std::fabs(c[2] - cz);
      if (score < bestScore) {
        bestScore = score;
        best = face;
      }
    }
  }
  return best;
}

void ExcludeFace(rwtklLibFace* face) {
  if (!face) return;
  for (int t = 0; t < face->GetFacetCount(); ++t) face->GetFacet(t)->SetDone(1);
}

// Hues form a circle: 350 against 10 differ by 340, which counts as 20. Colours without a hue give
// -1.
int HueDistance(const QColor& c, int hue) {
  const int h = c.hsvHue();
  if (h < 0) return -1;
  const int d = std::abs(h - hue) % 360;
  return d > 180 ? 360 - d : d;
}

bool IsGrey(const QColor& c) { return c.hsvSaturation() < 40 && c.value() > 40; }

QString SaveShot(const QImage& image, const QString& name) {
  const QString path = QString::fromLocal8Bit(vdtest::OutputDir()) + "/" + name;
  image.save(path, "PNG");
  return path;
}

}  // namespace vdviewtest
