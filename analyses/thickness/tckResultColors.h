// tckResultColors: the result colours the Thickness Checker gives its display mesh when no
// colour-band panel does: the given colours over equal intervals from minimum to maximum (one
// interval when the range is empty). Pure function; values in model units, colours COLORREF.
#pragma once

#include <vector>

#include "common/vdColorRef.h"
#include "display/vdFacetColorBand.h"

vdFacetColorBand tckMakeResultBand(double minimum, double maximum, const std::vector<vdColorRef>& colors);
