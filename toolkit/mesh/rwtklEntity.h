// rwtklEntity: abstract root of every model object of the toolkit (body, face, section face,
// facet, vertex, edge).
//
// The virtual operations keep this slot order, which the derived classes extend:
//   0 destructor, 1 IsCoincident, 2 IsInBox, 3 GetValue, 4 GetDisplayValue, 5 GetBox.
// Boxes are six doubles (xmin, ymin, zmin, xmax, ymax, zmax) in model units. An entity owns
// nothing through this base. Not thread-safe unless a derived class says so.
#pragma once

class rwtklEntity {
 public:
  virtual ~rwtklEntity();
  virtual bool IsCoincident(rwtklEntity* other) = 0;
  virtual bool IsInBox(const double* box) = 0;
  virtual double GetValue() = 0;
  virtual double GetDisplayValue() = 0;
  virtual void GetBox(double* box) = 0;

 protected:
  rwtklEntity() = default;
  rwtklEntity(const rwtklEntity&) = default;
  rwtklEntity& operator=(const rwtklEntity&) = default;
};
