/*
 * Ties the five option pages to one settings file and remembers that file's path in the registry.
 * Saving builds a complete document from the pages' current values; loading checks the root
 * element and then hands each section found to its page. The copy functions pass the same request
 * on to every page, so a new page has to be added to each of them as well as to loading and
 * saving. Loading and saving leave path, title and copies to the caller.
 */
#include "settings/vdOptionsSheet.h"

#include "common/vdUtils.h"
#include "common/vdXmlDoc.h"
#include "settings/vdSettingsXml.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"

#include <QFileInfo>

#include <memory>

namespace {
QString ProgramKey() { return vdRegistry::ProgramKey(); }
}

vdOptionsSheet::vdOptionsSheet() = default;

// For a file named a.xml the string is followed by "( a.xml )".
QString vdOptionsSheet::MakeTitle(const QString& settingsPath) {
  return vdLoadString(62026) + QStringLiteral("( ") + vdPath(settingsPath).GetFileName() +
         QStringLiteral(" )");
}

bool vdOptionsSheet::ReadSettingsPath(QString* path) {
  // The size goes in as the buffer's capacity in bytes, and the text is taken as UTF-8. On failure
  // *path is left untouched; a null path just asks whether the value can be read.
  char buffer[kPathBufferSize] = {0};
  uint32_t size = sizeof(buffer);
  if (!vdRegReadString(vdHKEY_CURRENT_USER, ProgramKey(), kRegistryValue, &size, buffer)) return false;
  if (path) *path = QString::fromUtf8(buffer);
  return true;
}

bool vdOptionsSheet::StoreSettingsPath(const QString& path) {
  // An empty argument stores the present path again. The member changes even when the registry
  // write then fails.
  if (!path.isEmpty()) m_settingsPath = path;
  return vdRegWriteString(vdHKEY_CURRENT_USER, m_settingsPath, ProgramKey(), kRegistryValue) != 0;
}

vdOptionsSheet::FileKind vdOptionsSheet::ClassifyFile(const QString& path) {
  // A directory counts as Missing too, since isFile is false for it.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return FileKind::Missing;
  vdXmlDoc doc;
  vdXmlNode* root = doc.Load(path, 0);
  if (!root) return FileKind::Unreadable;
  return vdXmlGetNodeName(root) == QLatin1String(vdSettingsXml::kRootName) ? FileKind::Settings
                                                                           : FileKind::Foreign;
}

bool vdOptionsSheet::IsSettingsFile(const QString& path) {
  return ClassifyFile(path) == FileKind::Settings;
}

bool vdOptionsSheet::SaveSettings(const QString& path) const {
  vdXmlDoc doc;
  // Declared after the document, the root handle is released before it. Nothing is read from an
  // existing file, so elements the pages do not write are not carried over.
  std::unique_ptr<vdXmlNode> root(doc.CreateElement(vdSettingsXml::kRootName));
  doc.AppendChild(root.get());
  vdXmlSetAttribute(root.get(), "version", vdSettingsXml::kVersion);
  m_preferencesPage.WriteSection(doc, root.get());
  m_colorBandPage.WriteSection(doc, root.get());
  m_criticalThicknessPage.WriteSection(doc, root.get());
  m_displayPage.WriteSection(doc, root.get());
  m_plmTrackingPage.WriteSection(doc, root.get());
  return doc.Save(path);
}

bool vdOptionsSheet::LoadSettings(const QString& path) {
  vdXmlDoc doc;
  vdXmlNode* root = doc.Load(path, 1);
  if (!root) return false;
  // Another kind of XML file is refused as a whole: nothing read, nothing appended to it.
  if (vdXmlGetNodeName(root) != QLatin1String(vdSettingsXml::kRootName)) {
    vdMessageBoxId(181, vdMB_OK | vdMB_ICONWARNING);
    return false;
  }
  // A page whose section is absent keeps its current values rather than its defaults; only the PLM
  // page is reset in that case.
  if (auto s = vdSettingsXml::Child(root, vdPreferencesPage::kSection)) m_preferencesPage.ReadSection(s.get());
  if (auto s = vdSettingsXml::Child(root, vdColorBandPage::kSection)) m_colorBandPage.ReadSection(s.get());
  if (auto s = vdSettingsXml::Child(root, vdCriticalThicknessPage::kSection))
    m_criticalThicknessPage.ReadSection(s.get());
  if (auto s = vdSettingsXml::Child(root, vdDisplayPage::kSection)) m_displayPage.ReadSection(s.get());
  if (auto s = vdSettingsXml::Child(root, vdPLMTrackingPage::kSection)) {
    m_plmTrackingPage.ReadSection(s.get());
  } else {
    // Files of older versions have no PLM section: it is added with tracking disabled.
    m_plmTrackingPage.RestoreDefaults();
    // WriteSection writes the page's current values, so the defaults have to be in place first.
    // The save comes last: if it raises, every page has already been filled.
    m_plmTrackingPage.WriteSection(doc, root);
    doc.Save(path);
  }
  return true;
}

// Run after a load, this makes every page compare as unchanged until a value is altered.
void vdOptionsSheet::TakeAppliedCopies() {
  m_preferencesPage.TakeAppliedCopy();
  m_colorBandPage.TakeAppliedCopy();
  m_criticalThicknessPage.TakeAppliedCopy();
  m_displayPage.TakeAppliedCopy();
  m_plmTrackingPage.TakeAppliedCopy();
}

void vdOptionsSheet::RestoreAppliedCopies() {
  m_preferencesPage.RestoreAppliedCopy();
  m_colorBandPage.RestoreAppliedCopy();
  m_criticalThicknessPage.RestoreAppliedCopy();
  m_displayPage.RestoreAppliedCopy();
  m_plmTrackingPage.RestoreAppliedCopy();
}

void vdOptionsSheet::TakeOpenCopies() {
  m_preferencesPage.TakeOpenCopy();
  m_colorBandPage.TakeOpenCopy();
  m_criticalThicknessPage.TakeOpenCopy();
  m_displayPage.TakeOpenCopy();
  m_plmTrackingPage.TakeOpenCopy();
}

void vdOptionsSheet::RestoreOpenCopies() {
  m_preferencesPage.RestoreOpenCopy();
  m_colorBandPage.RestoreOpenCopy();
  m_criticalThicknessPage.RestoreOpenCopy();
  m_displayPage.RestoreOpenCopy();
  m_plmTrackingPage.RestoreOpenCopy();
  // A path set only with SetSettingsPath, as after loading or saving under another name, gives way
  // here to the one last stored in the registry.
  QString path;
  if (ReadSettingsPath(&path)) m_settingsPath = path;
}

// The copies stay as they are, so a page whose values differed from the defaults now compares as
// changed.
void vdOptionsSheet::RestoreDefaults() {
  m_preferencesPage.RestoreDefaults();
  m_colorBandPage.RestoreDefaults();
  m_criticalThicknessPage.RestoreDefaults();
  m_displayPage.RestoreDefaults();
  m_plmTrackingPage.RestoreDefaults();
}
