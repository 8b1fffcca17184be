/*
 * Converts the header between its 120-byte file image and its fields, using fixed offsets and byte
 * shifts, so neither struct padding nor the machine's byte order matters. Texts pass through as
 * raw bytes: the getters cut them at the first zero, and the setters pad them. Equality is judged
 * on the same image.
 */
#include "document/vdModelHeader.h"

#include <cstring>

namespace {

// Starts with the highest byte, so p[0] ends in the lowest eight bits; memcpy then moves the bit
// pattern without aliasing trouble.
double GetF64(const unsigned char* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void PutF64(unsigned char* p, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

}  // namespace

// The text arrays have no initialisers; each setter fills its whole field, so no byte stays
// indeterminate.
vdModelHeader::vdModelHeader() {
  SetCadName("DEFAULT");
  SetCadVersion("");
  SetUnit("mm");
}

vdModelHeader vdModelHeader::FromBytes(const unsigned char* bytes) {
  vdModelHeader h;
  std::memcpy(h.m_cadName, bytes + 0, kCadNameSize);
  std::memcpy(h.m_cadVersion, bytes + 30, kCadVersionSize);
  std::memcpy(h.m_unit, bytes + 60, kUnitSize);
  h.m_mode = bytes[70];
  h.m_reserved = bytes[71];
  h.m_resolution = GetF64(bytes + 72);
  h.m_step = GetF64(bytes + 80);
  h.m_sag = GetF64(bytes + 88);
  for (int i = 0; i < 3; ++i) h.m_color[i] = GetF64(bytes + 96 + 8 * i);
  return h;
}

void vdModelHeader::ToBytes(unsigned char* bytes) const {
  std::memcpy(bytes + 0, m_cadName, kCadNameSize);
  std::memcpy(bytes + 30, m_cadVersion, kCadVersionSize);
  std::memcpy(bytes + 60, m_unit, kUnitSize);
  bytes[70] = m_mode;
  bytes[71] = m_reserved;
  PutF64(bytes + 72, m_resolution);
  PutF64(bytes + 80, m_step);
  PutF64(bytes + 88, m_sag);
  for (int i = 0; i < 3; ++i) PutF64(bytes + 96 + 8 * i, m_color[i]);
}

void vdModelHeader::SetColor(double r, double g, double b) {
  m_color[0] = r;
  m_color[1] = g;
  m_color[2] = b;
}

bool vdModelHeader::CadNameContains(std::string_view text) const {
  return GetCadName().find(text) != std::string::npos;
}

bool vdModelHeader::operator==(const vdModelHeader& other) const {
  // Compares stored bits, not values: 0.0 differs from -0.0, and texts differing only behind their
  // zero byte are unequal.
  unsigned char a[kSize];
  unsigned char b[kSize];
  ToBytes(a);
  other.ToBytes(b);
  return std::memcmp(a, b, kSize) == 0;
}

std::string vdModelHeader::FieldText(const char* field, std::size_t size) {
  // Up to the first zero byte, never past the field's end.
  const void* zero = std::memchr(field, 0, size);
  const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size;
  return std::string(field, length);
}

void vdModelHeader::SetField(char* field, std::size_t size, std::string_view text) {
  std::memset(field, 0, size);
  // One byte stays zero as terminator: a 35-character name keeps 29 characters in the 30-byte
  // field.
  const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), length);
}
