// Snapshots of the two section analyses: kind 1 keeps the section edges' values, kind 2 the
// triangulated section faces with their facet values. Both cut the bodies again when restored.
#include <cmath>
#include <utility>
#include <vector>

#include "compute/rwtklSnapshot.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwtklSectionFace.h"

namespace {

rwtklLibBody* BodyAt(vdPtrArray* bodies, int i) { return static_cast<rwtklLibBody*>((*bodies)[i]); }

// Visits edges in a fixed order: body by body, face by face, the outer loop first and then the
// inner loops by index. rwtklReserveSec2D pairs its values with edges by this order alone, so
// changing it would put values on the wrong edges. A false from fn ends the whole walk, not just
// the current loop.
template <typename Fn>
void ForEachEdge(vdPtrArray* bodies, Fn fn) {
  for (int b = 0; b < bodies->GetCount(); ++b) {
    rwtklLibBody* body = BodyAt(bodies, b);
    for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
      rwtklSectionFace* face = body->GetSectionFace(i);
      // The outer loop may be null; the edge loop below tests for it.
      std::vector<rwtklLoop*> loops;
      loops.push_back(face->GetOuterLoop());
      for (int k = 0; k < face->GetInnerLoopCount(); ++k) loops.push_back(face->GetInnerLoop(k));
      for (rwtklLoop* l : loops)
        for (int k = 0; l && k < l->GetEdgeCount(); ++k)
          if (!fn(l->GetEdge(k))) return;
    }
  }
}

// Removes the section faces, makes the kd-tree grid current and cuts again; the first failing
// cut's code (1005 a miss), -1 without a plane.
int Recut(vdPtrArray* bodies, double* planePoint, double* planeNormal) {
  if (!planePoint || !planeNormal) return -1;
  for (int b = 0; b < bodies->GetCount(); ++b) {
    rwtklLibBody* body = BodyAt(bodies, b);
    body->RemoveSectionFaces();
    if (body->PrepareKdTreeGrid() != 0) return -1;
    // Each body's cut gets its own copy of the plane, so nothing the cut writes to these arrays
    // can reach the next body or the caller.
    double p[3] = {planePoint[0], planePoint[1], planePoint[2]};
    double n[3] = {planeNormal[0], planeNormal[1], planeNormal[2]};
    const int r = body->CutWithPlane(p, n);
    if (r != 0) return r;
  }
  return 0;
}

// Keeps one pair of numbers per section edge and no geometry. The calls go Store, Prepare,
// Restore: Prepare must rebuild the same edges in the same order, because Restore matches by
// position. Each of the three deletes the array it is given, so a caller must pass a fresh heap
// array every time.
class rwtklReserveSec2D : public rwtklReserveData {
public:
  void Store(vdPtrArray* bodies) override {
    m_items.clear();
    ForEachEdge(bodies, [this](rwtklEdge* e) {
      m_items.push_back({e->GetValue(), e->GetOppositeDistance()});
      return true;
    });
    delete bodies;
  }
  int Prepare(vdPtrArray* bodies, double* planePoint, double* planeNormal, double planeValue) override {
    int r = Recut(bodies, planePoint, planeNormal);
    if (r == 0) {
      // PrepareLoops gets a unit normal whatever the length of the caller's; the caller's array is
      // left unscaled.
      double n[3] = {planeNormal[0], planeNormal[1], planeNormal[2]};
      rwtklNormalizeCopy(n);
      for (int b = 0; b < bodies->GetCount(); ++b) {
        rwtklLibBody* body = BodyAt(bodies, b);
        for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
          body->GetSectionFace(i)->SetSectionValue(planeValue);
          // This makes the edges that Restore fills. The step decides how densely the loops are
          // divided, so planeValue must be the step of the stored run; another one gives a
          // different edge count and shifts the values.
          body->GetSectionFace(i)->PrepareLoops(n, planeValue);
        }
      }
    }
    delete bodies;
    return r;
  }
  void Restore(vdPtrArray* bodies) override {
    size_t next = 0;
    ForEachEdge(bodies, [&](rwtklEdge* e) {
      // With 5 stored pairs and 7 edges the last two edges keep what they have; surplus pairs are
      // dropped by the clear below.
      if (next >= m_items.size()) return false;
      e->SetValue(m_items[next].first);
      e->SetOppositeDistance(m_items[next].second);
      ++next;
      return true;
    });
    m_items.clear();
    delete bodies;
  }
  int IsKind(int kind) override { return kind == 1 ? 1 : 0; }

