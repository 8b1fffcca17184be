// The report text: one line holding the declaration, the stylesheet instruction and one
// "analysis" element per entry, built by formatting from the entries' ready-made texts.
//
// Every text taken from an entry (titles, remarks, names, comments, numbers) is escaped once
// ("&", "<", ">", quotes), and characters XML 1.0 cannot carry are dropped, so no entry can break
// the document or add elements. The text is a QString; vdReportEncodeLatin1 turns it into the
// ISO-8859-1 bytes the declaration names (characters beyond U+00FF as numeric references).
//
// Building the text also writes the entries' pictures (vdReportImageFiles) into the folder.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class vdReportEntry;
struct vdReportModelInfo;
struct vdReportInputParams;
struct vdReportCriticalParams;
struct vdReportPlaneInfo;
struct vdReportResults;
struct vdReportRegionInfo;
struct vdReportRangeInfo;
struct vdReportGapInfo;
struct vdReportGapResults;

// What one publish writes with: the folder, who and when, the display precision and unit name.
struct vdReportWriteContext {
  QString folder;         // the report folder (no trailing "/")
  QString userName;       // created_by
  QString dateText;       // created_on
  int displayPrecision = 2;
  QString modelUnitName;  // step and sag units
  QStringList usedStems;  // picture stems already given out in this publish
};

// The context from the running program (login name, today in the English form, display
// precision, the active model's unit name).
vdReportWriteContext vdReportDefaultContext(const QString& folder);

// The three pictures of one entry with their paths in the folder (the preview is not written).
struct vdReportImageFiles {
  QString previewPath, modelPath, colorBandPath;
  QString modelFile, colorBandFile;  // file names without folder, as the text names them
};
// Paths for the entry's title: the title's stem ("/", "\" and control characters made "_"),
// made unique within the context's publish by "_2", "_3", ...; the stem is remembered.
vdReportImageFiles vdReportMakeImageFiles(const QString& title, vdReportWriteContext* context);

// Escapes "&", "<", ">", '"' and "'" and drops characters XML 1.0 cannot carry.
QString vdReportEscape(const QString& text);
// ISO-8859-1 bytes: characters up to U+00FF as themselves, others as "&#N;".
QByteArray vdReportEncodeLatin1(const QString& text);

QString vdReportBuildXml(const std::vector<vdReportEntry*>& entries, vdReportWriteContext* context);
QString vdReportAnalysisXml(const vdReportEntry& entry, vdReportWriteContext* context);
QString vdReportGapAnalysisXml(const vdReportEntry& entry, vdReportWriteContext* context);

QString vdReportCreatedXml(const vdReportWriteContext& context);
QString vdReportInputXml(const vdReportModelInfo* model, const vdReportInputParams* input,
                         const vdReportCriticalParams* critical, const vdReportPlaneInfo* plane,
                         const vdReportWriteContext& context);
QString vdReportResultsXml(const vdReportResults* results, const vdReportModelInfo* model);
QString vdReportPointSelectionXml(const vdReportInputParams* input, const vdReportPlaneInfo* plane,
                                  const vdReportWriteContext& context);
QString vdReportRegionXml(const vdReportRegionInfo* region, const vdReportCriticalParams* critical);
// Writes the model picture, and the colour-band picture unless the entry has critical parameters.
QString vdReportViewXml(const vdReportEntry& entry, const vdReportImageFiles& files);
QString vdReportGapInputXml(const vdReportGapInfo* gap, const vdReportCriticalParams* critical,
                            const vdReportWriteContext& context);
QString vdReportGapResultsXml(const vdReportGapResults* results, const vdReportGapInfo* gap);
