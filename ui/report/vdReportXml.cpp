/*
 * Builds the report text from the entries by joining small XML fragments, one function per
 * fragment. vdReportBuildXml walks the entries and sends each to the gap or the thickness variant,
 * which collects its fragments and wraps them in an "analysis" element. All entries of a publish
 * share one context: the fragments read the user, date, precision and unit from it, while
 * vdReportMakeImageFiles adds to its list of used picture stems. The folder must therefore exist
 * before the build starts, and vdReportEncodeLatin1 runs on the finished text.
 */
#include "report/vdReportXml.h"

#include "common/vdUtils.h"
#include "report/vdReportBitmap.h"
#include "report/vdReportEntry.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

namespace {

QString E(const QString& text) { return vdReportEscape(text); }

// "<name>" + escaped value + "</name>".
QString Tag(const char* name, const QString& value) {
  // Only the value is escaped, so the name must be a literal that is already valid XML. Pass plain
  // text, not markup: a value "A<B" under "version" becomes <version>A&lt;B</version>, and nested
  // elements given as the value would turn into visible text.
  const QString n = QLatin1String(name);
  return u'<' + n + u'>' + E(value) + QStringLiteral("</") + n + u'>';
}

QString Num(double value, int precision) { return QString::asprintf("%0.*f", precision, value); }
// Gives six decimals whatever the display precision is: 2.5 becomes "2.500000".
QString Fixed(double value) { return QString::asprintf("%f", value); }

// Methods are told apart by their displayed text, so methodText must match what the string table
// returns now, character for character.
bool IsSphereMethod(const QString& method) { return method == vdLoadString(155) || method == vdLoadString(156); }

// Tab, line feed and carriage return are the only characters below 0x20 let through; the gap after
// 0xD7FF leaves out the surrogates, and U+FFFE and U+FFFF are left out too.
bool IsXmlChar(uint c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Replaces one character by one, so "Rib 1/2" becomes "Rib 1_2" and cannot name a subfolder.
// Different titles can end up with the same stem; vdReportMakeImageFiles sorts that out.
QString Stem(const QString& title) {
  QString stem;
  stem.reserve(title.size());
  for (QChar c : title) stem += (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) ? u'_' : c;
  return stem;
}

// The two pieces every thickness range and area text get.
QString CriticalPieces(const vdReportCriticalParams* critical, const QString& unit) {
  // Null parameters mean no critical analysis, and both elements are then left out. Otherwise the
  // unit follows the range text only: "1 - 3" with unit "mm" gives "1 - 3 mm", while the area text
  // gets just a trailing space.
  if (!critical) return QString();
  return QStringLiteral("<thickness_range>") + E(critical->rangeText) + u' ' + E(unit) +
         QStringLiteral("</thickness_range>") + QStringLiteral("<areas_greater_than>") + E(critical->areaText) +
         QStringLiteral(" </areas_greater_than>");
}

}  // namespace

// Works on whole code points, so a character stored as a surrogate pair is tested and copied as
// one. Apply it exactly once: a second pass would turn "&lt;" into "&amp;lt;".
QString vdReportEscape(const QString& text) {
  QString out;
  out.reserve(text.size());
  const QList<uint> codes = text.toUcs4();
  for (uint c : codes) {
    if (!IsXmlChar(c)) continue;  // lone surrogates come out of toUcs4 as U+FFFD, which is kept
    switch (c) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&apos;"); break;
      default: out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    }
  }
  return out;
}

// Must run after escaping, because the "&" it writes for a reference has to stay as it is. For
// example U+00E9 becomes the single byte E9, and U+20AC becomes "&#8364;".
QByteArray vdReportEncodeLatin1(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  const QList<uint> codes = text.toUcs4();
  for (uint c : codes) {
    if (c <= 0xFF) bytes += char(c);
    else bytes += "&#" + QByteArray::number(c) + ';';
  }
  return bytes;
}

