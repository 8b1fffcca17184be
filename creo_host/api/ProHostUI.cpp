// The dialog functions of the host stand-in. A dialog's components come from its resource file;
// a call that names a component the resource does not hold, or one of another kind, is refused
// with PROHOST_NOT_FOUND.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ProHost.h"
#include "vdHostSession.h"

using creohost::Component;
using creohost::Dialog;
using creohost::Session;

namespace {

// Looks up a component and insists on its kind. Null names and unknown dialogs return null
// quietly, whereas a missing component or one of another kind is also logged as a script error.
// The result points into the dialog's own component map, so it must not be kept past
// ProUIDialogDestroy.
Component* Find(const char* dialog, const char* component, const char* kind) {
  if (!dialog || !component) return nullptr;
  Dialog* d = Session::Get().FindDialog(dialog);
  if (!d) return nullptr;
  auto it = d->components.find(component);
  // The end test has to come first, because the kind can be read only from a valid entry.
  if (it == d->components.end() || it->second.kind != kind) {
    Session::Get().ScriptError(std::string("no ") + kind + " " + component + " in " + dialog);
    return nullptr;
  }
  return &it->second;
}

// Makes a deep copy for the caller: one calloc block of pointers plus one strdup per name, all to
// be released with free. The extra zeroed slot ends the list with a null, so two names take three
// slots and an empty list still gets a block.
char** CopyNames(const std::vector<std::string>& names) {
  char** out = static_cast<char**>(std::calloc(names.size() + 1, sizeof(char*)));
  for (std::size_t i = 0; i < names.size(); ++i) out[i] = strdup(names[i].c_str());
  return out;
}

// Declares c and leaves the calling function when the lookup fails. It relies on parameters called
// dialog and component, and it expands to several statements, so it belongs at the top of a
// function body and not under an unbraced if. The caller's semicolon completes the return.
#define COMPONENT(kind)                                \
  Component* c = Find(dialog, component, kind);        \
  if (!c) return PROHOST_NOT_FOUND

}  // namespace

