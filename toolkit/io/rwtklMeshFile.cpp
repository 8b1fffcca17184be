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
#include <utility>
#include <vector>

#include "compute/rwtklCompute.h"

#include "io/rwtklAtomicFile.h"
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
    // One sign at most: "+1" reads as 1, "+-1" is no number.
    if (p < end && *p == '+') {
      ++p;
      if (p < end && *p == '-') return false;
    }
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

// A point of a file, multiplied by the factor: false when it lies outside the coordinates a body
// can hold (a file with such a point is refused, not loaded without it).
bool ScalePoint(double* p, double factor) {
  for (int a = 0; a < 3; ++a) p[a] *= factor;
  return rwtklIsUsablePoint(p[0], p[1], p[2]);
}

// Adds the facets of the file triangles (vertices already merged into v[3t..3t+2], reversed in
// place) to the face: the file triangle (P1, P2, P3) as the facet (P3, P2, P1), ids from 0; a
// triangle whose points merged (or was refused) takes no facet and no id.
void AddMergedTriangles(rwtklLibFace* face, rwtklLibVertex** v, size_t triangles, intptr_t userValue) {
  face->ReserveFacets(static_cast<int>(triangles));
  for (size_t t = 0; t < triangles; ++t) std::swap(v[3 * t], v[3 * t + 2]);
  face->AddFacets(v, triangles, 0, userValue);
}

// The next line that holds more than blanks; false at the end of the file.
bool ReadContentLine(LineReader& reader, std::string_view* line) {
  while (reader.Read(line)) {
    *line = TrimFront(*line);
    if (!line->empty()) return true;
  }
  return false;
}

// Text STL: the solid line, facets of seven lines each, the end line. Blank lines anywhere are
// skipped. A file that ends before its end line (inside a facet or after one) is truncated and
// gives 0, as does a malformed number or a point outside the usable range.
int ReadAsciiStl(rwtklLibBody* body, std::FILE* file, double factor) {
  LineReader reader(file);
  std::string_view line;
  if (!ReadContentLine(reader, &line)) return 0;  // the solid line
  const intptr_t user = body->GetUserValue();
  rwtklLibFace* face = body->AddFace(body->GetFaceCount(), user);
  // The triangles read so far become facets whether the file ends well or not.
  std::vector<double> points;
  const auto finish = [&](int result) {
    const size_t triangles = points.size() / 9;
    std::vector<rwtklLibVertex*> vertices(triangles * 3);
    body->AddVertices(points.data(), triangles * 3, user, vertices.data());
    AddMergedTriangles(face, vertices.data(), triangles, user);
    return result;
  };
  for (;;) {
    if (!ReadContentLine(reader, &line)) return finish(0);  // no end line: truncated
    if (IsEndSolid(line)) return finish(1);
    double normal[3];
    if (!ScanLine(line, 2, 3, normal)) return finish(0);     // "facet normal nx ny nz"
    if (!ReadContentLine(reader, &line)) return finish(0);  // "outer loop"
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
      if (!ReadContentLine(reader, &line) || !ScanLine(line, 1, 3, p[k])) return finish(0);  // "vertex x y z"
      if (!ScalePoint(p[k], factor)) return finish(0);
    }
    points.insert(points.end(), &p[0][0], &p[0][0] + 9);
    if (!ReadContentLine(reader, &line) || !ReadContentLine(reader, &line)) return finish(0);  // "endloop", "endfacet"
  }
}

float LittleEndianFloat(const unsigned char* b) {
  const uint32_t bits = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return std::bit_cast<float>(bits);
}

uint32_t LittleEndianU32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

constexpr uint64_t kBinaryHeader = 84;
constexpr uint64_t kBinaryRecord = 50;

