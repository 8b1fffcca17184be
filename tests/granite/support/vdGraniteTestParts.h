// Test parts for the kernel layer and the console tessellator, built with OpenCASCADE's
// primitives (millimetres) and written as STEP or BREP files. Each writer answers the exact
// volume of the solids written. Stateless.
#pragma once

#include <string>

namespace vdgranitetest {

enum class Part {
  kHoledPlate,   // 60 x 40 x 10 with a through hole of radius 5 at (20, 20)
  kRod,          // cylinder of radius 5 and height 30
  kRing,         // solid torus, centre circle 20, tube 4
  kBall,         // sphere of radius 10 around (0, 0, 0)
  kCavity,       // box 40^3 from the origin with a spherical void of radius 8 at its centre
  kFillet,       // plate 60 x 60 x 10 and a boss of radius 10, height 15 at (30, 30), foot rounded 3
  kBox,          // box 30 x 20 x 10 from the origin
  kThreeBoxes,   // three separate boxes 10^3 at x 0, 20, 40 (one compound)
  kShells,       // two free square faces (no solid)
};

constexpr double kHoleRadius = 5.0, kRodRadius = 5.0, kRingR0 = 20.0, kRingR1 = 4.0, kBallRadius = 10.0,
                 kCavityRadius = 8.0, kBossRadius = 10.0, kFilletRadius = 3.0;

// Writes the part as STEP or BREP; answers its volume in the file's unit. `stepUnit` other than
// "MM" is an SI prefix for metres in the STEP file ("$" metres, ".CENTI." centimetres) with the
// same numbers.
double WritePart(Part part, const std::string& path, bool brep, const char* stepUnit = "MM");

}  // namespace vdgranitetest
