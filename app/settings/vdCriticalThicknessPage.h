// vdCriticalThicknessPage: the "Critical Thickness" options (animation of camera moves to a
// region, the region view, the view angle in degrees) and the file's "CriticalThickness" section.
//
// Values are public members with getters; applied and open copies as for every page. The view
// angle read from a file is held to 0..45 degrees, the range the page offers. Values only; the
// window is built elsewhere. User-interface thread only.
#pragma once

#include <QString>

class vdXmlDoc;
class vdXmlNode;

class vdCriticalThicknessPage {
 public:
  static constexpr const char* kSection = "CriticalThickness";
  static constexpr double kMaxViewAngle = 45.0;

  struct Values {
    int animation = 0;
    int regionView = 0;  // 0 view the region, 1 view a clipped section at it
    double viewAngle = 0.0;
    bool operator==(const Values&) const = default;
  };

  int m_animation = 0;
  int m_regionView = 0;
  double m_viewAngle = 0.0;

  int GetAnimation() const { return m_animation; }
  int GetCriticalRegionView() const { return m_regionView; }
  double GetViewAngle() const { return m_viewAngle; }

  Values GetValues() const { return {m_animation, m_regionView, m_viewAngle}; }
  void SetValues(const Values& v);
  void TakeAppliedCopy() { m_applied = GetValues(); }
  void RestoreAppliedCopy() { SetValues(m_applied); }
  bool EqualsAppliedCopy() const { return GetValues() == m_applied; }
  void TakeOpenCopy() { m_open = GetValues(); }
  void RestoreOpenCopy() { SetValues(m_open); }

  void RestoreDefaults() { SetValues(Values()); }
  void ReadSection(vdXmlNode* section);
  void WriteSection(vdXmlDoc& doc, vdXmlNode* root) const;
  bool UpdateSection(const QString& path) const;

 private:
  void WriteValues(vdXmlDoc& doc, vdXmlNode* section, bool update) const;

  Values m_applied;
  Values m_open;
};