extern "C" {

int ProUIDialogCreate(const char* dialog, const char* resource) {
  if (!dialog || !resource) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  // A dialog name can be in use once at a time. The existing dialog is left as it is.
  if (s.FindDialog(dialog)) return PROHOST_FOUND;
  // A failed creation means the resource could not be used, which is logged as a script error
  // besides being returned.
  if (!s.CreateDialog(dialog, resource)) {
    s.ScriptError(std::string("no dialog resource ") + resource);
    return PROHOST_NOT_FOUND;
  }
  s.Event(std::string("dialog create ") + dialog);
  return PROHOST_OK;
}

int ProUIDialogActivate(const char* dialog, int* p_exit_status) {
  if (!dialog) return PROHOST_BAD_INPUTS;
  Dialog* d = Session::Get().FindDialog(dialog);
  if (!d) return PROHOST_NOT_FOUND;
  // An active dialog cannot be activated again, for instance from one of its own actions.
  if (d->active) return PROHOST_BAD_CONTEXT;
  // The dialog's exit status goes out through the optional pointer. The return value says only
  // whether the dialog could be run.
  const int status = Session::Get().ActivateDialog(*d);
  if (p_exit_status) *p_exit_status = status;
  return PROHOST_OK;
}

// Records the request and its status but does not remove the dialog; that takes ProUIDialogDestroy
// once it is no longer active. An unknown dialog and an inactive one both give
// PROHOST_BAD_CONTEXT. A second request while the dialog is still active replaces the first
// status.
int ProUIDialogExit(const char* dialog, int status) {
  Dialog* d = dialog ? Session::Get().FindDialog(dialog) : nullptr;
  if (!d || !d->active) return PROHOST_BAD_CONTEXT;
  d->exitRequested = true;
  d->exitStatus = status;
  Session::Get().Event(std::string("dialog exit ") + dialog + " " + std::to_string(status));
  return PROHOST_OK;
}

// Saves the final state of the components in the session record before removing the dialog, so the
// state can still be read afterwards.
int ProUIDialogDestroy(const char* dialog) {
  if (!dialog) return PROHOST_BAD_INPUTS;
  auto& dialogs = Session::Get().Dialogs();
  auto it = dialogs.find(dialog);
  // Erasing an active dialog would pull its components away while it is still running, so it has
  // to end first.
  if (it == dialogs.end() || it->second.active) return PROHOST_BAD_CONTEXT;
  // Snapshots are keyed by dialog name. Clearing drops entries of an earlier dialog with the same
  // name, whose components may have differed.
  auto& snapshot = Session::Get().Record().closedDialogs[dialog];
  snapshot.clear();
  for (const auto& [name, c] : it->second.components) {
    // The bare component name holds the text and suffixed keys hold the rest: a component ok
    // yields ok, ok.enabled, ok.visible and so on. Flags are stored as "1" or "0".
    snapshot[name] = creohost::Narrow(c.text);
    snapshot[name + ".enabled"] = c.enabled ? "1" : "0";
    snapshot[name + ".visible"] = c.visible ? "1" : "0";
    snapshot[name + ".state"] = std::to_string(c.state);
    snapshot[name + ".value"] = std::to_string(c.integer);
    std::string names, labels;
    // Lists are flattened with a bar between entries, so the names a and b become a|b.
    for (const std::string& n : c.names) {
      if (!names.empty()) names += '|';
      names += n;
    }
    for (const std::wstring& l : c.labels) {
      if (!labels.empty()) labels += '|';
      labels += creohost::Narrow(l);
    }
    snapshot[name + ".names"] = names;
    snapshot[name + ".labels"] = labels;
  }
  // This ends the life of the components, so the snapshot has to be complete by now.
  dialogs.erase(it);
  Session::Get().Event(std::string("dialog destroy ") + dialog);
  return PROHOST_OK;
}

// Stores the action without running it. The app_data pointer is kept as it is, so what it points
// to must stay valid for as long as the action can run.
int ProUIDialogCloseActionSet(const char* dialog, ProUIAction action, void* app_data) {
  Dialog* d = dialog ? Session::Get().FindDialog(dialog) : nullptr;
  if (!d) return PROHOST_NOT_FOUND;
  d->closeAction = action;
  d->closeData = app_data;
  return PROHOST_OK;
}

// A component has one action slot, shared by all the action setters in this group of functions. A
// later call replaces both the action and its data.
int ProUIPushbuttonActivateActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data) {
  COMPONENT("PushButton");
  c->action = action;
  c->actionData = app_data;
  return PROHOST_OK;
}
int ProUIPushbuttonTextSet(const char* dialog, const char* component, const wchar_t* text) {
  COMPONENT("PushButton");
  // Null text clears the label, because a string cannot be assigned from a null pointer. The other
  // text setters follow the same rule.
  c->text = text ? text : L"";
  return PROHOST_OK;
}
// Changes just the enabled flag. Visibility is kept separately, so a hidden button can be enabled
// and stays hidden.
int ProUIPushbuttonEnable(const char* dialog, const char* component) {
  COMPONENT("PushButton");
  c->enabled = true;
  return PROHOST_OK;
}
int ProUIPushbuttonDisable(const char* dialog, const char* component) {
  COMPONENT("PushButton");
  c->enabled = false;
  return PROHOST_OK;
}
int ProUIPushbuttonShow(const char* dialog, const char* component) {
  COMPONENT("PushButton");
  c->visible = true;
  return PROHOST_OK;
}
// Hiding leaves text, action and enabled flag alone, so a later show brings the button back
// unchanged.
int ProUIPushbuttonHide(const char* dialog, const char* component) {
  COMPONENT("PushButton");
  c->visible = false;
  return PROHOST_OK;
}

// The value goes into the same text field that other components use for their captions, and so
// appears under the component's bare name in the snapshot.
int ProUITextareaValueSet(const char* dialog, const char* component, const wchar_t* text) {
  COMPONENT("TextArea");
  c->text = text ? text : L"";
  return PROHOST_OK;
}
int ProUITextareaEnable(const char* dialog, const char* component) {
  COMPONENT("TextArea");
  c->enabled = true;
  return PROHOST_OK;
}
int ProUITextareaDisable(const char* dialog, const char* component) {
  COMPONENT("TextArea");
  c->enabled = false;
  return PROHOST_OK;
}

