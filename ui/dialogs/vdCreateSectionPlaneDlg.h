// vdCreateSectionPlaneDlg: the "Create Plane" dialog (template 253) inside the section-plane panel:
// a mode (combo 1158: "XY Plane", "YZ Plane", "XZ Plane", "Face Selection", "Three Point") and up
// to three points (edits 1162, 1163, 1231, "x, y, z"), filled by typing or by picks in the view.
//
// The panel makes the plane from the mode and the points (vdIPanelDlgSectionPlane RebuildPlane and
// SetPlaneMode). OK reads the points strictly: three comma-separated parts, each a plain decimal
// number (digits, one optional sign, one optional point; no exponent) read whole in the C locale,
// whatever the user's locale; a part of blanks reads 0; anything else is message 133 and the
// dialog stays open. Three picked points of which two coincide, or which lie on one line, make no
// plane: message 61562 and a fresh three-point entry.
//
// The current point index follows the dialog's own focus moves as well as the edits' focus-in, so
// that picks go to the right point also where the dialog gets no focus events (hidden, offscreen).
// Points in model units. Owned by the panel. User-interface thread only.
#pragma once

#include <QString>
#include <vector>

#include "dialogs/vdDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class pmMetaDoc;
class vdIPanelDlgSectionPlane;

class vdCreateSectionPlaneDlg : public vdDialog {
  Q_OBJECT
 public:
  enum : int { kTemplateId = 253, kModeCombo = 1158, kPoint1Edit = 1162, kPoint2Edit = 1163, kPoint3Edit = 1231, kOk = 1232 };
  enum Mode : int { kXY = 0, kYZ = 1, kXZ = 2, kFace = 3, kThreePoint = 4 };

  struct PickedPoint {
    float x, y, z;
    QString name;  // " Point 1", " Point 2", " Point 3"
  };

  vdCreateSectionPlaneDlg(pmMetaDoc* document, vdIPanelDlgSectionPlane* panel, QWidget* parent = nullptr);
  ~vdCreateSectionPlaneDlg() override;

  // Point 1 into p1; in mode 4 also Point 2 and Point 3 (null outputs are skipped).
  void GetPlanePoints(float* p1, float* p2, float* p3) const;
  void SetPlanePoints(const float* p1, const float* p2, const float* p3);
  void AddPickedPoint(const float* point);
  void SetPickedPoint(const float* point);
  void ClearPickedPoints() { m_picked.clear(); }
  const std::vector<PickedPoint>& GetPickedPoints() const { return m_picked; }
  void OnPlaneModeChanged(int mode);
  void ResetToModelCentre();
  void SaveShownState();
  // The mode of the combo box (the one being edited) and the one accepted by the last OK.
  int GetMode() const;
  int GetAcceptedMode() const { return m_acceptedMode; }
  void SelectMode(int mode);
  int GetCurrentPointIndex() const { return m_current; }
  void SetCurrentPointIndex(int index);

  // The OK and Cancel handling (the buttons call them); OK returns false when it stays open.
  bool OnOk();
  void OnCancel();

  // Strict reading of "x, y, z" into out; false (message 133) when the text is no point.
  static bool ReadPointStrict(const QString& text, float* out);
  // Lenient reading: at most three parts, each converted as far as it goes; no message.
  static void ReadPointLenient(const QString& text, float* out);
  static QString FormatPoint(const float* p);

  QComboBox* GetCombo() const { return m_combo; }
  QLineEdit* GetEdit(int index) const { return m_edits[index]; }
  QPushButton* GetOkButton() const { return m_ok; }

 protected:
  bool OnInitDialog() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FixedPlaneSetup();
  void FaceSelectionSetup();
  void ThreePointSetup();
  void RecordEntry(int index, const float* p);
  void FocusPoint(int index);
  void UpdateOkFromEdits();
  void ModelCentre(float* out) const;
  void ResetMouseMode();
  void RefreshClip();
  void Rebuild();
  float* PointRef(int index);

  std::vector<PickedPoint> m_picked;
  QComboBox* m_combo = nullptr;
  QPushButton* m_ok = nullptr;
  QLineEdit* m_edits[3] = {nullptr, nullptr, nullptr};
  int m_current = 0;
  pmMetaDoc* m_doc;
  vdIPanelDlgSectionPlane* m_panel;
  float m_point3[3] = {0, 0, 0};
  float m_point2[3] = {0, 0, 0};
  float m_point1[3] = {0, 0, 0};
  float m_accepted1[3] = {0, 0, 0};
  float m_accepted2[3] = {0, 0, 0};
  float m_accepted3[3] = {0, 0, 0};
  int m_acceptedMode = 0;
  int m_shownMode = 0;
  float m_shown[3][3] = {};
};
