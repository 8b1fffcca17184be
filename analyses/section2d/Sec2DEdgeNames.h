// Sec2DEdgeNames: the OpenGL selection names of the Section 2D loop edges, and the bit widths of
// their four fields.
//
// An edge is addressed by its body (index in the session), its section face (index in its body),
// its loop (0 the outer loop, k + 1 inner loop k) and its index in that loop. While the four field
// widths add up to at most 31 bits the name packs the address, body in the most significant field:
//   name = (((body << faceBits | face) << loopBits | loop) << edgeBits) | edge
// so it is never negative and never equals the name stack's root name -1; the first edge of the
// outer loop of the first section face of the first body is 0. A session whose widths need more
// than 31 bits names each edge by its running number instead, counting the edges of every loop in
// body, section face and loop order (outer loop first); decoding walks the same order. Names of
// two different edges never collide in either scheme.
//
// A width is the exact number of binary digits of its count, at least 1 (0 -> 1, 1 -> 1, 2 -> 2,
// 3 -> 2, 4 -> 3, 8 -> 4). The counts: B bodies; F the most section faces of a body; L the most
// inner loops of a section face plus 1; E the most edges of one loop.
//
// No GL here: batch runs and tests use it as it stands. A Sec2DEdgeNames describes the session's
// section faces at the time of Build; rebuild it after the faces change. Not thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "api/rwtklInterface.h"

class rwtklEdge;
class rwtklLoop;
class rwtklSectionFace;

// The four field widths, in bits.
struct Sec2DBitWidths {
  int body = 1;
  int face = 1;
  int loop = 1;
  int edge = 1;
  int Total() const { return body + face + loop + edge; }
};

// Where an edge lies in the session.
struct Sec2DEdgeAddress {
  int body = -1;
  int face = -1;
  int loop = -1;  // 0 outer, k + 1 inner loop k
  int edge = -1;
  bool operator==(const Sec2DEdgeAddress& o) const {
    return body == o.body && face == o.face && loop == o.loop && edge == o.edge;
  }
};

// The number of binary digits of count, at least 1 (negative counts count as 0).
int Sec2DBitLength(long long count);

// The widths of the session's section faces (all 1 without a session or section faces).
Sec2DBitWidths Sec2DComputeBitWidths(rwtklHandle session);

// Where the edge lies among the session's section loops; false when it is none of theirs.
bool Sec2DFindEdge(rwtklHandle session, const rwtklEdge* edge, Sec2DEdgeAddress* out);

// The loop of a section face by loop number (0 outer, k + 1 inner loop k); null when there is none.
rwtklLoop* Sec2DGetLoop(rwtklSectionFace* face, int loopNumber);

class Sec2DEdgeNames {
 public:
  // Empty: widths 1, packed, no loops (every name decodes to nothing).
  Sec2DEdgeNames() = default;
  // Widths and running-number order from the session's section faces.
  explicit Sec2DEdgeNames(rwtklHandle session) { Build(session); }

  void Build(rwtklHandle session);
  // Packed names with the given widths (for a session described by them); no running numbers
  // unless the widths exceed 31 bits, in which case the loop order of the last Build is kept.
  void SetWidths(const Sec2DBitWidths& widths);

  const Sec2DBitWidths& GetWidths() const { return m_widths; }
  // True while the widths fit in 31 bits and names pack the address.
  bool IsPacked() const { return m_widths.Total() <= 31; }

  // The name of the edge at the address; -1 for an address outside the fields (packed) or outside
  // the session's loops (running numbers).
  int32_t Encode(int body, int face, int loop, int edge) const;
  int32_t Encode(const Sec2DEdgeAddress& a) const { return Encode(a.body, a.face, a.loop, a.edge); }
  // The address a name stands for; false for -1, a negative name or (running numbers) a name
  // beyond the last edge. Packed names decode by their fields without checking the session.
  bool Decode(int32_t name, Sec2DEdgeAddress* out) const;
  // The session's edge a name stands for: the address must name an existing body, section face,
  // loop and edge (index below the loop's edge count); null otherwise.
  rwtklEdge* DecodeEdge(rwtklHandle session, int32_t name) const;

 private:
  struct LoopStart {
    int64_t first;  // running number of the loop's first edge
    int body, face, loop;
  };

  Sec2DBitWidths m_widths;
  std::vector<LoopStart> m_loops;  // every loop with at least one edge, in running order
  int64_t m_edgeCount = 0;
};

// The value that colours one end of a smoothly coloured edge: the mean of the edge's displayed
// value and its neighbour's across that end, except that an edge without a value (below 0) on
// either side is not averaged: the end then takes the edge's own value.
double Sec2DSmoothEndValue(double own, double neighbour);