// Stores the panel's content as text, even when it is meant as a number; ProUIInputpanelDoubleGet
// does the conversion on reading.
int ProUIInputpanelValueSet(const char* dialog, const char* component, const wchar_t* text) {
  COMPONENT("InputPanel");
  c->text = text ? text : L"";
  return PROHOST_OK;
}
int ProUIInputpanelDoubleGet(const char* dialog, const char* component, double* p_value) {
  COMPONENT("InputPanel");
  // Comes after the lookup, so a wrong component name is reported as PROHOST_NOT_FOUND even when
  // the output pointer is null too.
  if (!p_value) return PROHOST_BAD_INPUTS;
  const std::string text = creohost::Narrow(c->text);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be consumed: "12.5" gives 12.5, while "12.5mm" stops at the m and is
  // refused. Empty text needs its own test, because strtod stops at the terminator there and would
  // pass as 0. On refusal the caller's value stays untouched.
  if (text.empty() || *end != '\0') return PROHOST_BAD_INPUTS;
  *p_value = v;
  return PROHOST_OK;
}
// The type is only stored. ProUIInputpanelDoubleGet does not consult it and judges the text alone.
int ProUIInputpanelInputtypeSet(const char* dialog, const char* component, int input_type) {
  COMPONENT("InputPanel");
  c->inputType = input_type;
  return PROHOST_OK;
}
int ProUIInputpanelEnable(const char* dialog, const char* component) {
  COMPONENT("InputPanel");
  c->enabled = true;
  return PROHOST_OK;
}
int ProUIInputpanelDisable(const char* dialog, const char* component) {
  COMPONENT("InputPanel");
  c->enabled = false;
  return PROHOST_OK;
}
// Uses the same action slot and lifetime rule for app_data as the push button.
int ProUIInputpanelActivateActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data) {
  COMPONENT("InputPanel");
  c->action = action;
  c->actionData = app_data;
  return PROHOST_OK;
}

// Reads the integer field, which is separate from the text and shows up under the .value key of
// the snapshot.
int ProUISpinboxIntegerGet(const char* dialog, const char* component, int* p_value) {
  COMPONENT("SpinBox");
  if (!p_value) return PROHOST_BAD_INPUTS;
  *p_value = c->integer;
  return PROHOST_OK;
}
// Stores the number without running the update action, so code that sets a value must do any
// follow-up work itself.
int ProUISpinboxIntegerSet(const char* dialog, const char* component, int value) {
  COMPONENT("SpinBox");
  c->integer = value;
  return PROHOST_OK;
}
int ProUISpinboxEnable(const char* dialog, const char* component) {
  COMPONENT("SpinBox");
  c->enabled = true;
  return PROHOST_OK;
}
int ProUISpinboxDisable(const char* dialog, const char* component) {
  COMPONENT("SpinBox");
  c->enabled = false;
  return PROHOST_OK;
}
// Help text is kept apart from the component's text and is not part of the snapshot taken on
// destroy.
int ProUISpinboxHelptextSet(const char* dialog, const char* component, const wchar_t* text) {
  COMPONENT("SpinBox");
  c->helpText = text ? text : L"";
  return PROHOST_OK;
}
// Registers the action in the component's single slot; ProUISpinboxIntegerSet does not trigger it.
int ProUISpinboxUpdateActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data) {
  COMPONENT("SpinBox");
  c->action = action;
  c->actionData = app_data;
  return PROHOST_OK;
}

// A layout is looked up like any other component, so it needs a name of its own in the resource.
int ProUILayoutTextSet(const char* dialog, const char* component, const wchar_t* text) {
  COMPONENT("Layout");
  c->text = text ? text : L"";
  return PROHOST_OK;
}

