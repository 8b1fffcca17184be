// vdBenchEmbree: the toolkit's thickness methods side by side with the same work done by Embree 3,
// on the same files, so that a change to the toolkit is judged by the ratio of one run rather than
// by an absolute time on a noisy machine.
//
//   vdBenchEmbree --input FILE.stl|FILE.vd [--input ...] [--methods 1ray,5ray,sphere,clearance]
//                 [--repeat R] [--no-split]
//   vdBenchEmbree --growth [--kinds tube,plate,shell,bracket] [--sizes 1e5,1e6,4e6]
//                 [--methods ...] [--folder DIR] [--keep]
//
// Every measurement runs in a child process of its own (this program again, with --child), so
// that the peak memory it reports (VmHWM) is that of one engine on one file with one method. Per
// file, method and repetition the parent prints one machine-readable line ("result ..."; "growth
// ..." in the growth run) and, at the end, a table. See README.md ("Side by side with Embree").
//
// What each side does:
// - toolkit: load = a new session filled from the file (an STL file through rwtklAddBody; a .vd
//   file by the program's own open road, the model loader); then rwtklComputeThickness over every
//   body twice. The first run builds the search grid and walks the facets (build + query), the
//   second finds the grid kept and only walks them (query); build = first - second. With
//   --no-split (and in the growth run) it computes once and reports the compute alone.
// - Embree: load = the file into flat float arrays (vertex and index buffers per body, no vertex
//   merging: the ray engine needs none); build = one scene per body committed (BVH build); query =
//   per triangle, from its centroid along its inward normal:
//     1ray      one ray (rtcIntersect1);
//     5ray      the normal ray and four rays tilted 45 degrees, built as the toolkit builds them; a
//               tilted ray counts only when the wall it hits faces back within 75 degrees;
//     sphere    the largest ball touching the triangle at its centroid with its centre on the
//               normal: the one ray gives a first ball (diameter the ray's length), then closest-
//               point queries (rtcPointQuery with an exact point-triangle distance) shrink it until
//               no triangle reaches into it (the shrinking-ball iteration);
//     clearance a ball of diameter 2 outside the material touching the centroid: one closest-point
//               query stopped at the first triangle that reaches into it.
// Both sides use the same thread count (OpenMP for the per-triangle loops, "threads=N" for Embree's
// builder).
#include <embree3/rtcore.h>
#include <omp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdBenchArgs.h"
#include "vdBenchVdOpen.h"
#include "vdMessageBox.h"
#include "vdTestLargeParts.h"
#include "vdTestParts.h"
#include "vdTestStlWriter.h"
#include "vdTestVdReader.h"

namespace {

using vdbench::Clock;
using vdbench::Seconds;

const char* const kAllMethods[] = {"1ray", "5ray", "sphere", "clearance"};

int MethodNumber(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kAllMethods[i]) return i;
  return -1;
}

int Threads() {
  const char* v = std::getenv("VD_NUM_PROCESSORS");
  if (v && std::strcmp(v, "1") == 0) return 1;
  return omp_get_max_threads();
}

// What a child reports: seconds, counts and a sanity figure (the mean of the positive values).
struct Measure {
  double load = 0.0, build = 0.0, query = 0.0;
  long long facets = 0, valued = 0;
  double mean = 0.0;
  double iterations = 0.0;  // Embree sphere: closest-point queries per valued triangle
  int threads = 0;
  bool split = true;  // toolkit: build and query measured apart (else build holds the compute)
  long peakKiB = 0;   // the child's VmHWM
  bool ok = false;
};

// --- the toolkit side ------------------------------------------------------------------------

// Off in the growth run, which needs the compute only: the toolkit computes once, not twice.
bool g_split = true;

void ValueStats(rwtklHandle h, long long* facets, long long* valued, double* mean) {
  long long n = 0, v = 0;
  double sum = 0.0;
  for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    for (int j = 0; j < body->GetFaceCount(); ++j) {
      rwtklLibFace* face = body->GetFace(j);
      for (int k = 0; k < face->GetFacetCount(); ++k) {
        ++n;
        const double value = face->GetFacet(k)->GetValue();
        if (value > 0.0) {
          ++v;
          sum += value;
        }
      }
    }
  }
  *facets = n;
  *valued = v;
  *mean = v > 0 ? sum / static_cast<double>(v) : 0.0;
}

// Starts the OpenMP worker threads before any clock runs (both sides use them).
void WarmThreads() {
  int sum = 0;
#pragma omp parallel reduction(+ : sum)
  sum += omp_get_thread_num();
  if (sum < 0) std::fprintf(stderr, "\n");
}

