// vdPreferencesPage: the "Preferences" options (method, thickness display, probe mode,
// average-thickness method, Intelligent Mode) and the file's "Preferences" section.
//
// Values are public members, read by the rest of the program directly or through the getters.
// Two further copies: the applied copy (taken when the sheet opens and after "Load Settings"; an
// apply writes only when the values differ from it) and the open copy (Cancel restores it).
// The Intelligent Mode is kept in memory only. The page's window is built elsewhere; this class
// holds values only. User-interface thread only.
#pragma once

#include <QString>

class vdXmlDoc;
class vdXmlNode;

class vdPreferencesPage {
 public:
  static constexpr const char* kSection = "Preferences";

  struct Values {
    int method = 0;            // 0 ray, 1 sphere
    int thicknessDisplay = 0;  // 0 diameter, 1 contact distance
    int probeMode = 1;         // 1 point click, 0 mouse hover
    int intelligentMode = 1;
    bool operator==(const Values&) const = default;
  };

  int m_method = 0;
  int m_thicknessDisplay = 0;
  int m_probeMode = 1;
  int m_averageThicknessMethod = 0;  // 1: plain mean ("OldMethod"), 0: area-weighted mean
  int m_intelligentMode = 1;

  int GetMethod() const { return m_method; }
  int GetThicknessDisplay() const { return m_thicknessDisplay; }
  int GetProbeMode() const { return m_probeMode; }
  int GetAverageThicknessMethod() const { return m_averageThicknessMethod; }
  QString GetIntelligentModeText() const;  // string 62024 "ON" or 62025 "OFF"

  Values GetValues() const;
  void SetValues(const Values& v);
  void TakeAppliedCopy() { m_applied = GetValues(); }
  void RestoreAppliedCopy() { SetValues(m_applied); }
  bool EqualsAppliedCopy() const { return GetValues() == m_applied; }
  void TakeOpenCopy() { m_open = GetValues(); }
  void RestoreOpenCopy() { SetValues(m_open); }
  const Values& GetAppliedCopy() const { return m_applied; }

  void RestoreDefaults();
  void ReadSection(vdXmlNode* section);
  void WriteSection(vdXmlDoc& doc, vdXmlNode* root) const;
  // The page's apply: updates the section in the file at the path.
  bool UpdateSection(const QString& path) const;

 private:
  void WriteValues(vdXmlDoc& doc, vdXmlNode* section, bool update) const;

  Values m_applied;
  Values m_open;
};
