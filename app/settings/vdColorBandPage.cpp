/*
 * Holds the colour-band settings (interval count, colour table and the limits of each preset) and
 * moves them between the members, a Values snapshot and an XML section. ReadSection lays what the
 * section contains over the current members, WriteSection builds a complete new section, and
 * UpdateSection edits the one in a file. The interval count governs the rest: it is clamped
 * whenever it comes from outside, and the colour loops run up to it.
 */
#include "settings/vdColorBandPage.h"

#include "common/vdXmlDoc.h"
#include "core/rwtklColorMap.h"
#include "settings/vdSettingsXml.h"

#include <algorithm>
#include <cmath>

namespace {
// The position is the preset's index in the status, minimum and maximum arrays, and the text is
// its XML element name. Reordering would attach stored limits to another preset, and renaming
// would stop existing sections from being read.
const char* const kPresetNames[vdColorBandPage::kPresetCount] = {"TckRay", "TckSphere", "Section2DRay",
                                                                 "Section2DSphere", "Section3D"};
const vdColorRef kMissingColor = vdMakeColorRef(192, 192, 192);

int ClampIntervals(int n) {
  return std::clamp(n, vdColorBandPage::kMinIntervals, vdColorBandPage::kMaxIntervals);
}
}  // namespace

const char* vdColorBandPage::PresetName(int group) {
  return group >= 0 && group < kPresetCount ? kPresetNames[group] : nullptr;
}

