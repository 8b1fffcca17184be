// gaSurfaces: the three surfaces of a gap view, filled without GL: the reference facets in the
// colour band (alpha 1), the reference facets outside it (the reference opacity) and the compare
// facets (grey 200/255, the compare opacity).
//
// The band is read through gaBand: its limits, whether it is discrete and its colour of a value.
// The smooth colouring maps the area-weighted value of each vertex through a hue ramp over the
// band's limits (widened by the display tolerance when they coincide). Each facet is classified
// once by one predicate, which both counts and fills the surfaces, so a surface is filled exactly
// to its reserved size.
// Thread-safety: one thread; the bodies are only read.
#pragma once

#include <functional>

#include "gap/gaResults.h"
#include "gap/gaTriangleArray.h"

class rwtklColorMap;

struct gaBand {
  double minimum = 0.0;
  double maximum = 0.0;
  bool discrete = true;
  // The colour of the value (channels 0-1); false when the value lies in no interval.
  std::function<bool(double value, double* rgb)> colourFor;
};

// Grey of the compare part and of reference values without a colour.
constexpr double kGaGrey = 200.0 / 255.0;

struct gaSurfaceSet {
  gaTriangleArray inRange;
  gaTriangleArray outOfRange;
  gaTriangleArray compare;
};

void gaBuildCompareSurface(const gaBodyList& compare, double compareOpacity, gaTriangleArray* surface);

// Discrete band: one colour per facet, the band's colour of its value; a facet whose value the
// band does not colour goes grey onto the out-of-range surface.
void gaBuildReferenceBanded(const gaBodyList& reference, const gaBand& band, double referenceOpacity,
                            double tolerance, gaSurfaceSet* surfaces);

// Continuous band: a facet whose value lies strictly inside (minimum - tol, maximum + tol) goes
// onto the in-range surface; each vertex takes the map's colour of its weighted value, grey when
// the map has none.
void gaBuildReferenceSmooth(const gaBodyList& reference, const gaBand& band, double referenceOpacity,
                            double tolerance, const rwtklColorMap& map, gaSurfaceSet* surfaces);

// The weighted value of a vertex of the facet (corner 0..2): over the vertex' facets whose value
// exceeds -tol and lies within [lo - tol, hi + tol], the sum of value times area over the sum of
// the areas; 0 when none qualifies.
double gaWeightedVertexValue(const rwtklLibFacet* facet, int corner, double lo, double hi, double tolerance);

// The smooth map's range from the band's limits: widened by tol on both sides when they differ
// by less than tol.
void gaSmoothRange(double minimum, double maximum, double tolerance, double* lo, double* hi);

// Alpha of both reference surfaces and of the compare surface; nothing is rebuilt.
void gaSetOpacity(gaSurfaceSet* surfaces, double reference, double compare);

// The drawing order of the surfaces: in-range, out-of-range, compare when the reference is more
// opaque than the compare part; compare first otherwise.
void gaDrawOrder(const gaSurfaceSet& surfaces, double reference, double compare,
                 const gaTriangleArray* order[3]);
