// vdPLMTrackingPage: the "PLM Tracking" options (tracking state, whether the critical-thickness
// export names the user and carries the date and time) and the file's "PLM" section.
//
// Values are public members; applied and open copies as for every page. The tracking state is
// the index of the selected radio button: 0 enabled, 1 disabled. Values only; the window is built
// elsewhere. User-interface thread only.
#pragma once

#include <QString>

class vdXmlDoc;
class vdXmlNode;

class vdPLMTrackingPage {
 public:
  static constexpr const char* kSection = "PLM";

  struct Values {
    int trackingState = 1;
    int logUserInfo = 0;
    int logDateTime = 0;
    bool operator==(const Values&) const = default;
  };

  int m_trackingState = 1;
  int m_logUserInfo = 0;
  int m_logDateTime = 0;

  bool IsTrackingEnabled() const { return m_trackingState == 0; }

  Values GetValues() const { return {m_trackingState, m_logUserInfo, m_logDateTime}; }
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
