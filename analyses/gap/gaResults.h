// gaResults: what the gap analysis reads off its reference bodies after a gap run, without any
// window or GL: the displayed values, the range, the area-weighted average, the facet lookup by
// id, the progress mapping of the run and the start of the colour band.
//
// A facet without a value (not computed, or left open by a cancel) carries a negative value; it
// counts in no range, average or band. Bodies may be null (skipped).
// Thread-safety: plain functions over the caller's bodies; one thread at a time per body list.
#pragma once

#include <vector>

class rwtklLibBody;
class rwtklLibFacet;

using gaBodyList = std::vector<rwtklLibBody*>;

// Every facet's value becomes its displayed value.
void gaApplyDisplayValues(const gaBodyList& bodies);

// Smallest and largest value of 0 or above; 1e9 and -1e9 when no facet has one.
void gaComputeRange(const gaBodyList& bodies, double* minimum, double* maximum);

// Area-weighted mean of the values above -tolerance; 0 without bodies or area.
double gaAverageValue(const gaBodyList& bodies, double tolerance);

// The first facet with the id, bodies and faces in order; null when there is none.
rwtklLibFacet* gaFindFacet(const gaBodyList& bodies, int id);

// Every facet of the bodies in body, face and facet order.
int gaFacetCount(const gaBodyList& bodies);
template <typename Visit>
void gaForEachFacet(const gaBodyList& bodies, Visit&& visit);

// The indicator position of the facet stage: the truncated percentage of facets done, times 100
// (the indicator's stage scale); 0 for a total of 0 or below, never above 10000.
int gaProgressPosition(int done, int total);

// The colour band's ends: the lower end is the minimum deviation; when that lies above the
// largest gap, both ends are it (a degenerate band, every facet outside it).
void gaBandRange(double minimumDeviation, double largest, double* lower, double* upper);

#include "gap/gaResults.inl"
