#include "io/rwtklMeshFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

bool EndsWith(const char* path, const char* ending) {
  const size_t n = std::strlen(path);
  const size_t m = std::strlen(ending);
  return n >= m && std::memcmp(path + n - m, ending, m) == 0;
}

// Whole lines of a file, any length, without the line end ("\n" or "\r\n"). AtEnd follows the C
// stream rule the formats were defined with: it becomes true when a read ran into the end of the
// file, not after a read that stopped at the last line feed.
class LineReader {
public:
  explicit LineReader(std::FILE* file) : m_file(file) {}
  ~LineReader() { std::free(m_buffer); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Read(std::string_view* line) {
    const ssize_t n = getline(&m_buffer, &m_capacity, m_file);
    if (n < 0) {
      m_atEnd = true;
      return false;
    }
    size_t length = static_cast<size_t>(n);
    if (length > 0 && m_buffer[length - 1] == '\n') {
      --length;
    } else {
      m_atEnd = true;
    }
    while (length > 0 && m_buffer[length - 1] == '\r') --length;
    *line = std::string_view(m_buffer, length);
    return true;
  }
  bool AtEnd() const { return m_atEnd; }
  off_t Tell() const { return ftello(m_file); }
  bool Seek(off_t position) {
    m_atEnd = false;
    return fseeko(m_file, position, SEEK_SET) == 0;
  }

private:
  std::FILE* m_file;
  char* m_buffer = nullptr;
  size_t m_capacity = 0;
  bool m_atEnd = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimFront(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

// Skips `tokens` blank-separated words, then parses `count` finite numbers (C locale); text after
// them is ignored. False when a word or a number is missing or malformed.
bool ScanLine(std::string_view line, int tokens, int count, double* out) {
  const char* p = line.data();
  const char* end = p + line.size();
  for (int t = 0; t < tokens; ++t) {
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) return false;
    while (p < end && !IsBlank(*p)) ++p;
  }
  for (int i = 0; i < count; ++i) {
    while (p < end && IsBlank(*p)) ++p;
    if (p < end && *p == '+') ++p;
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value)) return false;
    p = result.ptr;
    if (p < end && !IsBlank(*p)) return false;  // "1.5abc" is not a number
    out[i] = value;
  }
  return true;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The STL end line: its characters match "endsolid" up to its own length (at most 8).
bool IsEndSolid(std::string_view line) {
  static const char kWord[] = "endsolid";
  const size_t n = line.size() < 8 ? line.size() : 8;
  for (size_t i = 0; i < n; ++i)
    if (Lower(line[i]) != kWord[i]) return false;
  return true;
}

// The session tag of the XML triangle file: its letters compared with "SESSION" without regard
// to case, up to the shorter of the two; a line without letters is not a tag.
bool IsSessionTag(std::string_view line) {
  static const char kWord[] = "session";
  size_t matched = 0;
  for (char c : line) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter) continue;
    if (matched == 7) break;
    if (Lower(c) != kWord[matched]) return false;
    ++matched;
  }
  return matched > 0;
}

struct FileCloser {
  std::FILE* f;
  ~FileCloser() {
    if (f) std::fclose(f);
  }
};

// Adds the file triangle (p1, p2, p3) as the facet (p3, p2, p1) of the face; null when its
// points merge into fewer than three vertices (or a point is refused).
rwtklLibFacet* AddFileTriangle(rwtklLibBody* body, rwtklLibFace* face, const double p[3][3], int id,
                               intptr_t userValue) {
  rwtklLibVertex* v[3];
  for (int k = 0; k < 3; ++k) {
    v[k] = body->AddVertex(p[k][0], p[k][1], p[k][2], userValue);
    if (!v[k]) return nullptr;
  }
  return face->AddFacet(v[2], v[1], v[0], id, userValue);
}

int ReadAsciiStl(rwtklLibBody* body, std::FILE* file, double factor) {
  LineReader reader(file);
  std::string_view line;
  if (!reader.Read(&line)) return 0;  // the solid line
  const intptr_t user = body->GetUserValue();
  rwtklLibFace* face = body->AddFace(body->GetFaceCount(), user);
  int id = 0;
  while (!reader.AtEnd()) {
    if (!reader.Read(&line)) return 0;
    const std::string_view head = TrimFront(line);
    if (head.empty() || IsEndSolid(head)) return 1;
    double normal[3];
    if (!ScanLine(head, 2, 3, normal)) return 0;  // "facet normal nx ny nz"
    if (!reader.Read(&line)) return 1;             // "outer loop"
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
      if (!reader.Read(&line) || !ScanLine(line, 1, 3, p[k])) return 0;  // "vertex x y z"
      for (int a = 0; a < 3; ++a) p[k][a] *= factor;
    }
    if (AddFileTriangle(body, face, p, id, user)) ++id;
    if (!reader.Read(&line) || !reader.Read(&line)) return 0;  // "endloop", "endfacet"
  }
  return 1;
}

float LittleEndianFloat(const unsigned char* b) {
  const uint32_t bits = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return std::bit_cast<float>(bits);
}