// User, date, precision and unit are read once here, so every entry of the publish shows the same
// values.
vdReportWriteContext vdReportDefaultContext(const QString& folder) {
  vdReportWriteContext context;
  context.folder = folder;
  context.userName = vdGetUserName();
  context.dateText = vdFormatDate(vdLoadString(62022));
  context.displayPrecision = vdGetDisplayPrecision();
  context.modelUnitName = vdGetModelUnitName();
  return context;
}

// Changes the context, so call it once per entry; a second call for the same entry would hand out
// a new stem and other file names.
vdReportImageFiles vdReportMakeImageFiles(const QString& title, vdReportWriteContext* context) {
  const QString base = Stem(title);
  QString stem = base;
  // Compares without case, since Windows file names do not differ by case. Suffixes are put on the
  // unchanged base so that they do not pile up: the titles "Part", "part", "Part" give "Part",
  // "part_2", "Part_3".
  for (int n = 2; context->usedStems.contains(stem, Qt::CaseInsensitive); ++n)
    stem = base + QStringLiteral("_%1").arg(n);
  context->usedStems.append(stem);
  vdReportImageFiles files;
  files.modelFile = stem + QStringLiteral("_Model.bmp");
  files.colorBandFile = stem + QStringLiteral("_ClrBnd.bmp");
  files.previewPath = context->folder + u'/' + stem + QStringLiteral(".bmp");
  files.modelPath = context->folder + u'/' + files.modelFile;
  files.colorBandPath = context->folder + u'/' + files.colorBandFile;
  return files;
}

QString vdReportCreatedXml(const vdReportWriteContext& context) {
  return Tag("created_by", context.userName) + Tag("created_on", context.dateText);
}

// Without input parameters the whole element is left out. A missing model, plane or critical
// record only empties or drops its own pieces.
QString vdReportInputXml(const vdReportModelInfo* model, const vdReportInputParams* input,
                         const vdReportCriticalParams* critical, const vdReportPlaneInfo* plane,
                         const vdReportWriteContext& context) {
  if (!input) return QString();
  // Stands in for a missing model so that the part, version and tessellation elements are still
  // written, with empty texts and a step and sag of 0.00.
  const vdReportModelInfo empty;
  const vdReportModelInfo& m = model ? *model : empty;
  const QString part = Tag("stl_partname", m.modelName);
  const QString version = Tag("version", m.versionText);
  QString tessellation;
  // Either the resolution or the step and sag pair is written, and isResolution says which. A
  // resolution of 50 reads "50 %"; a step of 0.1 with model unit "mm" reads "0.10 mm".
  if (m.byResolution == 1) {
    tessellation = QStringLiteral("<isResolution>1</isResolution>") +
                   Tag("resolution", QString::asprintf("%.0f %%", m.resolution));
  } else {
    tessellation = QStringLiteral("<isResolution>0</isResolution>") +
                   Tag("step_value", QString::asprintf("%.2f ", m.step) + context.modelUnitName) +
                   Tag("sag_value", QString::asprintf("%.2f ", m.sag) + context.modelUnitName);
  }
  const QString type = Tag("analysis_type", input->analysisType);
  const bool section3d = input->analysisType == vdLoadString(61495);
  QString method, intelligent;
  // The 3-D section ignores the entry's own method text and shows a fixed string instead.
  if (section3d) {
    method = Tag("method", vdLoadString(164));
  } else {
    method = Tag("method", input->methodText);
    intelligent = QStringLiteral("<intelligent_mode>") + E(input->intelligentMode) +
                  QStringLiteral(" </intelligent_mode>");
  }
  const bool checker = input->analysisType == vdLoadString(61493);
  QString ignore;
  // The flag tells that a thickness check uses a sphere method, not that the option is on. With
  // ignoreEdges other than 1 the flag is still 1 and the value is "-".
  if (checker && IsSphereMethod(input->methodText)) {
    ignore = QStringLiteral("<isIgnoreThickness>1</isIgnoreThickness>") +
             Tag("ignore_thickness_at_edges_below", input->ignoreEdges == 1
                                                        ? input->ignoreEdgesValue + u' ' + m.unitText
                                                        : QStringLiteral("-"));
  } else {
    ignore = QStringLiteral("<isIgnoreThickness>0</isIgnoreThickness>"
                            "<ignore_thickness_at_edges_below>-</ignore_thickness_at_edges_below>");
  }
  const QString settings = Tag("settings_file", input->settingsFile);
  const QString criticalPieces = CriticalPieces(critical, m.unitText);
  QString body;
  // The element order is part of each layout: the thickness check puts intelligent_mode before
  // method and adds the edge pieces, while the section analyses have the plane pieces after
  // method.
  if (checker) {
    body = part + version + tessellation + type + intelligent + method + ignore + criticalPieces + settings;
  } else {
    QString planePieces;
    if (plane) {
      // Derived by comparing the plane type with its displayed text. The three points and the
      // offset are written for each plane type, not only for three-point planes.
      const bool threePoint = plane->planeType == vdLoadString(32820);
      planePieces = Tag("plane_creation", plane->planeType) +
                    Tag("IsThreePoint", threePoint ? QStringLiteral("1") : QStringLiteral("0"));
      static const char* const kPoints[3] = {"point1", "point2", "point3"};
      // Each point becomes one comma-separated text with six decimals: (1.5, 0, -2) gives
      // "1.500000,0.000000,-2.000000".
      for (int i = 0; i < 3; ++i)
        planePieces += Tag(kPoints[i], QString::asprintf("%f,%f,%f", double(plane->points[i][0]),
                                                         double(plane->points[i][1]), double(plane->points[i][2])));
      planePieces += Tag("Offset", Fixed(plane->offset));
      planePieces += QStringLiteral("<profile_resolution> ") + E(plane->resolutionName) +
                     QStringLiteral("</profile_resolution> ");
    }
    body = part + version + tessellation + type + method + planePieces + criticalPieces + settings;
  }
  return QStringLiteral("<input_parameters>") + body + QStringLiteral("</input_parameters>");
}

