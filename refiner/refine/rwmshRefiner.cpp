/*
 * Refines a linked triangle mesh by alternating two steps, splitting long edges at their midpoints
 * and swapping edges, until a level finds nothing to split. The refine mark steers both: marked
 * edges, the boundaries and creases, get the first claim on a split and are not swapped, which
 * keeps the outline and the folds in place. Marks are therefore set before the first level and
 * computed afresh after the last one. Once the element cap is hit, the capped state stays set and
 * later calls run no further level.
 */
#include "refine/rwmshRefiner.h"

#include <cmath>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

#include "mesh/rwmshGeometry.h"

namespace {

// One progress line on standard output, with its line end and a flush. Numbers are formatted
// here in the C locale, whatever locale or format flags the program gave std::cout.
void Say(const std::string& line) { std::cout << line << std::endl; }

// The classic locale keeps digit grouping and decimal commas of a global locale out of the
// progress lines.
std::ostringstream ClassicStream() {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  return s;
}

constexpr int kMaxLevels = 100;
constexpr int kSwapPasses = 10;

}  // namespace

rwmshVertex* rwmshRefiner::AddVertex(const double point[3]) { return m_mesh.FindOrAddVertex(point); }

int rwmshRefiner::AddTriangle(rwmshVertex* c0, rwmshVertex* c1, rwmshVertex* c2) {
  if (c0 == c1 || c1 == c2 || c2 == c0) return 1;
  rwmshFace* face = m_mesh.CreateFace();
  face->m_c[0] = c0;
  face->m_c[1] = c1;
  face->m_c[2] = c2;
  face->ComputeNormal();
  m_mesh.AddFace(face);

  for (int k = 0; k < 3; ++k) {
    rwmshVertex* a = face->m_c[k];
    rwmshVertex* b = face->m_c[(k + 1) % 3];
    rwmshEdge* edge = nullptr;
    if (a->m_edges != nullptr) {
      // The edge is matched by its other end, whichever way it runs: after triangle (0, 1, 2),
      // triangle (2, 1, 3) looks from 2 for 1 and finds the edge stored as 1 to 2. This needs the
      // vertex edge lists, so no triangle can be linked properly once they are released.
      for (int i = a->m_edges->Count() - 1; i >= 0; --i) {
        rwmshEdge* e = a->m_edges->At(i);
        if (e->Start() == b || e->End() == b) {
          edge = e;
          break;
        }
      }
    }
    if (edge != nullptr) {
      if (edge->m_f[1] != nullptr) return 1;
      edge->m_f[1] = face;
    } else {
      edge = m_mesh.CreateEdge();
      edge->m_v[0] = a;
      edge->m_v[1] = b;
      m_mesh.AddEdge(edge);
      for (rwmshVertex* v : {a, b}) {
        if (v->m_edges == nullptr) v->m_edges = new rwmshBlockArray<rwmshEdge>(16, 16);
        v->m_edges->Append(edge);
      }
      edge->m_f[0] = face;
    }
    face->SetEdge(k, edge);
  }
  return 0;
}

int rwmshRefiner::MarkEdges(int mode) {
  const double c = std::cos(m_featureAngle * rwmshGeom::kDegToRad);
  const int n = m_mesh.EdgeCount();
  for (int i = 0; i < n; ++i) m_mesh.Edge(i)->Clear(rwmshFlag::Refine);
  int count = 0;
  for (int i = n - 1; i >= 0; --i) {
    rwmshEdge* e = m_mesh.Edge(i);
    const rwmshFace* f0 = e->m_f[0];
    const rwmshFace* f1 = e->m_f[1];
    if (f0 == nullptr || f1 == nullptr) {
      e->Set(rwmshFlag::Boundary | rwmshFlag::Refine);
      ++count;
      continue;
    }
    if (e->IsOrientationInconsistent()) return -1;
    // A skew above 0.9999 means an angle below 0.006 or above 179.988 degrees; the normal of such
    // a thin face says little about a crease.
    if (mode == 1 && (f0->EquiangleSkew() > 0.9999 || f1->EquiangleSkew() > 0.9999)) continue;
    const double d = rwmshGeom::Dot(f0->m_n, f1->m_n);
    if (mode == 0 && d < 0.0) return -1;
    // At 2 degrees c is about 0.99939: normals 3 degrees apart give 0.99863, so the edge is
    // marked, while 1 degree gives 0.99985 and it is not. The absolute value makes a face folded
    // right back count as flat, which only mode 1 lets through to here.
    if (std::fabs(d) >= c) continue;
    e->Set(rwmshFlag::Refine);
    ++count;
  }
  return count;
}

double rwmshRefiner::Refine(int mode) {
  m_mesh.MarkAllSwapCandidates();
  int level = 0;
  int split = 1;
  while (level < kMaxLevels && split > 0 && !m_capped) {
    ++level;
    {
      std::ostringstream s = ClassicStream();
      s << "Refinement level " << level;
      Say(s.str());
    }
    split = SplitLongEdges();
    if (m_observer) m_observer(*this, Event::LevelSplit, level, split);
    Say("Swapping edges");
    SwapEdges(kSwapPasses);
  }
  // Marking anew gives the split edges their marks and undoes what ClearFlatEdgeMarks relaxed, so
  // a relaxation lasts for one Refine only.
  MarkEdges(mode);
  if (m_observer) m_observer(*this, Event::RefineDone, level, split);
  return SliverRatio();
}

