// vdRegionBytes: little-endian fields at fixed offsets of a byte record, and bounded texts.
//
// Records of the exchange file are written and read field by field at their offsets, never by
// copying a struct. Texts are UTF-8: a text put into a field of n bytes keeps at most n - 1
// bytes, cut only where a character begins, then a terminating zero; a text read from a field
// stops at the first zero or at the end of the field, whichever comes first, and drops an
// incomplete character at its end.
//
// Pure functions; thread-safe. Callers guarantee offset + field size <= record size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vdRegionBytes {

void PutInt32(uint8_t* record, std::size_t offset, int32_t value);
int32_t GetInt32(const uint8_t* record, std::size_t offset);
void PutFloat(uint8_t* record, std::size_t offset, float value);
float GetFloat(const uint8_t* record, std::size_t offset);
void PutDouble(uint8_t* record, std::size_t offset, double value);
double GetDouble(const uint8_t* record, std::size_t offset);

// The longest prefix of text of at most maxBytes bytes that ends on a character boundary.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);
// Writes the text cut to fieldSize - 1 bytes and zero-fills the rest of the field.
void PutText(uint8_t* record, std::size_t offset, std::size_t fieldSize, const std::string& text);
// Reads the text of the field (see above).
std::string GetText(const uint8_t* record, std::size_t offset, std::size_t fieldSize);

}  // namespace vdRegionBytes