// Null clears the text. The kind check means this cannot be used to change the caption of a check
// button or push button.
int ProUILabelTextSet(const char* dialog, const char* component, const wchar_t* text) {
  COMPONENT("Label");
  c->text = text ? text : L"";
  return PROHOST_OK;
}
int ProUILabelEnable(const char* dialog, const char* component) {
  COMPONENT("Label");
  c->enabled = true;
  return PROHOST_OK;
}
int ProUILabelDisable(const char* dialog, const char* component) {
  COMPONENT("Label");
  c->enabled = false;
  return PROHOST_OK;
}

// Changes the caption alone; the checked state lives in its own field.
int ProUICheckbuttonTextSet(const char* dialog, const char* component, const wchar_t* text) {
  COMPONENT("CheckButton");
  c->text = text ? text : L"";
  return PROHOST_OK;
}
// Returns 1 after ProUICheckbuttonSet and 0 after ProUICheckbuttonUnset.
int ProUICheckbuttonGetState(const char* dialog, const char* component, int* p_state) {
  COMPONENT("CheckButton");
  if (!p_state) return PROHOST_BAD_INPUTS;
  *p_state = c->state;
  return PROHOST_OK;
}
// Sets the state directly and works on a disabled or hidden button as well, since those flags are
// not consulted.
int ProUICheckbuttonSet(const char* dialog, const char* component) {
  COMPONENT("CheckButton");
  c->state = 1;
  return PROHOST_OK;
}
int ProUICheckbuttonUnset(const char* dialog, const char* component) {
  COMPONENT("CheckButton");
  c->state = 0;
  return PROHOST_OK;
}
int ProUICheckbuttonEnable(const char* dialog, const char* component) {
  COMPONENT("CheckButton");
  c->enabled = true;
  return PROHOST_OK;
}
int ProUICheckbuttonDisable(const char* dialog, const char* component) {
  COMPONENT("CheckButton");
  c->enabled = false;
  return PROHOST_OK;
}
int ProUICheckbuttonShow(const char* dialog, const char* component) {
  COMPONENT("CheckButton");
  c->visible = true;
  return PROHOST_OK;
}
// The checked state survives hiding, so ProUICheckbuttonGetState still answers for a hidden
// button.
int ProUICheckbuttonHide(const char* dialog, const char* component) {
  COMPONENT("CheckButton");
  c->visible = false;
  return PROHOST_OK;
}
int ProUICheckbuttonHelptextSet(const char* dialog, const char* component, const wchar_t* text) {
  COMPONENT("CheckButton");
  c->helpText = text ? text : L"";
  return PROHOST_OK;
}

int ProUIListNamesSet(const char* dialog, const char* component, int n, char** names) {
  COMPONENT("List");
  // A count of 0 is valid even with a null array and simply empties the list. A null array with a
  // positive count is refused before the old names are dropped.
  if (n < 0 || (n > 0 && !names)) return PROHOST_BAD_INPUTS;
  c->names.clear();
  // A null entry becomes an empty name, so the entries after it keep their positions.
  for (int i = 0; i < n; ++i) c->names.push_back(names[i] ? names[i] : "");
  // The old selection may name entries that are gone, so it is dropped. Callers must therefore set
  // the names before the selection.
  c->selected.clear();
  return PROHOST_OK;
}
// Replaces the labels only; names and selection stay, so labels can be changed without losing what
// is selected.
int ProUIListLabelsSet(const char* dialog, const char* component, int n, wchar_t** labels) {
  COMPONENT("List");
  if (n < 0 || (n > 0 && !labels)) return PROHOST_BAD_INPUTS;
  c->labels.clear();
  for (int i = 0; i < n; ++i) c->labels.push_back(labels[i] ? labels[i] : L"");
  return PROHOST_OK;
}
// Hands out a copy made by CopyNames, which the caller frees. The count leaves out the closing
// null, and later changes to the list do not affect the copy.
int ProUIListNamesGet(const char* dialog, const char* component, int* p_n, char*** p_names) {
  COMPONENT("List");
  if (!p_n || !p_names) return PROHOST_BAD_INPUTS;
  *p_n = static_cast<int>(c->names.size());
  *p_names = CopyNames(c->names);
  return PROHOST_OK;
}
// Reports the selection by name. With nothing selected the count is 0, yet the caller still
// receives a block to free.
int ProUIListSelectednamesGet(const char* dialog, const char* component, int* p_n, char*** p_names) {
  COMPONENT("List");
  if (!p_n || !p_names) return PROHOST_BAD_INPUTS;
  *p_n = static_cast<int>(c->selected.size());
  *p_names = CopyNames(c->selected);
  return PROHOST_OK;
}
// Replaces the whole selection and does not add to it; a count of 0 deselects everything. The
// select action is not run.
int ProUIListSelectednamesSet(const char* dialog, const char* component, int n, char** names) {
  COMPONENT("List");
  if (n < 0 || (n > 0 && !names)) return PROHOST_BAD_INPUTS;
  c->selected.clear();
  for (int i = 0; i < n; ++i) c->selected.push_back(names[i] ? names[i] : "");
  return PROHOST_OK;
}
// Keeps the menu's name, with null removing it. The name is not looked up here.
int ProUIListPopupmenuSet(const char* dialog, const char* component, const char* menu) {
  COMPONENT("List");
  c->popupMenu = menu ? menu : "";
  return PROHOST_OK;
}
// Stored in the list's single action slot, with app_data held as a bare pointer.
int ProUIListSelectActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data) {
  COMPONENT("List");
  c->action = action;
  c->actionData = app_data;
  return PROHOST_OK;
}
int ProUIListEnable(const char* dialog, const char* component) {
  COMPONENT("List");
  c->enabled = true;
  return PROHOST_OK;
}
int ProUIListDisable(const char* dialog, const char* component) {
  COMPONENT("List");
  c->enabled = false;
  return PROHOST_OK;
}

