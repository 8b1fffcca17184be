// rwtklSession: one mesh model of the toolkit behind a handle (see rwtklInterface.h).
//
// Owns its bodies (rwtklLibBody, in the order they were added) and its result snapshots
// (rwtklReserveData, in the order they were stored); holds the progress callback and the unit
// scale (-1 until first computed, then a power of ten kept for the session's life).
// Created and used on the caller's thread; during the parallel face pass workers only read it.
#pragma once

#include "api/rwtklInterface.h"
#include "core/vdPtrArray.h"

class rwtklSession {
public:
  rwtklSession();
  ~rwtklSession();
  rwtklSession(const rwtklSession&) = delete;
  rwtklSession& operator=(const rwtklSession&) = delete;

  int GetBodyCount() const { return m_bodies.GetCount(); }
  // Null outside 0..count-1.
  rwtklLibBody* GetBody(int index) const;
  void AddBody(rwtklLibBody* body) { m_bodies.Add(body); }

  // The scale that brings the model's smallest extent into [10, 100) or its largest extent into
  // (100, 1000]; computed from the bodies present at the first call and kept afterwards.
  double ComputeUnitScale();
  double GetUnitScale() const { return m_unitScale; }

  vdPtrArray m_bodies;     // rwtklLibBody*, owned
  rwtklProgressCallback m_progress = nullptr;
  vdPtrArray m_snapshots;  // rwtklReserveData*, owned
  double m_unitScale = -1.0;
};

// The unit scale for a model box of the given extents (x, y, z).
double rwtklUnitScaleForExtents(double ex, double ey, double ez);

// Session behind a handle, or null.
inline rwtklSession* rwtklSessionOf(rwtklHandle h) { return h ? *h : nullptr; }
