/*
 * Holds an edge as two end points plus the coefficients of a plane line, and does the section
 * geometry on them. Constructors given end points derive the line from them, while the bare-line
 * constructor stores coefficients only. The two halves serve different queries: length, direction
 * and the point tests read the ends, whereas intersection, foot point and perpendicular read the
 * coefficients. Bisectors builds on the intersection and, for parallel lines, on the foot point.
 */
#include "mesh/rwtklEdge.h"

#include <cmath>
#include <initializer_list>

#include "core/rwtklVector.h"

namespace {

// The single-precision value of 1e-7: the on-line test keeps the tolerance its callers tuned.
constexpr double kOnLineTolerance = 1.0000000116860974e-7;

}  // namespace

rwtklEdge::rwtklEdge()
    : m_value(-1.0),
      m_start{0.0, 0.0, 0.0},
      m_end{0.0, 0.0, 0.0},
      m_a(0.0),
      m_b(0.0),
      m_c(0.0),
      m_index(-1),
      m_displayValue(-1.0),
      m_oppositeDistance(-1.0),
      m_paired{0.0, 0.0, 0.0},
      m_id(-1) {}

// The line is derived last because it reads the ends; the delegated default constructor has
// already set the remaining fields.
rwtklEdge::rwtklEdge(const double* start, const double* end, int index) : rwtklEdge() {
  for (int i = 0; i < 3; ++i) {
    m_start[i] = start[i];
    m_end[i] = end[i];
  }
  m_index = index;
  SetLineFromEnds();
}

rwtklEdge::rwtklEdge(double x1, double y1, double x2, double y2, int index) : rwtklEdge() {
  m_start[0] = x1;
  m_start[1] = y1;
  m_end[0] = x2;
  m_end[1] = y2;
  m_index = index;
  SetLineFromEnds();
}

rwtklEdge::rwtklEdge(double a, double b, double c, int index) : rwtklEdge() {
  m_a = a;
  m_b = b;
  m_c = c;
  m_index = index;
}

rwtklEdge::~rwtklEdge() = default;

// Only the ratio of the coefficients defines the line, so their size differs by case: an oblique
// edge keeps its raw differences, an axis-parallel one gets a unit normal.
void rwtklEdge::SetLineFromEnds() {
  // Only plane edges carry a line: an edge off the z = 0 plane has none.
  if (m_start[2] != 0.0 || m_end[2] != 0.0) {
    m_a = m_b = m_c = 0.0;
    return;
  }
  const double x1 = m_start[0], y1 = m_start[1];
  const double x2 = m_end[0], y2 = m_end[1];
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (dx != 0.0 && dy != 0.0) {
    // From (0, 1) to (2, 5), dx = 2 and dy = 4 give 4x - 2y + 2 = 0, which both ends satisfy.
    m_a = dy;
    m_b = -dx;
    m_c = dx * y1 - dy * x1;
  } else if (dx != 0.0) {
    m_a = 0.0;
    m_b = 1.0;
    m_c = -y2;
  } else {
    // Vertical edge; coincident ends also land here and get the vertical line through that point.
    m_a = 1.0;
    m_b = 0.0;
    m_c = -x2;
  }
}

bool rwtklEdge::IsCoincident(rwtklEntity*) { return false; }

bool rwtklEdge::IsInBox(const double*) { return false; }

double rwtklEdge::GetValue() { return m_value == -2.0 ? -1.0 : m_value; }

double rwtklEdge::GetDisplayValue() { return m_displayValue; }

void rwtklEdge::GetBox(double*) {}

void rwtklEdge::SetId(int id) { m_id = id; }

int rwtklEdge::GetId() { return m_id; }

bool rwtklEdge::SharesEndPoint(rwtklEdge* other) {
  auto near = [](const double* p, const double* q) {
    return std::fabs(p[0] - q[0]) < 1e-5 && std::fabs(p[1] - q[1]) < 1e-5 && std::fabs(p[2] - q[2]) < 1e-5;
  };
  // With all four pairings tried, the result does not depend on which way either edge runs.
  return near(m_start, other->m_start) || near(m_start, other->m_end) || near(m_end, other->m_start) ||
         near(m_end, other->m_end);
}

void rwtklEdge::Assign(const rwtklEdge& other) {
  m_value = other.m_value;
  for (int i = 0; i < 3; ++i) {
    m_start[i] = other.m_start[i];
    m_end[i] = other.m_end[i];
    m_paired[i] = other.m_paired[i];
  }
  m_a = other.m_a;
  m_b = other.m_b;
  m_c = other.m_c;
  m_index = other.m_index;
  m_displayValue = other.m_displayValue;
  m_oppositeDistance = other.m_oppositeDistance;
  m_id = other.m_id;
}

void rwtklEdge::GetStart(double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m_start[i];
}

void rwtklEdge::GetEnd(double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m_end[i];
}

void rwtklEdge::GetMidpoint(double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = (m_start[i] + m_end[i]) / 2.0;
}

double rwtklEdge::GetLength() const { return rwtklDistance(m_start, m_end); }

void rwtklEdge::GetDirection(double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m_end[i] - m_start[i];
  rwtklNormalize(out);
}

void rwtklEdge::InPlaneNormal(const double* n, double* out) const {
  rwtklVector d;
  GetDirection(d.Data());
  rwtklVector un(n);
  rwtklNormalize(un.Data());
  const rwtklVector c = d.Cross(un);
  for (int i = 0; i < 3; ++i) out[i] = c.Data()[i];
}

