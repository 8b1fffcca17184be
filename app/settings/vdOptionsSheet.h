// vdOptionsSheet: the user's options in memory and the settings file they live in.
//
// Holds the five option pages (values and their copies), the settings path (empty until the
// settings road sets it) and the sheet's title text. Reads and writes the whole settings file
// ("TarnSettings", version "2.5": sections Preferences, ColorBand, CriticalThickness, Display,
// PLM) and keeps the path in the registry value "SettingsPath". The sheet's window (tabs, OK,
// Cancel, "Load Settings", "Save As") is built elsewhere over this object.
//
// Created once at start-up by the application and deleted at exit; pages are members. Every
// operation runs on the user-interface thread. SaveSettings and the PLM write-back of
// LoadSettings raise vdXmlError when the file cannot be written.
#pragma once

#include "settings/vdColorBandPage.h"
#include "settings/vdCriticalThicknessPage.h"
#include "settings/vdDisplayPage.h"
#include "settings/vdPLMTrackingPage.h"
#include "settings/vdPreferencesPage.h"

#include <QString>

class vdOptionsSheet {
 public:
  // What lies at a path that should hold a settings file.
  enum class FileKind { Missing, Unreadable, Foreign, Settings };

  static constexpr const char* kRegistryValue = "SettingsPath";
  static constexpr const char* kSettingsFolder = "Vandrel";
  static constexpr int kPathBufferSize = 4096;

  vdOptionsSheet();

  vdPreferencesPage m_preferencesPage;
  vdColorBandPage m_colorBandPage;
  vdCriticalThicknessPage m_criticalThicknessPage;
  vdDisplayPage m_displayPage;
  vdPLMTrackingPage m_plmTrackingPage;

  const QString& GetSettingsPath() const { return m_settingsPath; }
  void SetSettingsPath(const QString& path) { m_settingsPath = path; }
  const QString& GetTitle() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }
  // String 62026 "Options" + "( " + the file name with extension + " )".
  static QString MakeTitle(const QString& settingsPath);

  // The registry value "SettingsPath"; false when it is missing, not a text or too long.
  static bool ReadSettingsPath(QString* path);
  // A non-empty path becomes the settings path; then the settings path goes to the registry.
  bool StoreSettingsPath(const QString& path);
  // True when the file loads and its root element is exactly "TarnSettings"; no message.
  static bool IsSettingsFile(const QString& path);
  static FileKind ClassifyFile(const QString& path);
  // Writes the whole file with the current values, over any file there; true.
  bool SaveSettings(const QString& path) const;
  // Reads the file's sections into the values. False with nothing changed when the file cannot
  // be read (string 173) or is no settings file (string 181). A file without "PLM" gets the
  // default PLM section appended and is saved back at once.
  bool LoadSettings(const QString& path);

  void TakeAppliedCopies();
  void RestoreAppliedCopies();
  void TakeOpenCopies();
  // Values back from the open copies, and the settings path again from the registry (kept as it
  // is when the registry value cannot be read).
  void RestoreOpenCopies();
  void RestoreDefaults();

 private:
  QString m_settingsPath;
  QString m_title;
};
