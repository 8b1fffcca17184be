// The host route: the host's tessellation of the part, each face refined, written as a .vd file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "api/rwmshInterface.h"
#include "app/hvsProApp.h"
#include "common/vdDebugLog.h"
#include "common/vdPluginUtils.h"
#include "tessellation/MainDoc.h"
#include "tessellation/vdFaceRefiner.h"
#include "vdTempPath.h"

// The file being written: little-endian fields packed one by one; the first failure is kept.
struct MainDoc::Writer {
  // Opened and closed by TessellateWithToolkit; the writer has no destructor that would do it.
  std::FILE* file = nullptr;
  bool failed = false;
  // Shared scratch space. I32 and F64 clear it, and WriteFaceRecord and WriteRefinedFace fill it
  // too, so nothing in it outlives the next write.
  std::vector<unsigned char> buffer;

  // After the first short write all later ones are dropped, so callers can chain writes and test
  // failed once at the end.
  void Bytes(const void* data, std::size_t size) {
    if (failed || size == 0) return;
    if (std::fwrite(data, 1, size, file) != size) failed = true;
  }
  // Shifting an unsigned value gives the low byte first on any machine: 258 is stored as 02 01 00
  // 00.
  static void PutI32(std::vector<unsigned char>& b, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
  }
  static void PutF32(std::vector<unsigned char>& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutI32(b, static_cast<int32_t>(u));
  }
  static void PutF64(std::vector<unsigned char>& b, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
  }
  void I32(int32_t v) {
    buffer.clear();
    PutI32(buffer, v);
    Bytes(buffer.data(), buffer.size());
  }
  void F64(double v) {
    buffer.clear();
    PutF64(buffer, v);
    Bytes(buffer.data(), buffer.size());
  }
  // A text in a zero-filled field, cut to leave its terminator.
  void Field(const std::string& text, std::size_t size) {
    std::vector<unsigned char> f(size, 0);
    // Copies at most size - 1 bytes, so size must be at least 1. "STARTVD" in a field of 10 is
    // followed by three zeros.
    std::memcpy(f.data(), text.data(), std::min(text.size(), size - 1));
    Bytes(f.data(), size);
  }
};

namespace {

// Takes the .vd name exclusively: when a file of that name exists, the number before ".vd" is
// counted up until a free name is found. Answers the path taken, empty when none could be.
std::string ReserveVdPath(const std::string& wanted) {
  // Starting the search at size - 4 steps over the dot of ".vd" and finds the one before the
  // number. "part.7.vd" gives the stem "part." and the number 7; if that file exists, "part.8.vd"
  // is tried next.
  const std::size_t dot = wanted.rfind('.', wanted.size() - 4);
  const std::string stem = wanted.substr(0, dot + 1);
  long long number = std::atoll(wanted.c_str() + dot + 1);
  std::string path = wanted;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // O_CREAT with O_EXCL tests and creates in one step, so two processes cannot take the same
    // name. The empty file holds the name until the finished one is renamed over it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    // Only a taken name is worth another number; an error such as a missing folder would come back
    // for each of them.
    if (errno != EEXIST) return std::string();
    path = stem + std::to_string(++number) + ".vd";
  }
  return std::string();
}

bool IsOneOf(const std::string& text, std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (strcasecmp(text.c_str(), v) == 0) return true;
  return false;
}

}  // namespace

// Answers 1 when the normal points towards the cylinder's axis or into the torus tube, else 0,
// which is also the answer when the evaluation fails. One point, the lower uv corner, decides for
// the whole surface. Every type but the cylinder is computed as a torus, so callers must pass only
// these two.
int vdSurfaceConvexity(ProSurface surface, const ProSurfacedata& data) {
  double point[3], du[3], dv[3], normal[3];
  const double uv[2] = {data.uv_min[0], data.uv_min[1]};
  if (ProSurfaceXyzdataEval(surface, uv, point, du, dv, normal) != PROHOST_OK) return 0;
  if (data.type == PROHOST_SRF_CYLINDER) {
    double d[3];
    rwmshSubtract(d, point, data.origin);
    // The part of d along the axis is perpendicular to the normal and adds nothing, so the sign
    // tells the side. Point (5,0,3), origin 0 and normal (-1,0,0) give -5, hence 1.
    const double dot = d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2];
    return (dot < 0.0 || std::isnan(dot)) ? 1 : 0;
  }
  // Torus: one tube radius along the normal reaches the tube's centre circle when the normal
  // points into the tube.
  double q[3];
  for (int i = 0; i < 3; ++i) q[i] = point[i] + normal[i] * data.tube_radius;
  double d[3];
  rwmshSubtract(d, q, data.origin);
  // With radius 10 and tube radius 2, the point (12,0,0) with normal (-1,0,0) reaches (10,0,0):
  // difference 0, answer 1. With the normal turned round it reaches (14,0,0): difference 4, answer
  // 0.
  return std::fabs(rwmshLength(d) - data.radius) <= 1e-5 ? 1 : 0;
}

