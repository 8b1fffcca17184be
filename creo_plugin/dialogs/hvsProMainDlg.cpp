/*
 * Runs the main dialog from setup to launch. DoModal() creates the host dialog, registers the
 * static callbacks with this object as their data, gathers the model's surfaces into m_doc through
 * the visit actions and then blocks until a callback ends the dialog. The list holds what will be
 * analysed, m_partMode says whether its ids are parts or surfaces, and m_selections owns copies of
 * the user's picks, so a change to one usually touches the others. Launch() moves the fields into
 * m_doc, has it tessellate and ends the dialog.
 */
#include "dialogs/hvsProMainDlg.h"

#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/hvsProApp.h"
#include "common/vdDebugLog.h"
#include "common/vdPluginUtils.h"
#include "dialogs/vdSurfaceCollection.h"
#include "vdTempPath.h"

namespace {

// The host hands back the pointer that DoModal() registered, which was this object, so the cast
// undoes the conversion to void* exactly.
hvsProMainDlg* Dlg(void* data) { return static_cast<hvsProMainDlg*>(data); }

// A number in the C locale: the calling thread formats with it for the moment, the process's
// locale is never switched.
std::string Format(const char* format, double value) {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const locale_t previous = c ? ::uselocale(c) : static_cast<locale_t>(0);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  // The host's own code runs on this thread too, so its locale must be back before returning.
  if (c) ::uselocale(previous);
  return buffer;
}

// Colour-map entry 19 as it was, put back when the scope ends, whatever way it ends.
class SavedColourEntry {
 public:
  SavedColourEntry() : m_saved(ProColormapGet(19, &m_colour) == PROHOST_OK) {}
  ~SavedColourEntry() {
    if (m_saved) ProColormapSet(19, &m_colour);
  }
  bool Saved() const { return m_saved; }
  const ProColormap& Colour() const { return m_colour; }

 private:
  // Must stay declared before m_saved: members are initialised in the order of declaration, and
  // the initialiser of m_saved fills m_colour. The other way round, the empty braces would wipe
  // the colour just read.
  ProColormap m_colour{};
  bool m_saved;
};

std::string ModelLabel(ProMdl model) {
  wchar_t name[PROHOST_NAME_SIZE] = {0};
  ProMdlNameGet(model, name);
  return vdNarrow(name);
}

// The settings file of the plug-in: "<config>/Halvorn Software/Vandrelink.conf", one
// "Resolution=<n>" line.
std::filesystem::path SettingsPath() {
  std::string base;
  // An empty XDG_CONFIG_HOME counts as unset. With HOME set to /home/u the base is
  // /home/u/.config, and without HOME it is ./.config.
  if (!vdGetEnv("XDG_CONFIG_HOME", &base) || base.empty()) {
    std::string home;
    base = (vdGetEnv("HOME", &home) ? home : std::string(".")) + "/.config";
  }
  return std::filesystem::path(base) / "Halvorn Software" / "Vandrelink.conf";
}

}  // namespace

hvsProMainDlg::hvsProMainDlg() : m_doc(std::make_unique<MainDoc>()) {}

hvsProMainDlg::~hvsProMainDlg() { FreeSelections(); }

void hvsProMainDlg::FreeSelections() {
  // The handles are owned copies from SelectAction(); clearing the vector afterwards lets this run
  // again without freeing them twice.
  for (ProSelection& s : m_selections) ProSelectionFree(&s);
  m_selections.clear();
}

void hvsProMainDlg::ActivateStoredWindow() {
  if (m_window > 0) ProWindowActivate(m_window);
}

