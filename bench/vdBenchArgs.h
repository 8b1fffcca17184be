// Command-line helpers shared by the benchmark programs.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <system_error>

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

}  // namespace vdbench