bool RunToolkit(const std::string& path, int method, Measure* m, std::string* error) {
  rwtklFacetOperation op = rwtklGetThicknessOperation(method);
  if (!op) {
    *error = "the toolkit has no operation for this method";
    return false;
  }
  const bool stl = vdbench::LowerExtension(path) == ".stl";
  WarmThreads();
  const auto t0 = Clock::now();
  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  if (stl) {
    if (!rwtklAddBody(h, 0, 0, path.c_str(), 1.0)) {
      *error = "the toolkit refused " + path;
      rwtklDestroySession(h);
      return false;
    }
  } else {
    if (!vdbench::OpenVdFile(path, h)) {
      *error = path + " did not open";
      rwtklDestroySession(h);
      return false;
    }
  }
  const auto t1 = Clock::now();
  rwtklOperationParams params;
  auto computeAll = [&]() {
    int rc = 0;
    for (int b = 0; b < rwtklGetBodyCount(h) && rc == 0; ++b)
      rc = rwtklComputeThickness(h, &params, op, b, 0, nullptr, nullptr);
    return rc;
  };
  int rc = computeAll();  // grids built, facets walked
  const auto t2 = Clock::now();
  if (rc == 0 && g_split) rc = computeAll();  // grids kept: the walk alone
  const auto t3 = Clock::now();
  if (rc != 0) {
    *error = "rwtklComputeThickness returned " + std::to_string(rc);
    rwtklDestroySession(h);
    return false;
  }
  m->load = Seconds(t0, t1);
  m->split = g_split;
  m->query = g_split ? Seconds(t2, t3) : 0.0;
  m->build = std::max(0.0, Seconds(t1, t2) - m->query);
  ValueStats(h, &m->facets, &m->valued, &m->mean);
  m->threads = Threads();
  // The session is left to the process's exit: freeing it is not part of any figure.
  m->ok = true;
  return true;
}

// --- the Embree side ---------------------------------------------------------------------------

struct FlatBody {
  std::vector<float> vertices;  // x y z per vertex, plus one padding vertex Embree may read
  std::vector<unsigned> indices;
  std::size_t triangles = 0;
};

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

float F32(const unsigned char* p) {
  const std::uint32_t bits = U32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// A binary STL file as one body of unmerged triangles (three vertices each).
bool LoadStl(const std::string& path, std::vector<FlatBody>* bodies, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot open " + path;
    return false;
  }
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  const bool read = size >= 84 && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (!read) {
    *error = "cannot read " + path;
    return false;
  }
  const std::size_t n = U32(bytes.data() + 80);
  if (bytes.size() < 84 + 50 * n) {
    *error = path + " is shorter than its triangle count says";
    return false;
  }
  FlatBody body;
  body.triangles = n;
  body.vertices.resize(9 * n + 3);
  body.indices.resize(3 * n);
#pragma omp parallel for schedule(static)
  for (std::size_t t = 0; t < n; ++t) {
    const unsigned char* rec = bytes.data() + 84 + 50 * t + 12;  // past the stored normal
    for (int k = 0; k < 9; ++k) body.vertices[9 * t + k] = F32(rec + 4 * k);
    for (int k = 0; k < 3; ++k) body.indices[3 * t + k] = static_cast<unsigned>(3 * t + k);
  }
  bodies->push_back(std::move(body));
  return true;
}

// A .vd file, decoded by the test support's reader, as indexed bodies (each face's points as
// stored, not merged: the ray engine needs no merging).
bool LoadVd(const std::string& path, std::vector<FlatBody>* bodies, std::string* error) {
  vdtest::Part part;
  if (!vdtest::ReadVdFile(path, &part, nullptr, error)) return false;
  for (const vdtest::Body& b : part.bodies) {
    FlatBody body;
    std::size_t points = 0, triangles = 0;
    for (const vdtest::Face& face : b.faces) {
      points += face.points.size();
      triangles += face.triangles.size();
    }
    body.vertices.reserve(3 * points + 3);
    body.indices.reserve(3 * triangles);
    for (const vdtest::Face& face : b.faces) {
      const unsigned base = static_cast<unsigned>(body.vertices.size() / 3);
      for (const vdtest::Point& p : face.points) {
        body.vertices.push_back(static_cast<float>(p.x));
        body.vertices.push_back(static_cast<float>(p.y));
        body.vertices.push_back(static_cast<float>(p.z));
      }
      for (const vdtest::Triangle& t : face.triangles) {
        body.indices.push_back(base + static_cast<unsigned>(t.a));
        body.indices.push_back(base + static_cast<unsigned>(t.b));
        body.indices.push_back(base + static_cast<unsigned>(t.c));
      }
    }
    body.triangles = triangles;
    body.vertices.insert(body.vertices.end(), 3, 0.0f);
    bodies->push_back(std::move(body));
  }
  return true;
}

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
bool Normalize(V3* a) {
  const double l = std::sqrt(Dot(*a, *a));
  if (!(l > 0.0)) return false;
  *a = (1.0 / l) * *a;
  return true;
}

