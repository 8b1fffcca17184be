/*
 * Turns the host's start-up options into a part name, a resolution and an option list, then loads
 * the part and tessellates it through the document object. Run drives the order: Parse,
 * BuildOptionString, load, then CollectAndTessellate, which calls ApplyResolution once the
 * surfaces are collected. Only a parse failure answers 0; later failures print a message, end the
 * host session and answer 1.
 */
#include "batch/hvsProBatchArgs.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/hvsProApp.h"
#include "common/vdDebugLog.h"
#include "common/vdPluginUtils.h"
#include "dialogs/vdSurfaceCollection.h"

hvsProBatchArgs::hvsProBatchArgs() : m_doc(std::make_unique<MainDoc>()) {}

void hvsProBatchArgs::PrintHelp() {
  std::printf("Help about VD on ProE");
  m_helpPrinted = true;
}

// Accepts exactly three numbers parted by commas. "1,2.5,-3" passes; "1,2" fails for want of a
// second comma; "1,2,3,4" fails because the last part is the whole rest, "3,4", and strtod stops
// at its comma.
bool hvsProBatchArgs::IsValidPoint(const std::string& text) {
  if (text.size() > 255) return false;
  std::size_t start = 0;
  for (int part = 0; part < 3; ++part) {
    const std::size_t comma = part < 2 ? text.find(',', start) : text.size();
    if (comma == std::string::npos) return false;
    const std::string number = text.substr(start, comma - start);
    // An empty part needs its own test: strtod would stop at the terminator at once and the check
    // below would let it through.
    if (number.empty()) return false;
    char* end = nullptr;
    std::strtod(number.c_str(), &end);
    if (*end != '\0') return false;
    start = comma + 1;
  }
  return true;
}

// Reads options from argv[1] on and stops at the first bad one, with the fields set so far left as
// they are. Rules that join several options are checked after the loop, so options may come in any
// order.
int hvsProBatchArgs::Parse(int argc, char** argv, char prefix) {
  if (argc <= 1) {
    PrintHelp();
    return 0;
  }
  bool failed = false;
  for (int i = 1; i < argc && !failed; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    if (arg.empty() || arg[0] != prefix) {
      std::printf("Invalid arguements passed .. ");
      failed = true;
      break;
    }
    const std::string text = arg.substr(1);
    auto starts = [&](const char* keyword) { return text.rfind(keyword, 0) == 0; };
    auto value = [&](const char* keyword) { return text.substr(std::strlen(keyword)); };
    if (text == "help") {
      PrintHelp();
      // Not an error, but it makes Parse answer 0 so that no batch run follows the help text.
      failed = true;
    } else if (starts("vdpart=")) {
      m_partName = value("vdpart=");
      m_havePart = true;
    } else if (starts("vdres=")) {
      // Text that is not a number becomes 0 here and is refused by the range check at the end.
      m_resolution = std::atoi(value("vdres=").c_str());
    } else if (starts("vdexcludequilt=")) {
      m_excludeQuilts = std::atoi(value("vdexcludequilt=").c_str()) > 0 ? 1 : 0;
    } else if (starts("vdtool=")) {
      m_tool = value("vdtool=");
      bool known = false;
      // Case is ignored in the comparison only; m_tool keeps the spelling that was typed.
      for (const char* t : {"tcray", "tcsphere", "2dray", "2dsphere", "3d"})
        known = known || strcasecmp(m_tool.c_str(), t) == 0;
      if (!known) {
        std::printf("Invalid Vandrel tool name : ");
        failed = true;
      }
    } else if (starts("vdexport=")) {
      m_export = value("vdexport=");
      const std::size_t dot = m_export.rfind('.');
      if (dot == std::string::npos || strcasecmp(m_export.c_str() + dot, ".vdx") != 0) {
        std::printf("Invalid Vandrel Export file name: ");
        failed = true;
      }
    } else if (starts("vdxyplane") || starts("vdyzplane") || starts("vdxzplane")) {
      // Seven characters after "vd" give the plane's name: "vdxyplane" becomes "xyplane". A later
      // plane option replaces an earlier one.
      m_plane = text.substr(2, 7);
    } else if (starts("vdfaceselection")) {
      m_plane = "faceselection";
    } else if (starts("vdthreepoint")) {
      m_plane = "threepoint";
    } else if (starts("vdp1=") || starts("vdp2=") || starts("vdp3=")) {
      // The digit picks the slot: "vdp2=0,0,5" gives k = 1 and the text after the equals sign,
      // "0,0,5".
      const int k = text[3] - '1';
      m_points[k] = text.substr(5);
      if (!IsValidPoint(m_points[k])) {
        std::printf("Invalid Point on Plane : ");
        failed = true;
      } else {
        m_havePoint[k] = true;
      }
    } else if (starts("vduniform")) {
      m_uniform = 1;
    } else {
      std::printf("Invalid option : ");
      failed = true;
    }
  }
  if (failed) return 0;
  if (m_plane == "threepoint" && !(m_havePoint[0] && m_havePoint[1] && m_havePoint[2])) {
    std::printf("Three Point Plane: Insufficient Arguments");
    return 0;
  }
  if (m_plane == "faceselection" && !m_havePoint[0]) {
    std::printf("Face Selection Plane: Insufficient Arguments");
    return 0;
  }
  if (!m_havePart || m_partName.empty()) {
    std::printf("Please specify the part name in the arguement list");
    if (!m_helpPrinted) PrintHelp();
    return 0;
  }
  if (m_resolutionCheck && (m_resolution < 1 || m_resolution > 100)) {
    std::printf("Resolution value should be between 1 and 100");
    return 0;
  }
  return 1;
}

