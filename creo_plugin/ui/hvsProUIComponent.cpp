/*
 * Carries out the component wrappers by calling the host's ProUI functions, addressed by dialog
 * name and component name. Most wrappers keep no state; the spin box, the list and the radio group
 * hold a local copy of their data. UpdateData moves the copy of the spin box and radio group, from
 * the host when save is non-zero and to it when zero, while the list sends its entries through
 * Refresh. Text arrays received from the host are copied and then freed here.
 */
#include "ui/hvsProUIComponent.h"

#include <cstring>

#include "common/vdPluginUtils.h"
#include "ui/hvsProUIDialog.h"

void hvsProUIDialog::ExitAction(char* dialog, char*, void*) { ProUIDialogExit(dialog, 0); }

const char* hvsProUIComponent::Dlg() const { return m_dialog->GetName(); }

namespace {

// The pointers lead into the caller's strings, so texts must stay alive and unchanged until the
// host call returns. The const_cast is there because the host's functions take char*.
std::vector<char*> CharPointers(const std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (const std::string& t : texts) out.push_back(const_cast<char*>(t.c_str()));
  return out;
}

}  // namespace

// Only 1 enables; any other value, 2 included, disables. The input panel, spin box and label
// accept every non-zero value as enable.
int hvsProUIPushButton::Enable(int enable) {
  return Ok(enable == 1 ? ProUIPushbuttonEnable(Dlg(), Comp()) : ProUIPushbuttonDisable(Dlg(), Comp()));
}
int hvsProUIPushButton::SetText(const wchar_t* text) { return Ok(ProUIPushbuttonTextSet(Dlg(), Comp(), text)); }
int hvsProUIPushButton::Show(int show) {
  return Ok(show == 1 ? ProUIPushbuttonShow(Dlg(), Comp()) : ProUIPushbuttonHide(Dlg(), Comp()));
}
int hvsProUIPushButton::SetAction(ProUIAction action, void* data) {
  return Ok(ProUIPushbuttonActivateActionSet(Dlg(), Comp(), action, data));
}

// Values other than 0 and 1 make no host call and answer 0.
int hvsProUITextArea::Enable(int enable) {
  if (enable == 1) return Ok(ProUITextareaEnable(Dlg(), Comp()));
  if (enable == 0) return Ok(ProUITextareaDisable(Dlg(), Comp()));
  return 0;
}
int hvsProUITextArea::SetValue(const wchar_t* text) { return Ok(ProUITextareaValueSet(Dlg(), Comp(), text)); }

int hvsProUIInputPanel::Enable(int enable) {
  return Ok(enable ? ProUIInputpanelEnable(Dlg(), Comp()) : ProUIInputpanelDisable(Dlg(), Comp()));
}
int hvsProUIInputPanel::GetDouble(double* value) { return Ok(ProUIInputpanelDoubleGet(Dlg(), Comp(), value)); }
int hvsProUIInputPanel::SetValue(const char* text) {
  // Null is sent as an empty text. The named variable keeps the wide text alive during the host
  // call.
  const std::wstring wide = vdWiden(text ? text : "");
  return Ok(ProUIInputpanelValueSet(Dlg(), Comp(), wide.c_str()));
}
int hvsProUIInputPanel::SetDoubleInput() {
  return Ok(ProUIInputpanelInputtypeSet(Dlg(), Comp(), PROHOST_UI_INPUT_DOUBLE));
}
int hvsProUIInputPanel::SetAction(ProUIAction action, void* data) {
  return Ok(ProUIInputpanelActivateActionSet(Dlg(), Comp(), action, data));
}

