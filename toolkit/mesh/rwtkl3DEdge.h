// rwtkl3DEdge: the straight edge between two vertices of a body or face.
//
// Every facet holds its three edges; facets that share two vertices share the edge object, since
// an edge is found again through its end vertices (rwtklLibVertex::GetEdge). The edge does not own
// its vertices; the vertex at which it was first asked for (end A) made it, both end vertices list
// it, and rwtklLibVertex::RemoveEdge deletes it when a facet using it is destroyed, unless it
// lives in its body's edge blocks (the bulk facet road makes edges there), which free it with the
// body. No virtual functions: a large body holds one and a half edges per facet.
// Positions are those of the vertices (model units). Not thread-safe.
#pragma once

class rwtklLibVertex;

class rwtkl3DEdge {
public:
  rwtkl3DEdge(rwtklLibVertex* a, rwtklLibVertex* b, bool inBlock = false)
      : m_a(a), m_b(b), m_value(-1.0), m_inBlock(inBlock) {}
  ~rwtkl3DEdge() = default;
  rwtkl3DEdge(const rwtkl3DEdge&) = delete;
  rwtkl3DEdge& operator=(const rwtkl3DEdge&) = delete;

  rwtklLibVertex* GetVertexA() const { return m_a; }
  rwtklLibVertex* GetVertexB() const { return m_b; }
  // True when the edge joins p and q, in either order.
  bool Joins(const rwtklLibVertex* p, const rwtklLibVertex* q) const {
    return (m_a == p && m_b == q) || (m_a == q && m_b == p);
  }
  double GetValue() const { return m_value; }
  void SetValue(double value) { m_value = value; }
  // True for an edge of a body's edge blocks: it is freed with the body, never deleted alone.
  bool IsInBlock() const { return m_inBlock; }

private:
  rwtklLibVertex* m_a;
  rwtklLibVertex* m_b;
  double m_value;  // -1.0 at creation
  bool m_inBlock;
};
