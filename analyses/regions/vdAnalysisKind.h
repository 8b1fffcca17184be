// vdAnalysisKind: the analysis an object belongs to, where one class serves several analyses
// (region lists, colour bands, exchange blocks).
#pragma once

enum vdAnalysisKind : int {
  vdKindThickness = 0,   // Thickness Checker
  vdKindSection2D = 1,   // Section 2D (regions of section loop edges)
  vdKindSection3D = 2,   // Section Thickness (regions of section facets)
  vdKindGap = 3,         // Gap Analysis
};