// The results element and its unit are written even without results; only the three thickness
// values are then missing.
QString vdReportResultsXml(const vdReportResults* results, const vdReportModelInfo* model) {
  QString values;
  if (results)
    values = Tag("minimum_thickness", results->minimum) + Tag("maximum_thickness", results->maximum) +
             Tag("average_thickness", results->average);
  return QStringLiteral("<results>") + Tag("unitsystem", model ? model->unitText : QString()) + values +
         QStringLiteral("</results>");
}

// Nothing is written unless a point was selected. Once one was, the wrapper and its two flags
// appear even if the content stays empty.
QString vdReportPointSelectionXml(const vdReportInputParams* input, const vdReportPlaneInfo* plane,
                                  const vdReportWriteContext& context) {
  if (!input || input->pointSelected != 1) return QString();
  const bool sphere = IsSphereMethod(input->methodText);
  QString content;
  // A section analysis needs its plane record before point values are written; the thickness check
  // does not.
  if (input->analysisType == vdLoadString(61493) || plane) {
    if (input->methodText == vdLoadString(61496) || input->analysisType == vdLoadString(61495)) {
      content = Tag("Thickness", input->pointValue) + Tag("CoordinateX", input->pointX) +
                Tag("CoordinateY", input->pointY) + Tag("CoordinateZ", input->pointZ);
    } else {
      // The five lists are written as far as all of them reach.
      int count = input->sphereDiameters.GetCount();
      // Taking the smallest count keeps every index valid in all five lists: with counts 3, 3, 2,
      // 2, 2 two entries are written, for indices 0 and 1, numbered 1 and 2.
      for (const vdDoubleArray* list : {&input->sphereContactDistances, &input->sphereCentreX,
                                        &input->sphereCentreY, &input->sphereCentreZ})
        count = std::min(count, list->GetCount());
      const int p = context.displayPrecision;
      for (int i = 0; i < count; ++i)
        content += QStringLiteral("<Entry2>") + Tag("SrNo", QString::number(i + 1)) +
                   Tag("ContactDistance", Num(input->sphereContactDistances[i], p)) +
                   Tag("Diameter", Num(input->sphereDiameters[i], p)) +
                   Tag("CoordinateX", Num(input->sphereCentreX[i], p)) +
                   Tag("CoordinateY", Num(input->sphereCentreY[i], p)) +
                   Tag("CoordinateZ", Num(input->sphereCentreZ[i], p)) + QStringLiteral("</Entry2>");
    }
  }
  return QStringLiteral("<Pointselection_Parameters><IsPointselected>1</IsPointselected><IsSphereorRayMethod>") +
         (sphere ? u'1' : u'0') + QStringLiteral("</IsSphereorRayMethod>") + content +
         QStringLiteral("</Pointselection_Parameters>");
}

