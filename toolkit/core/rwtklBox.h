// Axis-aligned box helpers.
//
// A box is six doubles: xmin, ymin, zmin, xmax, ymax, zmax. An empty box (mins 1e9, maxes -1e9)
// is set up by its owner; nothing here tests for emptiness. Pure functions, thread-safe.
#pragma once

class rwtklEntity;

// min - 1e-5 < p < max + 1e-5 on all three axes (strict).
bool rwtklPointInBox(const double* p, const double* box);
// Per axis the smaller min and the larger max; out may be a or b.
void rwtklBoxUnion(const double* a, const double* b, double* out);
// Union of the entities' boxes (rwtklEntity::GetBox); count must be at least 1.
void rwtklBoxOfEntities(rwtklEntity* const* entities, int count, double* out);
// Surface area 2 (dx dy + dy dz + dz dx).
double rwtklBoxArea(const double* box);
// Touching boxes overlap; no tolerance.
bool rwtklBoxesOverlap(const double* a, const double* b);
// Min and max of n values; for n of 1 or less both are the first value.
void rwtklMinMax(int n, const double* values, double* outMin, double* outMax);
// Box of the three points.
void rwtklTriangleBox(const double* a, const double* b, const double* c, double* out);
