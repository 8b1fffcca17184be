/*
 * Holds the display options in memory and exchanges them with their section of the settings XML.
 * The applied and open copies travel through GetValues and SetValues, while the file functions
 * work on the members directly. Full save and update share one value writer, which either appends
 * elements or updates those already there. The report image scale factor is read and written with
 * the rest but is no part of the copied values.
 */
#include "settings/vdDisplayPage.h"

#include "common/vdXmlDoc.h"
#include "settings/vdSettingsXml.h"

#include <algorithm>
#include <cmath>

// A new option must be added to Values, here and in SetValues; otherwise the comparison with the
// applied copy does not see it change.
vdDisplayPage::Values vdDisplayPage::GetValues() const {
  Values v;
  v.backgroundColor = m_backgroundColor;
  v.decimalPlaces = m_decimalPlaces;
  v.backgroundColorStatus = m_backgroundColorStatus;
  v.displayOrigin = m_displayOrigin;
  v.showWarnings = m_showWarnings;
  return v;
}

void vdDisplayPage::SetValues(const Values& v) {
  m_backgroundColor = v.backgroundColor;
  m_decimalPlaces = v.decimalPlaces;
  m_backgroundColorStatus = v.backgroundColorStatus;
  m_displayOrigin = v.displayOrigin;
  m_showWarnings = v.showWarnings;
}

// Values does not carry the scale factor, so its default is set separately.
void vdDisplayPage::RestoreDefaults() {
  SetValues(Values());
  m_reportImageScaleFactor = 2.0;
}

void vdDisplayPage::ReadSection(vdXmlNode* section) {
  vdSettingsXml::ReadInt(section, "BkgroundColorStatus", &m_backgroundColorStatus);
  // The colour starts from the default and each present component overrides one, so a section
  // without "BackgroundColor" resets the colour.
  int red = 0, green = 64, blue = 128;
  // An element holding only Red = 255 gives (255, 64, 128), since the two missing components keep
  // their starting values.
  if (vdSettingsXml::NodePtr color = vdSettingsXml::Child(section, "BackgroundColor")) {
    vdSettingsXml::ReadInt(color.get(), "Red", &red);
    vdSettingsXml::ReadInt(color.get(), "Green", &green);
    vdSettingsXml::ReadInt(color.get(), "Blue", &blue);
  }
  m_backgroundColor = vdMakeColorRef(red, green, blue);
  // Reading into a local keeps an out-of-range number from ever reaching the member: 9 is stored
  // as 5, -1 as 0.
  int places = m_decimalPlaces;
  if (vdSettingsXml::ReadInt(section, "DecimalPlaces", &places))
    m_decimalPlaces = std::clamp(places, 0, kMaxDecimalPlaces);
  vdSettingsXml::ReadInt(section, "DisplayOrigin", &m_displayOrigin);
  vdSettingsXml::ReadInt(section, "ShowWarnings", &m_showWarnings);
  // There is no upper limit; a rejected factor leaves the earlier one in place.
  double scale = m_reportImageScaleFactor;
  if (vdSettingsXml::ReadDouble(section, "ReportImageScaleFactor", &scale)) {
    // Zero, negative or non-finite factors would give reports no images (or absurd ones).
    if (std::isfinite(scale) && scale > 0.0) m_reportImageScaleFactor = scale;
  }
}

void vdDisplayPage::WriteValues(vdXmlDoc& doc, vdXmlNode* section, bool update) const {
  // The parent is a parameter because the colour components lie one level deeper than the other
  // values.
  auto put = [&](vdXmlNode* parent, const char* name, const QString& text) {
    if (update)
      vdSettingsXml::UpdateValue(doc, parent, name, text);
    else
      vdSettingsXml::AppendValue(doc, parent, name, text);
  };
  put(section, "BkgroundColorStatus", vdSettingsXml::FormatInt(m_backgroundColorStatus));
  {
    // An update takes the existing colour element, so that the file does not gain a second one; a
    // new section has none yet and gets it appended.
    vdSettingsXml::NodePtr color = update
                                       ? vdSettingsXml::TakeOrCreate(doc, section, "BackgroundColor")
                                       : vdSettingsXml::AppendElement(doc, section, "BackgroundColor");
    put(color.get(), "Red", vdSettingsXml::FormatInt(vdColorRefRed(m_backgroundColor)));
    put(color.get(), "Green", vdSettingsXml::FormatInt(vdColorRefGreen(m_backgroundColor)));
    put(color.get(), "Blue", vdSettingsXml::FormatInt(vdColorRefBlue(m_backgroundColor)));
  }
  put(section, "DecimalPlaces", vdSettingsXml::FormatInt(m_decimalPlaces));
  put(section, "DisplayOrigin", vdSettingsXml::FormatInt(m_displayOrigin));
  put(section, "ShowWarnings", vdSettingsXml::FormatInt(m_showWarnings));
  put(section, "ReportImageScaleFactor", vdSettingsXml::FormatWhole(m_reportImageScaleFactor));
}

void vdDisplayPage::WriteSection(vdXmlDoc& doc, vdXmlNode* root) const {
  vdSettingsXml::NodePtr section = vdSettingsXml::AppendElement(doc, root, kSection);
  WriteValues(doc, section.get(), false);
}

bool vdDisplayPage::UpdateSection(const QString& path) const {
  return vdSettingsXml::UpdateSectionInFile(
      path, kSection, [this](vdXmlDoc& d, vdXmlNode* root) { WriteSection(d, root); },
      [this](vdXmlDoc& d, vdXmlNode* section) { WriteValues(d, section, true); });
}
