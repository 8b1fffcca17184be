/*
 * Fills the sections of a report entry from a vdReportSource, one function per section. Each
 * function builds a new section object, fills it from the source's own values or from its tool,
 * document, view or panels, and moves it into the entry as the last step, so a section is replaced
 * as a whole. No function reads what another has stored in the entry. Where a needed panel or the
 * critical mode is missing, the entry is left as it was; where only the document is missing, the
 * result sections are still made, from zeros.
 */
#include "report/vdReportCollect.h"

#include <QFileInfo>

#include "core/rwtklVector.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "report/vdReportEntry.h"
#include "vdStrings.h"

// No minimum width: 3.14159 at precision 2 gives "3.14".
QString vdReportPlain(double value, int precision) { return QString::asprintf("%0.*f", precision, value); }

// At least four characters, filled with blanks on the left: 5 at precision 0 gives "   5", while
// 12.5 at precision 2 gives "12.50" with no blank.
QString vdReportPadded(double value, int precision) { return QString::asprintf("%4.*f", precision, value); }

void vdReportCollectModelInfo(vdReportEntry* entry, const vdReportSource& source) {
  auto info = std::make_unique<vdReportModelInfo>();
  info->modelName = source.modelName;
  const QString version = QString::fromStdString(source.header.GetCadVersion());
  QString cadName = source.cadName;
  // Two version texts replace the source's program name; with any other version, such as "2.0",
  // source.cadName stands.
  if (version.compare(QLatin1String("5.0"), Qt::CaseInsensitive) == 0) cadName = QStringLiteral("Creo Elements/Pro");
  else if (version.compare(QLatin1String("1.0"), Qt::CaseInsensitive) == 0) cadName = QStringLiteral("Creo Parametric");
  info->versionText = cadName + u' ' + version + QStringLiteral(", ") + vdLoadString(57344) + u' ' +
                      QStringLiteral("2.5 SP1");
  info->unitText = QString::fromStdString(source.header.GetUnit());
  info->byResolution = source.header.GetMode();
  info->resolution = source.header.GetResolution();
  info->step = source.header.GetStep();
  info->sag = source.header.GetSag();
  entry->modelInfo = std::move(info);
}

void vdReportCollectInputParams(vdReportEntry* entry, const vdReportSource& source) {
  auto in = std::make_unique<vdReportInputParams>();
  // A tool name that matches none of the three leaves analysisType as the new section has it.
  if (source.toolName == QLatin1String("Thickness Checker")) in->analysisType = vdLoadString(61493);
  else if (source.toolName == QLatin1String("Section 2D")) in->analysisType = vdLoadString(61494);
  else if (source.toolName == QLatin1String("Section Thickness")) in->analysisType = vdLoadString(61495);

  const int precision = source.displayPrecision;
  // Zeros to start with, so that without a tool view the point texts below are still formatted, as
  // "0.00" at precision 2.
  rwtklVector point(0.0, 0.0, 0.0);
  double value = 0.0, secondValue = 0.0;
  const bool probed = source.toolView && source.toolView->GetRegionValues(&point, &value, &secondValue);
  if (probed) {
    in->pointSelected = 1;
    // The sphere data are asked for only after a successful probe and only for this method;
    // otherwise those fields stay as constructed.
    if (source.method == 1 /* sphere */)
      source.toolView->GetProbeSpheres(&in->sphereDiameters, &in->sphereContactDistances, &in->sphereCentreX,
                                       &in->sphereCentreY, &in->sphereCentreZ);
  }
  switch (source.method) {
    case 0: in->methodText = vdLoadString(61496); break;
    // This method has two names, and the contact distance setting picks one.
    case 1: in->methodText = vdLoadString(source.contactDistance ? 155 : 156); break;
    case 2: in->methodText = vdLoadString(61498); break;
    default: break;
  }
  in->pointValue = vdReportPlain(value, precision);
  in->pointX = vdReportPadded(point.x, precision);
  in->pointY = vdReportPadded(point.y, precision);
  in->pointZ = vdReportPadded(point.z, precision);
  if (source.toolDoc) {
    in->ignoreEdges = source.toolDoc->GetIgnoreEdges();
    in->ignoreEdgesValue = vdReportPadded(source.toolDoc->GetIgnoreEdgesValue(), precision);
  }
  // Only the file name goes into the report, without its folder; an empty path gives an empty
  // name.
  in->settingsFile = QFileInfo(source.settingsPath).fileName();
  in->intelligentMode = source.intelligentModeText;
  entry->inputParams = std::move(in);
}

void vdReportCollectCriticalParams(vdReportEntry* entry, const vdReportSource& source) {
  // Outside critical mode no section is made. In critical mode without its panel the section
  // exists with its texts unset, so a reader of the entry can tell the two cases apart.
  if (!source.criticalMode) return;
  auto critical = std::make_unique<vdReportCriticalParams>();
  if (source.hasCriticalPanel) {
    critical->rangeText = source.criticalRangeText;
    critical->areaText = source.criticalAreaText;
  }
  entry->criticalParams = std::move(critical);
}

