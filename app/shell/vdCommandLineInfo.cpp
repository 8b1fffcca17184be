/*
 * Turns the command line into a batch job and runs it through a vdBatchHost. A flag sets
 * m_pending, which decides how the parameters after it are stored. Errors do not stop the parse:
 * they collect in m_errorText, and RunBatch refuses the job if any text is there. ParseArguments
 * therefore comes before RunBatch, which calls Validate itself. Choices needed outside this class
 * also go to the vdBatchOptions, whose pointer may be null.
 */
#include "shell/vdCommandLineInfo.h"

#include <cmath>
#include <cstdio>

#include "common/vdUtils.h"
#include "shell/CTarvixAppArgs.h"
#include "shell/vdBatchOptions.h"

namespace {

// A plane point after its marker character: "x,y,z", at most this many characters.
constexpr int kMaxPlanePointLength = 111;

struct ToolName {
  const char* name;
  int tool;
};
// The names must be lower-case, since ParseValue compares them with the lower-cased parameter.
constexpr ToolName kTools[] = {{"tcray", vdCommandLineInfo::kTcRay},
                               {"tcsphere", vdCommandLineInfo::kTcSphere},
                               {"2dray", vdCommandLineInfo::k2DRay},
                               {"2dsphere", vdCommandLineInfo::k2DSphere},
                               {"3d", vdCommandLineInfo::k3D}};

bool IsFinite(float v) { return std::isfinite(v); }

}  // namespace

vdCommandLineInfo::vdCommandLineInfo(vdBatchOptions* options) : m_options(options) {}

void vdCommandLineInfo::ParseParam(const QString& text, bool flag, bool /*last*/) {
  if (flag)
    ParseFlag(text);
  else
    ParseValue(text);
}

void vdCommandLineInfo::ParseArguments(const QStringList& arguments) {
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& token = arguments.at(i);
    QString name;
    const bool last = i + 1 == arguments.size();
    // A flag is passed on by its bare name, a parameter exactly as typed.
    if (CTarvixAppArgs::IsFlagToken(token, &name))
      ParseParam(name, true, last);
    else
      ParseParam(token, false, last);
  }
}

void vdCommandLineInfo::ParseFlag(const QString& text) {
  const QString name = text.toLower();
  if (name == QLatin1String("tool")) m_pending = kToolValue;
  else if (name == QLatin1String("res")) m_pending = kResValue;
  else if (name == QLatin1String("input")) m_pending = kInputValue;
  else if (name == QLatin1String("sag")) m_pending = kSagValue;
  else if (name == QLatin1String("step")) m_pending = kStepValue;
  else if (name == QLatin1String("export")) m_pending = kExportValue;
  else if (name == QLatin1String("edgethickness")) m_pending = kEdgeValue;
  else if (name == QLatin1String("batch")) {
    if (m_options) m_options->batch = true;  // the pending argument stays as it was
  } else if (name == QLatin1String("uniform")) {
    m_uniform = true;  // the pending argument stays as it was
  } else if (name == QLatin1String("xyplane")) {
    // A later plane flag replaces the kind, but points already stored stay in their slots.
    m_planeKind = kXYPlane;
    m_pending = kPlaneValue;
  } else if (name == QLatin1String("yzplane")) {
    m_planeKind = kYZPlane;
    m_pending = kPlaneValue;
  } else if (name == QLatin1String("xzplane")) {
    m_planeKind = kXZPlane;
    m_pending = kPlaneValue;
  } else if (name == QLatin1String("faceselection")) {
    m_planeKind = kFaceSelection;
    m_pending = kPlaneValue;
  } else if (name == QLatin1String("threepoint")) {
    m_planeKind = kThreePoint;
    m_pending = kPlaneValue;
  } else {
    // A flag not handled above ends the wait for a value, so a parameter after it is reported
    // instead of being stored for an earlier flag.
    m_pending = kNone;
  }
}

