// Destinations for the little-endian records the test writers produce.
//
// ByteSink is the interface; StringSink collects the bytes in memory (tests corrupt them to make
// broken files); FileSink (vdTestFileSink.h) streams them to a file through a temporary file in
// the same folder. The Put* helpers write one field each, little-endian, whatever the host order.
// A sink is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vdtest {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const void* data, std::size_t size) = 0;
};

class StringSink : public ByteSink {
 public:
  void Write(const void* data, std::size_t size) override;
  const std::string& Bytes() const { return m_bytes; }
  std::string Take() { return std::move(m_bytes); }

 private:
  std::string m_bytes;
};

void PutU8(ByteSink& sink, std::uint8_t v);
void PutU16(ByteSink& sink, std::uint16_t v);
void PutI32(ByteSink& sink, std::int32_t v);
void PutU32(ByteSink& sink, std::uint32_t v);
void PutF32(ByteSink& sink, float v);
void PutF64(ByteSink& sink, double v);
// Text in a fixed field of `size` bytes: cut to size - 1 bytes, zero-terminated, zero-padded.
void PutText(ByteSink& sink, std::string_view text, std::size_t size);
void PutZeros(ByteSink& sink, std::size_t size);

// Little-endian readers over a byte string, for tests that check written files at offsets.
std::int32_t GetI32(const std::string& bytes, std::size_t offset);
std::uint32_t GetU32(const std::string& bytes, std::size_t offset);
std::uint16_t GetU16(const std::string& bytes, std::size_t offset);
float GetF32(const std::string& bytes, std::size_t offset);
double GetF64(const std::string& bytes, std::size_t offset);

}  // namespace vdtest
