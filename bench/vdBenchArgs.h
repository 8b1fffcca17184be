// Helpers shared by the benchmark programs: command-line numbers and names, timing.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

namespace vdbench {

// A whole number of at least 0, also written as 1e6 or 4000000; parsed in the C locale whatever
// the process locale. Callers check their own range.
inline bool ParseCount(const std::string& text, long long* out) {
  double v = 0.0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end || !(v >= 0) || v > 1e15 ||
      v != static_cast<double>(static_cast<long long>(v)))
    return false;
  *out = static_cast<long long>(v);
  return true;
}

// The extension of the file name in the path, lower-cased, with its dot; empty without one.
inline std::string LowerExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

using Clock = std::chrono::steady_clock;

// Seconds from a to b.
inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The median of the times (the upper one of the middle two for an even count); v must not be
// empty.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace vdbench