// The first face of a set asks the host for all its sibling surfaces and files them under one
// number; the others are then found in m_siblingPairs without a host call. Numbers run from 0 in
// the order in which the sets are first met.
int MainDoc::SiblingGroup(ProMdl model, ProSurface surface, int id) {
  for (const auto& pair : m_siblingPairs)
    if (pair.first == id) return pair.second;
  const int g = m_groupCount;
  ProSurface* same = nullptr;
  int count = 0;
  if (ProSurfaceSameSrfsFind(model, surface, &same, &count) == PROHOST_OK && same) {
    for (int i = 0; i < count; ++i) {
      int sid = 0;
      if (ProSurfaceIdGet(same[i], &sid) == PROHOST_OK) m_siblingPairs.push_back({sid, g});
    }
    ProArray array = same;
    ProArrayFree(&array);
  }
  // When the host call fails or its list lacks this face, the face is added by itself, so that a
  // later lookup of the id gives the same group.
  bool listed = false;
  for (const auto& pair : m_siblingPairs) listed = listed || pair.first == id;
  if (!listed) m_siblingPairs.push_back({id, g});
  ++m_groupCount;
  return g;
}

// Writes the fixed 88-byte record that precedes a face's points and triangles: eight doubles, then
// six integers. Values that do not apply stay -1, as they do for planes and when the host gives no
// surface data. Kind is 1 for a plane, 2 for a cylinder or torus, 0 for the rest.
void MainDoc::WriteFaceRecord(Writer& w, ProSurface surface, int surfaceId, int vertexCount, int triangleCount) {
  ProSurfacedata data{};
  const bool haveData = ProSurfaceDataGet(surface, &data) == PROHOST_OK;
  double axis[3] = {-1.0, -1.0, -1.0}, origin[3] = {-1.0, -1.0, -1.0};
  double radius = -1.0, second = -1.0;
  int kind = 0, group = -1, convexity = -1;
  if (haveData) {
    if (data.type == PROHOST_SRF_PLANE) kind = 1;
    if (data.type == PROHOST_SRF_CYLINDER || data.type == PROHOST_SRF_TORUS) {
      kind = 2;
      std::memcpy(axis, data.e3, sizeof axis);
      std::memcpy(origin, data.origin, sizeof origin);
      if (data.type == PROHOST_SRF_CYLINDER) {
        radius = data.radius;
      } else {
        // For a torus the first radius is the tube's and the second that of its centre circle. A
        // cylinder leaves the second at -1, which tells the two apart within kind 2.
        radius = data.tube_radius;
        second = data.radius;
      }
      group = SiblingGroup(m_model, surface, surfaceId);
      convexity = vdSurfaceConvexity(surface, data);
    }
  }
  int selected = 0;
  if (m_wholePart) {
    selected = 1;
  } else {
    // List entries hold ids as decimal text, so the id is compared in that form.
    const std::string name = std::to_string(surfaceId);
    for (const hvsProUIListEntry& e : m_selectedItems) selected = selected || e.name == name;
  }
  std::vector<unsigned char>& b = w.buffer;
  b.clear();
  for (double v : axis) Writer::PutF64(b, v);
  for (double v : origin) Writer::PutF64(b, v);
  Writer::PutF64(b, radius);
  Writer::PutF64(b, second);
  Writer::PutI32(b, kind);
  Writer::PutI32(b, group);
  Writer::PutI32(b, selected);
  Writer::PutI32(b, convexity);
  // The counts must be those of the mesh written next, since they fix its length: 12 bytes for
  // each point and 12 for each triangle.
  Writer::PutI32(b, vertexCount);
  Writer::PutI32(b, triangleCount);
  w.Bytes(b.data(), b.size());
}

