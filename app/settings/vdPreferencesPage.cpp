/*
 * Holds the measuring and display preferences and maps them to named texts in the settings file.
 * ReadSection turns each text into 0 or 1 and WriteValues does the reverse, so a new choice has to
 * be added to both. GetValues and SetValues carry the members that the applied and open copies
 * compare and restore.
 */
#include "settings/vdPreferencesPage.h"

#include "common/vdXmlDoc.h"
#include "settings/vdSettingsXml.h"
#include "vdStrings.h"

QString vdPreferencesPage::GetIntelligentModeText() const {
  return vdLoadString(m_intelligentMode == 1 ? 62024 : 62025);
}

vdPreferencesPage::Values vdPreferencesPage::GetValues() const {
  Values v;
  v.method = m_method;
  v.thicknessDisplay = m_thicknessDisplay;
  v.probeMode = m_probeMode;
  v.intelligentMode = m_intelligentMode;
  return v;
}

void vdPreferencesPage::SetValues(const Values& v) {
  m_method = v.method;
  m_thicknessDisplay = v.thicknessDisplay;
  m_probeMode = v.probeMode;
  m_intelligentMode = v.intelligentMode;
}

void vdPreferencesPage::RestoreDefaults() {
  SetValues(Values());
  // Reset on its own because Values has no field for this member, so SetValues leaves it
  // unchanged.
  m_averageThicknessMethod = 0;
}

void vdPreferencesPage::ReadSection(vdXmlNode* section) {
  QString text;
  // Enumerations compare exactly (case-sensitive); any other text selects the other choice.
  if (vdSettingsXml::ReadText(section, "Method", &text)) m_method = text == "Ray" ? 0 : 1;
  if (vdSettingsXml::ReadText(section, "Thickness", &text))
    m_thicknessDisplay = text == "Diameter" ? 0 : 1;
  // Unknown text selects 0 here although the initial value is 1; a missing element keeps whatever
  // was set before.
  if (vdSettingsXml::ReadText(section, "Probe", &text)) m_probeMode = text == "PointClick" ? 1 : 0;
  if (vdSettingsXml::ReadText(section, "AverageThicknessMethod", &text))
    m_averageThicknessMethod = text == "OldMethod" ? 1 : 0;
}

void vdPreferencesPage::WriteValues(vdXmlDoc& doc, vdXmlNode* section, bool update) const {
  // Each test names one value and sends the rest to the other text: a method of 2 would be written
  // as "Sphere" and read back as 1.
  const std::pair<const char*, QString> values[] = {
      {"Method", m_method == 0 ? "Ray" : "Sphere"},
      {"Thickness", m_thicknessDisplay == 0 ? "Diameter" : "ContactDistance"},
      {"Probe", m_probeMode == 1 ? "PointClick" : "MouseHover"},
      {"AverageThicknessMethod", m_averageThicknessMethod == 1 ? "OldMethod" : ""},
  };
  for (const auto& [name, text] : values) {
    if (update)
      vdSettingsXml::UpdateValue(doc, section, name, text);
    else
      vdSettingsXml::AppendValue(doc, section, name, text);
  }
}

void vdPreferencesPage::WriteSection(vdXmlDoc& doc, vdXmlNode* root) const {
  vdSettingsXml::NodePtr section = vdSettingsXml::AppendElement(doc, root, kSection);
  WriteValues(doc, section.get(), false);
}

bool vdPreferencesPage::UpdateSection(const QString& path) const {
  // Both lambdas run before this call returns, so capturing this is enough. The first serves a
  // file without the section, the second one that has it.
  return vdSettingsXml::UpdateSectionInFile(
      path, kSection, [this](vdXmlDoc& d, vdXmlNode* root) { WriteSection(d, root); },
      [this](vdXmlDoc& d, vdXmlNode* section) { WriteValues(d, section, true); });
}
