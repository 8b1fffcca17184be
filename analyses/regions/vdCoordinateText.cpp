/*
 * Splits the text at commas and accepts it only if exactly three pieces each parse completely as a
 * finite number.
 */
#include "regions/vdCoordinateText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool ParseWhole(const std::string& token, double* value) {
  std::size_t b = 0, e = token.size();
  while (b < e && IsBlank(token[b])) ++b;
  while (e > b && IsBlank(token[e - 1])) --e;
  if (b == e) return false;
  const char* first = token.data() + b;
  const char* last = token.data() + e;
  // from_chars takes no plus sign; a single leading one is the user's way of writing a number.
  if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+') ++first;
  double v = 0.0;
  const auto r = std::from_chars(first, last, v, std::chars_format::general);
  // Trailing text as in "1.5mm" stops the parse before last, and from_chars itself accepts "inf"
  // and "nan", hence the finite test.
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

}  // namespace

bool vdParseCoordinateText(const std::string& text, double* xyz) {
  std::vector<std::string> tokens;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    // "1,,2,3" passes because the empty piece is dropped, but "1, ,2,3" fails: a blank piece
    // counts as a fourth.
    if (end > start) tokens.push_back(text.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (tokens.size() != 3) return false;
  // Parsed into a local array, so xyz stays untouched on failure.
  double p[3];
  for (int i = 0; i < 3; ++i)
    if (!ParseWhole(tokens[i], &p[i])) return false;
  xyz[0] = p[0];
  xyz[1] = p[1];
  xyz[2] = p[2];
  return true;
}
