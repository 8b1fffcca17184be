/*
 * Turns facets and their values into coloured triangles with an alpha each. The reference part is
 * built in one of two ways, with one colour per facet for a discrete band or colours blended
 * across vertices for a continuous one, and both make a counting pass before the filling pass.
 * Opacity and drawing order can then change without another build.
 */
#include "gap/gaSurfaces.h"

#include <cstddef>
#include <vector>

#include "core/rwtklColorMap.h"
#include "mesh/rwtklLibVertex.h"

namespace {

void Corners(const rwtklLibFacet* f, double p[3][3]) {
  rwtklLibVertex* const* v = f->GetVertices();
  for (int i = 0; i < 3; ++i) v[i]->GetPosition(p[i]);
}

// The facet's single normal and colour go to all three corners, which gives a flat look without
// blending.
void AddFlat(gaTriangleArray* surface, const rwtklLibFacet* f, const double* rgba) {
  double p[3][3], n[3];
  Corners(f, p);
  f->GetNormal(n);
  const double* pos[3] = {p[0], p[1], p[2]};
  const double* nor[3] = {n, n, n};
  const double* col[3] = {rgba, rgba, rgba};
  surface->AddTriangle(pos, nor, col);
}

}  // namespace

void gaBuildCompareSurface(const gaBodyList& compare, double compareOpacity, gaTriangleArray* surface) {
  surface->Reserve(gaFacetCount(compare));
  const double grey[4] = {kGaGrey, kGaGrey, kGaGrey, compareOpacity};
  gaForEachFacet(compare, [&](rwtklLibFacet* f) { AddFlat(surface, f, grey); });
}

void gaBuildReferenceBanded(const gaBodyList& reference, const gaBand& band, double referenceOpacity,
                            double /*tolerance*/, gaSurfaceSet* surfaces) {
  // One classification per facet, kept for the fill.
  std::vector<unsigned char> inside;
  // Three channels per facet in visiting order, so facet i starts at i * 3.
  std::vector<double> colours;
  int in = 0;
  gaForEachFacet(reference, [&](rwtklLibFacet* f) {
    double rgb[3] = {kGaGrey, kGaGrey, kGaGrey};
    // Without a colour function no facet is found, and the whole reference part goes grey onto the
    // out-of-range surface.
    const bool found = band.colourFor && band.colourFor(f->GetValue(), rgb);
    // The colour function may have written channels even though it found no interval, so grey is
    // set again.
    if (!found) rgb[0] = rgb[1] = rgb[2] = kGaGrey;
    inside.push_back(found ? 1 : 0);
    colours.insert(colours.end(), rgb, rgb + 3);
    in += found ? 1 : 0;
  });
  surfaces->inRange.Reserve(in);
  surfaces->outOfRange.Reserve(static_cast<int>(inside.size()) - in);
  // The second pass must visit the same facets in the same order as the first, since this counter
  // is the only link to the stored classes and colours.
  std::size_t i = 0;
  gaForEachFacet(reference, [&](rwtklLibFacet* f) {
    const double rgba[4] = {colours[i * 3], colours[i * 3 + 1], colours[i * 3 + 2],
                            inside[i] ? 1.0 : referenceOpacity};
    AddFlat(inside[i] ? &surfaces->inRange : &surfaces->outOfRange, f, rgba);
    ++i;
  });
}

// With limits 0 to 1 and a tolerance of 0.01, neighbours of value 0.2 on area 1 and 0.6 on area 3
// give 2.0 / 4 = 0.5; a third of value 5 is left out, so it does not pull the colour.
double gaWeightedVertexValue(const rwtklLibFacet* facet, int corner, double lo, double hi, double tolerance) {
  const rwtklLibVertex* v = facet->GetVertices()[corner];
  double sum = 0.0, area = 0.0;
  for (int k = 0; k < v->GetFacetCount(); ++k) {
    rwtklLibFacet* f = v->GetFacet(k);
    if (!f) continue;
    const double value = f->GetValue();
    if (!(value > -tolerance) || value < lo - tolerance || value > hi + tolerance) continue;
    const double a = f->GetArea();
    sum += value * a;
    area += a;
  }
  return area > 0.0 ? sum / area : 0.0;
}

// Limits of 0.5 and 0.5 with a tolerance of 0.01 become 0.49 and 0.51, so the map does not get a
// range of zero width. A difference of exactly the tolerance is left as it is.
void gaSmoothRange(double minimum, double maximum, double tolerance, double* lo, double* hi) {
  if (maximum - minimum < tolerance) {
    *lo = minimum - tolerance;
    *hi = maximum + tolerance;
  } else {
    *lo = minimum;
    *hi = maximum;
  }
}

void gaBuildReferenceSmooth(const gaBodyList& reference, const gaBand& band, double referenceOpacity,
                            double tolerance, const rwtklColorMap& map, gaSurfaceSet* surfaces) {
  // Both passes use this one test; if they differed, the reserved counts would no longer match the
  // triangles added.
  auto inBand = [&](const rwtklLibFacet* f) {
    const double v = const_cast<rwtklLibFacet*>(f)->GetValue();
    return v > band.minimum - tolerance && v < band.maximum + tolerance;
  };
  int in = 0, total = 0;
  gaForEachFacet(reference, [&](rwtklLibFacet* f) {
    ++total;
    if (inBand(f)) ++in;
  });
  surfaces->inRange.Reserve(in);
  surfaces->outOfRange.Reserve(total - in);
  double lo = 0.0, hi = 0.0;
  // Vertex values are filtered by the map's range, not the band's. The two can differ, as after a
  // reload, when the map spans all results while the band still decides the surface and alpha.
  map.GetValueRange(&lo, &hi);
  gaForEachFacet(reference, [&](rwtklLibFacet* f) {
    const bool inside = inBand(f);
    const double alpha = inside ? 1.0 : referenceOpacity;
    double p[3][3], n[3], c[3][4];
    Corners(f, p);
    f->GetNormal(n);
    for (int k = 0; k < 3; ++k) {
      // Corners of one facet can get different colours, and a corner with no qualifying neighbour
      // is coloured as value 0.
      const double w = gaWeightedVertexValue(f, k, lo, hi, tolerance);
      double r, g, b;
      if (map.GetColor(w, &r, &g, &b)) {
        c[k][0] = r / 255.0;
        c[k][1] = g / 255.0;
        c[k][2] = b / 255.0;
      } else {
        c[k][0] = c[k][1] = c[k][2] = kGaGrey;
      }
      c[k][3] = alpha;
    }
    const double* pos[3] = {p[0], p[1], p[2]};
    const double* nor[3] = {n, n, n};
    const double* col[3] = {c[0], c[1], c[2]};
    (inside ? surfaces->inRange : surfaces->outOfRange).AddTriangle(pos, nor, col);
  });
}

// The in-range surface also takes the reference opacity here, replacing the alpha of 1 it was
// built with until the next build.
void gaSetOpacity(gaSurfaceSet* surfaces, double reference, double compare) {
  surfaces->inRange.SetAlpha(reference);
  surfaces->outOfRange.SetAlpha(reference);
  surfaces->compare.SetAlpha(compare);
}

void gaDrawOrder(const gaSurfaceSet& s, double reference, double compare, const gaTriangleArray* order[3]) {
  if (reference > compare) {
    order[0] = &s.inRange;
    order[1] = &s.outOfRange;
    order[2] = &s.compare;
  } else {
    order[0] = &s.compare;
    order[1] = &s.inRange;
    order[2] = &s.outOfRange;
  }
}