struct Triangle3 {
  V3 a, b, c;
};

Triangle3 Corners(const FlatBody& body, unsigned t) {
  auto at = [&](unsigned i) {
    const float* p = body.vertices.data() + 3 * static_cast<std::size_t>(body.indices[3 * t + i]);
    return V3{p[0], p[1], p[2]};
  };
  return {at(0), at(1), at(2)};
}

// The triangles are wound counter-clockwise seen from outside: the inward normal is -(b-a)x(c-a).
bool InwardNormal(const Triangle3& t, V3* n) {
  *n = Cross(t.c - t.a, t.b - t.a);
  return Normalize(n);
}

// The point of the triangle nearest to p (the usual region test on barycentric coordinates).
V3 ClosestOnTriangle(V3 p, const Triangle3& t) {
  const V3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return t.a;
  const V3 bp = p - t.b;
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return t.b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return t.a + (d1 / (d1 - d3)) * ab;
  const V3 cp = p - t.c;
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return t.c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return t.a + (d2 / (d2 - d6)) * ac;
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return t.b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (t.c - t.b);
  const double denom = 1.0 / (va + vb + vc);
  return t.a + (vb * denom) * ab + (vc * denom) * ac;
}

constexpr double kMinimum = 0.01 + 1e-5;  // the toolkit's minimum thickness (values below: 0)
constexpr float kTnear = 1e-4f;           // rays start just off their own triangle

struct EmbreeBody {
  const FlatBody* mesh = nullptr;
  RTCScene scene = nullptr;
};

// The nearest hit along the ray: its distance and triangle, or false.
bool FirstHit(RTCScene scene, V3 o, V3 d, double* t, unsigned* prim) {
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  RTCRayHit rh;
  rh.ray.org_x = static_cast<float>(o.x);
  rh.ray.org_y = static_cast<float>(o.y);
  rh.ray.org_z = static_cast<float>(o.z);
  rh.ray.dir_x = static_cast<float>(d.x);
  rh.ray.dir_y = static_cast<float>(d.y);
  rh.ray.dir_z = static_cast<float>(d.z);
  rh.ray.tnear = kTnear;
  rh.ray.tfar = 1e30f;
  rh.ray.time = 0.0f;
  rh.ray.mask = 0xFFFFFFFFu;
  rh.ray.id = 0;
  rh.ray.flags = 0;
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rh.hit.primID = RTC_INVALID_GEOMETRY_ID;
  rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(scene, &context, &rh);
  if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
  *t = rh.ray.tfar;
  *prim = rh.hit.primID;
  return true;
}

// The five directions the toolkit fires: the normal, then n+u, n+v, n-u, n-v normalised.
int FiveDirections(V3 n, V3* out) {
  auto nearUnit = [](double c) {
    const double a = std::fabs(c);
    return a > 0.99999 && a < 1.00001;
  };
  V3 u, v;
  if (nearUnit(n.x)) {
    u = {0, 1, 0};
    v = {0, 0, 1};
  } else if (nearUnit(n.y)) {
    u = {1, 0, 0};
    v = {0, 0, 1};
  } else if (nearUnit(n.z)) {
    u = {1, 0, 0};
    v = {0, 1, 0};
  } else {
    u = std::fabs(n.z) < 1e-5 ? V3{1.0, -n.x / n.y, 0.0} : V3{1.0, 0.0, -n.x / n.z};
    Normalize(&u);
    v = Cross(u, n);
    Normalize(&v);
  }
  out[0] = n;
  const V3 tilted[4] = {n + u, n + v, n - u, n - v};
  for (int i = 0; i < 4; ++i) {
    out[i + 1] = tilted[i];
    Normalize(&out[i + 1]);
  }
  return 5;
}