void vdCommandLineInfo::ParseValue(const QString& text) {
  // m_pending is not reset after a value. This lets one "threepoint" flag take three points in a
  // row, and it also means that a second parameter after "input" replaces the first.
  switch (m_pending) {
    case kNone:
      m_errorText += QStringLiteral("bad arg option\n");
      return;
    case kToolValue: {
      // Stored before the name is checked, so an unknown keyword is kept here as typed while
      // m_tool keeps its earlier value.
      if (m_options) m_options->toolKeyword = text;
      const QString lower = text.toLower();
      for (const ToolName& t : kTools) {
        if (lower == QLatin1String(t.name)) {
          m_tool = t.tool;
          return;
        }
      }
      m_errorText += QStringLiteral("bad tool name\n");
      return;
    }
    case kResValue:
      m_resolution = vdParseDouble(text);
      m_hasResolution = true;
      return;
    case kInputValue:
      m_inputPath = text;
      return;
    case kSagValue:
      m_sag = vdParseDouble(text);
      return;
    case kStepValue:
      m_step = vdParseDouble(text);
      m_hasStep = true;
      return;
    case kExportValue:
      m_exportPath = text;
      return;
    case kEdgeValue:
      m_edgeThicknessText = text;
      // RunBatch passes this on as ignoreEdges, and only for tcsphere.
      m_edgeThicknessFlag = true;
      return;
    case kPlaneValue:
      ParsePlanePoint(text);
      return;
  }
}

void vdCommandLineInfo::ParsePlanePoint(const QString& text) {
  // The tessellators put a marker character before the point.
  const QString point = text.mid(1);
  // For "p1.5,0,20" the point is "1.5,0,20", with commas at 3 and 5; the parts are then "1.5", one
  // character from index 4 ("0"), and "20" from index 6.
  const int first = point.indexOf(QLatin1Char(','));
  const int second = first < 0 ? -1 : point.indexOf(QLatin1Char(','), first + 1);
  if (point.size() > kMaxPlanePointLength || second < 0) {
    // Without three parts there is no point to take; the job is refused rather than run on a
    // plane nobody asked for.
    m_errorText += QStringLiteral("bad plane point\n");
    return;
  }
  const float x = static_cast<float>(vdParseDouble(point.left(first)));
  const float y = static_cast<float>(vdParseDouble(point.mid(first + 1, second - first - 1)));
  const float z = static_cast<float>(vdParseDouble(point.mid(second + 1)));
  // Tested after the narrowing to float, so a value such as 1e39, finite as a double, is refused
  // as well.
  if (!IsFinite(x) || !IsFinite(y) || !IsFinite(z)) {
    m_errorText += QStringLiteral("bad plane point\n");
    return;
  }
  // Without options a point is still checked for errors, but not kept.
  if (!m_options) return;
  if (m_planeKind == kThreePoint) {
    // Points fill the first free slot, so the order on the command line is the order of the slots.
    for (int slot = 0; slot < 3; ++slot) {
      if (!m_options->pointSet[slot]) {
        m_options->SetPoint(slot, x, y, z);
        return;
      }
    }
    return;  // all three set: further points are ignored
  }
  // For the one-point planes the first point holds and later ones are ignored.
  if (!m_options->pointSet[0]) m_options->SetPoint(0, x, y, z);
}

// Goes through all the checks instead of stopping at the first, so one run reports every conflict.
// Each call appends its texts again, so call it once per job.
bool vdCommandLineInfo::Validate() {
  bool valid = true;
  if ((m_tool == kTcRay || m_tool == kTcSphere) && m_planeKind != kNoPlane) {
    m_errorText += QStringLiteral("Plane definition should be used with either 2dray or 2dsphere or 3d tool");
    valid = false;
  }
  if (m_uniform && m_tool != kTcRay && m_tool != kTcSphere) {
    m_errorText += QStringLiteral("Uniform option should be used with tcray or tcsphere only\n");
    valid = false;
  }
  // An empty path has neither extension, so a missing input fails here too; RunBatch then tells
  // the two cases apart.
  const QString inputExtension = vdGetExtension(m_inputPath);
  if (inputExtension != QLatin1String("vd") && inputExtension != QLatin1String("stl")) {
    m_errorText += QStringLiteral("bad input file type\n");
    valid = false;
  }
  if (!m_exportPath.isEmpty() && vdGetExtension(m_exportPath) != QLatin1String("vdx")) {
    m_errorText += QStringLiteral("bad export file type\n");
    valid = false;
  }
  return valid;
}