// Replaces the button names but, unlike ProUIListNamesSet, leaves the selection as it is.
int ProUIRadiogroupNamesSet(const char* dialog, const char* component, int n, char** names) {
  COMPONENT("RadioGroup");
  if (n < 0 || (n > 0 && !names)) return PROHOST_BAD_INPUTS;
  c->names.clear();
  for (int i = 0; i < n; ++i) c->names.push_back(names[i] ? names[i] : "");
  return PROHOST_OK;
}
// Labels are held apart from the names; selection works on names, so changing the labels does not
// affect it.
int ProUIRadiogroupLabelsSet(const char* dialog, const char* component, int n, wchar_t** labels) {
  COMPONENT("RadioGroup");
  if (n < 0 || (n > 0 && !labels)) return PROHOST_BAD_INPUTS;
  c->labels.clear();
  for (int i = 0; i < n; ++i) c->labels.push_back(labels[i] ? labels[i] : L"");
  return PROHOST_OK;
}
// Returns the selection in the same form as the list does: a count and a null-ended copy that the
// caller frees. A count of 0 means no button has been selected yet.
int ProUIRadiogroupSelectednamesGet(const char* dialog, const char* component, int* p_n, char*** p_names) {
  COMPONENT("RadioGroup");
  if (!p_n || !p_names) return PROHOST_BAD_INPUTS;
  *p_n = static_cast<int>(c->selected.size());
  *p_names = CopyNames(c->selected);
  return PROHOST_OK;
}
// Replaces the previous selection without running the select action.
int ProUIRadiogroupSelectednamesSet(const char* dialog, const char* component, int n, char** names) {
  COMPONENT("RadioGroup");
  if (n < 0 || (n > 0 && !names)) return PROHOST_BAD_INPUTS;
  c->selected.clear();
  for (int i = 0; i < n; ++i) c->selected.push_back(names[i] ? names[i] : "");
  return PROHOST_OK;
}
// The action is kept until another call replaces it or the dialog is destroyed, so app_data has to
// remain valid that long.
int ProUIRadiogroupSelectActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data) {
  COMPONENT("RadioGroup");
  c->action = action;
  c->actionData = app_data;
  return PROHOST_OK;
}
int ProUIRadiogroupButtonsDisable(const char* dialog, const char* component, int n, char** names) {
  COMPONENT("RadioGroup");
  (void)n;
  (void)names;
  return PROHOST_OK;
}

}  // extern "C"
