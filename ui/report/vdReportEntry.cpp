/*
 * Turns a snapshot of the application's state into the entry's records by running one of two fixed
 * sets of collectors, chosen by tool name. FillFromAnalysis only gathers that snapshot and hands
 * it to FillFrom, which does the work.
 */
#include "report/vdReportEntry.h"

#include "report/vdReportCollect.h"

vdReportEntry::vdReportEntry(const QString& title, const QString& remarks, QImage previewImage,
                             QImage colorBandImage, QImage modelImage)
    : m_title(title),
      m_remarks(remarks),
      m_previewImage(std::move(previewImage)),
      m_colorBandImage(std::move(colorBandImage)),
      m_modelImage(std::move(modelImage)) {}

vdReportEntry::~vdReportEntry() = default;

void vdReportEntry::FillFromAnalysis() { FillFrom(vdReportGatherSource()); }

void vdReportEntry::FillFrom(const vdReportSource& source) {
  // This is an exact text match, so the tool must keep reporting this spelling. vdReportBuildXml
  // later chooses its branch by gapInfo, not by this name.
  if (source.toolName != QLatin1String("Gap Analysis ...")) {
    vdReportCollectModelInfo(this, source);
    vdReportCollectInputParams(this, source);
    vdReportCollectCriticalParams(this, source);
    vdReportCollectPlaneInfo(this, source);
    vdReportCollectResults(this, source);
  } else {
    vdReportCollectGapInfo(this, source);
    vdReportCollectCriticalParams(this, source);
    vdReportCollectGapResults(this, source);
  }
  vdReportCollectRegionInfo(this, source);
  vdReportCollectRangeInfo(this, source);
}
