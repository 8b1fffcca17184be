// rwtklResultsWriter, rwtklResultsReader: the byte layer of the exported-results file.
//
// Every number is little-endian, field by field: int32 signed 32-bit, double IEEE 754 64-bit.
// The writer buffers into memory and hands full chunks to a file descriptor; the first failed
// write makes it refuse every later one, so the caller checks IsOk() once at the end (and the
// close). The reader works on the whole file in memory and never reads past its end: every
// take is checked against the bytes left, and a failed take makes every later one fail too.
// Neither owns the descriptor or the bytes. Not thread-safe; one stream per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class rwtklResultsWriter {
public:
  explicit rwtklResultsWriter(int fd);
  rwtklResultsWriter(const rwtklResultsWriter&) = delete;
  rwtklResultsWriter& operator=(const rwtklResultsWriter&) = delete;

  void PutInt(int32_t value);
  void PutDouble(double value);
  void PutByte(unsigned char value);
  void PutBytes(const void* bytes, size_t count);
  void PutZeros(size_t count);
  // The text up to its terminator, at most size - 1 characters, then zeros up to size.
  void PutText(const char* text, size_t size);
  // [n]: the int32 count, then the bytes.
  void PutBlock(const void* bytes, int32_t count);
  // Hands the buffer to the descriptor; false once any write failed.
  bool Flush();
  bool IsOk() const { return m_ok; }

private:
  void Reserve(size_t count);
  int m_fd;
  bool m_ok = true;
  std::vector<unsigned char> m_buffer;
};

class rwtklResultsReader {
public:
  rwtklResultsReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

  size_t Remaining() const { return m_ok ? m_size - m_pos : 0; }
  bool IsOk() const { return m_ok; }
  // Marks the stream as damaged; every later take fails.
  bool Fail() {
    m_ok = false;
    return false;
  }

  // The next count bytes (a pointer into the data), or false when fewer are left.
  bool Take(size_t count, const unsigned char** bytes);
  bool Skip(size_t count);
  bool GetInt(int32_t* value);
  bool GetDouble(double* value);
  // Exactly count bytes into dest.
  bool GetBytes(void* dest, size_t count);
  // [n]: an int32 n (negative or beyond the bytes left fails), then n bytes, of which the first
  // destSize go into dest; a shorter block leaves the rest of dest as it was.
  bool GetBlock(void* dest, size_t destSize);
  // A record of recordSize bytes (from the size table) copied into dest up to destSize bytes;
  // the rest of dest keeps its defaults, stored bytes beyond destSize are skipped.
  bool GetRecord(int32_t recordSize, void* dest, size_t destSize);
  // A table-sized int32 field (the count fields of the body section): 0 when the record is
  // shorter than 4 bytes.
  bool GetSizedInt(int32_t recordSize, int32_t* value);
  // True when count records of recordSize bytes (each at least minBytes) can still follow.
  bool CanHold(int64_t count, int64_t recordSize, int64_t minBytes = 1);

private:
  const unsigned char* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};

// Little-endian fields inside a record's bytes.
int32_t rwtklGetInt32LE(const unsigned char* p);
double rwtklGetDoubleLE(const unsigned char* p);
void rwtklSetInt32LE(unsigned char* p, int32_t value);
void rwtklSetDoubleLE(unsigned char* p, double value);