int ReadBinaryStl(rwtklLibBody* body, std::FILE* file, double factor) {
  unsigned char header[84];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return 0;  // the count is not used
  const intptr_t user = body->GetUserValue();
  rwtklLibFace* face = body->AddFace(body->GetFaceCount(), user);
  int id = 0;
  for (;;) {
    unsigned char normal[12];
    const size_t got = std::fread(normal, 1, sizeof normal, file);
    if (got == 0 && std::feof(file)) return 1;
    if (got != sizeof normal) return 0;
    unsigned char points[36];
    if (std::fread(points, 1, sizeof points, file) != sizeof points) return 0;
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
      for (int a = 0; a < 3; ++a) {
        const double value = static_cast<double>(LittleEndianFloat(points + 12 * k + 4 * a));
        if (!std::isfinite(value)) return 0;
        p[k][a] = value * factor;
      }
    }
    unsigned char attribute[2];
    if (std::fread(attribute, 1, sizeof attribute, file) != sizeof attribute) return 0;
    if (AddFileTriangle(body, face, p, id, user)) ++id;
  }
}

// ---- writing ----

void AppendText(std::string& out, const char* text) { out.append(text); }

// printf "%<width>.<precision>f" in the C locale.
void AppendFixed(std::string& out, double value, int precision, int width = 0) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  const size_t length = result.ec == std::errc() ? static_cast<size_t>(result.ptr - buffer) : 0;
  if (static_cast<int>(length) < width) out.append(static_cast<size_t>(width) - length, ' ');
  out.append(buffer, length);
}

void VertexPosition(rwtklLibFacet* facet, int k, double* out) { facet->GetVertices()[k]->GetPosition(out); }

// A file written to a temporary name in the target's folder and renamed over the target only
// when everything was written.
class AtomicFile {
public:
  explicit AtomicFile(const char* path) : m_path(path), m_temp(std::string(path) + ".XXXXXX") {
    const int fd = mkstemp(m_temp.data());
    if (fd < 0) return;
    // mkstemp makes the file private; give it the mode a plain creation would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    m_file = fdopen(fd, "wb");
    if (!m_file) {
      close(fd);
      std::remove(m_temp.c_str());
    }
  }
  ~AtomicFile() {
    if (m_file) {
      std::fclose(m_file);
      std::remove(m_temp.c_str());
    }
  }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool IsOpen() const { return m_file != nullptr; }
  // Writes and empties the buffer.
  bool Write(std::string& buffer) {
    if (!m_file) return false;
    const bool ok = std::fwrite(buffer.data(), 1, buffer.size(), m_file) == buffer.size();
    buffer.clear();
    if (!ok) m_failed = true;
    return ok;
  }
  int Commit() {
    if (!m_file) return 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (m_failed || !closed || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
      std::remove(m_temp.c_str());
      return 0;
    }
    return 1;
  }

private:
  std::string m_path;
  std::string m_temp;
  std::FILE* m_file = nullptr;
  bool m_failed = false;
};

// Calls fn(facet) for every facet of every face, in list order.
template <typename Fn>
void ForEachFacet(rwtklLibBody* body, Fn fn) {
  for (int i = 0; i < body->GetFaceCount(); ++i) {
    rwtklLibFace* face = body->GetFace(i);
    for (int j = 0; j < face->GetFacetCount(); ++j) fn(face->GetFacet(j));
  }
}

constexpr size_t kFlushSize = 1 << 16;

}  // namespace

int rwtklReadStlFile(rwtklLibBody* body, const char* path, double factor) {
  if (!body || !path) return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  FileCloser closer{file};
  // Binary when any of the 128 bytes after an 84-byte binary header is not ASCII.
  bool binary = false;
  unsigned char probe[128];
  if (std::fseek(file, 84, SEEK_SET) == 0) {
    const size_t n = std::fread(probe, 1, sizeof probe, file);
    for (size_t i = 0; i < n && !binary; ++i) binary = probe[i] >= 0x80;
  }
  std::clearerr(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return 0;
  const int result = binary ? ReadBinaryStl(body, file, factor) : ReadAsciiStl(body, file, factor);
  body->BuildTopology();
  return result;
}

int rwtklReadXmlFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  FileCloser closer{file};
  LineReader reader(file);
  rwtklLibFace* face = body->AddFace(body->GetFaceCount(), body->GetUserValue());
  std::string_view line;
  if (!reader.Read(&line)) return 0;  // the XML declaration
  if (!reader.Read(&line) || !IsSessionTag(line)) return 0;

  auto readTriangle = [&]() {
    if (reader.AtEnd() || !reader.Read(&line)) return false;  // "<TRIANGLE>"
    rwtklLibVertex* v[3];
    for (int k = 0; k < 3; ++k) {
      double p[3];
      if (reader.AtEnd() || !reader.Read(&line) || !ScanLine(line, 1, 3, p)) return false;
      v[k] = face->AddVertex(p[0], p[1], p[2], 0);
      if (!v[k]) return false;
    }
    rwtklLibFacet* facet = face->AddFacet(v[2], v[1], v[0], face->GetFacetCount(), 0);
    double value = 0.0;
    if (reader.AtEnd() || !reader.Read(&line) || !ScanLine(line, 1, 1, &value)) return false;
    if (!reader.Read(&line)) return false;  // "</TRIANGLE>"
    if (!facet) return false;               // a degenerate triangle is a fault of the file
    facet->SetValue(value);
    return true;
  };

  for (;;) {
    const off_t position = reader.Tell();
    if (position < 0) return 0;
    if (readTriangle()) continue;
    // What does not read as a triangle must be the closing tag.
    if (!reader.Seek(position)) return 0;
    return (reader.Read(&line) && IsSessionTag(line)) ? 1 : 0;
  }
}