// Binary STL of exactly `count` records (the caller has checked the size): an 80-byte header,
// the count, then per triangle a normal (not used), three points of three floats and a 2-byte
// attribute, all little-endian. The records are read in one block and decoded in parallel; a
// point outside the usable range ends the file there (the triangles before it stay).
int ReadBinaryStl(rwtklLibBody* body, std::FILE* file, double factor, uint32_t count) {
  if (std::fseek(file, static_cast<long>(kBinaryHeader), SEEK_SET) != 0) return 0;
  const intptr_t user = body->GetUserValue();
  rwtklLibFace* face = body->AddFace(body->GetFaceCount(), user);
  const size_t triangles = count;
  std::vector<unsigned char> bytes(triangles * kBinaryRecord);
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 0;
  std::vector<double> points(triangles * 9);
  const long long n = static_cast<long long>(triangles);
  long long firstBad = n;
  const bool serial = rwtklSerialRequested();
#pragma omp parallel for schedule(static) reduction(min : firstBad) if (!serial && n > 4096)
  for (long long t = 0; t < n; ++t) {
    const unsigned char* record = bytes.data() + static_cast<size_t>(t) * kBinaryRecord;
    double* p = points.data() + static_cast<size_t>(t) * 9;
    for (int k = 0; k < 3; ++k) {
      for (int a = 0; a < 3; ++a) p[3 * k + a] = static_cast<double>(LittleEndianFloat(record + 12 + 12 * k + 4 * a));
      if (!ScalePoint(p + 3 * k, factor) && t < firstBad) firstBad = t;
    }
  }
  std::vector<unsigned char>().swap(bytes);
  const size_t good = static_cast<size_t>(firstBad);
  std::vector<rwtklLibVertex*> vertices(good * 3);
  body->AddVertices(points.data(), good * 3, user, vertices.data());
  std::vector<double>().swap(points);
  AddMergedTriangles(face, vertices.data(), good, user);
  return firstBad == n ? 1 : 0;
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

// Writes and empties the text collected so far.
bool Flush(rwtklAtomicFile& file, std::string& out) {
  const bool ok = file.Write(out);
  out.clear();
  return ok;
}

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
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size == 0) return 0;  // an empty file is no mesh, not an empty one
  unsigned char head[kBinaryHeader + 128];
  const size_t got = std::fread(head, 1, sizeof head, file);
  // A file of exactly the size its triangle count gives is binary, whatever its header says
  // (many exporters begin the header with "solid"). Otherwise it is binary when any of the 128
  // bytes after an 84-byte header is not ASCII; such a file is short or mis-sized and refused.
  uint32_t count = 0;
  if (got >= kBinaryHeader) {
    count = LittleEndianU32(head + 80);
    if (size == kBinaryHeader + kBinaryRecord * count) {
      const int result = ReadBinaryStl(body, file, factor, count);
      body->BuildTopology();
      return result;
    }
  }
  for (size_t i = kBinaryHeader; i < got; ++i)
    if (head[i] >= 0x80) return 0;
  std::clearerr(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return 0;
  const int result = ReadAsciiStl(body, file, factor);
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
  rwtklAtomicFile file(path);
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
    if (out.size() > kFlushSize) Flush(file, out);
  });
  AppendText(out, "endsolid \n");
  Flush(file, out);
  return file.Commit() ? 1 : 0;
}

int rwtklWriteXmlFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  rwtklAtomicFile file(path);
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
    if (out.size() > kFlushSize) Flush(file, out);
  });
  AppendText(out, "</SESSION>\n");
  Flush(file, out);
  return file.Commit() ? 1 : 0;
}

int rwtklWritePointFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  rwtklAtomicFile file(path);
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
    if (out.size() > kFlushSize) Flush(file, out);
  });
  Flush(file, out);
  return file.Commit() ? 1 : 0;
}

int rwtklWriteValueFile(rwtklLibBody* body, const char* path) {
  if (!body || !path) return 0;
  rwtklAtomicFile file(path);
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
    if (out.size() > kFlushSize) Flush(file, out);
  });
  Flush(file, out);
  return file.Commit() ? 1 : 0;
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
