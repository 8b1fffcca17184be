// vdSectionPlane: the cutting plane of the section analyses, behind vdISectionPlane: an origin, a
// normal, the half size of the square drawn for it and the cube around the model it may move in.
//
// The constructor makes the normal unit; the setters store what they are given. The model cube
// is centred on the model box with half edge 1.01 x the box's largest half extent; a point is
// "inside" while every coordinate lies within 2.5 cube half edges of its centre. Planes are made
// with Create and destroyed with Delete (the interface has no virtual destructor).
// Values in model units. Plain value object; any thread, one at a time.
#pragma once

#include "core/rwtklVector.h"

class vdISectionPlane {
 public:
  virtual void GetOrigin(rwtklVector& out) const = 0;
  virtual void GetOriginXYZ(double out[3]) const = 0;
  virtual void GetNormal(rwtklVector& out) const = 0;
  virtual void GetNormal(double out[3]) const = 0;
  virtual void SetOrigin(const rwtklVector& origin) = 0;
  virtual void SetOriginXYZ(const double origin[3]) = 0;
  virtual void SetNormal(const rwtklVector& normal) = 0;
  virtual void SetNormal(const double normal[3]) = 0;
  virtual void ReverseNormal() = 0;
  virtual bool IsInsideModelBox(const double point[3]) const = 0;
  // The projection of the point onto the plane; returns the signed distance.
  virtual double ProjectPoint(const double point[3], double out[3]) const = 0;
  // The square drawn for the plane; 0 written, -1 when the plane's projection of the axes
  // collapses or the normal is zero (message 61562, corners unwritten).
  virtual int GetCorners(double c0[3], double c1[3], double c2[3], double c3[3]) const = 0;
  // Half size, points and model cube from the other plane; origin and normal stay.
  virtual void Assign(const vdISectionPlane& other) = 0;

 protected:
  ~vdISectionPlane() = default;
};

class vdSectionPlane : public vdISectionPlane {
 public:
  // box: minimum x, y, z, maximum x, y, z. *out is null when no memory could be had.
  static void Create(vdSectionPlane** out, const double point[3], const double normal[3], const double box[6]);
  static void Delete(vdSectionPlane*& plane);

  vdSectionPlane(const double point[3], const double normal[3], const double box[6]);
  vdSectionPlane(const vdSectionPlane&) = default;
  vdSectionPlane& operator=(const vdSectionPlane&) = default;
  virtual ~vdSectionPlane() = default;

  void GetOrigin(rwtklVector& out) const override { out = m_origin; }
  void GetOriginXYZ(double out[3]) const override;
  void GetNormal(rwtklVector& out) const override { out = m_normal; }
  void GetNormal(double out[3]) const override;
  void SetOrigin(const rwtklVector& origin) override { m_origin = origin; }
  void SetOriginXYZ(const double origin[3]) override { m_origin = rwtklVector(origin); }
  void SetNormal(const rwtklVector& normal) override { m_normal = normal; }
  void SetNormal(const double normal[3]) override { m_normal = rwtklVector(normal); }
  void ReverseNormal() override { m_normal = rwtklVector(-m_normal.x, -m_normal.y, -m_normal.z); }
  bool IsInsideModelBox(const double point[3]) const override;
  double ProjectPoint(const double point[3], double out[3]) const override;
  int GetCorners(double c0[3], double c1[3], double c2[3], double c3[3]) const override;
  void Assign(const vdISectionPlane& other) override;

  double GetHalfSize() const { return m_halfSize; }
  const double* GetModelCube() const { return m_cube; }
  // The cube's largest half extent (an axis replaces an earlier one only when larger by 1e-5).
  double GetCubeHalfEdge() const;

 private:
  rwtklVector m_origin;
  rwtklVector m_normal;
  double m_halfSize = 0.0;
  rwtklVector m_points[4];
  double m_cube[6] = {0, 0, 0, 0, 0, 0};
};