int rwtklReadMeshFile(rwtklLibBody* body, const char* path, double factor) {
  if (!body || !path) return 0;
  if (EndsWith(path, ".stl") || EndsWith(path, ".STL")) return rwtklReadStlFile(body, path, factor);
  if (EndsWith(path, ".xml")) return rwtklReadXmlFile(body, path);
  return 0;
}

int rwtklWriteStlFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  AtomicFile file(path);
  if (!file.IsOpen()) return 0;
  std::string out;
  AppendText(out, "solid \n");
  ForEachFacet(body, [&](rwtklLibFacet* f) {
    double n[3];
    f->GetNormal(n);
    AppendText(out, "\tfacet normal ");
    for (int a = 0; a < 3; ++a) {
      if (a) out.push_back(' ');
      AppendFixed(out, -n[a], 6);
    }
    AppendText(out, "\n\t\touter loop\n");
    for (int k = 2; k >= 0; --k) {
      double p[3];
      VertexPosition(f, k, p);
      AppendText(out, "\t\t\tvertex ");
      for (int a = 0; a < 3; ++a) {
        if (a) out.push_back(' ');
        AppendFixed(out, p[a], 6);
      }
      out.push_back('\n');
    }
    AppendText(out, "\t\tendloop\n\tendfacet\n");
    if (out.size() > kFlushSize) file.Write(out);
  });
  AppendText(out, "endsolid \n");
  file.Write(out);
  return file.Commit();
}

int rwtklWriteXmlFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  AtomicFile file(path);
  if (!file.IsOpen()) return 0;
  std::string out;
  AppendText(out, "<?xml version=\"1.0\" ?>\n<SESSION> \n");
  ForEachFacet(body, [&](rwtklLibFacet* f) {
    AppendText(out, "<TRIANGLE> \n");
    for (int k = 2; k >= 0; --k) {
      double p[3];
      VertexPosition(f, k, p);
      AppendText(out, "\t<POINT> ");
      AppendFixed(out, p[0], 6);
      AppendText(out, "\t ");
      AppendFixed(out, p[1], 6);
      AppendText(out, "\t ");
      AppendFixed(out, p[2], 6);
      AppendText(out, " </POINT>\n");
    }
    AppendText(out, "\t<VALUE> ");
    AppendFixed(out, f->GetValue(), 6);
    AppendText(out, " </VALUE>\n</TRIANGLE> \n");
    if (out.size() > kFlushSize) file.Write(out);
  });
  AppendText(out, "</SESSION>\n");
  file.Write(out);
  return file.Commit();
}

int rwtklWritePointFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  AtomicFile file(path);
  if (!file.IsOpen()) return 0;
  std::string out;
  ForEachFacet(body, [&](rwtklLibFacet* f) {
    for (int k = 0; k < 3; ++k) {
      double p[3];
      VertexPosition(f, k, p);
      AppendFixed(out, p[0], 5, 10);
      out.push_back('\t');
      AppendFixed(out, p[1], 5, 10);
      out.push_back('\t');
      AppendFixed(out, p[2], 5, 10);
      out.push_back('\n');
    }
    if (out.size() > kFlushSize) file.Write(out);
  });
  file.Write(out);
  return file.Commit();
}

int rwtklWriteValueFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  AtomicFile file(path);
  if (!file.IsOpen()) return 0;
  std::string out;
  ForEachFacet(body, [&](rwtklLibFacet* f) {
    for (int k = 0; k < 3; ++k) {
      double p[3];
      VertexPosition(f, k, p);
      for (int a = 0; a < 3; ++a) {
        AppendFixed(out, p[a], 8, 10);
        out.push_back('\t');
      }
    }
    double n[3];
    f->GetNormal(n);
    for (int a = 0; a < 3; ++a) {
      AppendFixed(out, n[a], 8, 10);
      out.push_back('\t');
    }
    AppendFixed(out, f->GetValue(), 8, 10);
    out.push_back('\n');
    if (out.size() > kFlushSize) file.Write(out);
  });
  file.Write(out);
  return file.Commit();
}

int rwtklWriteMeshFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  if (EndsWith(path, ".stl"))
    rwtklWriteStlFile(body, path);
  else if (EndsWith(path, ".xml"))
    rwtklWriteXmlFile(body, path);
  else if (EndsWith(path, ".pt"))
    rwtklWritePointFile(body, path);
  else if (EndsWith(path, ".val"))
    rwtklWriteValueFile(body, path);
  return 0;
}