// Closest-point query state: the nearest triangle point closer than `best` to `centre`, the
// triangle it belongs to excepted; with stopAtFirst the query ends at the first one.
struct PointQueryState {
  const FlatBody* mesh = nullptr;
  unsigned self = 0;
  V3 centre;
  double best = 0.0;
  V3 point;
  bool found = false;
  bool stopAtFirst = false;
};

bool ClosestPointCallback(RTCPointQueryFunctionArguments* args) {
  PointQueryState* s = static_cast<PointQueryState*>(args->userPtr);
  if (args->primID == s->self) return false;
  const V3 p = ClosestOnTriangle(s->centre, Corners(*s->mesh, args->primID));
  const V3 d = p - s->centre;
  const double dist = std::sqrt(Dot(d, d));
  if (!(dist < s->best)) return false;
  s->found = true;
  s->point = p;
  s->best = dist;
  args->query->radius = s->stopAtFirst ? 0.0f : static_cast<float>(dist);
  return true;
}

bool QueryClosest(RTCScene scene, PointQueryState* s) {
  RTCPointQuery q;
  q.x = static_cast<float>(s->centre.x);
  q.y = static_cast<float>(s->centre.y);
  q.z = static_cast<float>(s->centre.z);
  q.time = 0.0f;
  // The float radius is widened a little; the exact limit is s->best, checked in double.
  q.radius = static_cast<float>(s->best) * (1.0f + 1e-6f);
  RTCPointQueryContext context;
  rtcInitPointQueryContext(&context);
  rtcPointQuery(scene, &q, &context, ClosestPointCallback, s);
  return s->found;
}

// One triangle's value under the method: > 0 a thickness, 0 below the minimum or a free
// clearance, -2 no wall, -3 a degenerate triangle. *queries counts closest-point queries.
double EmbreeValue(const EmbreeBody& body, unsigned t, int method, int* queries) {
  const Triangle3 tri = Corners(*body.mesh, t);
  V3 n;
  if (!InwardNormal(tri, &n)) return -3.0;
  const V3 origin = (1.0 / 3.0) * (tri.a + tri.b + tri.c);
  double hit = 0.0;
  unsigned prim = 0;
  if (method == 3) {  // clearance: a ball of diameter 2 on the outside, touching the centroid
    const double r = 1.0;
    PointQueryState s;
    s.mesh = body.mesh;
    s.self = t;
    s.centre = origin - r * n;
    s.best = r * (1.0 - 1e-6);
    s.stopAtFirst = true;
    ++*queries;
    return QueryClosest(body.scene, &s) ? 2.0 : 0.0;
  }
  if (method == 1) {
    V3 dirs[5];
    FiveDirections(n, dirs);
    const double limit = -std::cos(75.0 * M_PI / 180.0) - 1e-5;
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
      if (!FirstHit(body.scene, origin, dirs[i], &hit, &prim) || !(hit < best)) continue;
      if (i != 0) {
        V3 m;
        if (!InwardNormal(Corners(*body.mesh, prim), &m) || !(Dot(n, m) < limit)) continue;
      }
      best = hit;
    }
    if (best >= 1e30) return -2.0;
    return best < kMinimum ? 0.0 : best;
  }
  if (!FirstHit(body.scene, origin, n, &hit, &prim)) return -2.0;
  if (hit < kMinimum) return 0.0;
  if (method == 0) return hit;
  // sphere: shrink the ball of diameter `hit` until no triangle reaches into it.
  double r = 0.5 * hit;
  for (int it = 0; it < 64; ++it) {
    PointQueryState s;
    s.mesh = body.mesh;
    s.self = t;
    s.centre = origin + r * n;
    s.best = r * (1.0 - 1e-6);
    ++*queries;
    if (!QueryClosest(body.scene, &s)) break;
    const V3 w = s.point - origin;
    const double along = Dot(n, w);
    if (!(along > 0.0)) break;
    const double next = Dot(w, w) / (2.0 * along);  // the ball through the point, tangent at origin
    if (!(next < r)) break;
    r = next;
  }
  return 2.0 * r < kMinimum ? 0.0 : 2.0 * r;
}

