// rwtklPointBuckets: a bucket hash of numbered points for "the first point closer than d" (or
// "equal within d per axis") searches, answering exactly what a linear search over the points
// in numbering order would: the lowest-numbered match.
//
// Buckets are cubes of edge d keyed by their integer coordinates; a query looks at the 27 cubes
// around the query point's cube, which hold every point within d. The points' positions are read
// back through the caller's accessor (the hash keeps only the numbers). 2-D users pass z = 0.
// Plain value type; one thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

class rwtklPointBuckets {
public:
  explicit rwtklPointBuckets(double d) : m_d(d) {}

  void Add(const double* p, int number) { m_cells[Key(Cell(p[0]), Cell(p[1]), Cell(p[2]))].push_back(number); }
  void Clear() { m_cells.clear(); }

  // The lowest number whose point passes match(number), among the points within d of p; -1 none.
  template <class Match>
  int FindFirst(const double* p, Match match) const {
    int best = -1;
    const int64_t ci = Cell(p[0]), cj = Cell(p[1]), ck = Cell(p[2]);
    for (int64_t i = ci - 1; i <= ci + 1; ++i)
      for (int64_t j = cj - 1; j <= cj + 1; ++j)
        for (int64_t k = ck - 1; k <= ck + 1; ++k) {
          auto it = m_cells.find(Key(i, j, k));
          if (it == m_cells.end()) continue;
          for (int n : it->second)
            if ((best < 0 || n < best) && match(n)) best = n;
        }
    return best;
  }

private:
  int64_t Cell(double v) const {
    const double c = std::floor(v / m_d);
    // Far-away or non-finite coordinates share the outermost buckets (still found: same key).
    if (!(c > -1e15)) return -1000000000000000LL;
    if (!(c < 1e15)) return 1000000000000000LL;
    return static_cast<int64_t>(c);
  }
  static uint64_t Key(int64_t i, int64_t j, int64_t k) {
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  }

  double m_d;
  std::unordered_map<uint64_t, std::vector<int>> m_cells;
};
