// The clean-up step of the plane slicing (rwtklKdTreeGrid::SlicePlane), on its own for callers
// that build section loops themselves.
#pragma once

class rwtklLoopList;

// Joins open loops end to nearest end (at most 20 passes), drops the smaller of two loops that
// share a point, loops of fewer than 3 points and straight loops, removes points closer than
// 5e-5 to their predecessor and the tips of back-and-forth spikes. n is the plane normal; loops
// taken out are deleted.
void rwtklCleanUpSectionLoops(rwtklLoopList* loops, const double* n);
