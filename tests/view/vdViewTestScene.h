// Shared pieces of the view's GL tests: the step plate (walls 2 and 5) with its thickness
// computed by the ray method, the two-colour band that shows it, and pixel checks by hue.
#pragma once

#include "api/rwtklInterface.h"

#include <QColor>
#include <QImage>
#include <QString>

class rwtklLibFace;

namespace vdviewtest {

// Band boundaries 0, 3.5, 25: the thin wall (2) falls in the red interval, the thick wall (5)
// and the riser (20 across the thick half) in the blue one.
inline constexpr double kBand[3] = {0.0, 3.5, 25.0};
inline constexpr unsigned char kBandTexels[8] = {255, 0, 0, 102, 0, 0, 255, 102};
inline constexpr int kRedHue = 0;
inline constexpr int kBlueHue = 240;

// Fills the session with the step plate, computes every facet by one ray and shows the
// computed values, with the exclusion marks cleared as the Thickness Checker does. Returns the number of facets (0 on failure).
int FillComputedStepPlate(rwtklHandle h);
// The face whose first facet's centroid and inward normal match (nearest), or null.
rwtklLibFace* FindFace(rwtklHandle h, double cx, double cy, double cz, double nx, double ny, double nz);
// Marks every facet of the face excluded.
void ExcludeFace(rwtklLibFace* face);

// Hue distance in degrees (0..180); -1 for a pixel without hue (grey).
int HueDistance(const QColor& c, int hue);
bool IsGrey(const QColor& c);
// Saves the picture in the test executable's output folder; answers the path.
QString SaveShot(const QImage& image, const QString& name);

}  // namespace vdviewtest
