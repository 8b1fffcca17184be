// vdICadUIParameters: the interface colours and panel glyphs of one CAD system's look, which the
// dialogs, option pages and panels take from the active 3-D view's adapter.
//
// Colours are COLORREF values (red in the low byte, then green, then blue). Constant after
// construction; owned (embedded) by its adapter. Any thread may read.
#pragma once

#include <cstdint>

class vdICadUIParameters {
 public:
  virtual uint32_t GetBackColor() const = 0;
  virtual uint32_t GetColor1() const = 0;
  virtual uint32_t GetColor2() const = 0;
  virtual uint32_t GetTextColor() const = 0;
  virtual uint32_t GetColor4() const = 0;
  virtual uint32_t GetColor5() const = 0;
  virtual uint32_t GetHeaderColor1() const = 0;
  virtual uint32_t GetHeaderColor2() const = 0;
  virtual uint32_t GetHeaderTextColor() const = 0;
  virtual uint32_t GetColor9() const = 0;
  virtual int GetExpandBitmapId() const = 0;
  virtual int GetCollapseBitmapId() const = 0;
  virtual ~vdICadUIParameters() = default;
};

// COLORREF of an 8-bit red, green, blue.
constexpr uint32_t vdRgb(unsigned r, unsigned g, unsigned b) {
  return (r & 0xffu) | ((g & 0xffu) << 8) | ((b & 0xffu) << 16);
}
