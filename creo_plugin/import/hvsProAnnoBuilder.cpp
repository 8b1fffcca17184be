/*
 * Turns the elements of a critical-thickness XML file into notes and parameters of the host's
 * model. vdImportCriticalThicknessFile loads the file and passes the root's children to the
 * application object; the builder's Create methods then each handle one kind of result. They share
 * the model fetched once in the constructor, and without one they create nothing. A detail note
 * first needs geometry at its point, then the note itself, its name and its placement, in that
 * order, and a note that cannot be named is deleted again.
 */
#include "import/hvsProAnnoBuilder.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/hvsProApp.h"
#include "common/vdDebugLog.h"
#include "common/vdPluginUtils.h"
#include "xml/vdXMLDocument.h"

namespace {

// Reads "12.5" the same way even when the host's locale uses a decimal comma. Empty or non-numeric
// text gives 0, while "nan" is read as a NaN and reaches the host as such. The locale object is
// made once and kept for the life of the process.
double ReadNumber(const std::string& text) {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c ? ::strtod_l(text.c_str(), nullptr, c) : 0.0;
}

// One wide line in a host array; the lines are freed by the host array owner.
struct Lines {
  std::wstring text;
  // Points into text, so text must not change while the array is in use, and the object must not
  // be copied. The destructor body frees the array before text itself goes.
  wchar_t* line = nullptr;
  // Stays null when the host cannot allocate it; both note methods test this and return
  // PROHOST_NO_MEMORY.
  wchar_t** array = nullptr;
  explicit Lines(const std::string& narrow) : text(vdWiden(narrow)) {
    line = text.data();
    ProArray a = nullptr;
    if (ProArrayAlloc(0, sizeof(wchar_t*), 1, &a) == PROHOST_OK) {
      ProArrayObjectAdd(&a, -1, 1, &line);
      array = static_cast<wchar_t**>(a);
    }
  }
  ~Lines() {
    if (array) ProArrayFree(reinterpret_cast<ProArray*>(&array));
  }
};

// The selections go before the array that holds them. A null array is accepted, so callers can use
// this after a lookup that found nothing.
void FreeSelections(ProSelection* selections, int count) {
  if (!selections) return;
  for (int i = 0; i < count; ++i) ProSelectionFree(&selections[i]);
  ProArray array = selections;
  ProArrayFree(&array);
}

// Places a note freely at the position with the reference (none for null), displays and shows
// it; the attachment is released on every path. The status of the last call.
int PlaceNote(ProModelitem* note, ProSelection reference, const double position[3]) {
  ProAttachment attachment = nullptr;
  int status = ProNoteAttachAlloc(&attachment);
  if (status != PROHOST_OK) return status;
  if (reference) status = ProNoteAttachAddend(attachment, reference);
  if (status == PROHOST_OK) status = ProNoteAttachFreeSet(attachment, position[0], position[1], position[2]);
  if (status == PROHOST_OK) status = ProNotePlacementSet(note, attachment);
  if (status == PROHOST_OK) status = ProNoteDisplay(note);
  if (status == PROHOST_OK) status = ProAnnotationShow(note);
  // A failed release is reported only when everything before it succeeded, so it cannot hide an
  // earlier error.
  const int released = ProNoteAttachRelease(&attachment);
  return status == PROHOST_OK ? released : status;
}

}  // namespace

hvsProAnnoBuilder::hvsProAnnoBuilder() {
  ProMdl model = nullptr;
  if (vdGetModel(&model) == PROHOST_OK) m_model = model;
}

std::string hvsProAnnoBuilder::Attribute(const vdXMLNode& node, const char* name) {
  // The first call passes no buffer and only asks for the length; the second fills a buffer one
  // character longer, which leaves room for the terminator.
  const long length = node.GetAttributeValue(name, 0, nullptr);
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  node.GetAttributeValue(name, length + 1, buffer.data());
  return std::string(buffer.data());
}

int hvsProAnnoBuilder::ProjectPoint(double point[3], ProSelection** selections, int* count) {
  ProSurface surface = nullptr;
  double uv[2] = {0, 0};
  int status = ProSolidProjectPoint(m_model, point, 0.25, &surface, uv);
  if (status != PROHOST_OK) return status;
  double on[3];
  status = ProSurfaceXyzdataEval(surface, uv, on, nullptr, nullptr, nullptr);
  if (status != PROHOST_OK) return status;
  // The caller's point is overwritten only after both host calls have succeeded. The lookup below
  // must use the moved point, as the original one may lie off the surface by up to 0.25.
  for (int i = 0; i < 3; ++i) point[i] = on[i];
  return ProGeometryAtPointFind(m_model, point, selections, count);
}