void rwtklEdge::SetPairedPoint(const double* point) {
  for (int i = 0; i < 3; ++i) m_paired[i] = point[i];
}

void rwtklEdge::GetLine(double* a, double* b, double* c) const {
  *a = m_a;
  *b = m_b;
  *c = m_c;
}

void rwtklEdge::Scale(double factor) {
  for (int i = 0; i < 3; ++i) {
    m_start[i] *= factor;
    m_end[i] *= factor;
    m_paired[i] *= factor;
  }
}

void rwtklEdge::ScaleValues(double factor) {
  // Negative markers (not computed, no result) must survive a unit change.
  if (m_value > 0.0) m_value *= factor;
  if (m_oppositeDistance > 0.0) m_oppositeDistance *= factor;
}

bool rwtklEdge::IntersectLine(const rwtklEdge& other, double* x, double* y) const {
  // The determinant of the two normals, which are not normalised, so the cut-off depends on the
  // size of the coefficients as well as on the angle. An edge without a line gives 0 and reports
  // no intersection. For x - 2 = 0 and y - 3 = 0, d is -1 and the point is (2, 3).
  const double d = m_b * other.m_a - m_a * other.m_b;
  if (d > -1e-5 && d < 1e-5) {
    *x = 0.0;
    *y = 0.0;
    return false;
  }
  *x = (m_c * other.m_b - other.m_c * m_b) / d;
  *y = (other.m_c * m_a - m_c * other.m_a) / d;
  return true;
}

void rwtklEdge::FootPoint(const double* p, double* out) const {
  // This fixes the perpendicular through p, which is then solved together with the line. For y - 1
  // = 0 and p = (3, 5), d = 3 and e = 1 give the foot (3, 1).
  const double d = m_b * p[0] - m_a * p[1];
  const double e = m_a * m_a + m_b * m_b;
  out[0] = (m_b * d - m_c * m_a) / e;
  out[1] = -(m_c * m_b + m_a * d) / e;
  out[2] = 0.0;
}

rwtklEdge* rwtklEdge::PerpendicularThrough(const double* p) const {
  rwtklEdge* edge = new rwtklEdge();
  edge->m_a = -m_b;
  edge->m_b = m_a;
  // Makes the new line's equation zero at p.
  edge->m_c = m_b * p[0] - m_a * p[1];
  return edge;
}

bool rwtklEdge::IsOnLine(const double* p) const {
  rwtklVector u;
  GetDirection(u.Data());
  const rwtklVector w(m_start[0] - p[0], m_start[1] - p[1], 0.0 - p[2]);
  // Since u has unit length, the length of this product is the distance of p from the line,
  // however far along it p lies.
  const rwtklVector c = u.Cross(w);
  return rwtklLength(c.Data()) < kOnLineTolerance;
}

// Compares the way from end to end through p with the direct length. The tolerance applies to that
// detour, not to the sideways distance: a point 0.005 off the middle of an edge of length 10 adds
// about 5e-6 and still passes.
bool rwtklEdge::ContainsPoint(const double* p) const {
  const double s[3] = {m_start[0], m_start[1], 0.0};
  const double e[3] = {m_end[0], m_end[1], 0.0};
  const double q[3] = {p[0], p[1], 0.0};
  return std::fabs(rwtklDistance(s, e) - (rwtklDistance(q, s) + rwtklDistance(q, e))) < 1e-5;
}

int rwtklEdge::Bisectors(const rwtklEdge& other, rwtklEdge* first, rwtklEdge* second) const {
  // Dividing by twice the norm brings both normals to length one half, so their sum and difference
  // are the normals of the two bisectors.
  const double m1 = 2.0 * std::sqrt(m_a * m_a + m_b * m_b);
  const double m2 = 2.0 * std::sqrt(other.m_a * other.m_a + other.m_b * other.m_b);
  double x0 = 0.0, y0 = 0.0;
  if (IntersectLine(other, &x0, &y0)) {
    first->m_a = m_a / m1 + other.m_a / m2;
    first->m_b = m_b / m1 + other.m_b / m2;
    first->m_c = -(first->m_a * x0 + first->m_b * y0);
    // Reads both input lines after first has been written, so first must be neither this edge nor
    // the other.
    second->m_a = other.m_a / m2 - m_a / m1;
    second->m_b = other.m_b / m2 - m_b / m1;
    second->m_c = -(second->m_a * x0 + second->m_b * y0);
    for (rwtklEdge* e : {first, second}) {
      e->m_start[0] = x0;
      e->m_start[1] = y0;
      e->m_start[2] = 0.0;
    }
    return 2;
  }
  // Parallel lines: the line halfway between them.
  double foot[3];
  // Relies on the other's start lying on its line. With this line y = 0 and a start at (1, 4), the
  // foot is (1, 0), the midpoint (1, 2) and the result y - 2 = 0.
  FootPoint(other.m_start, foot);
  const double mx = (foot[0] + other.m_start[0]) / 2.0;
  const double my = (foot[1] + other.m_start[1]) / 2.0;
  first->m_a = m_a;
  first->m_b = m_b;
  first->m_c = -(m_a * mx + m_b * my);
  first->m_start[0] = mx;
  first->m_start[1] = my;
  first->m_start[2] = 0.0;
  return 1;
}
