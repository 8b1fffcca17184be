#include "panels/vdColorBandBoundaries.h"

#include <cmath>

#include "common/vdUtils.h"

namespace vdColorBandBoundaries {

namespace {
constexpr double kEps = 1e-5;
constexpr double kBoundaryLimit = 100000.0;
}  // namespace

bool IsDegenerate(double min, double max, double tol) { return min < max + tol && min > max - tol; }

std::vector<double> Respread(const std::vector<double>& old, double min, double max, int count) {
  std::vector<double> out;
  if (count < 1) count = 1;
  const int k = static_cast<int>(old.size());
  if (k < 2) {
    // Nothing (or a lone value, which gives no interval to split) is stored: spread over the range.
    const double step = (max - min) / count;
    for (int i = 0; i <= count; ++i) out.push_back(min + i * step);
    return out;
  }
  if (k < count + 1) {
    out.assign(old.begin(), old.begin() + (k - 1));
    const double base = old[static_cast<size_t>(k - 2)];
    const int m = count - k + 2;
    const double step = (old[static_cast<size_t>(k - 1)] - base) / m;
    for (int j = 1; j <= m; ++j) out.push_back(base + j * step);
    return out;
  }
  out.assign(old.begin(), old.begin() + count);
  out.push_back(old.back());
  return out;
}

std::vector<double> UpdateStoredValue(const std::vector<double>& old, int k, double x, double tol) {
  const int n = static_cast<int>(old.size());
  if (n < 2 || k < 0 || k >= n) return old;
  auto at = [&old](int i) { return old[static_cast<size_t>(i)]; };
  int j = -1;
  for (int i = 0; i <= n - 2; ++i) {
    if (at(i) - tol < x && x < at(i + 1) + tol) {
      // A value on a boundary counts as above it when the edited boundary lies at or below it.
      j = (x > at(i + 1) - tol && k <= i + 1) ? i + 2 : i + 1;
      break;
    }
  }
  if (j > n - 1) j = n - 1;

  std::vector<double> out;
  if (at(0) + kEps < x && x < at(n - 1) - kEps && j >= 0) {
    if (j == k) {
      out = old;
      out[static_cast<size_t>(k)] = x;
    } else if (j < k) {
      // Moved down past boundaries j .. k - 1: spread them between boundary j - 1 and x.
      out.assign(old.begin(), old.begin() + j);
      const double base = at(j - 1);
      const int m = k - j + 1;
      for (int t = 1; t <= m; ++t) out.push_back(base + t * ((x - base) / m));
      out.insert(out.end(), old.begin() + (k + 1), old.end());
    } else {
      // Moved up past boundaries k + 1 .. j - 1: spread them between x and boundary j.
      out.assign(old.begin(), old.begin() + k);
      const int m = j - k;
      for (int t = 0; t < m; ++t) out.push_back(x + t * ((at(j) - x) / m));
      out.insert(out.end(), old.begin() + j, old.end());
    }
    return out;
  }
  out = old;
  if (x <= at(0) + kEps && k == 0)
    out[0] = x;
  else if (x >= at(n - 1) - kEps && k == n - 1)
    out[static_cast<size_t>(n - 1)] = x;
  return out;
}

int RowPosition(int row, int rowCount) {
  if (row == 0) return 1;
  if (row == rowCount - 1) return -1;
  return 0;
}

EditCheck CheckEdit(const QString& typed, int position, double min, double max, bool outside) {
  EditCheck check;
  QString text = typed.trimmed();
  if (text.isEmpty() || !vdNormalizeNumberText(&text)) {
    check.messageId = 144;
    return check;
  }
  const double d = vdParseDouble(text);
  // A middle value must stay inside the band; the last boundary also below 100000.
  const bool belowLimit = d < kBoundaryLimit;
  bool ok = false;
  if (min + kEps < d && d < max - kEps) {
    ok = true;
  } else if (position == 1 && d < min + kEps) {
    ok = true;  // the minimum may be lowered
  } else if (position == -1 && d > max - kEps) {
    ok = true;  // the maximum may be raised
  } else {
    check.messageId = outside ? (position == 1 ? 185u : position == -1 ? 186u : 145u) : 145u;
    return check;
  }
  if (ok && position == -1 && !belowLimit) {
    check.messageId = 150;
    return check;
  }
  check.accepted = true;
  check.value = d;
  check.text = text;
  return check;
}

int IntervalOf(const std::vector<double>& b, double value, double tol) {
  if (b.size() < 2) return -1;
  if (!(b.front() - tol < value && value < b.back() + tol)) return -1;
  for (size_t i = 1; i < b.size(); ++i)
    if (value < b[i] + tol) return static_cast<int>(i) - 1;
  return -1;
}

}  // namespace vdColorBandBoundaries
