/*
 * Chooses the mesh fineness that brings a part near a wanted triangle count, then calls the maker
 * of that part. Plate, tube and bracket have a count formula, which CellFor searches for the best
 * cell size; the other kinds compute their parameter directly from the target. The formulas stand
 * in for the makers' grids, so the result lands near the target only while the two agree.
 */
#include "vdTestLargeParts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "vdTestOddParts.h"
#include "vdTestParts.h"

namespace vdtest {
namespace {

// Cells needed to cover a length, at least one: 10 by 4 gives 3. The small subtraction keeps
// rounding noise in an exact quotient from adding a cell.
long long Div(double length, double cell) {
  return std::max(1LL, static_cast<long long>(std::ceil(length / cell - 1e-9)));
}

// Each of the three face sizes occurs twice, with two triangles per cell, hence the 4. For 200 x
// 100 x 4 at cell 4 the grid is 50, 25 and 1, giving 5300.
long long BoxTriangles(double lx, double ly, double lz, double c) {
  const long long nx = Div(lx, c), ny = Div(ly, c), nz = Div(lz, c);
  return 4 * (nx * ny + nx * nz + ny * nz);
}

int TubeSides(double cell) {
  // Sides whose chord on the outer radius 50 is about one cell, so the flats need no lateral
  // division.
  const double s = std::min(1.0, cell / 100.0);
  // Solves 100 sin(pi / n) = cell for n and rounds up: cell 10 gives 32 sides. The limit of 1 on s
  // keeps asin within its domain.
  return std::max(16, static_cast<int>(std::ceil(std::numbers::pi / std::asin(s))));
}

// The cell size whose triangle count comes closest to the target (the count falls as the cell
// grows); searched on a log scale.
double CellFor(long long target, const std::function<long long(double)>& count) {
  double lo = 1e-3, hi = 400.0;
  for (int i = 0; i < 80; ++i) {
    // The geometric mean halves the range in ratio, so the first try is about 0.63.
    const double mid = std::sqrt(lo * hi);
    if (count(mid) > target)
      lo = mid;
    else
      hi = mid;
  }
  // Whole cells make the count jump, so the target may lie between the two ends; the nearer one
  // wins.
  return std::llabs(count(lo) - target) < std::llabs(count(hi) - target) ? lo : hi;
}

}  // namespace

bool ParseLargeKind(const std::string& text, LargeKind* kind) {
  static const struct {
    const char* name;
    LargeKind kind;
  } kinds[] = {{"plate", LargeKind::Plate},
               {"tube", LargeKind::Tube},
               {"shell", LargeKind::Shell},
               {"bracket", LargeKind::Bracket},
               {"fan", LargeKind::Fan},
               {"slivers", LargeKind::Slivers},
               {"duplicates", LargeKind::Duplicates}};
  for (const auto& k : kinds)
    if (text == k.name) {
      *kind = k.kind;
      return true;
    }
  return false;
}

const char* LargeKindName(LargeKind kind) {
  switch (kind) {
    case LargeKind::Plate:
      return "plate";
    case LargeKind::Tube:
      return "tube";
    case LargeKind::Shell:
      return "shell";
    case LargeKind::Bracket:
      return "bracket";
    case LargeKind::Fan:
      return "fan";
    case LargeKind::Slivers:
      return "slivers";
    case LargeKind::Duplicates:
      return "duplicates";
  }
  return "?";
}

Part MakeLargePart(LargeKind kind, long long target) {
  // Twelve is a box with one cell per face; it also leaves the sliver case at least one strip.
  target = std::max(12LL, target);
  switch (kind) {
    case LargeKind::Plate: {
      const double c = CellFor(target, [](double c) { return BoxTriangles(200, 100, 4, c); });
      return MakePlate(200, 100, 4, c);
    }
    case LargeKind::Tube: {
      auto count = [](double c) {
        const long long n = TubeSides(c);
        const double chord = 2.0 * 50.0 * std::sin(std::numbers::pi / n);
        const long long around = n * Div(chord, c);
        // The first term is the inner and outer walls along the length, the second the two end
        // rings across the 10 wall.
        return 4 * around * Div(200, c) + 4 * around * Div(10, c);
      };
      const double c = CellFor(target, count);
      return MakeTube(40, 50, 200, TubeSides(c), c);
    }
    case LargeKind::Shell: {
      // Inverts a count of 24 n squared: a target of 9600 gives n = 20.
      const int n = std::max(1, static_cast<int>(std::lround(std::sqrt(target / 24.0))));
      return MakeSphericalShell(45, 50, n);
    }
    case LargeKind::Bracket: {
      auto count = [](double c) {
        return BoxTriangles(200, 100, 6, c) + BoxTriangles(200, 6, 80, c) + 5 * BoxTriangles(4, 54, 54, c);
      };
      const double c = CellFor(target, count);
      return MakeRibbedBracket(5, c);
    }
    case LargeKind::Fan:
      // The caps here and in the next two cases hold the count near 50 million and keep the cast
      // within int.
      return MakeFanCoin(static_cast<int>(std::min(target / 4, 12'500'000LL)));
    case LargeKind::Slivers:
      return MakeSliverPlate(static_cast<int>(std::min((target - 4) / 8, 6'250'000LL)));
    case LargeKind::Duplicates:
      return MakeDuplicateTriangles(static_cast<int>(std::min(target, 50'000'000LL)));
  }
  return Part();
}

}  // namespace vdtest
