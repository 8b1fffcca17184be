// vdSettingsRoad: finding, creating and loading the settings file, at start-up and at every
// Options command (the application's LoadSettings).
//
// The path comes from the registry value "SettingsPath"; without one the default path
// (<application data>/Vandrel/Options/tarnsettings.vdopt) is used and, when no file lies there,
// the folders are created and the defaults written. A registry path naming a missing file, or a
// file that is XML of another kind, runs the settings-error dialog (a result other than 1 ends
// start-up). In batch mode no dialog opens: a missing or foreign file leaves the defaults in
// memory, nothing is written and a note goes to standard error. After the first completed run
// (the settings-shown flag) every run also shows the options sheet.
//
// The windows are reached through hooks the application installs (the error dialog, the options
// sheet, the active 3-D view); an empty error-dialog hook acts as batch mode. Failures raised by
// the XML layer are caught: string 160, and the run answers true. Holds references only; the
// application owns the sheet and the road. User-interface thread only.
#pragma once

#include <QString>

#include <functional>

class vdOptionsSheet;

class vdSettingsRoad {
 public:
  struct Hooks {
    std::function<int()> runErrorDialog;     // the settings-error dialog, modal; 1 = go on
    std::function<void()> optionsChanged;    // calls the active 3-D view's handler, when there is a view
    std::function<bool()> isSheetOpen;       // the sheet's window exists
    std::function<void()> cancelOpenSheet;   // ends the open sheet as cancelled
    std::function<int()> runSheet;           // the sheet, modal; 1 OK, 2 cancelled
  };

  explicit vdSettingsRoad(vdOptionsSheet& sheet);

  void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
  Hooks& GetHooks() { return m_hooks; }
  void SetBatchMode(bool batch) { m_batch = batch; }
  bool IsBatchMode() const { return m_batch; }
  bool IsSettingsShown() const { return m_settingsShown; }

  // The road; false only when the settings-error dialog was left without a settings file.
  bool LoadSettings();

 private:
  enum class Outcome { GoOn, EndStartUp, UseDefaultsInMemory };
  bool RunGuarded();
  Outcome HandleMissing(const QString& path, const char* why);

  vdOptionsSheet& m_sheet;
  Hooks m_hooks;
  bool m_batch = false;
  bool m_settingsShown = false;
};
