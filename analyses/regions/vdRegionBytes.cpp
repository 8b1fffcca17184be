#include "regions/vdRegionBytes.h"

#include <cstring>

namespace vdRegionBytes {

namespace {

void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Length of the complete UTF-8 character starting with the lead byte; 0 for a byte that cannot
// start one (a continuation byte or an invalid lead).
std::size_t CharLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return lead >= 0xC2 ? 2 : 0;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return lead <= 0xF4 ? 4 : 0;
  return 0;
}

}  // namespace

void PutInt32(uint8_t* record, std::size_t offset, int32_t value) { PutU32(record + offset, static_cast<uint32_t>(value)); }

int32_t GetInt32(const uint8_t* record, std::size_t offset) { return static_cast<int32_t>(GetU32(record + offset)); }

void PutFloat(uint8_t* record, std::size_t offset, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  PutU32(record + offset, bits);
}

float GetFloat(const uint8_t* record, std::size_t offset) {
  const uint32_t bits = GetU32(record + offset);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

void PutDouble(uint8_t* record, std::size_t offset, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  PutU32(record + offset, static_cast<uint32_t>(bits));
  PutU32(record + offset + 4, static_cast<uint32_t>(bits >> 32));
}

double GetDouble(const uint8_t* record, std::size_t offset) {
  const uint64_t bits = static_cast<uint64_t>(GetU32(record + offset)) |
                        static_cast<uint64_t>(GetU32(record + offset + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
  // Walk whole characters; a malformed byte counts as a character of its own, so that foreign
  // bytes are kept where they fit rather than lost.
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t n = CharLength(static_cast<uint8_t>(text[end]));
    if (n == 0) n = 1;
    if (end + n > text.size()) n = text.size() - end;
    if (end + n > maxBytes) break;
    end += n;
  }
  return text.substr(0, end);
}

void PutText(uint8_t* record, std::size_t offset, std::size_t fieldSize, const std::string& text) {
  std::memset(record + offset, 0, fieldSize);
  if (fieldSize == 0) return;
  // A zero inside the text would end it early on reading: cut there.
  const std::string plain = text.substr(0, text.find('\0'));
  const std::string cut = CutUtf8(plain, fieldSize - 1);
  std::memcpy(record + offset, cut.data(), cut.size());
}

std::string GetText(const uint8_t* record, std::size_t offset, std::size_t fieldSize) {
  const uint8_t* p = record + offset;
  std::size_t len = 0;
  while (len < fieldSize && p[len] != 0) ++len;
  // Drop a character that the field cut short at its end.
  std::size_t start = len;
  while (start > 0 && len - start < 4 && (p[start - 1] & 0xC0) == 0x80) --start;
  if (start > 0) {
    const std::size_t leadAt = start - 1;
    const std::size_t need = CharLength(p[leadAt]);
    if (need > 1 && leadAt + need > len) len = leadAt;
  }
  return std::string(reinterpret_cast<const char*>(p), len);
}

}  // namespace vdRegionBytes
