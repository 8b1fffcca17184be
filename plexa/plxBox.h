// Axis-aligned bounding box in model units.
//
// Starts empty; Add grows it. An empty box reports zeros from Get and has no centre or size,
// so callers test IsEmpty first. Value type, not thread-safe for concurrent writes.
#pragma once

class plxBox {
 public:
  plxBox() = default;
  // From minimum x, y, z, maximum x, y, z; a box with a minimum above its maximum stays empty.
  explicit plxBox(const double* minMax);

  bool IsEmpty() const { return m_empty; }
  void Clear() { m_empty = true; }
  void AddPoint(const double* p);
  void AddBox(const plxBox& other);
  // Adds the eight corners of other after transforming them by the column-major matrix m.
  void AddTransformedBox(const plxBox& other, const double* m);
  // Minimum x, y, z, maximum x, y, z; all zero for an empty box.
  void Get(double* out) const;
  const double* Min() const { return m_min; }
  const double* Max() const { return m_max; }
  void Centre(double* out) const;
  // Half the length of the diagonal; 0 for an empty box or a single point.
  double HalfDiagonal() const;
  bool operator==(const plxBox& o) const;
  bool operator!=(const plxBox& o) const { return !(*this == o); }

 private:
  bool m_empty = true;
  double m_min[3] = {0, 0, 0};
  double m_max[3] = {0, 0, 0};
};
