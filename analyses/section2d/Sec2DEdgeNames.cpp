/*
 * Turns the position of a section edge into one 32-bit number and back. Build measures the session
 * and records where each non-empty loop starts in the running count; Encode and Decode then both
 * ask IsPacked which scheme applies, so they agree only while the widths and loop starts stay the
 * same. Every walk here visits body, face, loop and edge in the same order through Sec2DGetLoop,
 * which is what keeps running numbers and addresses in step.
 */
#include "section2d/Sec2DEdgeNames.h"

#include <algorithm>

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwtklSectionFace.h"

// Shifts the count right until nothing is left: 5 is 101 in binary, so three shifts give 3. The
// unsigned type makes the shift well defined.
int Sec2DBitLength(long long count) {
  int bits = 0;
  for (unsigned long long x = count > 0 ? static_cast<unsigned long long>(count) : 0ull; x != 0; x >>= 1)
    ++bits;
  return bits < 1 ? 1 : bits;
}

rwtklLoop* Sec2DGetLoop(rwtklSectionFace* face, int loopNumber) {
  if (!face || loopNumber < 0) return nullptr;
  return loopNumber == 0 ? face->GetOuterLoop() : face->GetInnerLoop(loopNumber - 1);
}

// Takes the largest count found at each level, so one set of widths serves the whole session.
// Indices run from 0 to count - 1 and therefore fit the width of the count itself.
Sec2DBitWidths Sec2DComputeBitWidths(rwtklHandle session) {
  const int bodies = rwtklGetBodyCount(session);
  long long faces = 0, loops = 0, edges = 0;
  for (int b = 0; b < bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    if (!body) continue;
    faces = std::max<long long>(faces, body->GetSectionFaceCount());
    for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      if (!face) continue;
      loops = std::max<long long>(loops, face->GetInnerLoopCount());
      for (int l = 0; l <= face->GetInnerLoopCount(); ++l)
        if (rwtklLoop* loop = Sec2DGetLoop(face, l)) edges = std::max<long long>(edges, loop->GetEdgeCount());
    }
  }
  Sec2DBitWidths w;
  w.body = Sec2DBitLength(bodies);
  w.face = Sec2DBitLength(faces);
  // The outer loop takes number 0, hence the extra one: two inner loops give numbers 0 to 2, a
  // count of 3 and a width of 2 bits.
  w.loop = Sec2DBitLength(loops + 1);
  w.edge = Sec2DBitLength(edges);
  return w;
}

bool Sec2DFindEdge(rwtklHandle session, const rwtklEdge* edge, Sec2DEdgeAddress* out) {
  if (!edge) return false;
  const int bodies = rwtklGetBodyCount(session);
  for (int b = 0; b < bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      for (int l = 0; face && l <= face->GetInnerLoopCount(); ++l) {
        rwtklLoop* loop = Sec2DGetLoop(face, l);
        for (int e = 0; loop && e < loop->GetEdgeCount(); ++e) {
          if (loop->GetEdge(e) != edge) continue;
          if (out) *out = {b, f, l, e};
          return true;
        }
      }
    }
  }
  return false;
}

void Sec2DEdgeNames::Build(rwtklHandle session) {
  m_widths = Sec2DComputeBitWidths(session);
  m_loops.clear();
  m_edgeCount = 0;
  const int bodies = rwtklGetBodyCount(session);
  for (int b = 0; b < bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      for (int l = 0; face && l <= face->GetInnerLoopCount(); ++l) {
        rwtklLoop* loop = Sec2DGetLoop(face, l);
        const int n = loop ? loop->GetEdgeCount() : 0;
        // Empty loops are left out, so the first numbers rise strictly and the search in Decode
        // has one answer. Loops of 4, 6 and 3 edges start at 0, 4 and 10, with 13 edges in all.
        if (n <= 0) continue;
        m_loops.push_back({m_edgeCount, b, f, l});
        m_edgeCount += n;
      }
    }
  }
}

void Sec2DEdgeNames::SetWidths(const Sec2DBitWidths& widths) { m_widths = widths; }

namespace {

// The test for 31 bits comes first because shifting a signed 1 that far would overflow; every
// non-negative int fits there anyway.
bool FitsIn(int value, int bits) { return value >= 0 && (bits >= 31 || value < (1 << bits)); }

}  // namespace