private:
  static void rwtklNormalizeCopy(double* n) {
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > 0.0)
      for (int k = 0; k < 3; ++k) n[k] /= l;
  }
  std::vector<std::pair<double, double>> m_items;
};

// Keeps the facets themselves, as corner coordinates and values. Prepare only cuts the faces
// again, and Restore fills them with the stored facets instead of triangulating.
class rwtklReserveSec3D : public rwtklReserveData {
public:
  void Store(vdPtrArray* bodies) override {
    m_items.clear();
    m_counts.clear();
    for (int b = 0; b < bodies->GetCount(); ++b) {
      rwtklLibBody* body = BodyAt(bodies, b);
      for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
        rwtklSectionFace* face = body->GetSectionFace(i);
        // A face without facets is recorded too, as 0, so that the counts stay in step with the
        // face order.
        m_counts.push_back(face->GetFacetCount());
        for (int k = 0; k < face->GetFacetCount(); ++k) {
          rwtklLibFacet* f = face->GetFacet(k);
          Item item;
          // Corner c, axis a goes to 3 * c + a: the z of the second corner is p[5].
          for (int c = 0; c < 3; ++c)
            for (int a = 0; a < 3; ++a) item.p[3 * c + a] = f->GetVertices()[c]->Position()[a];
          item.value = f->GetValue();
          m_items.push_back(item);
        }
      }
      // The items hold copied coordinates and no pointers, so the faces can go once they are read.
      body->RemoveSectionFaces();
    }
    delete bodies;
  }
  int Prepare(vdPtrArray* bodies, double* planePoint, double* planeNormal, double) override {
    const int r = Recut(bodies, planePoint, planeNormal);
    delete bodies;
    return r;
  }
  void Restore(vdPtrArray* bodies) override {
    size_t face = 0, item = 0;
    // Facet ids restart at 0 and run on over all bodies; a facet that AddFacet refuses still uses
    // up its id.
    int id = 0;
    for (int b = 0; b < bodies->GetCount(); ++b) {
      rwtklLibBody* body = BodyAt(bodies, b);
      // The face index runs on across bodies, and the walk stops filling when the stored counts
      // are used up.
      for (int i = 0; i < body->GetSectionFaceCount() && face < m_counts.size(); ++i, ++face) {
        rwtklSectionFace* sf = body->GetSectionFace(i);
        double n[3];
        sf->GetPlaneNormal(n);
        for (int k = 0; k < m_counts[face] && item < m_items.size(); ++k, ++item) {
          const Item& it = m_items[item];
          rwtklLibVertex* v0 = sf->AddVertex(it.p[0], it.p[1], it.p[2], 0);
          rwtklLibVertex* v1 = sf->AddVertex(it.p[3], it.p[4], it.p[5], 0);
          rwtklLibVertex* v2 = sf->AddVertex(it.p[6], it.p[7], it.p[8], 0);
          rwtklLibFacet* f = sf->AddFacet(v0, v1, v2, id++, 0);
          if (f) {
            f->SetNormal(n);
            f->SetValue(it.value);
          }
        }
        // Must follow the last AddFacet, since the links are rebuilt from the face's facets.
        sf->LinkVertices();
      }
    }
    m_items.clear();
    m_counts.clear();
    delete bodies;
  }
  int IsKind(int kind) override { return kind == 2 ? 1 : 0; }

private:
  struct Item {
    double p[9];
    double value;
  };
  std::vector<Item> m_items;
  // Facets per face in Store's order; their sum is the size of m_items.
  std::vector<int> m_counts;
};

}  // namespace

// The kinds match those IsKind answers to. The caller owns the result, which is null for any other
// kind.
rwtklReserveData* rwtklCreateSectionReserve(int kind) {
  if (kind == 1) return new rwtklReserveSec2D();
  if (kind == 2) return new rwtklReserveSec3D();
  return nullptr;
}
