/*
 * Turns numbers and text into little-endian bytes and reads them back from a byte string. The Put
 * functions reach the sink only through its Write, so the same helpers fill a memory string or a
 * file. Integers go through PutLE and GetLE, and floating-point values pass through the same pair
 * as raw bit patterns. The readers keep no position: the caller supplies every offset.
 */
#include "vdTestByteSink.h"

#include <cstring>
#include <stdexcept>

namespace vdtest {
namespace {

// Takes the lowest byte first, so 0x1234 in 2 bytes becomes 34 12. The buffer limits bytes to 8.
void PutLE(ByteSink& sink, std::uint64_t v, int bytes) {
  unsigned char b[8];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  sink.Write(b, static_cast<std::size_t>(bytes));
}

std::uint64_t GetLE(const std::string& s, std::size_t offset, int bytes) {
  // A read may end exactly at the end: 4 bytes at offset 4 of an 8-byte string pass, at offset 5
  // they throw.
  if (offset + static_cast<std::size_t>(bytes) > s.size())
    throw std::out_of_range("read beyond the end of the bytes");
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[offset + i])) << (8 * i);
  return v;
}

}  // namespace

void StringSink::Write(const void* data, std::size_t size) {
  m_bytes.append(static_cast<const char*>(data), size);
}

void PutU8(ByteSink& sink, std::uint8_t v) { PutLE(sink, v, 1); }
void PutU16(ByteSink& sink, std::uint16_t v) { PutLE(sink, v, 2); }
void PutI32(ByteSink& sink, std::int32_t v) { PutLE(sink, static_cast<std::uint32_t>(v), 4); }
void PutU32(ByteSink& sink, std::uint32_t v) { PutLE(sink, v, 4); }

void PutF32(ByteSink& sink, float v) {
  std::uint32_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  PutLE(sink, u, 4);
}

void PutF64(ByteSink& sink, double v) {
  std::uint64_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  PutLE(sink, u, 8);
}

void PutText(ByteSink& sink, std::string_view text, std::size_t size) {
  if (size == 0) return;
  // One byte is kept for the terminator: with size 8, a text of 8 bytes is cut to 7, while "abc"
  // gives 3 bytes and 5 zeros.
  const std::size_t n = text.size() < size ? text.size() : size - 1;
  sink.Write(text.data(), n);
  PutZeros(sink, size - n);
}

void PutZeros(ByteSink& sink, std::size_t size) {
  // Zeros go out in blocks of at most 64, so 150 take three writes: 64, 64 and 22.
  static const char zeros[64] = {};
  while (size > 0) {
    const std::size_t n = size < sizeof zeros ? size : sizeof zeros;
    sink.Write(zeros, n);
    size -= n;
  }
}

std::int32_t GetI32(const std::string& b, std::size_t o) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(b, o, 4)));
}
std::uint32_t GetU32(const std::string& b, std::size_t o) {
  return static_cast<std::uint32_t>(GetLE(b, o, 4));
}
std::uint16_t GetU16(const std::string& b, std::size_t o) {
  return static_cast<std::uint16_t>(GetLE(b, o, 2));
}
float GetF32(const std::string& b, std::size_t o) {
  const std::uint32_t u = GetU32(b, o);
  float v = 0.0f;
  std::memcpy(&v, &u, sizeof v);
  return v;
}
double GetF64(const std::string& b, std::size_t o) {
  const std::uint64_t u = GetLE(b, o, 8);
  double v = 0.0;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

}  // namespace vdtest
