// vdReportEntry: one analysis the user added to a document's report.
//
// An entry keeps the user's title and remarks, three pictures (the add dialog's preview area, its
// colour legend, and the scaled view snapshot) and small records of ready-made texts collected
// from the active analysis when it was added: model, input parameters, results, probe, section
// plane, critical regions and, for the gap analysis, the two parts and their deviations. The report
// writer only places these texts later, so an entry shows the analysis as it was when added.
//
// Ownership: the entry owns its pictures and every record (absent records are null). Entries are
// owned by the document's vdReportEntryList. User-interface thread only.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "core/vdPtrArray.h"

struct vdReportSource;

struct vdReportModelInfo {
  QString modelName;
  QString versionText;
  QString unitText;
  uint8_t byResolution = 0;  // 1: the tessellation was given as a resolution percentage
  double resolution = 0.0;   // percent
  double step = 0.0;
  double sag = 0.0;
};

struct vdReportInputParams {
  QString analysisType;
  QString methodText;
  int ignoreEdges = 0;
  QString ignoreEdgesValue;
  QString pointValue;
  QString pointX, pointY, pointZ;
  uint8_t pointSelected = 0;
  // The probe spheres, one element per sphere in each list.
  vdDoubleArray sphereDiameters, sphereContactDistances, sphereCentreX, sphereCentreY, sphereCentreZ;
  QString settingsFile;
  QString intelligentMode;
};

struct vdReportCriticalParams {
  QString rangeText;
  QString areaText;
};

struct vdReportPlaneInfo {
  QString planeType;
  float points[3][3] = {};
  QString resolutionName;
  double offset = 0.0;
};

struct vdReportResults {
  QString minimum, maximum, average;
};

struct vdReportRegionInfo {
  QString name, minimum, maximum, area, comment;
};

struct vdReportRangeInfo {
  int intervalCount = 0;
  uint8_t outsideRange = 0;
  vdDoubleArray boundaries;   // lower bound of each interval, then the last upper bound
  vdDoubleArray percentages;  // per interval
};

struct vdReportGapInfo {
  QString referenceTitle, compareTitle, referenceVersion, compareVersion, unitText;
  double minimumDeviation = 0.0;
};

struct vdReportGapResults {
  QString minimum, maximum;
};

class vdReportEntry {
 public:
  // Takes the three pictures; every record starts absent.
  vdReportEntry(const QString& title, const QString& remarks, QImage previewImage, QImage colorBandImage,
                QImage modelImage);
  ~vdReportEntry();
  vdReportEntry(const vdReportEntry&) = delete;
  vdReportEntry& operator=(const vdReportEntry&) = delete;

  // Collects the records from the active analysis of the active document (called once, right
  // after construction, before the entry joins a list).
  void FillFromAnalysis();
  // The same from an explicit source (what FillFromAnalysis gathers from the application).
  void FillFrom(const vdReportSource& source);

  const QString& GetTitle() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }
  const QString& GetRemarks() const { return m_remarks; }
  void SetRemarks(const QString& remarks) { m_remarks = remarks; }
  const QImage& GetPreviewImage() const { return m_previewImage; }
  const QImage& GetColorBandImage() const { return m_colorBandImage; }
  const QImage& GetModelImage() const { return m_modelImage; }

  std::unique_ptr<vdReportModelInfo> modelInfo;
  std::unique_ptr<vdReportInputParams> inputParams;
  std::unique_ptr<vdReportCriticalParams> criticalParams;
  std::unique_ptr<vdReportPlaneInfo> planeInfo;
  std::unique_ptr<vdReportResults> results;
  std::unique_ptr<vdReportRegionInfo> regionInfo;
  std::unique_ptr<vdReportRangeInfo> rangeInfo;
  std::unique_ptr<vdReportGapInfo> gapInfo;
  std::unique_ptr<vdReportGapResults> gapResults;

 private:
  QString m_title;
  QString m_remarks;
  QImage m_previewImage;
  QImage m_colorBandImage;
  QImage m_modelImage;
};