int vdCommandLineInfo::PlaneCommand(int planeKind) {
  switch (planeKind) {
    case kXYPlane: return 32808;
    case kYZPlane: return 32809;
    case kXZPlane: return 32810;
    case kFaceSelection: return 32811;
    case kThreePoint: return 32815;
    // Validate does not demand a plane for the section tools, so without a plane flag this 0 is
    // what reaches ApplySectionPlane.
    default: return 0;
  }
}

int vdCommandLineInfo::RunBatch(vdBatchHost& host) {
  const bool valid = Validate();
  // Both tests are needed: Validate can return true while m_errorText still holds an error from
  // the parse.
  if (!valid || !m_errorText.isEmpty()) {
    const QByteArray text = m_errorText.toLocal8Bit();
    std::fputs(text.constData(), stdout);
    std::fflush(stdout);
    // A missing input has its own status, which takes precedence over any other option error.
    if (m_inputPath.isEmpty()) {
      std::fputs("Batch run: no input model was given (-input <file.vd>).\n", stderr);
      return kBatchNoInput;
    }
    return kBatchInvalidOptions;
  }

  if (!host.OpenInputDocument(m_inputPath)) return kBatchInputFailed;

  vdBatchHost::Outcome outcome = vdBatchHost::Outcome::kDone;
  bool sectionTool = false;
  switch (m_tool) {
    case kTcRay:
    case kTcSphere:
      if (m_tool == kTcRay)
        host.SetThicknessMethod(0, false, QString());
      else
        host.SetThicknessMethod(1, m_edgeThicknessFlag, m_edgeThicknessText);
      outcome = host.RunThicknessChecker();
      break;
    case k2DRay:
    case k2DSphere:
      // Set before the run, because the command starts the analysis with the method it finds.
      host.SetSection2DMethod(m_tool == k2DRay ? 0 : 1);
      outcome = host.RunSection2D();
      sectionTool = true;
      break;
    case k3D:
      outcome = host.RunSectionThickness();
      sectionTool = true;
      break;
  }
  // For a section tool kDone only means ready so far; the outcome of the plane command replaces
  // it. A tool that did not start gets no plane.
  if (outcome == vdBatchHost::Outcome::kDone && sectionTool)
    outcome = host.ApplySectionPlane(PlaneCommand(m_planeKind));

  // A section analysis whose plane command gave no plane or no section has nothing to export.
  if (sectionTool && outcome == vdBatchHost::Outcome::kFailed) {
    std::fputs("Batch run: the section plane gave no section; no exchange file is written.\n", stderr);
    return kBatchComputeFailed;
  }

  // The export runs whatever the analysis did, as it would from the menu: it reports through
  // its own road (with nothing computed it writes the model alone).
  bool exported = true;
  if (!m_exportPath.isEmpty()) {
    if (m_options) m_options->exportPath = m_exportPath;
    exported = host.ExportResults(m_exportPath);
  }

  // The analysis outranks the export: a failed thickness run returns kBatchComputeFailed even if
  // its file was written, and kBatchExportFailed means that the analysis itself was done.
  if (outcome == vdBatchHost::Outcome::kNotStarted) return kBatchToolFailed;
  if (outcome == vdBatchHost::Outcome::kFailed) return kBatchComputeFailed;
  if (!exported) return kBatchExportFailed;
  return kBatchOk;
}
