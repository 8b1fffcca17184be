// hvsProAnnoBuilder: makes the critical-thickness import's notes and parameters in one model.
//
// A "VDAnnotationDetails" element becomes a note named by its "Title" less its first "."
// ("Area.3" -> "Area3") with the text "<Thickness> <Units>[ (<Comment>)]", attached to the
// surface at its point (or, when no surface lies there, at the point projected onto the part)
// and placed 0.15 beyond the point on each axis, away from the middle of the part's outline. A
// "VDAnnotationSummary" becomes the note "T_min = a u,T_max = b u,T_avg = c u" named by its
// "Title", placed freely at (0.7, -0.3, -0.3). "PLM" gives the locked parameters "VD_ANALYSIS"
// (true), "VD_User" and "VD_Time" (its attributes, when present).
//
// Attribute values are read whole. Host calls only; single-threaded.
#pragma once

#include <string>

#include "ProHost.h"

class vdXMLNode;

class hvsProAnnoBuilder {
 public:
  // On the plug-in's model (none when there is no current model).
  hvsProAnnoBuilder();

  // 0, -25 without a model, PROHOST_BAD_INPUTS (-2) when the name is taken, PROHOST_NOT_FINITE
  // (-23) for a point that is not a number, else the failing host status.
  int CreateDetailNote(const vdXMLNode& node);
  // 0 on success and when the name is taken (the note is then dropped), else the host status.
  int CreateSummaryNote(const vdXMLNode& node);
  int CreateAnalysisParameter();
  int CreatePlmParameters(const vdXMLNode& node);
  // Moves the point onto the nearest surface of the part within 0.25; *selections (a host array,
  // the caller's) holds the geometry there. The host status.
  int ProjectPoint(double point[3], ProSelection** selections, int* count);

  // The whole attribute ("" when missing).
  static std::string Attribute(const vdXMLNode& node, const char* name);

 private:
  int CreateParameter(const wchar_t* name, const ProParamvalue& value);

  ProMdl m_model = nullptr;
};

// Reads the critical-thickness file and imports its elements into the current model. Throws
// std::runtime_error for a file that cannot be read and for an element the host refuses as
// corrupt (the caller shows "Currupt XML File"); the duplicate titles are always emptied.
void vdImportCriticalThicknessFile(const std::wstring& path);