int hvsProAnnoBuilder::CreateDetailNote(const vdXMLNode& node) {
  if (!m_model) return PROHOST_NO_MODEL;
  double point[3] = {ReadNumber(Attribute(node, "CoordX")), ReadNumber(Attribute(node, "CoordY")),
                     ReadNumber(Attribute(node, "CoordZ"))};
  ProSelection* selections = nullptr;
  int count = 0;
  int status = ProGeometryAtPointFind(m_model, point, &selections, &count);
  // Projection cannot help a coordinate that is not a number, so this status skips the fallback.
  if (status == PROHOST_NOT_FINITE) return status;
  if (status != PROHOST_OK || count < 1) {
    FreeSelections(selections, count);
    selections = nullptr;
    count = 0;
    // From here on point holds the projected position, so the note's offset is measured from the
    // surface and not from the coordinates in the file.
    status = ProjectPoint(point, &selections, &count);
    if (status != PROHOST_OK || count < 1) {
      FreeSelections(selections, count);
      return status != PROHOST_OK ? status : PROHOST_NOT_FOUND;
    }
  }
  std::string text = Attribute(node, "Thickness") + " " + Attribute(node, "Units");
  const std::string comment = Attribute(node, "Comment");
  if (!comment.empty()) text += " (" + comment + ")";
  Lines lines(text);
  ProModelitem note{};
  status = lines.array ? ProSolidNoteCreate(m_model, nullptr, lines.array, &note) : PROHOST_NO_MEMORY;
  if (status != PROHOST_OK) {
    FreeSelections(selections, count);
    return status;
  }
  std::string name = Attribute(node, "Title");
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot, 1);
  status = ProModelitemNameSet(&note, vdWiden(name).c_str());
  if (status != PROHOST_OK) {
    // Without this, a refused title would leave a note in the part that does not carry its name.
    ProNoteDelete(&note);
    FreeSelections(selections, count);
    return status;
  }
  // 0.15 beyond the point, away from the middle of the outline on each axis; an axis on which
  // the outline is flat leaves the coordinate as it is.
  double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // Starts as zeros: if the host call leaves it untouched, every extent is 0 and the note sits on
  // the point itself.
  double outline[2][3] = {{0, 0, 0}, {0, 0, 0}};
  ProSolidDispoutlineGet(m_model, identity, outline);
  double place[3];
  for (int i = 0; i < 3; ++i) {
    place[i] = point[i];
    const double extent = outline[1][i] - outline[0][i];
    if (!(std::fabs(extent) > 0.0)) continue;
    // Relative position within the outline on this axis. With an outline from 0 to 10, a point at
    // 8 gives t = 0.8 and moves to 8.15, one at 2 gives 0.2 and moves to 1.85, and one at exactly
    // 5 stays.
    const double t = (point[i] - outline[0][i]) / extent;
    if (t < 0.5) place[i] -= 0.15;
    if (t > 0.5) place[i] += 0.15;
  }
  status = PlaceNote(&note, selections[0], place);
  FreeSelections(selections, count);
  return status;
}

int hvsProAnnoBuilder::CreateSummaryNote(const vdXMLNode& node) {
  if (!m_model) return PROHOST_NO_MODEL;
  const std::string units = Attribute(node, "Units");
  const std::string text = "T_min = " + Attribute(node, "T_min") + " " + units + ",T_max = " +
                           Attribute(node, "T_max") + " " + units + ",T_avg = " + Attribute(node, "T_avg") + " " +
                           units;
  Lines lines(text);
  ProModelitem note{};
  int status = lines.array ? ProSolidNoteCreate(m_model, nullptr, lines.array, &note) : PROHOST_NO_MEMORY;
  if (status != PROHOST_OK) return status;
  if (ProModelitemNameSet(&note, vdWiden(Attribute(node, "Title")).c_str()) != PROHOST_OK) {
    ProNoteDelete(&note);
    return 0;
  }
  const double place[3] = {0.7, -0.3, -0.3};
  return PlaceNote(&note, nullptr, place);
}

int hvsProAnnoBuilder::CreateParameter(const wchar_t* name, const ProParamvalue& value) {
  if (!m_model) return PROHOST_NO_MODEL;
  ProModelitem owner{};
  int status = ProMdlToModelitem(m_model, &owner);
  if (status != PROHOST_OK) return status;
  ProParameter param{};
  // The parameter must exist before it can be locked; if the lock fails, the parameter stays and
  // the lock's status is returned.
  status = ProParameterCreate(&owner, name, &value, &param);
  if (status != PROHOST_OK) return status;
  return ProParameterLockstatusSet(&param, 2);
}

int hvsProAnnoBuilder::CreateAnalysisParameter() {
  ProParamvalue value{};
  value.type = PROHOST_PARAM_BOOLEAN;
  value.l_val = 1;
  return CreateParameter(L"VD_ANALYSIS", value);
}

int hvsProAnnoBuilder::CreatePlmParameters(const vdXMLNode& node) {
  int status = PROHOST_OK;
  for (const char* name : {"VD_User", "VD_Time"}) {
    // An attribute left empty counts as missing.
    if (Attribute(node, name).empty()) continue;
    ProParamvalue value{};
    value.type = PROHOST_PARAM_STRING;
    const std::wstring text = vdWiden(Attribute(node, name));
    // Copies at most PROHOST_LINE_SIZE - 1 characters, so longer attribute text is cut.
    wcsncpy(value.s_val, text.c_str(), PROHOST_LINE_SIZE - 1);
    status = CreateParameter(vdWiden(name).c_str(), value);
  }
  return status;
}

void vdImportCriticalThicknessFile(const std::wstring& path) {
  vdXMLDocument doc;
  vdXMLNode* root = doc.LoadFromFile(vdNarrow(path.c_str()).c_str());
  char name[128] = "";
  // A root without a name counts as unreadable, like a missing one. The exception ends in
  // UsrImportAction, which shows the warning.
  if (!root || root->GetNodeName(name, sizeof name) <= 0) {
    vdDebugLogString("Import: cannot read", vdNarrow(path.c_str()).c_str());
    throw std::runtime_error("cannot read the critical-thickness file");
  }
  // The list is owned here and freed even when the import throws. Being declared after doc, it is
  // destroyed before the document.
  std::unique_ptr<vdXMLNodeList> children(root->GetChildNodes());
  hvsProApp::Instance()->ImportAnnotations(*children);
}
