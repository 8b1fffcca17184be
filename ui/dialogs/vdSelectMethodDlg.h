// vdSelectMethodDlg: the method dialog (222) of the Thickness Checker and of Section 2D: Ray
// Method, Sphere Method (reported as diameter or as contact distance), and, for the Thickness
// Checker with the sphere method, the threshold below which values at the edges of the model
// are ignored.
//
// The tool document keeps one object for its whole life and runs it modally whenever a method
// has to be chosen (DoModalFor); its fields carry the last confirmed choice between showings. The
// edge option is stored in the registry value "IgnoreEdges" under the program's key: "1" or "0"
// directly followed by the threshold text ("10.50" is on with 0.50).
//
// Enabling: the edge box only for "Thickness Checker" with the sphere method, the threshold and
// its labels only when the box is checked as well; the sphere-result pair unless the method is
// the ray method. Calculate validates the threshold (a non-negative number, rewritten with the
// display precision; 61637 otherwise, and the dialog stays open), stores "IgnoreEdges" (61638 when
// that fails, and it goes on) and ends with 1; Cancel ends with 2 and keeps the fields.
//
// The window and its tool tips exist only while the dialog is shown. User-interface thread only.
#pragma once

#include <QString>
#include <memory>

#include "dialogs/vdDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class vdToolTipCtrl;

class vdSelectMethodDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 222;
  static constexpr int kMultiRayId = 1137, kRayId = 1138, kSphereId = 1139;
  static constexpr int kIgnoreEdgesId = 1197, kBelowLabelId = 1198, kThresholdId = 1199, kUnitLabelId = 1200;
  static constexpr int kDiameterId = 1325, kContactDistanceId = 1326, kSphereResultGroupId = 1327;
  // Method choices (the radio group).
  enum Method { kRay = 0, kSphere = 1, kMultiRay = 2, kClearance = 3 };

  explicit vdSelectMethodDlg(QWidget* parent = nullptr);
  ~vdSelectMethodDlg() override;

  // Stores the analysis name (the caption; "Thickness Checker" offers the edge option) and runs
  // the dialog modally: 1 after Calculate, 2 after Cancel.
  int DoModalFor(const QString& analysisName);

  // The toolkit operation of the method choice: ray 0, sphere 2, multi-ray 1, clearance 3; any
  // other choice 0 (one ray).
  int GetMethod() const;
  int GetMethodChoice() const { return m_method; }
  void SetMethodChoice(int method) { m_method = method; }
  bool IsContactDistance() const { return m_contactDistance != 0; }
  void SetContactDistance(bool on) { m_contactDistance = on ? 1 : 0; }
  // Whether Calculate starts enabled at the next opening (set back to true by every opening).
  void SetOkEnabled(bool enabled) { m_openWithOkEnabled = enabled; }
  bool GetIgnoreEdges() const { return m_ignoreEdges != 0; }
  void SetIgnoreEdges(bool on) { m_ignoreEdges = on ? 1 : 0; }
  const QString& GetIgnoreValueText() const { return m_threshold; }
  void SetIgnoreValueText(const QString& text) { m_threshold = text; }
  // Whether the next opening reads "IgnoreEdges" first.
  void SetReadRegistryAtOpening(bool read) { m_readRegistry = read; }
  const QString& GetAnalysisName() const { return m_analysisName; }

  // The registry key and value of the edge option.
  static QString RegistryKey();
  static constexpr const char* kRegistryValue = "IgnoreEdges";

  void done(int result) override;

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  void BuildControls();
  // Every showing: position, Calculate's state, the stored edge option, the fields into the
  // controls, enabling, caption, tool tips and unit.
  void Open();
  // The enabling rules for the current radio and box states.
  void UpdateEnabling();
  void OnMethodClicked(int method);
  void OnCalculate();
  bool IsThicknessChecker() const;

  bool m_openWithOkEnabled = true;
  int m_method = kRay;
  int m_ignoreEdges = 0;
  QString m_threshold = QStringLiteral("0");
  bool m_readRegistry = true;
  QString m_analysisName;
  std::unique_ptr<vdToolTipCtrl> m_toolTips;
  int m_contactDistance = 0;

  QRadioButton* m_ray = nullptr;
  QRadioButton* m_sphere = nullptr;
  QRadioButton* m_multiRay = nullptr;
  QGroupBox* m_sphereResult = nullptr;
  QRadioButton* m_diameter = nullptr;
  QRadioButton* m_contact = nullptr;
  QCheckBox* m_edges = nullptr;
  QLabel* m_belowLabel = nullptr;
  QLineEdit* m_thresholdEdit = nullptr;
  QLabel* m_unitLabel = nullptr;
  QPushButton* m_calculate = nullptr;
};