int rwmshRefiner::SplitLongEdges() {
  // The count is fixed before any split, so the loops below keep to the edges that existed when
  // the level began.
  const int n = m_mesh.EdgeCount();
  int count = 0;
  // Marked edges (boundary and creases) first, so that they win where two edges of one face are
  // long: a face has at most one edge split per level.
  for (int i = n - 1; i >= 0; --i) {
    rwmshEdge* e = m_mesh.Edge(i);
    if (!e->Has(rwmshFlag::Short) && e->Has(rwmshFlag::Refine)) count += e->CheckSplit(m_target);
  }
  for (int i = n - 1; i >= 0; --i) {
    rwmshEdge* e = m_mesh.Edge(i);
    if (!e->Has(rwmshFlag::Short) && !e->Has(rwmshFlag::Refine)) count += e->CheckSplit(m_target);
  }
  if (count == 0) return 0;

  // Each split adds one vertex, at most three edges and two faces.
  const long long k = count;
  // The check assumes the worst case before the mesh is touched: 1,200,000 edges and 1,000,000
  // splits could give 4,200,000 edges, above 4,194,304, so the level is dropped whole. The pending
  // split marks are cleared, and the returned 0 ends the loop in Refine.
  if (m_mesh.VertexCount() + k >= m_limit || m_mesh.EdgeCount() + 3 * k >= m_limit ||
      m_mesh.FaceCount() + 2 * k >= m_limit) {
    for (int i = 0; i < n; ++i) m_mesh.Edge(i)->Clear(rwmshFlag::Split);
    m_capped = true;
    return 0;
  }

  for (int i = n - 1; i >= 0; --i) {
    rwmshEdge* e = m_mesh.Edge(i);
    if (!e->Has(rwmshFlag::Split)) continue;
    if (!e->CanSplit()) {
      e->Clear(rwmshFlag::Split);
      continue;
    }
    const double* a = e->Start()->m_pos;
    const double* b = e->End()->m_pos;
    const double mid[3] = {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0};
    rwmshVertex* m = m_mesh.NewVertex(mid);
    rwmshEdge* newEdges[3];
    rwmshFace* newFaces[2];
    e->Split(m, m_mesh, newEdges, newFaces);
  }
  return count;
}

void rwmshRefiner::SwapEdges(int maxPasses) {
  int passes = 0;
  int swapped = 0;
  do {
    swapped = 0;
    const int n = m_mesh.EdgeCount();
    // Element 0 may be addressed only when there is an edge, hence the test on n.
    const std::uint8_t* candidate = n > 0 ? &m_mesh.SwapCandidateByIndex(0) : nullptr;
    for (int i = n - 1; i >= 0; --i) {
      // An edge that has to look at its faces finds them anywhere in memory: fetch them a few
      // edges ahead (a pure hint; it changes nothing).
      if (i >= 16) {
        const rwmshEdge* ahead = m_mesh.Edge(i - 16);
        if (candidate[i - 16] && ahead->m_refusedOuter[0] < 0) {
          __builtin_prefetch(ahead->m_f[0]);
          __builtin_prefetch(ahead->m_f[1]);
        }
      }
      if (!candidate[i]) continue;
      rwmshEdge* e = m_mesh.Edge(i);
      if (!e->Has(rwmshFlag::Refine)) swapped += e->TrySwap(m_mesh);
    }
    ++passes;
  } while (swapped > 0 && passes < maxPasses);
}

double rwmshRefiner::SliverRatio() {
  const int faces = m_mesh.FaceCount();
  int slivers = 0;
  for (int i = 0; i < faces; ++i) slivers += m_mesh.Face(i)->IsSliver();
  std::ostringstream s = ClassicStream();
  s << "Total faces: " << faces << " Slivers: " << slivers << "("
    << (faces > 0 ? slivers * 100.0 / faces : 0.0) << " %)";
  Say(s.str());
  return faces > 0 ? static_cast<double>(slivers) / faces : 0.0;
}

// At 5 degrees c is about 0.99619, so a crease of 4 degrees (0.99756) beside a sliver loses its
// mark and may be swapped. Boundary edges are skipped and keep theirs.
void rwmshRefiner::ClearFlatEdgeMarks(double degrees) {
  const double c = std::cos(degrees * rwmshGeom::kDegToRad);
  for (int i = m_mesh.EdgeCount() - 1; i >= 0; --i) {
    rwmshEdge* e = m_mesh.Edge(i);
    if (e->m_f[0] == nullptr || e->m_f[1] == nullptr || !e->HasSliverFace()) continue;
    if (std::fabs(rwmshGeom::Dot(e->m_f[0]->m_n, e->m_f[1]->m_n)) > c) e->Clear(rwmshFlag::Refine);
  }
}