bool RunEmbree(const std::string& path, int method, Measure* m, std::string* error) {
  const int threads = Threads();
  omp_set_num_threads(threads);  // VD_NUM_PROCESSORS=1 makes this side serial too
  const std::string config = "threads=" + std::to_string(threads);
  RTCDevice device = rtcNewDevice(config.c_str());
  if (!device) {
    *error = "rtcNewDevice failed";
    return false;
  }
  WarmThreads();
  {
    // Embree's builder starts its worker threads on a first scene large enough to build in
    // parallel; do that before the clock runs, as the OpenMP workers are started on both sides.
    FlatBody warm;
    const int side = 100;
    for (int j = 0; j <= side; ++j)
      for (int i = 0; i <= side; ++i) warm.vertices.insert(warm.vertices.end(), {float(i), float(j), 0.0f});
    warm.vertices.insert(warm.vertices.end(), 3, 0.0f);
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        const unsigned a = static_cast<unsigned>(j * (side + 1) + i), b = a + 1, c = a + side + 2, d = a + side + 1;
        warm.indices.insert(warm.indices.end(), {a, b, c, a, c, d});
      }
    warm.triangles = warm.indices.size() / 3;
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, warm.vertices.data(), 0,
                               3 * sizeof(float), warm.vertices.size() / 3 - 1);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, warm.indices.data(), 0,
                               3 * sizeof(unsigned), warm.triangles);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    rtcReleaseScene(scene);
  }
  const auto t0 = Clock::now();
  std::vector<FlatBody> meshes;
  const bool loaded = vdbench::LowerExtension(path) == ".stl" ? LoadStl(path, &meshes, error)
                                                               : LoadVd(path, &meshes, error);
  if (!loaded) return false;
  const auto t1 = Clock::now();
  std::vector<EmbreeBody> bodies(meshes.size());
  for (std::size_t b = 0; b < meshes.size(); ++b) {
    const FlatBody& mesh = meshes[b];
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, mesh.vertices.data(), 0,
                               3 * sizeof(float), mesh.vertices.size() / 3 - 1);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, mesh.indices.data(), 0,
                               3 * sizeof(unsigned), mesh.triangles);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    bodies[b] = {&mesh, scene};
  }
  const auto t2 = Clock::now();
  long long facets = 0, valued = 0, queries = 0;
  double sum = 0.0;
  for (const EmbreeBody& body : bodies) {
    const long long n = static_cast<long long>(body.mesh->triangles);
    facets += n;
#pragma omp parallel for schedule(dynamic, 256) reduction(+ : valued, queries, sum)
    for (long long t = 0; t < n; ++t) {
      int q = 0;
      const double value = EmbreeValue(body, static_cast<unsigned>(t), method, &q);
      queries += q;
      if (value > 0.0) {
        ++valued;
        sum += value;
      }
    }
  }
  const auto t3 = Clock::now();
  m->load = Seconds(t0, t1);
  m->build = Seconds(t1, t2);
  m->query = Seconds(t2, t3);
  m->facets = facets;
  m->valued = valued;
  m->mean = valued > 0 ? sum / static_cast<double>(valued) : 0.0;
  m->iterations = valued > 0 ? static_cast<double>(queries) / static_cast<double>(valued) : 0.0;
  m->threads = threads;
  m->ok = true;
  for (EmbreeBody& body : bodies) rtcReleaseScene(body.scene);
  rtcReleaseDevice(device);
  return true;
}

// --- the parent: children, lines, tables -------------------------------------------------------

// The process's peak resident memory in KiB (VmHWM of /proc/self/status), -1 when unknown. Read in
// the child itself: the ru_maxrss a parent gets from wait4 also counts the parent's own memory
// at the fork, before the exec.
long PeakKiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  std::fclose(f);
  return kib;
}

int ChildMain(const std::string& engine, const std::string& path, const std::string& methodName) {
  const int method = MethodNumber(methodName);
  Measure m;
  std::string error;
  const bool ok = method >= 0 && (engine == "toolkit" ? RunToolkit(path, method, &m, &error)
                                                      : engine == "embree" && RunEmbree(path, method, &m, &error));
  if (!ok) {
    std::fprintf(stderr, "vdBenchEmbree (%s, %s): %s\n", engine.c_str(), methodName.c_str(),
                 error.empty() ? "bad child arguments" : error.c_str());
    return 1;
  }
  std::printf("child %.6f %.6f %.6f %lld %lld %.9g %.6g %d %d %ld\n", m.load, m.build, m.query, m.facets, m.valued,
              m.mean, m.iterations, m.threads, m.split ? 1 : 0, PeakKiB());
  std::fflush(stdout);
  std::_Exit(0);  // skip freeing the session and the meshes: no figure includes it
}