int hvsProUISpinBox::UpdateData(int save) {
  // Here value points to m_value itself, so the assignment in GetInteger changes nothing.
  if (save) return GetInteger(&m_value);
  return SetInteger(m_value);
}
int hvsProUISpinBox::Enable(int enable) {
  // Records the request, not the outcome: IsEnabled gives this value even when the host call
  // fails.
  m_enabled = enable ? 1 : 0;
  return Ok(enable ? ProUISpinboxEnable(Dlg(), Comp()) : ProUISpinboxDisable(Dlg(), Comp()));
}
int hvsProUISpinBox::SetHelpText(const wchar_t* text) { return Ok(ProUISpinboxHelptextSet(Dlg(), Comp(), text)); }
int hvsProUISpinBox::GetInteger(int* value) {
  const int ok = Ok(ProUISpinboxIntegerGet(Dlg(), Comp(), value));
  if (ok) m_value = *value;
  return ok;
}
int hvsProUISpinBox::SetInteger(int value) {
  // Stored before the host is asked, so a later UpdateData(0) sends this value again even if this
  // call failed.
  m_value = value;
  return Ok(ProUISpinboxIntegerSet(Dlg(), Comp(), value));
}
int hvsProUISpinBox::SetAction(ProUIAction action, void* data) {
  return Ok(ProUISpinboxUpdateActionSet(Dlg(), Comp(), action, data));
}

int hvsProUILayout::SetText(const wchar_t* text) { return Ok(ProUILayoutTextSet(Dlg(), Comp(), text)); }

int hvsProUILabel::Enable(int enable) {
  return Ok(enable ? ProUILabelEnable(Dlg(), Comp()) : ProUILabelDisable(Dlg(), Comp()));
}
int hvsProUILabel::SetText(const wchar_t* text) { return Ok(ProUILabelTextSet(Dlg(), Comp(), text)); }

int hvsProUICheckButton::Enable(int enable) {
  return Ok(enable == 1 ? ProUICheckbuttonEnable(Dlg(), Comp()) : ProUICheckbuttonDisable(Dlg(), Comp()));
}
int hvsProUICheckButton::SetText(const wchar_t* text) { return Ok(ProUICheckbuttonTextSet(Dlg(), Comp(), text)); }
int hvsProUICheckButton::Show(int show) {
  return Ok(show == 1 ? ProUICheckbuttonShow(Dlg(), Comp()) : ProUICheckbuttonHide(Dlg(), Comp()));
}
int hvsProUICheckButton::GetState(int* state) { return Ok(ProUICheckbuttonGetState(Dlg(), Comp(), state)); }
int hvsProUICheckButton::SetHelpText(const wchar_t* text) {
  return Ok(ProUICheckbuttonHelptextSet(Dlg(), Comp(), text));
}
int hvsProUICheckButton::SetChecked(int checked) {
  return Ok(checked == 1 ? ProUICheckbuttonSet(Dlg(), Comp()) : ProUICheckbuttonUnset(Dlg(), Comp()));
}

