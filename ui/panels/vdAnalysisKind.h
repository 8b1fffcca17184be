// vdAnalysisKind: which analysis a colour band, a critical-region list or a critical-regions panel
// serves. The numbers are stable: they select the colour band the colour-band panel creates and
// are kept in stored results.
#pragma once

enum vdAnalysisKind : int {
  vdAnalysisThickness = 0,         // Thickness Checker (tckColorBand)
  vdAnalysisSection2D = 1,         // Section 2D
  vdAnalysisSectionThickness = 2,  // Section Thickness
  vdAnalysisGap = 3,               // Gap Analysis
};
