// vdColorBandPage: the "Color Band" options (interval count, one colour per interval, five preset
// groups of status, minimum and maximum) and the file's "ColorBand" section.
//
// Preset groups, in file order: 0 "TckRay", 1 "TckSphere", 2 "Section2DRay", 3 "Section2DSphere",
// 4 "Section3D"; a minimum or maximum of -1 means "none". The default colour table is computed
// from the hue ramp 0..165 (saturation 255, lightness 150) at the centres of the intervals. The
// interval count read from a file is held to 1..10, the counts the page offers; the copies hold
// at most 20 colours. Colours are COLORREF values. Values public; applied and open copies as for
// every page. Values only; the window is built elsewhere. User-interface thread only.
#pragma once

#include "common/vdColorRef.h"

#include <QString>

#include <array>
#include <vector>

class vdXmlDoc;
class vdXmlNode;

class vdColorBandPage {
 public:
  static constexpr const char* kSection = "ColorBand";
  static constexpr int kPresetCount = 5;
  static constexpr int kMinIntervals = 1;
  static constexpr int kMaxIntervals = 10;
  static constexpr int kCopyColors = 20;
  static constexpr int kDefaultIntervals = 4;
  static const char* PresetName(int group);  // null outside 0..4
  // The colours of n intervals on the default hue ramp.
  static std::vector<vdColorRef> DefaultColors(int intervalCount);

  struct Values {
    int intervalCount = kDefaultIntervals;
    std::array<int, kPresetCount> status{};
    std::array<double, kPresetCount> minimum{-1, -1, -1, -1, -1};
    std::array<double, kPresetCount> maximum{-1, -1, -1, -1, -1};
    std::array<vdColorRef, kCopyColors> colors{};  // zero after the last colour
    bool operator==(const Values&) const = default;
  };

  vdColorBandPage();

  int m_intervalCount = kDefaultIntervals;
  std::vector<vdColorRef> m_colors;
  int m_presetStatus[kPresetCount] = {0, 0, 0, 0, 0};
  double m_presetMin[kPresetCount] = {-1, -1, -1, -1, -1};
  double m_presetMax[kPresetCount] = {-1, -1, -1, -1, -1};

  int GetIntervalCount() const { return m_intervalCount; }
  void GetBandSettings(std::vector<vdColorRef>& colors) const { colors = m_colors; }

  Values GetValues() const;
  void SetValues(const Values& v);
  void TakeAppliedCopy() { m_applied = GetValues(); }
  void RestoreAppliedCopy() { SetValues(m_applied); }
  bool EqualsAppliedCopy() const { return GetValues() == m_applied; }
  void TakeOpenCopy() { m_open = GetValues(); }
  void RestoreOpenCopy() { SetValues(m_open); }

  void RestoreDefaults();
  void ReadSection(vdXmlNode* section);
  void WriteSection(vdXmlDoc& doc, vdXmlNode* root) const;
  bool UpdateSection(const QString& path) const;

 private:
  void WriteColors(vdXmlDoc& doc, vdXmlNode* colors) const;
  void WritePreset(vdXmlDoc& doc, vdXmlNode* group, int index, bool update) const;

  Values m_applied;
  Values m_open;
};
