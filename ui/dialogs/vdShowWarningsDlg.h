// vdShowWarningsDlg: a Yes/No warning with "Do not show again" (dialog 234, "Warning").
//
// The answer of the box is remembered per warning key as a string value under
// "SOFTWARE\Halvorn Software\Vandrel\Warnings": "0" do not show again, "1" (or no value) show.
// Keys in use: "Continuous" (colour-band panel) and "CriticalReset" (critical-regions panel).
// Confirm is the whole warning flow of the callers. Lives on the caller's stack; user-interface
// thread only.
#pragma once

#include "dialogs/vdDialog.h"

class QCheckBox;

class vdShowWarningsDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 234;
  static constexpr int kTextId = 1189;
  static constexpr int kCheckId = 1190;
  static constexpr int kMaxKeyLength = 103;

  vdShowWarningsDlg(const QString& message, const QString& warningKey, QWidget* parent = nullptr);

  int m_doNotShowAgain = 0;  // the check box, taken when the dialog ends
  const QString& GetMessage() const { return m_message; }
  const QString& GetWarningKey() const { return m_warningKey; }

  // The registry key of the warning flags.
  static QString WarningsKey();
  // The stored flag as a decimal integer; 1 when no value is stored.
  static int ReadShowFlag(const QString& warningKey);
  static bool WriteShowFlag(const QString& warningKey, bool show);
  // The flow: a flag of 0 goes on as if Yes was answered; otherwise the dialog runs and its box
  // is stored whatever the answer. True to go on (Yes), false to abandon the action (No).
  static bool Confirm(const QString& message, const QString& warningKey, QWidget* parent = nullptr);

  void done(int result) override;

 protected:
  bool OnInitDialog() override;

 private:
  QString m_message;
  QString m_warningKey;
  QCheckBox* m_check;
};