void vdReportCollectPlaneInfo(vdReportEntry* entry, const vdReportSource& source) {
  // The panel is reached through the tool document, so a missing document and a missing panel end
  // the same way.
  vdIPanelDlgSectionPlane* panel = source.toolDoc ? source.toolDoc->GetSectionPlanePanel() : nullptr;
  if (!panel) return;
  auto plane = std::make_unique<vdReportPlaneInfo>();
  panel->GetPlaneTypeText(&plane->planeType);
  double p[3][3] = {};
  panel->GetThreePoints(p[0], p[1], p[2]);
  // The panel delivers doubles and the section receives them narrowed to float, so digits beyond
  // float precision are lost here.
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) plane->points[i][k] = float(p[i][k]);
  panel->GetResolutionName(&plane->resolutionName);
  float offset = 0.0f;
  panel->GetOffset(&offset);
  plane->offset = offset;
  entry->planeInfo = std::move(plane);
}

void vdReportCollectResults(vdReportEntry* entry, const vdReportSource& source) {
  auto results = std::make_unique<vdReportResults>();
  // These values stand when there is no tool document, and the texts are then formatted zeros.
  double minimum = 0.0, maximum = 0.0, average = 0.0;
  if (source.toolDoc) {
    source.toolDoc->GetResultRange(&minimum, &maximum);
    average = source.toolDoc->GetAverageValue();
  }
  results->minimum = vdReportPlain(minimum, source.displayPrecision);
  results->maximum = vdReportPlain(maximum, source.displayPrecision);
  results->average = vdReportPlain(average, source.displayPrecision);
  entry->results = std::move(results);
}

void vdReportCollectRangeInfo(vdReportEntry* entry, const vdReportSource& source) {
  vdIPanelDlgColorBand* panel = source.toolDoc ? source.toolDoc->GetColorBandPanel() : nullptr;
  if (!panel) return;
  auto range = std::make_unique<vdReportRangeInfo>();
  range->intervalCount = panel->GetIntervalCount();
  range->outsideRange = source.toolDoc->GetShowOutOfRange() ? 1 : 0;
  const double total = panel->GetTotal();
  // Declared outside the loop because the upper end of the last interval is still needed after it.
  double lower = 0.0, upper = 0.0;
  for (int i = 0; i < range->intervalCount; ++i) {
    panel->GetInterval(i, &lower, &upper);
    // Only the lower end is stored, which relies on each interval starting where the one before it
    // ends: 0..1, 1..2 and 2..3 give 0, 1, 2 and, after the loop, 3.
    range->boundaries.Add(lower);
    // A value of 5 in a total of 20 gives 25 percent; a total of 0 gives 0 instead of a division
    // by zero.
    range->percentages.Add(total > 0.0 ? panel->GetIntervalValue(i) * 100.0 / total : 0.0);
  }
  // Closes the list, so n intervals have n + 1 boundaries; with no intervals upper was never
  // filled and both lists stay empty.
  if (range->intervalCount > 0) range->boundaries.Add(upper);
  entry->rangeInfo = std::move(range);
}

namespace {
// Looks only at what follows the last dot, ignoring case: "part.STL" gives "-", while "part.prt"
// or a title without a dot gives an empty text.
QString GapVersionText(const QString& title) {
  const int dot = title.lastIndexOf(u'.');
  if (dot >= 0 && title.mid(dot + 1).compare(QLatin1String("stl"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("-");
  return QString();
}
}  // namespace

void vdReportCollectGapInfo(vdReportEntry* entry, const vdReportSource& source) {
  auto gap = std::make_unique<vdReportGapInfo>();
  if (source.tool) {
    source.tool->GetReferenceTitle(&gap->referenceTitle);
    source.tool->GetCompareTitle(&gap->compareTitle);
  }
  // The version texts are derived from the titles, so the titles must have been fetched before
  // this.
  gap->referenceVersion = GapVersionText(gap->referenceTitle);
  gap->compareVersion = GapVersionText(gap->compareTitle);
  if (source.toolDoc) source.toolDoc->GetMinimumDeviation(&gap->minimumDeviation);
  // The unit is a loaded string here, not the model header's unit as in vdReportCollectModelInfo.
  gap->unitText = vdLoadString(61450);
  entry->gapInfo = std::move(gap);
}

// Works like vdReportCollectResults but stores no average.
void vdReportCollectGapResults(vdReportEntry* entry, const vdReportSource& source) {
  auto results = std::make_unique<vdReportGapResults>();
  double minimum = 0.0, maximum = 0.0;
  if (source.toolDoc) source.toolDoc->GetResultRange(&minimum, &maximum);
  results->minimum = vdReportPlain(minimum, source.displayPrecision);
  results->maximum = vdReportPlain(maximum, source.displayPrecision);
  entry->gapResults = std::move(results);
}