// Region details belong to a critical analysis, so both records must be present.
QString vdReportRegionXml(const vdReportRegionInfo* region, const vdReportCriticalParams* critical) {
  if (!region || !critical) return QString();
  return QStringLiteral("<region_details><Isregion>1</Isregion>") + Tag("region", region->name) +
         Tag("minThickness", region->minimum) + Tag("maxThickness", region->maximum) + Tag("area", region->area) +
         Tag("Comments", region->comment) + QStringLiteral("</region_details>");
}

// Has a side effect besides its text: it saves bitmaps into the report folder, which must already
// exist. The file names in the text and the paths written to come from the same
// vdReportImageFiles, which keeps them in step.
QString vdReportViewXml(const vdReportEntry& entry, const vdReportImageFiles& files) {
  vdWriteBitmapFile(entry.GetModelImage(), files.modelPath);
  if (!entry.criticalParams) vdWriteBitmapFile(entry.GetColorBandImage(), files.colorBandPath);
  // Stands after the writes on purpose of order: an entry with neither ranges nor critical
  // parameters gets no view element, but its pictures are already saved.
  if (!entry.rangeInfo && !entry.criticalParams) return QString();
  return QStringLiteral("<view>") + Tag("imageClrBand", files.colorBandFile) + Tag("imageModel", files.modelFile) +
         QStringLiteral("</view>");
}

QString vdReportGapInputXml(const vdReportGapInfo* gap, const vdReportCriticalParams* critical,
                            const vdReportWriteContext& context) {
  QString body;
  // Without the gap record the element is still written, but empty. The unit follows the deviation
  // directly, so 0.5 at precision 2 with unit "mm" reads "0.50mm".
  if (gap) {
    body = Tag("partname_ref", gap->referenceTitle) + Tag("partname_comp", gap->compareTitle) +
           Tag("version_ref", gap->referenceVersion) + Tag("version_comp", gap->compareVersion) +
           Tag("minimum_deviation", Num(gap->minimumDeviation, context.displayPrecision) + gap->unitText) +
           CriticalPieces(critical, gap->unitText);
  }
  return QStringLiteral("<input_parameters>") + body + QStringLiteral("</input_parameters>");
}

// Needs the gap record as well, because the unit comes from there. Its minimum_deviation is the
// result's value, apart from the element of the same name among the input parameters.
QString vdReportGapResultsXml(const vdReportGapResults* results, const vdReportGapInfo* gap) {
  if (!results || !gap) return QString();
  return QStringLiteral("<results>") + Tag("unitsystem", gap->unitText) + Tag("minimum_deviation", results->minimum) +
         Tag("maximum_deviation", results->maximum) + QStringLiteral("</results>");
}

namespace {
// The type goes into the attribute unescaped, so pass only literals. The children are finished
// markup and are inserted as they are, while title and remarks are escaped here.
QString Element(const char* type, const vdReportEntry& entry, const QString& children) {
  return QStringLiteral("<analysis Type='") + QLatin1String(type) + QStringLiteral("'>") +
         Tag("identity", entry.GetTitle()) + Tag("remarks", entry.GetRemarks()) + children +
         QStringLiteral("</analysis>");
}
}  // namespace