// Writes one face: record, points as floats, triangles as index triples. If refining fails, the
// host's mesh is written instead, so the face is not lost. A face of 4 points and 2 triangles
// takes 88 + 48 + 24 = 160 bytes.
bool MainDoc::WriteRefinedFace(Writer& w, const ProSurfaceTessellationData& record, int surfaceId) {
  std::vector<double> points;
  std::vector<int> triangles;
  const double* p = &record.vertices[0][0];
  const int* t = &record.facets[0][0];
  int np = record.n_vertices, nt = record.n_facets;
  // From here p and t may point into the local vectors, which must stay unchanged until the last
  // write. A step that is not positive also answers false, but by design, so the warning is kept
  // for positive steps.
  if (vdRefineFace(p, np, t, nt, m_step, &points, &triangles)) {
    p = points.data();
    t = triangles.data();
    np = static_cast<int>(points.size() / 3);
    nt = static_cast<int>(triangles.size() / 3);
  } else if (m_step > 0.0) {
    char text[256];
    std::snprintf(text, sizeof text, "%s SurfceId %d ", "Could not tessellate ", surfaceId);
    vdShowWarning(text);
  }
  WriteFaceRecord(w, record.surface, surfaceId, np, nt);
  std::vector<unsigned char>& b = w.buffer;
  b.clear();
  b.reserve(static_cast<std::size_t>(np) * 12);
  for (int i = 0; i < 3 * np; ++i) Writer::PutF32(b, static_cast<float>(p[i]));
  w.Bytes(b.data(), b.size());
  b.clear();
  b.reserve(static_cast<std::size_t>(nt) * 12);
  // The host's triangles face into the material; the file's face out of it.
  for (int i = 0; i < nt; ++i) {
    // Writing the corners last to first turns 4 7 9 into 9 7 4, which reverses the winding without
    // moving a point.
    Writer::PutI32(b, t[3 * i + 2]);
    Writer::PutI32(b, t[3 * i + 1]);
    Writer::PutI32(b, t[3 * i]);
  }
  w.Bytes(b.data(), b.size());
  return !w.failed;
}

// Writes a 56-byte block holding the face count, then the faces that pass the filters. True with
// *faceWritten false means that nothing failed but no face was left to write. The sag test is a
// negated comparison, so a NaN is refused as well.
bool MainDoc::WriteBody(Writer& w, ProMdl model, bool* faceWritten) {
  // A chord height that is not positive asks for an endless tessellation: refused here.
  if (!(m_sag > 0.0)) {
    vdDebugLogDouble("Sag refused", m_sag);
    vdShowError("Could not tessellate ");
    return false;
  }
  ProSurfaceTessellationData* tess = nullptr;
  const int status = ProPartTessellate(model, m_sag, 0.0001, 1, &tess);
  if (status != PROHOST_OK) {
    vdDebugLogInt("Host tessellation failed", status);
    vdShowError("Could not tessellate ");
    return false;
  }
  int records = 0;
  if (!tess || ProArraySizeGet(tess, &records) != PROHOST_OK || records == 0) {
    if (tess) ProPartTessellationFree(&tess);
    return false;
  }
  // Remembered because the final face count is known only after the loop.
  const long bodyAt = std::ftell(w.file);
  std::vector<unsigned char> body(56, 0);
  auto putCount = [&](int count) {
    for (int i = 0; i < 4; ++i) body[48 + i] = static_cast<unsigned char>(static_cast<uint32_t>(count) >> (8 * i));
  };
  putCount(records);
  w.Bytes(body.data(), body.size());
  int written = 0;
  for (int i = 0; i < records && !w.failed; ++i) {
    const ProSurfaceTessellationData& record = tess[i];
    int id = 0;
    if (ProSurfaceIdGet(record.surface, &id) != PROHOST_OK) continue;
    // m_excludeQuilts chooses the filter: solid surfaces only, or the surfaces on the list.
    if (m_excludeQuilts ? !IsSolidSurface(id) : !IsListedSurface(id)) continue;
    // A face without points or triangles would make the reader refuse the whole file.
    if (record.n_vertices < 1 || record.n_facets < 1 || !record.vertices || !record.facets) {
      vdDebugLogInt("Empty face skipped", id);
      continue;
    }
    *faceWritten = true;
    if (WriteRefinedFace(w, record, id)) ++written;
  }
  ProPartTessellationFree(&tess);
  if (w.failed) return false;
  // With 10 records and 3 skipped, the block is written again with 7. The position must then
  // return to the end, or the closing "ENDVD" would overwrite the first face.
  if (written != records) {
    const long end = std::ftell(w.file);
    putCount(written);
    if (std::fseek(w.file, bodyAt, SEEK_SET) != 0) return false;
    w.Bytes(body.data(), body.size());
    if (std::fseek(w.file, end, SEEK_SET) != 0) return false;
  }
  if (written == 0) *faceWritten = false;
  return !w.failed;
}

