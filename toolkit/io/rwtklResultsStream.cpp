/*
 * Turns numbers, text and byte blocks into a little-endian byte stream and back, whatever the
 * host's integer byte order, because values are shifted byte by byte. On the way out, the Put
 * calls make room through Reserve and append to one buffer, which Flush empties into the
 * descriptor; destroying the writer writes nothing, so the caller must call Flush last. On the way
 * in, the Get calls and Skip all end in Take, which alone moves the position, and one failure
 * stops everything after it.
 */
#include "io/rwtklResultsStream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// Chunk handed to the descriptor at once: large enough that a million-facet file takes a
// hundred writes, small enough not to double the memory of a large export.
constexpr size_t kChunk = 1 << 20;
}  // namespace

int32_t rwtklGetInt32LE(const unsigned char* p) {
  // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
  // shifted by 24 would run into the sign bit.
  const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(bits);
}

double rwtklGetDoubleLE(const unsigned char* p) {
  uint64_t bits = 0;
  // Starts at p[7] so that this byte ends up in the top eight bits: the bytes 00 00 00 00 00 00 F0
  // 3F give 1.0.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void rwtklSetInt32LE(unsigned char* p, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void rwtklSetDoubleLE(unsigned char* p, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// ---- writer ----

rwtklResultsWriter::rwtklResultsWriter(int fd) : m_fd(fd) { m_buffer.reserve(kChunk + 4096); }

void rwtklResultsWriter::Reserve(size_t count) {
  // Callers ask for at most kChunk, so the request fits after the flush and the buffer stays
  // within one chunk. A failed flush empties the buffer too, so memory does not grow after an
  // error.
  if (m_buffer.size() + count > kChunk) Flush();
}

void rwtklResultsWriter::PutInt(int32_t value) {
  Reserve(4);
  const size_t at = m_buffer.size();
  m_buffer.resize(at + 4);
  rwtklSetInt32LE(m_buffer.data() + at, value);
}

void rwtklResultsWriter::PutDouble(double value) {
  Reserve(8);
  const size_t at = m_buffer.size();
  m_buffer.resize(at + 8);
  rwtklSetDoubleLE(m_buffer.data() + at, value);
}

void rwtklResultsWriter::PutByte(unsigned char value) {
  Reserve(1);
  m_buffer.push_back(value);
}

void rwtklResultsWriter::PutBytes(const void* bytes, size_t count) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    // A 2.5 MiB block goes in as pieces of 1, 1 and 0.5 MiB, which keeps every request within
    // Reserve's limit.
    Reserve(count < kChunk ? count : kChunk);
    const size_t n = count < kChunk ? count : kChunk;
    m_buffer.insert(m_buffer.end(), p, p + n);
    p += n;
    count -= n;
  }
}

void rwtklResultsWriter::PutZeros(size_t count) {
  while (count > 0) {
    const size_t n = count < kChunk ? count : kChunk;
    Reserve(n);
    m_buffer.insert(m_buffer.end(), n, 0);
    count -= n;
  }
}

void rwtklResultsWriter::PutText(const char* text, size_t size) {
  if (size == 0) return;
  // Null text counts as empty and is not dereferenced. With size 15, "START VDX" gives 9
  // characters and 6 zeros; the last byte is zero even when the text is cut.
  size_t length = 0;
  if (text)
    while (length + 1 < size && text[length] != '\0') ++length;
  PutBytes(text, length);
  PutZeros(size - length);
}

void rwtklResultsWriter::PutBlock(const void* bytes, int32_t count) {
  PutInt(count);
  PutBytes(bytes, static_cast<size_t>(count));
}

bool rwtklResultsWriter::Flush() {
  const unsigned char* p = m_buffer.data();
  size_t left = m_buffer.size();
  while (m_ok && left > 0) {
    // The descriptor may accept only part of the bytes, so the loop goes on from where it stopped.
    // An interrupted call is retried; a return of 0 counts as failure, since retrying it could
    // loop forever.
    const ssize_t n = ::write(m_fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  m_buffer.clear();
  return m_ok;
}

// ---- reader ----

bool rwtklResultsReader::Take(size_t count, const unsigned char** bytes) {
  // m_pos never exceeds m_size, so the subtraction cannot wrap, whereas m_pos + count could for a
  // huge count.
  if (!m_ok || count > m_size - m_pos) return Fail();
  *bytes = m_data + m_pos;
  m_pos += count;
  return true;
}

bool rwtklResultsReader::Skip(size_t count) {
  const unsigned char* p;
  return Take(count, &p);
}

bool rwtklResultsReader::GetInt(int32_t* value) {
  const unsigned char* p;
  if (!Take(4, &p)) return false;
  *value = rwtklGetInt32LE(p);
  return true;
}

bool rwtklResultsReader::GetDouble(double* value) {
  const unsigned char* p;
  if (!Take(8, &p)) return false;
  *value = rwtklGetDoubleLE(p);
  return true;
}

bool rwtklResultsReader::GetBytes(void* dest, size_t count) {
  const unsigned char* p;
  if (!Take(count, &p)) return false;
  std::memcpy(dest, p, count);
  return true;
}

bool rwtklResultsReader::GetBlock(void* dest, size_t destSize) {
  int32_t n = 0;
  if (!GetInt(&n)) return false;
  if (n < 0) return Fail();
  return GetRecord(n, dest, destSize);
}

bool rwtklResultsReader::GetRecord(int32_t recordSize, void* dest, size_t destSize) {
  if (recordSize < 0) return Fail();
  const unsigned char* p;
  if (!Take(static_cast<size_t>(recordSize), &p)) return false;
  // Take has already moved past the whole stored record, so the next one starts at the right place
  // whatever is copied: a 100-byte record read into 96 bytes copies 96 and advances 100.
  const size_t n = static_cast<size_t>(recordSize) < destSize ? static_cast<size_t>(recordSize) : destSize;
  if (n > 0) std::memcpy(dest, p, n);
  return true;
}

bool rwtklResultsReader::GetSizedInt(int32_t recordSize, int32_t* value) {
  // The zeros stand in for bytes a short record lacks: a 2-byte record 05 01 reads as 261, and a
  // size of 0 gives 0.
  unsigned char bytes[4] = {0, 0, 0, 0};
  if (!GetRecord(recordSize, bytes, sizeof bytes)) return false;
  *value = rwtklGetInt32LE(bytes);
  return true;
}

bool rwtklResultsReader::CanHold(int64_t count, int64_t recordSize, int64_t minBytes) {
  if (!m_ok || count < 0 || recordSize < 0) return Fail();
  // A record of 0 bytes would let a count of two billion pass with no data behind it.
  const int64_t each = recordSize > minBytes ? recordSize : (minBytes > 0 ? minBytes : 1);
  // Dividing avoids the overflow that count * each could cause. With 100 bytes left and 24-byte
  // records, 100 / 24 is 4, so a count of 5 marks the stream as damaged.
  if (count > static_cast<int64_t>(Remaining()) / each) return Fail();
  return true;
}
