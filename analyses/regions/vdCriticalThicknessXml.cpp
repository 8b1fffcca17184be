/*
 * Builds the XML tree in memory, turns it into bytes and only then hands them to the file writer,
 * so a file is never begun from a half-built document. The builder walks the rows once, adding a
 * details element for each exported region and, for Creo, closing with the summary on the last
 * row. Regions are borrowed for the length of the call. Numbers pass through one helper, which
 * gives them the same precision.
 */
#include "regions/vdCriticalThicknessXml.h"

#include <memory>

#include "common/vdUtils.h"
#include "common/vdXmlDoc.h"
#include "regions/vdCriticalRegion.h"
#include "vdTempFolder.h"

namespace {

QString Number(double value, const vdCriticalThicknessExportInputs& in) { return vdFormatNumber(value, in.precision); }

}  // namespace

// The region must not be null; the builder tests that before calling.
void vdWriteRegionDetails(vdXmlNode* element, vdCriticalRegion* region, const vdCriticalThicknessExportInputs& in) {
  // GetLocation leaves its outputs alone without an extreme item: start from zero.
  double point[3] = {0.0, 0.0, 0.0};
  double normal[3] = {0.0, 0.0, 0.0};
  region->GetLocation(point, normal);
  vdXmlSetAttribute(element, QStringLiteral("Title"), QString::fromStdString(region->GetName()));
  vdXmlSetAttribute(element, QStringLiteral("CoordX"), Number(point[0], in));
  vdXmlSetAttribute(element, QStringLiteral("CoordY"), Number(point[1], in));
  vdXmlSetAttribute(element, QStringLiteral("CoordZ"), Number(point[2], in));
  vdXmlSetAttribute(element, QStringLiteral("NormX"), Number(normal[0], in));
  vdXmlSetAttribute(element, QStringLiteral("NormY"), Number(normal[1], in));
  vdXmlSetAttribute(element, QStringLiteral("NormZ"), Number(normal[2], in));
  // The region's extreme value goes out under this name, whichever end of the range it stands for.
  vdXmlSetAttribute(element, QStringLiteral("Thickness"), Number(region->GetExtremeValue(), in));
  vdXmlSetAttribute(element, QStringLiteral("Units"), in.unit);
  vdXmlSetAttribute(element, QStringLiteral("Comment"), QString::fromStdString(region->GetComment()));
}

void vdWriteRegionSummary(vdXmlDoc& doc, vdXmlNode* root, const vdCriticalThicknessExportInputs& in) {
  // This node object is deleted on return, before the document is turned into bytes, so the tree
  // must not depend on it living on.
  std::unique_ptr<vdXmlNode> summary(doc.CreateElement(QStringLiteral("VDAnnotationSummary")));
  vdXmlAppendChild(root, summary.get());
  vdXmlSetAttribute(summary.get(), QStringLiteral("Title"), QStringLiteral("summary"));
  vdXmlSetAttribute(summary.get(), QStringLiteral("T_min"), Number(in.minimum, in));
  vdXmlSetAttribute(summary.get(), QStringLiteral("T_max"), Number(in.maximum, in));
  vdXmlSetAttribute(summary.get(), QStringLiteral("T_avg"), Number(in.average, in));
  vdXmlSetAttribute(summary.get(), QStringLiteral("Units"), in.unit);
  // With tracking on but both log settings off, the PLM element is still written, without
  // attributes.
  if (!in.plmTracking) return;
  std::unique_ptr<vdXmlNode> plm(doc.CreateElement(QStringLiteral("PLM")));
  vdXmlAppendChild(root, plm.get());
  if (in.logUserInfo) vdXmlSetAttribute(plm.get(), QStringLiteral("VD_User"), in.userName);
  if (in.logDateTime) vdXmlSetAttribute(plm.get(), QStringLiteral("VD_Time"), in.dateTime);
}

void vdBuildCriticalThicknessXml(vdXmlDoc& doc, const std::vector<vdCriticalRegion*>& rows,
                                 const vdCriticalThicknessExportInputs& in) {
  std::unique_ptr<vdXmlNode> root(doc.CreateElement(QStringLiteral("VDAnnotationData")));
  doc.AppendChild(root.get());
  const bool creo = in.cadName == QLatin1String(vdCadNameCreo);
  const std::string relevant = vdGetRegionStatusText(vdRegionStatusIdRelevant);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    vdCriticalRegion* region = rows[i];
    // Other CAD systems skip the status and summary-only tests altogether. For Creo the null test
    // has to stand before GetStatus.
    if (!creo || (region && region->GetStatus() == relevant && !in.summaryOnly)) {
      // Needed for other CAD systems, where the condition above is true without looking at the
      // pointer. A null row writes nothing but still counts as a row.
      if (region) {
        std::unique_ptr<vdXmlNode> details(doc.CreateElement(QStringLiteral("VDAnnotationDetails")));
        vdXmlAppendChild(root.get(), details.get());
        vdWriteRegionDetails(details.get(), region, in);
      }
    }
    // Tested outside the export condition, so the summary follows even if the last row was
    // filtered out or null. Of three rows it comes at i = 2; with no rows the loop never gets
    // here.
    if (creo && i + 1 == rows.size()) vdWriteRegionSummary(doc, root.get(), in);
  }
}

QByteArray vdCriticalThicknessXmlBytes(const std::vector<vdCriticalRegion*>& rows,
                                       const vdCriticalThicknessExportInputs& in) {
  vdXmlDoc doc;
  vdBuildCriticalThicknessXml(doc, rows, in);
  return doc.ToBytes();
}

bool vdWriteCriticalThicknessXml(const QString& path, const std::vector<vdCriticalRegion*>& rows,
                                 const vdCriticalThicknessExportInputs& in, QString* error) {
  // The document's own writer: a temporary file beside the target, renamed over it when complete.
  QString why;
  if (vdWriteFileReplacing(path, vdCriticalThicknessXmlBytes(rows, in), &why)) return true;
  // Both texts are filled in by one arg call, so a "%2" inside the path is not taken for a
  // placeholder.
  if (error) *error = QStringLiteral("Could not write %1: %2").arg(path, why);
  return false;
}
