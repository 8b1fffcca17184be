// Wrappers of the host dialog components, one class per component kind. Each holds its dialog
// (which gives the dialog name to every host call) and its component name, forwards to the host,
// and answers 1 when the host call succeeded, else 0.
#pragma once

#include <string>
#include <vector>

#include "ProHost.h"

// A forward declaration is enough for the pointer member; Dlg(), which needs the full type, is
// defined in the .cpp.
class hvsProUIDialog;

// The common contract. UpdateData with a non-zero save reads from the host into the object, and
// with zero it writes the other way; kinds that keep no value make no host call. The name is
// copied, so the caller's text may go away, but it must not be null.
class hvsProUIComponent {
 public:
  hvsProUIComponent(hvsProUIDialog* dialog, const char* name) : m_dialog(dialog), m_name(name) {}
  virtual ~hvsProUIComponent() = default;
  virtual int UpdateData(int save) = 0;
  virtual int Enable(int enable) = 0;
  virtual int SetText(const wchar_t* text) = 0;
  const char* GetName() const { return m_name.c_str(); }

 protected:
  const char* Dlg() const;
  const char* Comp() const { return m_name.c_str(); }
  static int Ok(int status) { return status == PROHOST_OK ? 1 : 0; }

  // Not owned: nothing here deletes it, and Dlg() reads it for each host call, so the dialog must
  // outlive its components.
  hvsProUIDialog* m_dialog;
  std::string m_name;
};

class hvsProUIPushButton : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  int UpdateData(int) override { return 1; }
  int Enable(int enable) override;
  int SetText(const wchar_t* text) override;
  virtual int Show(int show);
  int SetAction(ProUIAction action, void* data);
};

class hvsProUITextArea : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  // Makes no host call and hands the argument back, so the answer says nothing about success.
  int UpdateData(int save) override { return save; }
  int Enable(int enable) override;
  // Does nothing; text reaches the host through SetValue.
  int SetText(const wchar_t*) override { return 1; }
  int SetValue(const wchar_t* text);
};

class hvsProUIInputPanel : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  int UpdateData(int) override { return 1; }
  int Enable(int enable) override;
  int SetText(const wchar_t*) override { return 1; }
  virtual int GetDouble(double* value);
  int SetValue(const char* text);
  int SetDoubleInput();
  int SetAction(ProUIAction action, void* data);
};

// Keeps the number beside the host's own, so UpdateData can carry it either way.
class hvsProUISpinBox : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  int UpdateData(int save) override;
  int Enable(int enable) override;
  int SetText(const wchar_t*) override { return 1; }
  virtual int SetHelpText(const wchar_t* text);
  int GetInteger(int* value);
  int SetInteger(int value);
  int IsEnabled() const { return m_enabled; }
  int SetAction(ProUIAction action, void* data);

 private:
  // The value last read or set. Until then it is 0, and UpdateData(0) would send that.
  int m_value = 0;
  // Starts as enabled without asking the host and changes only through Enable.
  int m_enabled = 1;
};

class hvsProUILayout : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  int UpdateData(int) override { return 1; }
  int Enable(int) override { return 1; }
  int SetText(const wchar_t* text) override;
};

class hvsProUILabel : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  int UpdateData(int) override { return 1; }
  int Enable(int enable) override;
  int SetText(const wchar_t* text) override;
};

class hvsProUICheckButton : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  int UpdateData(int) override { return 1; }
  int Enable(int enable) override;
  int SetText(const wchar_t* text) override;
  virtual int Show(int show);
  virtual int GetState(int* state);
  virtual int SetHelpText(const wchar_t* text);
  virtual int SetChecked(int checked);
};

// One list entry: name (the id as decimal text), label, flag.
struct hvsProUIListEntry {
  // WriteFaceRecord compares this with std::to_string(id), so it must be plain decimal: "007"
  // would not match the id 7.
  std::string name;
  std::string label;
  unsigned char flag = 0;
};

// Works on two levels: AddEntry, RemoveEntry and ClearEntries change only m_entries, and Refresh
// then sends all of it to the host. SetNames and SetLabels go straight to the host and leave
// m_entries alone, so the next Refresh replaces what they sent.
class hvsProUIList : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  int UpdateData(int) override { return 1; }
  int Enable(int enable) override;
  int SetText(const wchar_t*) override { return 1; }
  virtual int SetLabels(int n, const std::vector<std::string>& labels);
  virtual int SetNames(int n, const std::vector<std::string>& names);

  void AddEntry(const std::string& name, const std::string& label);
  int RemoveEntry(const std::string& name);
  int Refresh();
  int GetSelectedNames(std::vector<std::string>* names);
  int SelectNames(const std::vector<std::string>& names);
  int HasNames();
  int SetPopupMenu(const char* menu);
  void ClearEntries() { m_entries.clear(); }
  int SetAction(ProUIAction action, void* data);
  // A reference to the live list: adding, removing or clearing entries invalidates iterators taken
  // from it.
  const std::vector<hvsProUIListEntry>& Entries() const { return m_entries; }

 private:
  std::vector<hvsProUIListEntry> m_entries;
};

// The selection is kept locally. SetSelectedName changes just this copy, so UpdateData(0) must
// follow to show it, and GetSelectedName is as old as the last UpdateData(1) or SetSelectedName.
class hvsProUIRadioGroup : public hvsProUIComponent {
 public:
  using hvsProUIComponent::hvsProUIComponent;
  int UpdateData(int save) override;
  // No host call is made; the argument is simply returned.
  int Enable(int enable) override { return enable; }
  int SetText(const wchar_t*) override { return 1; }
  virtual const std::string& GetSelectedName() const { return m_selected; }
  virtual int SetNames(int n, const std::vector<std::string>& names);
  virtual int SetLabels(int n, const std::vector<std::string>& labels);
  virtual int Disable(const char* name);
  void SetSelectedName(const std::string& name) { m_selected = name; }
  int SetAction(ProUIAction action, void* data);

 private:
  std::string m_selected;
};
