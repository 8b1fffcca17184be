// What the report entry's collectors read, and the collectors themselves.
//
// vdReportSource holds the application's answers at the moment of adding (the active document's
// header and model name, the active tool with its per-document and per-view parts, the 3-D view's
// CAD name, the critical-regions mode and panel texts, the settings file, the display precision);
// vdReportGatherSource fills it from the running application. The collectors then read the
// analysis only through the tool, document and view parts' virtual operations, so tests give them
// plain fake parts.
//
// Number texts: the plain form is "%0.*f" with the display precision, the padded form "%4.*f".
#pragma once

#include <QString>

#include "document/vdModelHeader.h"

class pmMetaDoc;
class pmMetaTool;
class pmMetaView;
class vdReportEntry;

struct vdReportSource {
  vdModelHeader header;
  QString modelName;   // file name of the model without extension
  QString cadName;     // the active 3-D view's adapter name
  QString toolName;    // the active tool's name
  pmMetaTool* tool = nullptr;
  pmMetaDoc* toolDoc = nullptr;
  pmMetaView* toolView = nullptr;
  // The tool document's method dialog: its method choice (vdSelectMethodDlg::Method), -1 without one.
  int method = -1;
  bool contactDistance = false;
  bool criticalMode = false;
  bool hasCriticalPanel = false;
  QString criticalRangeText;
  QString criticalAreaText;
  QString settingsPath;       // the registry value "SettingsPath"
  QString intelligentModeText = QStringLiteral("OFF");  // "ON" or "OFF"
  int displayPrecision = 2;
};

// The running application's answers (active document, tool, view and panels).
vdReportSource vdReportGatherSource();

// The two number forms.
QString vdReportPlain(double value, int precision);
QString vdReportPadded(double value, int precision);

void vdReportCollectModelInfo(vdReportEntry* entry, const vdReportSource& source);
void vdReportCollectInputParams(vdReportEntry* entry, const vdReportSource& source);
void vdReportCollectCriticalParams(vdReportEntry* entry, const vdReportSource& source);
void vdReportCollectPlaneInfo(vdReportEntry* entry, const vdReportSource& source);
void vdReportCollectResults(vdReportEntry* entry, const vdReportSource& source);
void vdReportCollectRegionInfo(vdReportEntry* entry, const vdReportSource& source);
void vdReportCollectRangeInfo(vdReportEntry* entry, const vdReportSource& source);
void vdReportCollectGapInfo(vdReportEntry* entry, const vdReportSource& source);
void vdReportCollectGapResults(vdReportEntry* entry, const vdReportSource& source);

