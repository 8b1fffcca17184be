/*
 * Carries the animation, region view and view angle between the page's members and their section
 * of the settings XML. Reading fills the members from a section; a whole new section and an update
 * of an existing file both end in the one value writer. The view angle is the only value held to a
 * range on the way in.
 */
#include "settings/vdCriticalThicknessPage.h"

#include "common/vdXmlDoc.h"
#include "settings/vdSettingsXml.h"

#include <algorithm>
#include <cmath>

void vdCriticalThicknessPage::SetValues(const Values& v) {
  m_animation = v.animation;
  m_regionView = v.regionView;
  m_viewAngle = v.viewAngle;
}

void vdCriticalThicknessPage::ReadSection(vdXmlNode* section) {
  vdSettingsXml::ReadInt(section, "Animation", &m_animation);
  QString text;
  // Any text other than "ViewRegion" selects view 1; when no text is read the member keeps its
  // value.
  if (vdSettingsXml::ReadText(section, "CriticalRegionView", &text))
    m_regionView = text == "ViewRegion" ? 0 : 1;
  // Finiteness is tested before the clamp because std::clamp lets NaN through. An angle of 60
  // becomes 45, and -5 becomes 0.
  double angle = m_viewAngle;
  if (vdSettingsXml::ReadDouble(section, "ViewAngle", &angle)) {
    // The 3-D view turns its camera by this angle: an edited file must not turn it by more than
    // the page allows, nor by a value that is no number at all.
    if (std::isfinite(angle)) m_viewAngle = std::clamp(angle, 0.0, kMaxViewAngle);
  }
}

// The element names must stay the ones ReadSection asks for.
void vdCriticalThicknessPage::WriteValues(vdXmlDoc& doc, vdXmlNode* section, bool update) const {
  const std::pair<const char*, QString> values[] = {
      {"Animation", vdSettingsXml::FormatInt(m_animation)},
      {"CriticalRegionView", m_regionView == 0 ? "ViewRegion" : "ViewClippedSelection"},
      {"ViewAngle", vdSettingsXml::FormatWhole(m_viewAngle)},
  };
  for (const auto& [name, text] : values) {
    if (update)
      vdSettingsXml::UpdateValue(doc, section, name, text);
    else
      vdSettingsXml::AppendValue(doc, section, name, text);
  }
}

void vdCriticalThicknessPage::WriteSection(vdXmlDoc& doc, vdXmlNode* root) const {
  vdSettingsXml::NodePtr section = vdSettingsXml::AppendElement(doc, root, kSection);
  WriteValues(doc, section.get(), false);
}

bool vdCriticalThicknessPage::UpdateSection(const QString& path) const {
  return vdSettingsXml::UpdateSectionInFile(
      path, kSection, [this](vdXmlDoc& d, vdXmlNode* root) { WriteSection(d, root); },
      [this](vdXmlDoc& d, vdXmlNode* section) { WriteValues(d, section, true); });
}
