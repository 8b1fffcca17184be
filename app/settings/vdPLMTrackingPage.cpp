/*
 * Translates the PLM tracking options between integer members and the elements of their section in
 * the settings file. ReadSection fills the members from a section; WriteSection builds a new
 * section and UpdateSection edits a file already on disk, both ending in WriteValues, so element
 * names and formats are kept in one place.
 */
#include "settings/vdPLMTrackingPage.h"

#include "common/vdXmlDoc.h"
#include "settings/vdSettingsXml.h"

void vdPLMTrackingPage::SetValues(const Values& v) {
  m_trackingState = v.trackingState;
  m_logUserInfo = v.logUserInfo;
  m_logDateTime = v.logDateTime;
}

void vdPLMTrackingPage::ReadSection(vdXmlNode* section) {
  QString text;
  // Only the exact text "Enable" gives 0, so "enable" gives 1. A missing element leaves the
  // current state untouched.
  if (vdSettingsXml::ReadText(section, "PLMTracking", &text))
    m_trackingState = text == "Enable" ? 0 : 1;
  vdSettingsXml::ReadInt(section, "LogUserInfo", &m_logUserInfo);
  vdSettingsXml::ReadInt(section, "LogDateTime", &m_logDateTime);
}

void vdPLMTrackingPage::WriteValues(vdXmlDoc& doc, vdXmlNode* section, bool update) const {
  const std::pair<const char*, QString> values[] = {
      {"PLMTracking", m_trackingState == 0 ? "Enable" : "Disable"},
      {"LogUserInfo", vdSettingsXml::FormatInt(m_logUserInfo)},
      {"LogDateTime", vdSettingsXml::FormatInt(m_logDateTime)},
  };
  for (const auto& [name, text] : values) {
    if (update)
      vdSettingsXml::UpdateValue(doc, section, name, text);
    else
      vdSettingsXml::AppendValue(doc, section, name, text);
  }
}

void vdPLMTrackingPage::WriteSection(vdXmlDoc& doc, vdXmlNode* root) const {
  vdSettingsXml::NodePtr section = vdSettingsXml::AppendElement(doc, root, kSection);
  WriteValues(doc, section.get(), false);
}

bool vdPLMTrackingPage::UpdateSection(const QString& path) const {
  return vdSettingsXml::UpdateSectionInFile(
      path, kSection, [this](vdXmlDoc& d, vdXmlNode* root) { WriteSection(d, root); },
      [this](vdXmlDoc& d, vdXmlNode* section) { WriteValues(d, section, true); });
}