int32_t Sec2DEdgeNames::Encode(int body, int face, int loop, int edge) const {
  if (IsPacked()) {
    const Sec2DBitWidths& w = m_widths;
    // A field that is too large would spill into its neighbour and name another edge, so it is
    // refused.
    if (!FitsIn(body, w.body) || !FitsIn(face, w.face) || !FitsIn(loop, w.loop) || !FitsIn(edge, w.edge))
      return -1;
    // With widths 1, 2, 2 and 4, body 0, face 2, loop 1 and edge 5 build up as 0, 2, 9 and 149.
    uint32_t name = static_cast<uint32_t>(body);
    name = (name << w.face) | static_cast<uint32_t>(face);
    name = (name << w.loop) | static_cast<uint32_t>(loop);
    name = (name << w.edge) | static_cast<uint32_t>(edge);
    return static_cast<int32_t>(name);
  }
  if (edge < 0) return -1;
  // The loops are few next to their edges: a binary search over (body, face, loop).
  auto it = std::lower_bound(m_loops.begin(), m_loops.end(), 0, [&](const LoopStart& s, int) {
    if (s.body != body) return s.body < body;
    if (s.face != face) return s.face < face;
    return s.loop < loop;
  });
  if (it == m_loops.end() || it->body != body || it->face != face || it->loop != loop) return -1;
  // The start of the next loop bounds this one, so an edge index past the loop's end is refused
  // instead of naming an edge of the following loop.
  const int64_t next = (it + 1 == m_loops.end()) ? m_edgeCount : (it + 1)->first;
  const int64_t number = it->first + edge;
  if (number >= next || number > INT32_MAX - 1) return -1;
  return static_cast<int32_t>(number);
}

bool Sec2DEdgeNames::Decode(int32_t name, Sec2DEdgeAddress* out) const {
  if (name < 0 || !out) return false;
  if (IsPacked()) {
    const Sec2DBitWidths& w = m_widths;
    uint32_t n = static_cast<uint32_t>(name);
    // Cuts the lowest field off n, so the fields must be taken in reverse order of packing. For
    // 149 in the example of Encode this gives edge 5, loop 1 and face 2, leaving body 0.
    const auto take = [&n](int bits) {
      const uint32_t v = n & ((1u << bits) - 1u);
      n >>= bits;
      return static_cast<int>(v);
    };
    out->edge = take(w.edge);
    out->loop = take(w.loop);
    out->face = take(w.face);
    out->body = static_cast<int>(n);  // the widths fit in 31 bits: what is left is the body
    return true;
  }
  if (name >= m_edgeCount) return false;
  // Finds the first loop starting after the name; the one before it holds the edge. With starts 0,
  // 4 and 10, name 7 stops at 10, steps back to 4 and yields edge 3.
  auto it = std::upper_bound(m_loops.begin(), m_loops.end(), static_cast<int64_t>(name),
                             [](int64_t v, const LoopStart& s) { return v < s.first; });
  if (it == m_loops.begin()) return false;
  --it;
  out->body = it->body;
  out->face = it->face;
  out->loop = it->loop;
  out->edge = static_cast<int>(name - it->first);
  return true;
}

rwtklEdge* Sec2DEdgeNames::DecodeEdge(rwtklHandle session, int32_t name) const {
  Sec2DEdgeAddress a;
  if (!Decode(name, &a)) return nullptr;
  // Packed fields can hold indices beyond the real counts, so each level is checked before it is
  // used.
  if (a.body >= rwtklGetBodyCount(session)) return nullptr;
  rwtklLibBody* body = rwtklGetBody(session, a.body);
  if (!body || a.face >= body->GetSectionFaceCount()) return nullptr;
  rwtklLoop* loop = Sec2DGetLoop(body->GetSectionFace(a.face), a.loop);
  if (!loop || a.edge >= loop->GetEdgeCount()) return nullptr;
  return loop->GetEdge(a.edge);
}

// Values 2 and 3 give 2.5, while 2 beside -1 stays 2.
double Sec2DSmoothEndValue(double own, double neighbour) {
  if (own < 0.0 || neighbour < 0.0) return own;
  return 0.5 * (own + neighbour);
}
