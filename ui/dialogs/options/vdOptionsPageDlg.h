// The options sheet's page windows: one vdDialog per page over the page values of the sheet's
// values object (app/settings vd*Page), with the controls of its dialog template by id.
//
// vdOptionsPageDlg is their base: DoDataExchange moves the exchanged values between controls and
// values (save = controls to values; false when a control holds what its value cannot take),
// Validate runs the page's checks before any page writes (message, focus), OnApply the page
// apply (vdOptionsApply), RefreshControls shows the values again. Every command of a page's
// controls marks the page modified. The rules themselves are in vdOptionsRules; these classes only
// read and set controls. Created by the sheet window the first time their tab is shown, owned by
// it. User-interface thread only.
#pragma once

#include "dialogs/vdDialog.h"
#include "settings/vdOptionsRules.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class vdButton;
class vdColorBandStaticCtrl;
class vdLabel;
class vdOptionsSheet;
class vdToolTipCtrl;

class vdOptionsPageDlg : public vdDialog {
  Q_OBJECT
 public:
  vdOptionsPageDlg(int templateId, const QString& caption, vdOptionsApply& apply, QWidget* parent);
  ~vdOptionsPageDlg() override;

  const QString& GetCaption() const { return m_caption; }
  virtual bool DoDataExchange(bool save) = 0;
  // The checks that must pass before any page writes; shows the first failure's message.
  virtual bool Validate() { return true; }
  virtual bool OnApply() = 0;
  virtual void RefreshControls() = 0;
  bool IsModified() const { return m_modified; }
  void SetModified(bool on = true) { m_modified = on; }

 protected:
  vdOptionsSheet& Sheet();
  // Connects the control's command to the page's modified mark.
  void MarkOnCommand(QAbstractButton* button);
  QButtonGroup* MakeRadioGroup(int firstId, const QString& first, int secondId, const QString& second);
  static int RadioIndex(const QButtonGroup* group);
  static void SetRadioIndex(QButtonGroup* group, int index);

  vdOptionsApply& m_apply;

 private:
  QString m_caption;
  bool m_modified = false;
};

class vdPreferencesPageDlg : public vdOptionsPageDlg {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 319;
  vdPreferencesPageDlg(vdOptionsApply& apply, std::function<void(const QString&)> showHelp,
                       QWidget* parent = nullptr);
  ~vdPreferencesPageDlg() override;
  bool DoDataExchange(bool save) override;
  bool OnApply() override;
  void RefreshControls() override;
  vdToolTipCtrl* GetToolTip() const { return m_toolTip.get(); }

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  QButtonGroup* m_method = nullptr;
  QButtonGroup* m_display = nullptr;
  QButtonGroup* m_probe = nullptr;
  QCheckBox* m_intelligent = nullptr;
  vdLabel* m_bitmap = nullptr;
  std::unique_ptr<vdToolTipCtrl> m_toolTip;
  std::function<void(const QString&)> m_showHelp;
};

class vdCriticalThicknessPageDlg : public vdOptionsPageDlg {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 318;
  explicit vdCriticalThicknessPageDlg(vdOptionsApply& apply, QWidget* parent = nullptr);
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  bool OnApply() override;
  void RefreshControls() override;

 protected:
  bool OnInitDialog() override;

 private:
  QCheckBox* m_animation = nullptr;
  QButtonGroup* m_regionView = nullptr;
  QLineEdit* m_angle = nullptr;
  QSpinBox* m_spin = nullptr;
};

class vdDisplayPageDlg : public vdOptionsPageDlg {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 179;
  explicit vdDisplayPageDlg(vdOptionsApply& apply, QWidget* parent = nullptr);
  ~vdDisplayPageDlg() override;
  bool DoDataExchange(bool save) override;
  bool OnApply() override;
  void RefreshControls() override;
  vdToolTipCtrl* GetToolTip() const { return m_toolTip.get(); }

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  void OnCustomColorClicked();
  void OnColorButton();
  void OnShowAllWarnings();

  QCheckBox* m_custom = nullptr;
  vdButton* m_color = nullptr;
  QLineEdit* m_places = nullptr;
  QSpinBox* m_spin = nullptr;
  QCheckBox* m_origin = nullptr;
  std::unique_ptr<vdToolTipCtrl> m_toolTip;
};

class vdPLMTrackingPageDlg : public vdOptionsPageDlg {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 396;
  explicit vdPLMTrackingPageDlg(vdOptionsApply& apply, QWidget* parent = nullptr);
  bool DoDataExchange(bool save) override;
  bool OnApply() override;
  void RefreshControls() override;

 protected:
  bool OnInitDialog() override;

 private:
  void OnEnable();
  void OnDisable();

  QButtonGroup* m_state = nullptr;
  QCheckBox* m_user = nullptr;
  QCheckBox* m_date = nullptr;
};

class vdColorBandPageDlg : public vdOptionsPageDlg {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 374;
  static constexpr int kStatusIds[vdOptionsRules::kPresetRows] = {1302, 1304, 1307, 1310, 1313};
  static constexpr int kMinIds[vdOptionsRules::kPresetRows] = {1317, 1305, 1308, 1311, 1314};
  static constexpr int kMaxIds[vdOptionsRules::kPresetRows] = {1303, 1306, 1309, 1312, 1315};
  explicit vdColorBandPageDlg(vdOptionsApply& apply, QWidget* parent = nullptr);
  bool DoDataExchange(bool save) override;
  bool Validate() override { return ValidatePresets(); }
  bool OnApply() override;
  void RefreshControls() override;
  bool ValidatePresets();
  void TakeControlValues();
  void RestoreDefaults();
  vdColorBandStaticCtrl* GetBand() const { return m_band; }

 protected:
  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EnableRows();
  void OnIntervals(int index);
  void OnFlipColor();
  void OnRestoreDefaults();

  std::array<QCheckBox*, vdOptionsRules::kPresetRows> m_status{};
  std::array<QLineEdit*, vdOptionsRules::kPresetRows> m_min{};
  std::array<QLineEdit*, vdOptionsRules::kPresetRows> m_max{};
  vdColorBandStaticCtrl* m_band = nullptr;
  QComboBox* m_intervals = nullptr;
};
