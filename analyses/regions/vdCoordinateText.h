// vdCoordinateText: the point the user types for "Thickness At Coordinates": "x, y, z".
//
// The text is split at ","; empty pieces are skipped. There must be exactly three pieces, and
// each, without its surrounding blanks, must be one whole finite decimal number (C locale: an
// optional sign, digits with an optional point, an optional exponent). Anything else gives no
// point, so no thickness is looked up for a point the user did not type.
// Pure function; thread-safe.
#pragma once

#include <string>

bool vdParseCoordinateText(const std::string& text, double* xyz);