// Fills a 120-byte header by offset: texts at 0, 30 and 60, the mode byte at 70, six doubles from
// 72 on. Byte 71 stays zero. Each text is cut to keep a zero at its end.
bool MainDoc::WriteModel(Writer& w, bool* faceWritten) {
  std::vector<unsigned char> header(120, 0);
  auto text = [&](const std::string& t, std::size_t at, std::size_t size) {
    std::memcpy(header.data() + at, t.data(), std::min(t.size(), size - 1));
  };
  auto dbl = [&](double v, std::size_t at) {
    std::vector<unsigned char> b;
    Writer::PutF64(b, v);
    std::memcpy(header.data() + at, b.data(), 8);
  };
  text(m_cadName, 0, 30);
  text(m_cadVersion, 30, 30);
  text(m_unitName, 60, 10);
  header[70] = m_resolutionMode;
  dbl(static_cast<double>(m_resolution), 72);
  dbl(m_step, 80);
  dbl(m_sag, 88);
  dbl(m_colour[0], 96);
  dbl(m_colour[1], 104);
  dbl(m_colour[2], 112);
  w.Bytes(header.data(), header.size());
  w.F64(1.0);
  w.I32(0);
  w.I32(1);
  w.I32(1);
  // For these builds the body is left out and *faceWritten stays false, so TessellateWithToolkit
  // removes the file and reports an error.
  if (IsOneOf(m_cadVersion, {"Wildfire 2.0"}) && IsOneOf(m_cadBuild, {"2005170", "2005230", "2005290"})) return true;
  return WriteBody(w, m_model, faceWritten);
}

// Answers 0 once the file is in place and the main program has been asked to start, else -1. The
// name is reserved first, the content goes to a temporary file, and a rename puts it under the
// reserved name, so no partial file appears there. m_vdPath changes to the name taken and must
// include a folder.
int MainDoc::TessellateWithToolkit(ProMdl model) {
  m_model = model;
  int type = 0;
  if (ProMdlTypeGet(model, &type) != PROHOST_OK || type != PROHOST_MDL_PART) {
    vdShowError("Please open a part document to run Vandrel");
    return -1;
  }
  const std::string target = ReserveVdPath(m_vdPath);
  if (target.empty()) {
    vdDebugLogString("Could not create", m_vdPath.c_str());
    return -1;
  }
  m_vdPath = target;
  const std::size_t slash = target.find_last_of('/');
  // The same folder keeps both files on one file system, which rename needs.
  const std::string temp = vdCreateTempFileIn(target.substr(0, slash), ".vdpart", ".tmp");
  Writer w;
  w.file = temp.empty() ? nullptr : std::fopen(temp.c_str(), "wb");
  if (!w.file) {
    vdDebugLogString("Could not open", temp.c_str());
    // The empty file that reserves the name already exists, so it has to go along with the
    // temporary one.
    if (!temp.empty()) ::unlink(temp.c_str());
    ::unlink(target.c_str());
    return -1;
  }
  // Surface ids and group numbers hold for one part only; pairs left from an earlier run could
  // match the wrong faces.
  m_siblingPairs.clear();
  m_groupCount = 0;
  w.Field("2.5", 15);
  w.Field("STARTVD", 10);
  bool faceWritten = false;
  const bool ok = WriteModel(w, &faceWritten);
  w.Field("ENDVD", 10);
  m_siblingPairs.clear();
  // fclose flushes buffered data, so a full disk may show only here. It therefore runs before the
  // rename and its result counts.
  const bool closed = std::fclose(w.file) == 0;
  if (ok && faceWritten && !w.failed && closed && std::rename(temp.c_str(), target.c_str()) == 0) {
    vdShowInfo("Tessellation ends");
    vdShowInfo("Launching Vandrel...");
    if (hvsProApp::Instance()->IsBatchMode())
      vdStartMainProgramBatch(m_vdPath);
    else
      vdStartMainProgram(m_vdPath);
    return 0;
  }
  // Nothing half-written stays behind for the main program to refuse.
  ::unlink(temp.c_str());
  ::unlink(target.c_str());
  if (w.failed || !closed) vdDebugLogString("Write failed", m_vdPath.c_str());
  vdShowError("Could not tessellate one or more surfaces.");
  return -1;
}