// Runs this program again as a child for one engine, file and method and reads its report.
bool RunChild(const std::string& engine, const std::string& path, const std::string& method, Measure* m) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<std::string> args = {"vdBenchEmbree", "--child", engine, "--input", path, "--methods", method};
    if (!g_split) args.push_back("--no-split");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    std::_Exit(127);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  const std::size_t at = out.rfind("child ");
  if (at == std::string::npos) return false;
  std::istringstream line(out.substr(at + 6));
  line.imbue(std::locale::classic());
  int split = 1;
  line >> m->load >> m->build >> m->query >> m->facets >> m->valued >> m->mean >> m->iterations >> m->threads >> split >>
      m->peakKiB;
  if (!line) return false;
  m->split = split != 0;
  m->ok = true;
  return true;
}

double Compute(const Measure& m) { return m.build + m.query; }
double PeakBytesPerFacet(const Measure& m) {
  return m.facets > 0 ? static_cast<double>(m.peakKiB) * 1024.0 / static_cast<double>(m.facets) : 0.0;
}

struct Row {
  std::string file;  // or "kind-size" in the growth run
  std::string method;
  std::vector<Measure> toolkit, embree;
};

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void PrintLine(const char* tag, const std::string& file, const std::string& method, int rep, const Measure& t,
               const Measure& e) {
  const double ct = Compute(t), ce = Compute(e);
  char build[32] = "na", query[32] = "na";
  if (t.split) {
    std::snprintf(build, sizeof build, "%.4f", t.build);
    std::snprintf(query, sizeof query, "%.4f", t.query);
  }
  std::printf(
      "%s file=%s method=%s rep=%d threads=%d facets=%lld tk_load_s=%.4f tk_build_s=%s tk_query_s=%s "
      "tk_compute_s=%.4f tk_valued=%lld tk_mean=%.6g tk_peak_B_per_facet=%.0f em_triangles=%lld em_load_s=%.4f "
      "em_build_s=%.4f em_query_s=%.4f em_compute_s=%.4f em_valued=%lld em_mean=%.6g em_queries_per_valued=%.3g "
      "em_peak_B_per_facet=%.0f ratio_load=%.3f ratio_compute=%.3f\n",
      tag, file.c_str(), method.c_str(), rep, t.threads, t.facets, t.load, build, query, ct, t.valued, t.mean,
      PeakBytesPerFacet(t), e.facets, e.load, e.build, e.query, ce, e.valued, e.mean, e.iterations,
      PeakBytesPerFacet(e), e.load > 0 ? t.load / e.load : 0.0, ce > 0 ? ct / ce : 0.0);
  std::fflush(stdout);
}

// "a" or "a-b" of the smallest and largest of the values.
std::string Range(const std::vector<double>& values, const char* format) {
  if (values.empty()) return "";
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  char a[64], b[64];
  std::snprintf(a, sizeof a, format, *lo);
  std::snprintf(b, sizeof b, format, *hi);
  return std::string(a) == b ? std::string(a) : std::string(a) + "-" + b;
}

template <class F>
std::string RangeOf(const std::vector<Measure>& ms, F f, const char* format) {
  std::vector<double> v;
  for (const Measure& m : ms) v.push_back(f(m));
  return Range(v, format);
}

// The range of the ratios over the repetitions and, with three or more, their median in brackets.
std::string RatioRange(const Row& r, bool load) {
  std::vector<double> v;
  for (std::size_t i = 0; i < r.toolkit.size() && i < r.embree.size(); ++i) {
    const double a = load ? r.toolkit[i].load : Compute(r.toolkit[i]);
    const double b = load ? r.embree[i].load : Compute(r.embree[i]);
    if (b > 0) v.push_back(a / b);
  }
  std::string out = Range(v, "%.1f");
  if (v.size() >= 3) {
    std::sort(v.begin(), v.end());
    const std::size_t h = v.size() / 2;
    const double median = v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
    char b[32];
    std::snprintf(b, sizeof b, " (%.1f)", median);
    out += b;
  }
  return out;
}

