// COLORREF values (0x00BBGGRR), as the settings, dialogs and colour bands keep their colours.
//
// Components outside 0..255 are held to that range when packed, so a bad value from a file never
// spills into a neighbouring channel. Free inline functions; reentrant.
#pragma once

#include <QColor>

#include <algorithm>
#include <cstdint>

using vdColorRef = uint32_t;

inline constexpr vdColorRef vdMakeColorRef(int red, int green, int blue) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(red) | (c(green) << 8) | (c(blue) << 16);
}
inline int vdColorRefRed(vdColorRef c) { return static_cast<int>(c & 0xFF); }
inline int vdColorRefGreen(vdColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int vdColorRefBlue(vdColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
inline QColor vdColorRefToQColor(vdColorRef c) {
  return QColor(vdColorRefRed(c), vdColorRefGreen(c), vdColorRefBlue(c));
}
inline vdColorRef vdQColorToColorRef(const QColor& c) {
  return vdMakeColorRef(c.red(), c.green(), c.blue());
}
