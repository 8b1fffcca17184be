// Test parts for the host stand-in, built with OpenCASCADE's primitives and written as STEP files
// (millimetres). Each writer answers the solid's exact volume (from the B-rep) so that tests can
// compare the tessellated volume with it. Stateless; thread-safe.
#pragma once

#include <string>

namespace vdcreotest {

// A box from the origin to (dx, dy, dz).
double WriteBoxStep(const std::string& path, double dx, double dy, double dz);

// The bracket: a plate 100 x 60 x 10 with a through hole (radius 8, axis at x 25, y 30), a boss
// on top (radius 10, height 15, axis at x 70, y 30) whose foot is rounded with radius 3 (a torus
// face), and the vertical plate edge at x 100, y 60 rounded with radius 5.
struct BracketGeometry {
  static constexpr double kHoleRadius = 8.0;
  static constexpr double kBossRadius = 10.0;
  static constexpr double kBossFillet = 3.0;
  static constexpr double kEdgeFillet = 5.0;
};
double WriteBracketStep(const std::string& path);

// A box 40 x 30 x 20 and, beside it, a free square face (a quilt of one surface).
double WriteBoxWithQuiltStep(const std::string& path);

// A plate 200 x 100 x 10 with `holes` through holes: 6 + 2 x holes faces once closed faces are
// split in two (97 holes give 200 faces).
double WritePlateWithHolesStep(const std::string& path, int holes);

}  // namespace vdcreotest
