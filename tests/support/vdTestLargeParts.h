// Large parts for benchmarks and the part generator: a plate, a tube, a spherical shell, a
// ribbed bracket and three odd shapes, made finely enough to reach a requested triangle count (10^4 to a few
// 10^6). The count is met approximately (the grids are whole numbers of cells); the part's
// TriangleCount() is the truth. Pure functions; thread-safe.
#pragma once

#include <string>

#include "vdTestPart.h"

namespace vdtest {

enum class LargeKind { Plate, Tube, Shell, Bracket, Fan, Slivers, Duplicates };

// "plate", "tube", "shell", "bracket", "fan", "slivers", "duplicates" (exact, lower case); false
// for anything else.
bool ParseLargeKind(const std::string& text, LargeKind* kind);
const char* LargeKindName(LargeKind kind);

// Plate 200 x 100 x 4 (wall 4); tube of radii 40 and 50, 200 long (wall 10 cos(pi/N), the
// number of sides N growing with the count); shell of radii 45 and 50 (wall 5); the ribbed bracket
// of MakeRibbedBracket with 5 ribs (walls 6 and 4). The odd shapes of vdTestOddParts.h: fan (a
// coin of count / 4 sectors: two points of that many triangles each), slivers (a sliver plate of
// (count - 4) / 8 strips), duplicates (count copies of one triangle).
Part MakeLargePart(LargeKind kind, long long targetTriangles);

}  // namespace vdtest