std::vector<vdColorRef> vdColorBandPage::DefaultColors(int intervalCount) {
  // At least one interval, which keeps the divisions below away from zero.
  const int n = std::max(1, intervalCount);
  rwtklColorMap map;
  map.SetHueRange(0.0, 165.0, 255.0, 150.0);
  map.SetValueRange(0.0, 100.0);
  std::vector<vdColorRef> colors;
  colors.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The centre of interval i of n equal intervals over 0..100.
    const double value = i * 100.0 / n + 50.0 / n;
    double r = 192, g = 192, b = 192;
    map.GetColor(value, &r, &g, &b);
    // The casts drop the fraction, so a component of 127.9 becomes 127.
    colors.push_back(vdMakeColorRef(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
  }
  return colors;
}

vdColorBandPage::vdColorBandPage() : m_colors(DefaultColors(kDefaultIntervals)) {
  // Both snapshots start out equal to the freshly built members.
  m_applied = GetValues();
  m_open = m_applied;
}

vdColorBandPage::Values vdColorBandPage::GetValues() const {
  Values v;
  v.intervalCount = m_intervalCount;
  for (int i = 0; i < kPresetCount; ++i) {
    v.status[static_cast<size_t>(i)] = m_presetStatus[i];
    v.minimum[static_cast<size_t>(i)] = m_presetMin[i];
    v.maximum[static_cast<size_t>(i)] = m_presetMax[i];
  }
  // Limited by the table and by the snapshot's array, since either may be the shorter; entries
  // past n keep the value a new Values has.
  const size_t n = std::min(m_colors.size(), static_cast<size_t>(kCopyColors));
  std::copy_n(m_colors.begin(), n, v.colors.begin());
  return v;
}

void vdColorBandPage::SetValues(const Values& v) {
  // Clamped before use because the same count sets how many colours are copied below.
  // kMaxIntervals must therefore not exceed the size of the colors array in Values.
  m_intervalCount = ClampIntervals(v.intervalCount);
  for (int i = 0; i < kPresetCount; ++i) {
    m_presetStatus[i] = v.status[static_cast<size_t>(i)];
    m_presetMin[i] = v.minimum[static_cast<size_t>(i)];
    m_presetMax[i] = v.maximum[static_cast<size_t>(i)];
  }
  m_colors.assign(v.colors.begin(), v.colors.begin() + m_intervalCount);
}

void vdColorBandPage::RestoreDefaults() {
  // Only the working members change; m_applied and m_open keep their earlier snapshots.
  m_intervalCount = kDefaultIntervals;
  m_colors = DefaultColors(kDefaultIntervals);
  for (int i = 0; i < kPresetCount; ++i) {
    m_presetStatus[i] = 0;
    m_presetMin[i] = -1;
    m_presetMax[i] = -1;
  }
}

void vdColorBandPage::ReadSection(vdXmlNode* section) {
  int count = m_intervalCount;
  // Read before the colours, because the count decides how many ColorN elements are looked up.
  // With Interval 3 and only Color1 and Color3 present, the table gets three entries and the
  // middle one is the missing-entry grey.
  if (vdSettingsXml::ReadInt(section, "Interval", &count)) m_intervalCount = ClampIntervals(count);
  if (vdSettingsXml::NodePtr colors = vdSettingsXml::Child(section, "Colors")) {
    // The table is rebuilt with one colour per interval of the (new) count.
    m_colors.clear();
    for (int i = 1; i <= m_intervalCount; ++i) {
      vdSettingsXml::NodePtr color = vdSettingsXml::Child(colors.get(), QStringLiteral("Color%1").arg(i));
      if (!color) {
        m_colors.push_back(kMissingColor);
        continue;
      }
      int r = 255, g = 255, b = 255;
      vdSettingsXml::ReadInt(color.get(), "Red", &r);
      vdSettingsXml::ReadInt(color.get(), "Green", &g);
      vdSettingsXml::ReadInt(color.get(), "Blue", &b);
      m_colors.push_back(vdMakeColorRef(r, g, b));
    }
  }
  for (int i = 0; i < kPresetCount; ++i) {
    vdSettingsXml::NodePtr group = vdSettingsXml::Child(section, kPresetNames[i]);
    // A preset without an element keeps its current status and limits.
    if (!group) continue;
    vdSettingsXml::ReadInt(group.get(), "Status", &m_presetStatus[i]);
    vdSettingsXml::ReadDouble(group.get(), "MinVal", &m_presetMin[i]);
    vdSettingsXml::ReadDouble(group.get(), "MaxVal", &m_presetMax[i]);
  }
}

void vdColorBandPage::WriteColors(vdXmlDoc& doc, vdXmlNode* colors) const {
  for (int i = 0; i < m_intervalCount; ++i) {
    // A table shorter than the count (an "Interval" read without "Colors") is padded with the
    // colour a missing entry reads as.
    const vdColorRef c =
        i < static_cast<int>(m_colors.size()) ? m_colors[static_cast<size_t>(i)] : kMissingColor;
    // Element names count from 1 while the table counts from 0, so the first colour is written as
    // Color1, matching the lookup in ReadSection.
    vdSettingsXml::NodePtr color =
        vdSettingsXml::AppendElement(doc, colors, QStringLiteral("Color%1").arg(i + 1));
    vdSettingsXml::AppendValue(doc, color.get(), "Red", vdSettingsXml::FormatWhole(vdColorRefRed(c)));
    vdSettingsXml::AppendValue(doc, color.get(), "Green", vdSettingsXml::FormatWhole(vdColorRefGreen(c)));
    vdSettingsXml::AppendValue(doc, color.get(), "Blue", vdSettingsXml::FormatWhole(vdColorRefBlue(c)));
  }
}

void vdColorBandPage::WritePreset(vdXmlDoc& doc, vdXmlNode* group, int index, bool update) const {
  const std::pair<const char*, QString> values[] = {
      {"Status", vdSettingsXml::FormatInt(m_presetStatus[index])},
      {"MinVal", vdSettingsXml::FormatLimit(m_presetMin[index])},
      {"MaxVal", vdSettingsXml::FormatLimit(m_presetMax[index])},
  };
  for (const auto& [name, text] : values) {
    // Update is for a group that already exists in the file. A group just created has no values
    // yet, so all three are appended.
    if (update)
      vdSettingsXml::UpdateValue(doc, group, name, text);
    else
      vdSettingsXml::AppendValue(doc, group, name, text);
  }
}

void vdColorBandPage::WriteSection(vdXmlDoc& doc, vdXmlNode* root) const {
  vdSettingsXml::NodePtr section = vdSettingsXml::AppendElement(doc, root, kSection);
  vdSettingsXml::AppendValue(doc, section.get(), "Interval", vdSettingsXml::FormatInt(m_intervalCount));
  vdSettingsXml::NodePtr colors = vdSettingsXml::AppendElement(doc, section.get(), "Colors");
  WriteColors(doc, colors.get());
  for (int i = 0; i < kPresetCount; ++i) {
    vdSettingsXml::NodePtr group = vdSettingsXml::AppendElement(doc, section.get(), kPresetNames[i]);
    WritePreset(doc, group.get(), i, false);
  }
}

bool vdColorBandPage::UpdateSection(const QString& path) const {
  // Two callbacks are passed: one writes the whole section under the root, the other edits a
  // section it is given. Both read the members through this and change none of them.
  return vdSettingsXml::UpdateSectionInFile(
      path, kSection, [this](vdXmlDoc& d, vdXmlNode* root) { WriteSection(d, root); },
      [this](vdXmlDoc& d, vdXmlNode* section) {
        vdSettingsXml::UpdateValue(d, section, "Interval", vdSettingsXml::FormatInt(m_intervalCount));
        vdSettingsXml::NodePtr colors = vdSettingsXml::TakeOrCreate(d, section, "Colors");
        // The colour elements are written afresh: a shorter table leaves no stale ColorN behind.
        while (vdSettingsXml::NodePtr child = vdSettingsXml::Child(colors.get(), "*"))
          vdXmlRemoveChild(colors.get(), child.get());
        WriteColors(d, colors.get());
        for (int i = 0; i < kPresetCount; ++i) {
          // Presets are handled one by one, so a section that lacks a group gains it while the
          // groups already there are edited in place.
          vdSettingsXml::NodePtr group = vdSettingsXml::Child(section, kPresetNames[i]);
          if (group) {
            WritePreset(d, group.get(), i, true);
          } else {
            group = vdSettingsXml::AppendElement(d, section, kPresetNames[i]);
            WritePreset(d, group.get(), i, false);
          }
        }
      });
}