// Builds the text fragments first, then picks the element name from the analysis type and the
// presence of critical parameters; only a known type reaches the pictures.
QString vdReportAnalysisXml(const vdReportEntry& entry, vdReportWriteContext* context) {
  const QString created = vdReportCreatedXml(*context);
  const QString input = vdReportInputXml(entry.modelInfo.get(), entry.inputParams.get(), entry.criticalParams.get(),
                                         entry.planeInfo.get(), *context);
  const QString results = vdReportResultsXml(entry.results.get(), entry.modelInfo.get());
  const QString point = vdReportPointSelectionXml(entry.inputParams.get(), entry.planeInfo.get(), *context);
  const QString type = entry.inputParams ? entry.inputParams->analysisType : QString();
  const char* kind = nullptr;
  const bool critical = entry.criticalParams != nullptr;
  // The type is compared by its displayed text. Without critical parameters both section analyses
  // share "ThickAtSection"; with them a type equal to string 61494 gives
  // "CriticalThicknessAtSection2D".
  if (type == vdLoadString(61493)) kind = critical ? "CriticalThickness" : "ThickCheck";
  else if (type == vdLoadString(61494)) kind = critical ? "CriticalThicknessAtSection2D" : "ThickAtSection";
  else if (type == vdLoadString(61495)) kind = critical ? "CriticalThicknessAtSection3D" : "ThickAtSection";
  // Returning before vdReportMakeImageFiles also means that no picture stem is used up.
  if (!kind) return QString();  // an analysis the report has no element for: no pictures either
  const vdReportImageFiles files = vdReportMakeImageFiles(entry.GetTitle(), context);
  const QString view = vdReportViewXml(entry, files);
  const QString region = vdReportRegionXml(entry.regionInfo.get(), entry.criticalParams.get());
  return Element(kind, entry, created + input + results + point + (critical ? region : QString()) + view);
}

// Expects gapInfo to be set, as vdReportBuildXml checks before calling; the results are left out
// without it. Unlike the thickness variant it has no type to reject, so it always yields an
// element and saves pictures.
QString vdReportGapAnalysisXml(const vdReportEntry& entry, vdReportWriteContext* context) {
  const QString created = vdReportCreatedXml(*context);
  const QString input = vdReportGapInputXml(entry.gapInfo.get(), entry.criticalParams.get(), *context);
  const QString results = vdReportGapResultsXml(entry.gapResults.get(), entry.gapInfo.get());
  const vdReportImageFiles files = vdReportMakeImageFiles(entry.GetTitle(), context);
  const QString view = vdReportViewXml(entry, files);
  const bool critical = entry.criticalParams != nullptr;
  const QString region = vdReportRegionXml(entry.regionInfo.get(), entry.criticalParams.get());
  return Element(critical ? "CriticalThicknessAtGap" : "GapAnalysisCheck", entry,
                 created + input + results + (critical ? region : QString()) + view);
}

QString vdReportBuildXml(const std::vector<vdReportEntry*>& entries, vdReportWriteContext* context) {
  QString body;
  for (const vdReportEntry* entry : entries) {
    // Null entries are skipped, and the others keep their order, which also decides which of two
    // equal titles gets the plain picture name.
    if (!entry) continue;
    body += entry->gapInfo ? vdReportGapAnalysisXml(*entry, context) : vdReportAnalysisXml(*entry, context);
  }
  // The encoding name loaded here must match the bytes vdReportEncodeLatin1 produces, so change
  // the two together. The stylesheet link is relative and looks for right.xsl beside the text
  // file.
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"") + vdLoadString(61639) +
         QStringLiteral("\" ?><!--  Edited with XML Spy v4.2  --> ") +
         QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"right.xsl\"?>") +
         QStringLiteral("<analysis_root>") + body + QStringLiteral("</analysis_root>");
}