void PrintTable(const std::vector<Row>& rows) {
  std::printf(
      "\n| file | method | facets | toolkit load s | toolkit build s | toolkit query s | toolkit compute s | Embree "
      "load s | Embree build s | Embree query s | Embree compute s | load ratio | compute ratio | toolkit peak B/facet | Embree peak B/facet | valued %% toolkit / "
      "Embree | mean value toolkit / Embree |\n"
      "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const Row& r : rows) {
    if (r.toolkit.empty() || r.embree.empty()) continue;
    const Measure& t = r.toolkit.front();
    const Measure& e = r.embree.front();
    auto pct = [](const Measure& m) { return m.facets > 0 ? 100.0 * m.valued / m.facets : 0.0; };
    std::printf("| %s | %s | %lld | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %.1f / %.1f | %.5g / %.5g |\n",
                r.file.c_str(),
                r.method.c_str(), r.toolkit.front().facets,
                RangeOf(r.toolkit, [](const Measure& m) { return m.load; }, "%.2f").c_str(),
                t.split ? RangeOf(r.toolkit, [](const Measure& m) { return m.build; }, "%.2f").c_str() : "na",
                t.split ? RangeOf(r.toolkit, [](const Measure& m) { return m.query; }, "%.2f").c_str() : "na",
                RangeOf(r.toolkit, Compute, "%.2f").c_str(),
                RangeOf(r.embree, [](const Measure& m) { return m.load; }, "%.2f").c_str(),
                RangeOf(r.embree, [](const Measure& m) { return m.build; }, "%.2f").c_str(),
                RangeOf(r.embree, [](const Measure& m) { return m.query; }, "%.2f").c_str(),
                RangeOf(r.embree, Compute, "%.2f").c_str(),
                RatioRange(r, true).c_str(), RatioRange(r, false).c_str(),
                RangeOf(r.toolkit, PeakBytesPerFacet, "%.0f").c_str(),
                RangeOf(r.embree, PeakBytesPerFacet, "%.0f").c_str(), pct(t), pct(e), t.mean, e.mean);
  }
}

