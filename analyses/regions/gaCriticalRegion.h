// gaCriticalRegion: a critical region of the Gap Analysis: facets of the reference bodies,
// valued by their gap. It behaves as a thickness region (drawing, exchange record, colour).
#pragma once

#include "regions/tckCriticalRegion.h"

class gaCriticalRegion : public tckCriticalRegion {
 public:
  using tckCriticalRegion::tckCriticalRegion;
  vdAnalysisKind GetKind() const override { return vdKindGap; }
};