int hvsProUIList::Enable(int enable) {
  if (enable == 1) return Ok(ProUIListEnable(Dlg(), Comp()));
  if (enable == 0) return Ok(ProUIListDisable(Dlg(), Comp()));
  return 0;
}
// n must not exceed the number of labels, because the host gets only a pointer array and this
// count.
int hvsProUIList::SetLabels(int n, const std::vector<std::string>& labels) {
  std::vector<std::wstring> wide;
  for (const std::string& l : labels) wide.push_back(vdWiden(l));
  std::vector<wchar_t*> pointers;
  // Pointers are taken only when wide is complete; a growing vector moves its strings, and
  // pointers taken earlier could dangle.
  for (std::wstring& w : wide) pointers.push_back(w.data());
  return Ok(ProUIListLabelsSet(Dlg(), Comp(), n, pointers.data()));
}
int hvsProUIList::SetNames(int n, const std::vector<std::string>& names) {
  std::vector<char*> pointers = CharPointers(names);
  return Ok(ProUIListNamesSet(Dlg(), Comp(), n, pointers.data()));
}
void hvsProUIList::AddEntry(const std::string& name, const std::string& label) {
  m_entries.push_back({name, label, 0});
}
// Removes the first entry of that name and returns at once, since erase invalidates the iterator.
// The host's list stays as it is until Refresh.
int hvsProUIList::RemoveEntry(const std::string& name) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->name == name) {
      m_entries.erase(it);
      return 1;
    }
  }
  return 0;
}
int hvsProUIList::Refresh() {
  std::vector<std::string> names, labels;
  for (const hvsProUIListEntry& e : m_entries) {
    names.push_back(e.name);
    labels.push_back(e.label);
  }
  const int n = static_cast<int>(m_entries.size());
  // A single & makes both calls even when one fails; the answer is 1 only if both gave 1.
  return SetNames(n, names) & SetLabels(n, labels);
}
// The result is emptied first, so a failed host call leaves an empty list and not the previous
// names.
int hvsProUIList::GetSelectedNames(std::vector<std::string>* names) {
  names->clear();
  int n = 0;
  char** out = nullptr;
  if (ProUIListSelectednamesGet(Dlg(), Comp(), &n, &out) != PROHOST_OK) return 0;
  for (int i = 0; i < n; ++i) names->push_back(out[i]);
  ProStringarrayFree(out, n);
  return 1;
}
int hvsProUIList::SelectNames(const std::vector<std::string>& names) {
  std::vector<char*> pointers = CharPointers(names);
  return Ok(ProUIListSelectednamesSet(Dlg(), Comp(), static_cast<int>(names.size()), pointers.data()));
}
// Asks the host, not m_entries, so entries added without a Refresh do not count. A failed call
// also answers 0.
int hvsProUIList::HasNames() {
  int n = 0;
  char** out = nullptr;
  if (ProUIListNamesGet(Dlg(), Comp(), &n, &out) != PROHOST_OK) return 0;
  ProStringarrayFree(out, n);
  return n > 0 ? 1 : 0;
}
int hvsProUIList::SetPopupMenu(const char* menu) { return Ok(ProUIListPopupmenuSet(Dlg(), Comp(), menu)); }
int hvsProUIList::SetAction(ProUIAction action, void* data) {
  return Ok(ProUIListSelectActionSet(Dlg(), Comp(), action, data));
}

int hvsProUIRadioGroup::UpdateData(int save) {
  if (save) {
    int n = 0;
    char** out = nullptr;
    if (ProUIRadiogroupSelectednamesGet(Dlg(), Comp(), &n, &out) != PROHOST_OK) return 0;
    // With nothing selected the stored name becomes empty. The text is copied before the host's
    // array is freed.
    m_selected = n > 0 ? out[0] : "";
    ProStringarrayFree(out, n);
    return 1;
  }
  // Sends exactly one name, the one last read or set through SetSelectedName.
  char* name = m_selected.data();
  return Ok(ProUIRadiogroupSelectednamesSet(Dlg(), Comp(), 1, &name));
}
int hvsProUIRadioGroup::SetNames(int n, const std::vector<std::string>& names) {
  std::vector<char*> pointers = CharPointers(names);
  return Ok(ProUIRadiogroupNamesSet(Dlg(), Comp(), n, pointers.data()));
}
int hvsProUIRadioGroup::SetLabels(int n, const std::vector<std::string>& labels) {
  std::vector<std::wstring> wide;
  for (const std::string& l : labels) wide.push_back(vdWiden(l));
  std::vector<wchar_t*> pointers;
  for (std::wstring& w : wide) pointers.push_back(w.data());
  return Ok(ProUIRadiogroupLabelsSet(Dlg(), Comp(), n, pointers.data()));
}
// Disables the single button of that name; the count of 1 matches the one pointer passed.
int hvsProUIRadioGroup::Disable(const char* name) {
  char* n = const_cast<char*>(name);
  return Ok(ProUIRadiogroupButtonsDisable(Dlg(), Comp(), 1, &n));
}
int hvsProUIRadioGroup::SetAction(ProUIAction action, void* data) {
  return Ok(ProUIRadiogroupSelectActionSet(Dlg(), Comp(), action, data));
}
