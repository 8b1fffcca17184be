#include "settings/vdSettingsRoad.h"

#include "common/vdUtils.h"
#include "common/vdXmlError.h"
#include "settings/vdOptionsSheet.h"
#include "vdMessageBox.h"

#include <cstdio>
#include <exception>

vdSettingsRoad::vdSettingsRoad(vdOptionsSheet& sheet) : m_sheet(sheet) {}

bool vdSettingsRoad::LoadSettings() {
  try {
    return RunGuarded();
  } catch (const vdXmlError&) {
  } catch (const std::exception&) {
  }
  // The settings-shown flag stays as it was: after a failure at start-up the next Options
  // command loads again without showing the sheet.
  vdMessageBoxId(160, vdMB_OK | vdMB_ICONERROR);
  return true;
}

vdSettingsRoad::Outcome vdSettingsRoad::HandleMissing(const QString& path, const char* why) {
  if (m_batch || !m_hooks.runErrorDialog) {
    // A batch run never waits for a user and never writes a settings file it did not find.
    std::fprintf(stderr, "Vandrel: settings file %s %s; using the default settings.\n",
                 path.toLocal8Bit().constData(), why);
    std::fflush(stderr);
    return Outcome::UseDefaultsInMemory;
  }
  return m_hooks.runErrorDialog() == 1 ? Outcome::GoOn : Outcome::EndStartUp;
}

bool vdSettingsRoad::RunGuarded() {
  QString path;
  bool useDefaultsInMemory = false;
  if (vdOptionsSheet::ReadSettingsPath(&path)) {
    const vdOptionsSheet::FileKind kind = vdOptionsSheet::ClassifyFile(path);
    if (kind == vdOptionsSheet::FileKind::Settings || kind == vdOptionsSheet::FileKind::Unreadable) {
      // An unreadable file goes on to the load, which reports it and changes nothing.
      m_sheet.StoreSettingsPath(path);
    } else {
      const Outcome o = HandleMissing(
          path, kind == vdOptionsSheet::FileKind::Missing ? "is missing" : "is not a settings file");
      if (o == Outcome::EndStartUp) return false;
      if (o == Outcome::UseDefaultsInMemory) {
        useDefaultsInMemory = true;
      } else {
        // The dialog stored the path it settled on.
        path.clear();
        vdOptionsSheet::ReadSettingsPath(&path);
      }
    }
  } else {
    path = vdGetDefaultSettingsPath(vdOptionsSheet::kSettingsFolder);
    const vdOptionsSheet::FileKind kind = vdOptionsSheet::ClassifyFile(path);
    if (kind == vdOptionsSheet::FileKind::Missing) {
      if (m_batch) {
        useDefaultsInMemory = HandleMissing(path, "is missing") == Outcome::UseDefaultsInMemory;
      } else {
        vdCreateSettingsFolders(vdOptionsSheet::kSettingsFolder);
        if (!m_sheet.SaveSettings(path)) throw vdXmlError(vdXmlError::kFail, path);
      }
    } else if (kind == vdOptionsSheet::FileKind::Foreign) {
      // Our own file name holding someone else's XML: never overwritten, never appended to.
      const Outcome o = HandleMissing(path, "is not a settings file");
      if (o == Outcome::EndStartUp) return false;
      if (o == Outcome::UseDefaultsInMemory) {
        useDefaultsInMemory = true;
      } else {
        path.clear();
        vdOptionsSheet::ReadSettingsPath(&path);
      }
    }
    if (!useDefaultsInMemory && kind != vdOptionsSheet::FileKind::Foreign)
      m_sheet.StoreSettingsPath(path);
  }

  if (!useDefaultsInMemory) {
    if (m_sheet.LoadSettings(path) && m_hooks.optionsChanged) m_hooks.optionsChanged();
  }

  if (m_settingsShown) {
    m_sheet.SetTitle(vdOptionsSheet::MakeTitle(m_sheet.GetSettingsPath()));
    m_sheet.TakeAppliedCopies();
    if (m_hooks.isSheetOpen && m_hooks.isSheetOpen()) {
      if (m_hooks.cancelOpenSheet) m_hooks.cancelOpenSheet();
    } else if (m_hooks.runSheet) {
      if (m_hooks.runSheet() == 1) {
        if (m_hooks.optionsChanged) m_hooks.optionsChanged();
        m_sheet.StoreSettingsPath(QString());
      }
    }
  }
  m_settingsShown = true;
  return true;
}