// Tool "tcray" with plane "xyplane" gives " -batch  -tool tcray -xyplane -input ". Points are
// written only when a plane is set. "-input" stays last so that a file name can follow it.
void hvsProBatchArgs::BuildOptionString(std::string* out) const {
  std::string s = " -batch ";
  if (!m_tool.empty()) s += " -tool " + m_tool;
  if (!m_plane.empty()) {
    s += " -" + m_plane;
    for (int k = 0; k < 3; ++k)
      if (m_havePoint[k]) s += " \"#" + m_points[k] + "\"";
  }
  if (!m_export.empty()) s += " -export \"" + m_export + "\"";
  if (m_uniform) s += " -uniform ";
  s += " -input ";
  *out = s;
}

// Keeps the order of BuildOptionString, so a new option belongs in both. Points and the export
// name carry no quotes here because each is an argument of its own.
std::vector<std::string> hvsProBatchArgs::GetOptionArgs() const {
  std::vector<std::string> args = {"-batch"};
  if (!m_tool.empty()) {
    args.push_back("-tool");
    args.push_back(m_tool);
  }
  if (!m_plane.empty()) {
    args.push_back("-" + m_plane);
    for (int k = 0; k < 3; ++k)
      if (m_havePoint[k]) args.push_back("#" + m_points[k]);
  }
  if (!m_export.empty()) {
    args.push_back("-export");
    args.push_back(m_export);
  }
  if (m_uniform) args.push_back("-uniform");
  args.push_back("-input");
  return args;
}

void hvsProBatchArgs::ApplyResolution() {
  m_doc->SetBoundingBoxLength();
  const double length = m_doc->GetBoundingBoxLength();
  m_doc->SetResolutionMode(1);
  m_doc->SetResolution(m_resolution);
  double step = 0.0, sag = 0.0;
  // Step and sag are derived from the resolution and the bounding box length, so the length has to
  // be set and read first.
  vdStepSagFromResolution(m_resolution, length, &step, &sag);
  m_doc->SetStep(step);
  m_doc->SetSag(sag);
  std::string unit;
  if (vdGetLengthUnitName(&unit)) m_doc->SetUnitName(unit);
  // Quilts are left out only when there are solid surfaces as well; a part made of quilts alone
  // keeps them whatever the option says.
  m_doc->SetExcludeQuilts(m_doc->HasSolidSurfaces() ? m_excludeQuilts : 0);
}

int hvsProBatchArgs::CollectAndTessellate() {
  vdUnitFactor();
  m_doc->SetBoundingBoxLength();
  // The surface lists are emptied and allocated before the visits, whose callbacks get this object
  // as their data.
  m_doc->ClearSurfaceLists();
  m_doc->AllocSurfaceLists();
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return 0;
  int id = 0;
  ProMdlIdGet(model, &id);
  ProMdlLayerVisit(model, UsrLayerAction, nullptr, this);
  ProSolidSurfaceVisit(model, UsrSurfAction, nullptr, this);
  if (ProSolidQuiltVisit(model, UsrQuiltAction, nullptr, this) != PROHOST_OK) return 0;
  if (!m_doc->HasSurfaces()) {
    std::printf("No surface found");
    std::printf("Could not launch Vandrel");
    return 0;
  }
  // Placed after the visits because it asks the document about solid surfaces, and before
  // Tessellate so that step, sag and unit are already set.
  ApplyResolution();
  m_doc->Tessellate();
  return 1;
}

int hvsProBatchArgs::Run(int argc, char** argv) {
  if (!Parse(argc, argv, '+')) return 0;
  BuildOptionString(&m_optionString);
  vdDebugLogString("Batch options", m_optionString.c_str());
  ProMdl model = nullptr;
  if (ProMdlLoad(vdWiden(m_partName).c_str(), PROHOST_MDL_UNUSED, 0, &model) != PROHOST_OK) {
    std::printf("*** Failed to retrieve part %s\n", m_partName.c_str());
    // Flushed before the session is ended, so the message is written out first.
    std::fflush(stdout);
    pro_term_plus();
    return 1;
  }
  wchar_t name[PROHOST_NAME_SIZE] = {0};
  ProMdlNameGet(model, name);
  // Stores the name the loaded model reports, not the text typed in the option.
  hvsProApp::Instance()->SetModelName(vdNarrow(name));
  if (!CollectAndTessellate()) {
    std::printf("*** Failed to run batch mode\n");
    std::fflush(stdout);
    pro_term_plus();
    return 1;
  }
  std::fflush(stdout);
  return 1;
}
