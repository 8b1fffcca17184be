// vdDisplayPage: the "Display" options (custom background colour and its switch, decimal places,
// origin, show-warnings, report image scale factor) and the file's "Display" section.
//
// Values are public members with getters; applied and open copies as for every page. Values read
// from a file are held to what their users can take: decimal places 0..5 (they size the number
// formats), a report image scale factor above 0 (it sizes the report images). Values only; the
// window is built elsewhere. User-interface thread only.
#pragma once

#include "common/vdColorRef.h"

#include <QString>

class vdXmlDoc;
class vdXmlNode;

class vdDisplayPage {
 public:
  static constexpr const char* kSection = "Display";
  static constexpr int kMaxDecimalPlaces = 5;
  static vdColorRef DefaultBackgroundColor() { return vdMakeColorRef(0, 64, 128); }

  struct Values {
    vdColorRef backgroundColor = vdMakeColorRef(0, 64, 128);
    int decimalPlaces = 2;
    int backgroundColorStatus = 0;
    int displayOrigin = 0;
    int showWarnings = 1;
    bool operator==(const Values&) const = default;
  };

  vdColorRef m_backgroundColor = DefaultBackgroundColor();
  int m_backgroundColorStatus = 0;
  int m_decimalPlaces = 2;
  int m_displayOrigin = 0;
  int m_showWarnings = 1;  // kept in the file and written back; nothing acts on it
  double m_reportImageScaleFactor = 2.0;

  vdColorRef GetBackgroundColor() const { return m_backgroundColor; }
  int GetBackgroundColorStatus() const { return m_backgroundColorStatus; }
  int GetDecimalPlaces() const { return m_decimalPlaces; }
  int GetDisplayOrigin() const { return m_displayOrigin; }
  double GetReportImageScaleFactor() const { return m_reportImageScaleFactor; }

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
  void WriteValues(vdXmlDoc& doc, vdXmlNode* section, bool update) const;

  Values m_applied;
  Values m_open;
};
