// Helpers of the exported-results file tests: a private folder, file bytes, a little-endian
// byte builder for hand-made files, and a session with a computed plate.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace rwtkltest {

// Owns one folder for the life of the object and deletes it with its contents at the end. Copying
// is deleted because the first of two owners to go would remove the folder under the other.
class TempDir {
public:
  TempDir() {
    char tmpl[] = "/tmp/rwtklResultsTest.XXXXXX";
    // mkdtemp fills in the six X in place, so the template must be a writable array. On failure it
    // returns null, m_path stays empty and the destructor removes nothing.
    if (const char* made = mkdtemp(tmpl)) m_path = made;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  // Number of entries in the folder.
  int EntryCount() const {
    int n = 0;
    // The iterator does not descend, so a subfolder counts as one entry whatever it holds.
    for (const auto& e : std::filesystem::directory_iterator(m_path)) {
      (void)e;
      ++n;
    }
    return n;
  }

private:
  std::string m_path;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened gives an empty string, just as an empty file does.
  s << in.rdbuf();
  return s.str();
}

inline void Spit(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes can be read back
  // once the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Little-endian bytes, field by field.
struct Bytes {
  std::string s;
  Bytes& I32(int32_t v) {
    // The cast to unsigned keeps sign bits out of the shift. I32(258) appends 02 01 00 00.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    return *this;
  }
  Bytes& I64(int64_t v) {
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff));
    return *this;
  }
  Bytes& F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    return *this;
  }
  Bytes& Byte(int v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& Zeros(size_t n) {
    s.append(n, '\0');
    return *this;
  }
  // The text, then zeros up to size.
  Bytes& Text(const std::string& text, size_t size) {
    // Longer text is cut without a terminating zero: Text("abcdef", 4) gives "abcd", while
    // Text("abc", 5) gives "abc" and two zeros.
    s.append(text.substr(0, size));
    if (text.size() < size) s.append(size - text.size(), '\0');
    return *this;
  }
  Bytes& Raw(const std::string& bytes) {
    s.append(bytes);
    return *this;
  }
  // [n] content
  Bytes& Block(const std::string& content) {
    I32(static_cast<int32_t>(content.size()));
    s.append(content);
    return *this;
  }
  size_t Size() const { return s.size(); }
};

inline int32_t I32At(const std::string& s, size_t at) {
  uint32_t v = 0;
  // Starts at the highest byte. The unsigned char cast stops bytes from 0x80 up from being
  // sign-extended over the others. The caller must ensure that at + 4 does not exceed the size.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return static_cast<int32_t>(v);
}

inline double F64At(const std::string& s, size_t at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(s[at + i]);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

}  // namespace rwtkltest
