// vdCriticalThicknessXml: the critical-thickness XML ("VDAnnotationData") that the Creo plug-in
// reads back into the part: one "VDAnnotationDetails" element per exported region, then for
// Creo models the "VDAnnotationSummary" of the whole analysis and the "PLM" element.
//
// Which rows are written: for the CAD system "Creo Parametric" (compared exactly) only regions
// whose status is "Relevant", and none while "Export Summary Only" is on; the summary and the
// PLM element (when tracking is enabled) follow whenever there is at least one row. For any
// other CAD system every row is written and nothing else. No rows: only the empty root.
// Numbers are "%4.*f" with the display precision (C locale); texts are escaped, and characters
// XML 1.0 cannot carry are dropped. A region without an extreme item lies at 0, 0, 0 with the
// normal 0, 0, 0.
//
// The caller (the critical-regions panel) supplies the rows in display order and every value
// that comes from the program's state, so the writer needs no widget, view or clock.
// The file is written to a temporary file beside the target and renamed over it when complete.
// User-interface thread only (it reads the regions).
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class vdCriticalRegion;
class vdXmlDoc;
class vdXmlNode;

inline constexpr const char* vdCadNameCreo = "Creo Parametric";

struct vdCriticalThicknessExportInputs {
  QString cadName;            // the active 3-D view's CAD-system name
  bool summaryOnly = false;   // "Export Summary Only" (control 1383)
  int precision = 2;          // display precision
  QString unit = QStringLiteral("mm");
  // Summary: result range and average of the active analysis.
  double minimum = 0.0;
  double maximum = 0.0;
  double average = 0.0;
  // PLM settings: "PLMTracking" is "Enable", "LogUserInfo" and "LogDateTime" are 1.
  bool plmTracking = false;
  bool logUserInfo = false;
  bool logDateTime = false;
  QString userName;           // vdGetUserName
  QString dateTime;           // vdFormatDateTime("English") at the time of the export
};

// Sets the ten attributes of one "VDAnnotationDetails" element from the region.
void vdWriteRegionDetails(vdXmlNode* element, vdCriticalRegion* region, const vdCriticalThicknessExportInputs& in);
// Appends "VDAnnotationSummary" and, when tracking is enabled, "PLM" to the root.
void vdWriteRegionSummary(vdXmlDoc& doc, vdXmlNode* root, const vdCriticalThicknessExportInputs& in);
// Builds the whole document from the rows (regions in display order).
void vdBuildCriticalThicknessXml(vdXmlDoc& doc, const std::vector<vdCriticalRegion*>& rows,
                                 const vdCriticalThicknessExportInputs& in);
// The bytes of that document.
QByteArray vdCriticalThicknessXmlBytes(const std::vector<vdCriticalRegion*>& rows,
                                       const vdCriticalThicknessExportInputs& in);
// Writes the document to the path. False when it cannot be written; *error then names the path
// and the reason, and an existing file there is left as it was.
bool vdWriteCriticalThicknessXml(const QString& path, const std::vector<vdCriticalRegion*>& rows,
                                 const vdCriticalThicknessExportInputs& in, QString* error);