// Growth: compute time against n log n between consecutive sizes, per kind and method.
void PrintGrowth(const std::vector<Row>& rows, const std::vector<std::string>& kinds,
                 const std::vector<long long>& sizes, const std::vector<std::string>& methods) {
  std::printf(
      "\n| kind | method | facets | toolkit compute s | x growth | n log n x | Embree compute s | x growth | compute "
      "ratio | toolkit peak B/facet |\n|---|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const std::string& kind : kinds)
    for (const std::string& method : methods) {
      const Measure* prevT = nullptr;
      const Measure* prevE = nullptr;
      for (long long size : sizes) {
        const std::string key = kind + "-" + std::to_string(size);
        const Row* row = nullptr;
        for (const Row& r : rows)
          if (r.file == key && r.method == method && !r.toolkit.empty() && !r.embree.empty()) row = &r;
        if (!row) continue;
        const Measure& t = row->toolkit.front();
        const Measure& e = row->embree.front();
        std::string growT, growE, nlogn;
        if (prevT) {
          char b[32];
          const double n0 = static_cast<double>(prevT->facets), n1 = static_cast<double>(t.facets);
          std::snprintf(b, sizeof b, "%.2f", Compute(t) / Compute(*prevT));
          growT = b;
          std::snprintf(b, sizeof b, "%.2f", Compute(e) / Compute(*prevE));
          growE = b;
          std::snprintf(b, sizeof b, "%.2f", n1 * std::log(n1) / (n0 * std::log(n0)));
          nlogn = b;
        }
        std::printf("| %s | %s | %lld | %.2f | %s | %s | %.2f | %s | %.1f | %.0f |\n", kind.c_str(), method.c_str(),
                    t.facets, Compute(t), growT.c_str(), nlogn.c_str(), Compute(e), growE.c_str(),
                    Compute(e) > 0 ? Compute(t) / Compute(e) : 0.0, PeakBytesPerFacet(t));
        prevT = &t;
        prevE = &e;
      }
    }
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

int BadArgs(const std::string& why) {
  std::fprintf(stderr,
               "vdBenchEmbree: %s\n"
               "usage: vdBenchEmbree --input FILE.stl|FILE.vd [--input ...] [--methods 1ray,5ray,sphere,clearance]\n"
               "                     [--repeat R] [--no-split]\n"
               "       vdBenchEmbree --growth [--kinds tube,plate,shell,bracket] [--sizes 1e5,1e6,4e6]\n"
               "                     [--methods ...] [--folder DIR] [--keep]\n",
               why.c_str());
  return 2;
}

// Runs both engines for every file and method, `repeat` times, printing one line per run.
bool MeasureBoth(const std::string& tag, const std::string& label, const std::string& path, const std::string& method,
              int repeat, std::vector<Row>* rows) {
  Row row;
  row.file = label;
  row.method = method;
  for (int rep = 1; rep <= repeat; ++rep) {
    Measure t, e;
    if (!RunChild("toolkit", path, method, &t) || !RunChild("embree", path, method, &e)) {
      std::fprintf(stderr, "vdBenchEmbree: the run of %s on %s failed\n", method.c_str(), path.c_str());
      return false;
    }
    PrintLine(tag.c_str(), label, method, rep, t, e);
    row.toolkit.push_back(t);
    row.embree.push_back(e);
  }
  rows->push_back(std::move(row));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Messages of a failed .vd open go to standard error instead of a window.
  vdSetMessageMode(vdMessageMode::Batch);
  std::vector<std::string> inputs;
  std::string methods = "1ray,5ray,sphere,clearance", child, kinds = "tube,plate,shell,bracket",
              sizes = "1e5,1e6,4e6", folder, repeatText = "1";
  bool growth = false, keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--growth") {
      growth = true;
    } else if (a == "--no-split") {
      g_split = false;
    } else if (a == "--keep") {
      keep = true;
    } else if (a == "--input" || a == "--methods" || a == "--child" || a == "--kinds" || a == "--sizes" ||
               a == "--folder" || a == "--repeat") {
      if (i + 1 >= argc) return BadArgs("option " + a + " needs a value");
      const std::string v = argv[++i];
      if (a == "--input")
        inputs.push_back(v);
      else if (a == "--methods")
        methods = v;
      else if (a == "--child")
        child = v;
      else if (a == "--kinds")
        kinds = v;
      else if (a == "--sizes")
        sizes = v;
      else if (a == "--folder")
        folder = v;
      else
        repeatText = v;
    } else {
      return BadArgs("unknown option '" + a + "'");
    }
  }
  if (!child.empty()) {
    if (inputs.size() != 1) return BadArgs("a child run takes one input");
    return ChildMain(child, inputs.front(), methods);
  }

  const std::vector<std::string> methodList = SplitList(methods);
  if (methodList.empty()) return BadArgs("no method chosen");
  for (const std::string& m : methodList)
    if (MethodNumber(m) < 0) return BadArgs("unknown method '" + m + "'");
  long long repeat = 0;
  if (!vdbench::ParseCount(repeatText, &repeat) || repeat < 1 || repeat > 100)
    return BadArgs("bad repeat count '" + repeatText + "'");

  std::vector<Row> rows;
  if (!growth) {
    if (inputs.empty()) return BadArgs("no --input (or --growth) given");
    for (const std::string& path : inputs) {
      const std::string ext = vdbench::LowerExtension(path);
      if (ext != ".stl" && ext != ".vd") return BadArgs("input '" + path + "' is neither .vd nor .stl");
    }
    for (const std::string& path : inputs)
      for (const std::string& m : methodList)
        if (!MeasureBoth("result", BaseName(path), path, m, static_cast<int>(repeat), &rows)) return 1;
    PrintTable(rows);
    return 0;
  }

  // Growth: generated parts as one-face STL bodies, one file per kind and size; the toolkit
  // computes once per run (its compute alone is compared).
  g_split = false;
  const std::vector<std::string> kindList = SplitList(kinds);
  std::vector<long long> sizeList;
  for (const std::string& s : SplitList(sizes)) {
    long long n = 0;
    if (!vdbench::ParseCount(s, &n) || n < 1000 || n > 50000000) return BadArgs("bad size '" + s + "'");
    sizeList.push_back(n);
  }
  for (const std::string& k : kindList) {
    vdtest::LargeKind kind;
    if (!vdtest::ParseLargeKind(k, &kind)) return BadArgs("unknown kind '" + k + "'");
  }
  if (folder.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp && *tmp ? tmp : "/tmp";
  }
  for (const std::string& k : kindList)
    for (long long n : sizeList) {
      const std::string path = folder + "/vdBenchEmbree-" + k + "-" + std::to_string(n) + ".stl";
      {
        vdtest::LargeKind kind;
        vdtest::ParseLargeKind(k, &kind);
        const vdtest::Part part = vdtest::MakeLargePart(kind, n);
        std::string error;
        if (!vdtest::WriteStlFile(part, path, &error)) {
          std::fprintf(stderr, "vdBenchEmbree: cannot write %s: %s\n", path.c_str(), error.c_str());
          return 1;
        }
      }
      bool ok = true;
      for (const std::string& m : methodList)
        ok = ok && MeasureBoth("growth", k + "-" + std::to_string(n), path, m, static_cast<int>(repeat), &rows);
      if (!keep) std::remove(path.c_str());
      if (!ok) return 1;
    }
  PrintGrowth(rows, kindList, sizeList, methodList);
  return 0;
}
