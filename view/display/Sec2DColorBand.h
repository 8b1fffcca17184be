// Sec2DColorBand: the colour band of the Section 2D analysis. The loop edges are coloured by the
// analysis itself, so the band keeps every answer of the base band: it takes no change of the
// interval count, measures no band lengths and its total is 0.
//
// Created and deleted by the colour-band panel. User-interface thread only.
#pragma once

#include "display/vdColorBand.h"

class Sec2DColorBand : public vdColorBand {};
