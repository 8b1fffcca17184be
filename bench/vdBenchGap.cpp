// vdBenchGap: times the gap run between two generated parts, set-up included.
//
//   vdBenchGap [--triangles N]... [--digest]
//
// For each size (default 500000 triangles per part) two cases are timed: two plates 200 x 100 x 4
// one above the other, 1.5 apart (the reference's top face reads 1.5), and a tube inside a tube
// (the large-part tube of radii 40 and 50, and the same tube scaled by 0.7 across its axis). Both
// parts go into one toolkit session; the time printed is rwtklRunGap's, which builds the search
// tree over the compare part and then measures every reference facet.
// With --digest each case also prints a hash (FNV-1a over the bits of every reference facet's
// value, its done mark and the number of its hit facet in the compare part, in body, face and
// facet order), so that two builds or thread counts can be shown to give bit-identical results.
// Exit status: 0 timed, 1 a session could not be filled, 2 wrong arguments.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdBenchArgs.h"
#include "vdTestLargeParts.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace {

using Clock = std::chrono::steady_clock;

bool g_digest = false;

void HashBits(uint64_t* h, uint64_t bits) {
  for (int i = 0; i < 8; ++i) {
    *h ^= (bits >> (8 * i)) & 0xffu;
    *h *= 0x100000001b3ull;
  }
}

// The hash of the reference set's results; hit facets by their number in the compare set's
// body, face and facet order (-1 for none, -2 for a facet outside the compare set).
uint64_t DigestGap(const std::vector<rwtklLibBody*>& reference, const std::vector<rwtklLibBody*>& compare) {
  std::unordered_map<const rwtklLibFacet*, long long> number;
  long long next = 0;
  for (rwtklLibBody* body : compare)
    for (int i = 0; i < body->GetFaceCount(); ++i)
      for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) number[body->GetFace(i)->GetFacet(j)] = next++;
  uint64_t d = 0xcbf29ce484222325ull;
  for (rwtklLibBody* body : reference)
    for (int i = 0; i < body->GetFaceCount(); ++i)
      for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) {
        rwtklLibFacet* f = body->GetFace(i)->GetFacet(j);
        const double v = f->GetValue();
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        HashBits(&d, bits);
        HashBits(&d, static_cast<uint64_t>(f->IsDone()));
        long long hit = -1;
        if (const rwtklLibFacet* h = f->GetHitFacet()) {
          const auto it = number.find(h);
          hit = it == number.end() ? -2 : it->second;
        }
        HashBits(&d, static_cast<uint64_t>(hit));
      }
  return d;
}

void ScaleAcross(vdtest::Part& part, double factor) {
  for (vdtest::Body& body : part.bodies)
    for (vdtest::Face& face : body.faces)
      for (vdtest::Point& p : face.points) {
        p.x *= factor;
        p.y *= factor;
      }
}

// Times one pair; -1 when the session could not be filled.
int TimePair(const char* name, const vdtest::Part& reference, const vdtest::Part& compare) {
  vdtest::Part both = reference;
  for (const vdtest::Body& b : compare.bodies) both.bodies.push_back(b);
  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  if (vdtest::FillSession(h, both) <= 0) {
    rwtklDestroySession(h);
    return 1;
  }
  std::vector<rwtklLibBody*> a, b;
  for (std::size_t i = 0; i < reference.bodies.size(); ++i) a.push_back(rwtklGetBody(h, static_cast<int>(i)));
  for (std::size_t i = 0; i < compare.bodies.size(); ++i)
    b.push_back(rwtklGetBody(h, static_cast<int>(reference.bodies.size() + i)));
  long long facets = 0;
  for (rwtklLibBody* body : a) facets += body->GetFacetCount();
  const Clock::time_point start = Clock::now();
  const int code = rwtklRunGap(h, a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), 0.01);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  double lo = 1e300, hi = -1e300;
  for (rwtklLibBody* body : a)
    for (int i = 0; i < body->GetFaceCount(); ++i)
      for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) {
        const double v = body->GetFace(i)->GetFacet(j)->GetValue();
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
  std::printf("%-14s reference %9lld facets  gap run %7.3f s  code %d  values %.6f .. %.6f\n", name, facets, seconds,
              code, lo, hi);
  if (g_digest) std::printf("digest %s: %016llx\n", name, static_cast<unsigned long long>(DigestGap(a, b)));
  rwtklDestroySession(h);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long long> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    long long n = 0;
    if (arg == "--triangles" && i + 1 < argc && vdbench::ParseCount(argv[i + 1], &n) && n >= 12) {
      sizes.push_back(n);
      ++i;
    } else if (arg == "--digest") {
      g_digest = true;
    } else {
      std::fprintf(stderr, "usage: vdBenchGap [--triangles N]... [--digest]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes.push_back(500000);
  for (long long n : sizes) {
    vdtest::Part lower = vdtest::MakeLargePart(vdtest::LargeKind::Plate, n);
    vdtest::Part upper = lower;
    vdtest::Translate(upper, 0.0, 0.0, 4.0 + 1.5);
    if (TimePair("plates 1.5", lower, upper)) return 1;
    vdtest::Part outer = vdtest::MakeLargePart(vdtest::LargeKind::Tube, n);
    vdtest::Part inner = outer;
    ScaleAcross(inner, 0.7);
    if (TimePair("tube in tube", inner, outer)) return 1;
  }
  return 0;
}