void hvsProMainDlg::ReadResolution() {
  std::ifstream in(SettingsPath());
  std::string line;
  while (std::getline(in, line)) {
    // The first line with this key decides and ends the reading, even when its value is refused.
    if (line.rfind("Resolution=", 0) == 0) {
      // Only a whole number in the spin box's range counts; anything else leaves its value.
      char* end = nullptr;
      // strtol() sets errno on overflow but never clears it, so an old error would otherwise
      // refuse a good number.
      errno = 0;
      const long value = std::strtol(line.c_str() + 11, &end, 10);
      // 11 is the length of "Resolution=". 75 is taken; 75x fails the end test, an empty value the
      // first test, and 0 and 101 the range.
      if (end != line.c_str() + 11 && *end == '\0' && errno == 0 && value >= 1 && value <= 100)
        m_spin.SetInteger(static_cast<int>(value));
      return;
    }
  }
}

void hvsProMainDlg::WriteResolution() {
  int value = 50;
  if (!m_spin.GetInteger(&value)) value = 50;
  const std::filesystem::path path = SettingsPath();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // The new text goes to a temporary file in the same folder, because a rename replaces the old
  // file in one step only within one file system.
  const std::string temp = vdCreateTempFileIn(path.parent_path().string(), ".Vandrelink", ".tmp");
  if (temp.empty()) return;
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "Resolution=" << value << "\n";
    // A failed write is noticed here, before the rename, so the old settings survive it.
    if (!out.flush()) {
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

int hvsProMainDlg::AddPartEntry(int modelId) {
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return 0;
  // The entry's name is the id in decimal, which the highlight and remove code turns back with
  // atoi(); the label is for the user, such as BRACKET.Part7.
  m_list.AddEntry(std::to_string(modelId), ModelLabel(model) + ".Part" + std::to_string(modelId));
  return 1;
}

int hvsProMainDlg::AddFaceEntry(int surfaceId) {
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return 0;
  m_list.AddEntry(std::to_string(surfaceId), ModelLabel(model) + ".Face" + std::to_string(surfaceId));
  return 1;
}

void hvsProMainDlg::UpdateLaunch() { m_launch.Enable(m_list.Entries().empty() ? 0 : 1); }

void hvsProMainDlg::RefreshStepSag() {
  int resolution = 0;
  if (!m_spin.GetInteger(&resolution)) resolution = 0;
  double step = 0.0, sag = 0.0;
  vdStepSagFromResolution(resolution, m_doc->GetBoundingBoxLength(), &step, &sag);
  // Four significant digits: 0.0123456 shows as 0.01235. CollectSettings() reads these fields
  // back, so m_doc gets the rounded values.
  m_chordLength.SetValue(Format("%.4g", step).c_str());
  m_chordHeight.SetValue(Format("%.4g", sag).c_str());
}

int hvsProMainDlg::DoModal() {
  if (ProUIDialogCreate(GetName(), GetResourceName()) != PROHOST_OK) return 0;
  ProUIDialogCloseActionSet(GetName(), OnClose, this);
  m_launch.SetAction(OnLaunch, this);
  m_select.SetAction(OnSelectEntity, this);
  m_addMore.SetAction(OnSelectEntity, this);
  m_cancel.SetAction(OnCancel, this);
  m_remove.SetAction(OnRemove, this);
  m_removeAll.SetAction(OnRemoveAll, this);
  m_accuracy.SetAction(OnAccuracyModeChange, this);
  m_partFace.SetAction(OnPartFaceChange, this);
  m_spin.SetAction(OnResolutionChange, this);
  m_list.SetAction(OnListSelect, this);
  m_chordHeight.SetAction(OnChordHeightEnter, this);
  m_chordLength.SetAction(OnChordLengthEnter, this);
  vdUnitFactor();
  // Needed before RefreshStepSag() below, which derives chord length and height from this length.
  m_doc->SetBoundingBoxLength();

  m_partFace.SetNames(2, {"RG_PartFaceSel_PartList", "RG_PartFaceSel_FaceList"});
  m_partFace.SetLabels(2, {"Part", "Face(s)"});
  m_accuracy.SetNames(2, {"RG_ResStepSag_Res", "RG_ResStepSag_StepSag"});
  m_accuracy.SetLabels(2, {"Resolution", "Deviation Control"});
  for (hvsProUIPushButton* b : {&m_removeWf, &m_removeAllWf, &m_addMoreWf}) b->Show(0);
  m_remove.SetText(L"Remove");
  m_removeAll.SetText(L"Remove All");
  m_addMore.SetText(L"Add More...");
  m_quilts.SetText(L"Exclude Quilt Surface(s)");
  m_spin.SetHelpText(L"Range 0 to 100");
  m_launch.SetText(L"Launch");
  m_launch.Enable(0);
  m_cancel.SetText(L"Cancel");
  m_select.SetText(L"Select");
  m_layoutPartFace.SetText(L"Select Entity(s) for Analysis");
  m_layoutList.SetText(L"Part");
  m_layoutAccuracy.SetText(L"Accuracy Control");
  m_labelLength.SetText(L"Chord Length");
  m_labelHeight.SetText(L"Chord Height");
  m_labelResolution.SetText(L"Resolution");
  ReadResolution();
  int resolution = 50;
  // ReadResolution() sets the box only for a usable stored value; a box that then has no readable
  // number starts at 50.
  if (!m_spin.GetInteger(&resolution)) {
    resolution = 50;
    m_spin.SetInteger(resolution);
  }
  RefreshStepSag();
  m_chordLength.Enable(0);
  m_chordHeight.Enable(0);
  m_spin.Enable(1);
  m_accuracy.SetSelectedName("RG_ResStepSag_Res");
  m_accuracy.UpdateData(0);
  // Must be 1 before the visits below: in face mode SldSurfaceSelection() would add list entries
  // instead of storing surfaces in the document.
  m_partMode = 1;
  m_partFace.SetSelectedName("RG_PartFaceSel_PartList");
  m_partFace.UpdateData(0);
  m_list.SetPopupMenu("ListMenuPane");
  m_chordLength.SetDoubleInput();
  m_chordHeight.SetDoubleInput();

  FreeSelections();
  m_list.ClearEntries();
  m_doc->ClearSurfaceLists();
  m_doc->AllocSurfaceLists();

  ProMdl model = nullptr;
  int id = 0;
  if (vdGetModel(&model) == PROHOST_OK && ProMdlIdGet(model, &id) == PROHOST_OK) {
    // Layers come first: they give the hidden ids that the surface and quilt visits test each id
    // against.
    ProMdlLayerVisit(model, UsrLayerAction, nullptr, this);
    ProSolidSurfaceVisit(model, UsrSurfAction, nullptr, this);
    ProSolidQuiltVisit(model, UsrQuiltAction, nullptr, this);
  }
  if (!m_doc->HasSurfaces()) {
    vdShowWarning("No surface found");
    vdShowError("Could not launch Vandrel");
    ProUIDialogDestroy(GetName());
    return 0;
  }
  SldPartSelection(id, this);
  HighLightSelectedObject(id);
  m_list.Refresh();
  m_list.SelectNames({std::to_string(id)});
  if (m_doc->HasSolidSurfaces()) {
    m_quilts.SetChecked(1);
    // The surface action adds a solid surface to both lists of the document, the quilt action adds
    // to one only. Equal counts therefore mean there is no quilt surface to exclude, and the box
    // is greyed.
    m_quilts.Enable(m_doc->SameSurfaceCounts() ? 0 : 1);
  } else {
    // Quilts are all there is here, and excluding them would leave nothing to analyse.
    m_quilts.SetChecked(0);
    m_quilts.Enable(0);
  }
  UpdateLaunch();
  int exitStatus = 0;
  // Blocks until a callback calls ProUIDialogExit(); only then may the dialog be destroyed.
  ProUIDialogActivate(GetName(), &exitStatus);
  return ProUIDialogDestroy(GetName()) == PROHOST_OK ? 1 : 0;
}

void hvsProMainDlg::HighLightSelectedObject(int id) {
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return;
  ProModelitem item{};
  ProSelection sel = nullptr;
  // The id is read as a part or a surface by m_partMode, so the mode has to match the entry the id
  // came from.
  if (ProModelitemInit(model, id, m_partMode ? PROHOST_ITEM_PART : PROHOST_ITEM_SURFACE, &item) != PROHOST_OK ||
      ProSelectionAlloc(nullptr, &item, &sel) != PROHOST_OK)
    return;
  ProSelectionHighlight(sel, 1);
  ProSelectionFree(&sel);
  ShowSelectionCount();
}

void hvsProMainDlg::ShowSelectionCount() {
  char text[64];
  std::snprintf(text, sizeof text, "%d %s", static_cast<int>(m_selections.size()), "item(s) selected.");
  vdShowInfo(text);
}

void hvsProMainDlg::HighLightSelectedObjectWithDiffColor(int id) {
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return;
  ProModelitem item{};
  ProSelection sel = nullptr;
  if (ProModelitemInit(model, id, m_partMode ? PROHOST_ITEM_PART : PROHOST_ITEM_SURFACE, &item) != PROHOST_OK ||
      ProSelectionAlloc(nullptr, &item, &sel) != PROHOST_OK)
    return;
  ProSelectionDisplay(sel);
  ProSelectionFree(&sel);
}

void hvsProMainDlg::UnhighlightItem(int id) {
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return;
  ProModelitem item{};
  ProSelection sel = nullptr;
  if (ProModelitemInit(model, id, m_partMode ? PROHOST_ITEM_PART : PROHOST_ITEM_SURFACE, &item) == PROHOST_OK &&
      ProSelectionAlloc(nullptr, &item, &sel) == PROHOST_OK) {
    ProSelectionUnhighlight(sel);
    ProSelectionFree(&sel);
  }
  // Besides the highlight, the user's own pick of this item goes. Erasing makes the iterator
  // invalid, so the loop ends at once.
  for (auto it = m_selections.begin(); it != m_selections.end(); ++it) {
    ProModelitem taken{};
    if (ProSelectionModelitemGet(*it, &taken) == PROHOST_OK && taken.id == id) {
      ProSelectionFree(&*it);
      m_selections.erase(it);
      break;
    }
  }
  if (m_partMode) ProWindowRepaint(-1);
}

void hvsProMainDlg::RemoveAllEntries() {
  // At most the entries there are now: an entry that will not go cannot keep the loop running.
  for (std::size_t n = m_list.Entries().size(); n > 0 && !m_list.Entries().empty(); --n) {
    const std::string name = m_list.Entries().front().name;
    UnhighlightItem(std::atoi(name.c_str()));
    m_list.RemoveEntry(name);
  }
}

void hvsProMainDlg::HighlightListItems() {
  for (const hvsProUIListEntry& e : m_list.Entries()) HighLightSelectedObject(std::atoi(e.name.c_str()));
}

void hvsProMainDlg::SelectAction() {
  if (m_partMode)
    vdShowInfo("Select solid part");
  else
    vdShowInfo("Select one or more solid suface(s)");
  ProSelection* chosen = nullptr;
  int count = 0;
  const int status = ProSelect(m_partMode ? "part" : "surface", -1, nullptr, &chosen, &count);
  if (m_partMode && !m_doc->HasSurfaces()) {
    vdShowError("No Solid part is found in selection.");
    ProWindowRepaint(-1);
    return;
  }
  // An aborted pick keeps the old list and lights it up again. An OK answer with no items passes
  // when earlier picks exist, and then empties the list.
  if (status != PROHOST_OK || (count <= 0 && m_selections.empty())) {
    if (status == PROHOST_USER_ABORT) HighlightListItems();
    return;
  }
  FreeSelections();
  m_list.ClearEntries();
  for (int i = 0; i < count; ++i) {
    // Copies are taken because m_selections must own what it holds; FreeSelections() releases them
    // later.
    ProSelection copy = nullptr;
    if (ProSelectionCopy(chosen[i], &copy) != PROHOST_OK) continue;
    ProModelitem item{};
    ProSelectionModelitemGet(copy, &item);
    if (item.type == PROHOST_ITEM_PART) {
      SldPartSelection(item.id, this);
    } else if (item.type == PROHOST_ITEM_SURFACE) {
      ProSurface surface = nullptr;
      if (ProGeomitemToSurface(&item, &surface) == PROHOST_OK) SldSurfaceSelection(surface, this);
    }
    m_selections.push_back(copy);
  }
  m_list.Refresh();
  UpdateLaunch();
}

void hvsProMainDlg::MainDlgTessellate() {
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return;
  m_doc->Tessellate();
}

int hvsProMainDlg::CollectSettings() {
  if (m_list.Entries().empty()) return 0;
  double value = 0.0;
  if (m_chordHeight.GetDouble(&value)) m_doc->SetSag(value);
  if (m_chordLength.GetDouble(&value)) m_doc->SetStep(value);
  // The spin box is enabled only in resolution mode, so its state tells which accuracy control
  // applies.
  m_doc->SetResolutionMode(m_spin.IsEnabled() ? 1 : 0);
  int resolution = 0;
  if (m_spin.GetInteger(&resolution)) m_doc->SetResolution(resolution);
  m_doc->SetSelectedItems(m_list.Entries());
  m_doc->SetWholePart(m_partMode);
  std::string unit;
  if (vdGetLengthUnitName(&unit)) m_doc->SetUnitName(unit);
  int state = 0;
  m_quilts.GetState(&state);
  m_doc->SetExcludeQuilts(state == 1 ? 1 : 0);
  return 1;
}

void hvsProMainDlg::Launch() {
  ProMdl model = nullptr;
  int modified = 0;
  // Unsaved changes stop the launch before anything is collected or stored. A model that cannot be
  // read or verified does not stop it here.
  if (vdGetModel(&model) == PROHOST_OK && ProMdlModificationVerify(model, &modified) == PROHOST_OK && modified) {
    vdShowError(
        "Vandrel has detected that part model has changed since last save operation. \nPlease save the part model "
        "before running analysis.");
    return;
  }
  // In the other mode the fields hold the user's own values, which this would overwrite.
  if (m_spin.IsEnabled()) RefreshStepSag();
  if (CollectSettings() == 1) {
    MainDlgTessellate();
    RemoveAllEntries();
    // This only ends the wait in DoModal(), which then destroys the dialog.
    ProUIDialogExit(GetName(), 0);
  }
  // Reached with an empty list too, so the resolution is saved even when nothing was launched.
  WriteResolution();
}

void hvsProMainDlg::OnLaunch(char*, char*, void* data) { Dlg(data)->Launch(); }

void hvsProMainDlg::OnSelectEntity(char*, char*, void* data) { Dlg(data)->SelectAction(); }

void hvsProMainDlg::OnCancel(char*, char*, void* data) {
  hvsProMainDlg* d = Dlg(data);
  d->FreeSelections();
  d->m_list.ClearEntries();
  ProWindowRepaint(-1);
  ProUIDialogExit(d->GetName(), 0);
}

void hvsProMainDlg::OnClose(char* dialog, char* component, void* data) { OnCancel(dialog, component, data); }

void hvsProMainDlg::OnAccuracyModeChange(char*, char*, void* data) {
  hvsProMainDlg* d = Dlg(data);
  d->m_accuracy.UpdateData(1);
  const bool resolution = d->m_accuracy.GetSelectedName() == "RG_ResStepSag_Res";
  d->m_spin.Enable(resolution ? 1 : 0);
  d->m_chordLength.Enable(resolution ? 0 : 1);
  d->m_chordHeight.Enable(resolution ? 0 : 1);
}

void hvsProMainDlg::OnPartFaceChange(char*, char*, void* data) {
  hvsProMainDlg* d = Dlg(data);
  d->m_partFace.UpdateData(1);
  // Has to run before m_partMode changes, because UnhighlightItem() still needs the old kind for
  // these ids.
  d->RemoveAllEntries();
  d->FreeSelections();
  d->m_list.ClearEntries();
  d->m_list.Refresh();
  d->UpdateLaunch();
  d->m_partMode = d->m_partFace.GetSelectedName() == "RG_PartFaceSel_PartList" ? 1 : 0;
  d->m_layoutList.SetText(d->m_partMode ? L"Part" : L"Face(s)");
  d->SelectAction();
}

void hvsProMainDlg::OnResolutionChange(char*, char*, void* data) { Dlg(data)->RefreshStepSag(); }

void hvsProMainDlg::OnListSelect(char*, char*, void* data) {
  hvsProMainDlg* d = Dlg(data);
  std::vector<std::string> names;
  d->m_list.GetSelectedNames(&names);
  if (names.empty()) {
    d->HighlightListItems();
    return;
  }
  // Lives until the callback returns, so the changed colour is in force while the items are drawn
  // and is put back after them.
  const SavedColourEntry saved;
  if (saved.Saved()) {
    const ProColormap& c = saved.Colour();
    ProColormap lowered{c.red - 1.0, c.green - 1.0, c.blue - 1.0};
    ProColormapSet(19, &lowered);
  }
  ProWindowRepaint(-1);
  for (const std::string& n : names) d->HighLightSelectedObjectWithDiffColor(std::atoi(n.c_str()));
}

void hvsProMainDlg::OnChordHeightEnter(char*, char*, void* data) {
  hvsProMainDlg* d = Dlg(data);
  const double u = vdUnitFactor();
  double value = 0.0;
  if (!d->m_chordHeight.GetDouble(&value)) return;
  // Without a known unit there is no range: nothing is clamped (the tessellation refuses a
  // chord height that is not positive).
  if (!(u > 0.0)) return;
  double corrected = value;
  // The range is 0.01 mm to 1 mm in model units. In an inch model u is 0.0393700787, so 0.5
  // becomes 0.039370 and 0.0001 becomes 0.000394.
  if (value < 0.01 * u) corrected = 0.01 * u;
  if (value > u) corrected = u;
  if (corrected != value) {
    d->m_chordHeight.SetValue(Format("%f", corrected).c_str());
    char text[256];
    std::snprintf(text, sizeof text, "%s %f & %f.", "Value of chord height should be between", 0.01 * u, u);
    vdShowError(text);
  }
}

void hvsProMainDlg::OnChordLengthEnter(char*, char*, void* data) {
  hvsProMainDlg* d = Dlg(data);
  const double length = d->m_doc->GetBoundingBoxLength();
  double value = 0.0;
  if (!d->m_chordLength.GetDouble(&value)) return;
  // For a bounding box length of 200 the range is 0.2 to 20, so 0.05 becomes 0.2 and 50 becomes
  // 20.
  const double low = length * 0.1 / 100.0, high = length * 10.0 / 100.0;
  if (value < low) {
    d->m_chordLength.SetValue(Format("%.4g", low).c_str());
    vdShowError("Chord Length entered is low. Minimum permisible value is 0.1% of model bounding box");
  } else if (value > high) {
    d->m_chordLength.SetValue(Format("%.4g", high).c_str());
    vdShowError("Chord Length entered is high. Maximum permisible value is 10% of model bounding box");
  }
}

void hvsProMainDlg::OnRemove(char*, char*, void* data) {
  hvsProMainDlg* d = Dlg(data);
  std::vector<std::string> names;
  d->m_list.GetSelectedNames(&names);
  for (const std::string& n : names) {
    d->UnhighlightItem(std::atoi(n.c_str()));
    d->m_list.RemoveEntry(n);
    d->m_list.Refresh();
  }
  // In part mode each removal repaints the window, so what is left in the list has to be
  // highlighted again.
  d->HighlightListItems();
  d->UpdateLaunch();
}

void hvsProMainDlg::OnRemoveAll(char*, char*, void* data) {
  hvsProMainDlg* d = Dlg(data);
  d->RemoveAllEntries();
  d->m_list.Refresh();
  d->UpdateLaunch();
}
