// vdPanelDlgSectionPlane: the "Plane Definition" panel (template 196) of the section analyses,
// vdIPanelDlgSectionPlane. It owns the cutting plane (vdSectionPlane), the plane as it was when
// "Change" was pressed, and the Create Plane dialog that defines a new one; it steps the plane
// along its normal ("+", "-" by the step of edit 1114, kept in the registry value "OffSet"), holds
// the resolution (slider 1077: 1 Coarse, 2 Medium, 3 Fine) and computes with "&Calculate".
//
// The plane: XY, YZ, XZ through Point 1 (normals +z, +x, +y), the facet nearest Point 1 (face
// selection) or the unit cross product of the three points. Without a current plane the getters
// leave their outputs as they are, drawing and stepping do nothing and the analyses' computation
// fails. A stored step outside (0, 1000] gives 10; a restored state with a mode outside 0..4, a
// slider outside 1..3 or a non-finite point gives the XY plane, Medium, through the model centre.
// The OK handling ("&Calculate", Apply) never hides the panel, so a failed computation leaves the
// plane definition on show.
//
// Ownership: created by vdCreatePanelDlgSectionPlane for a tool document (not owned). User-interface
// thread only.
#pragma once

#include <memory>

#include "panels/vdIPanelDlgSectionPlane.h"
#include "panels/vdPanelDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class vdCreateSectionPlaneDlg;
class vdSectionPlane;
class vdToolTipCtrl;

class vdPanelDlgSectionPlane : public vdPanelDialog, public vdIPanelDlgSectionPlane {
  Q_OBJECT
 public:
  enum : int {
    kTypeLabel = 1234, kChange = 1233, kOffsetEdit = 1235, kStepEdit = 1114, kPlus = 1019, kMinus = 1020,
    kResolutionGroup = 1193, kSlider = 1077, kCalculate = 1, kOffsetUnit = 1255, kStepUnit = 1152
  };

  explicit vdPanelDlgSectionPlane(pmMetaDoc* document, QWidget* parent = nullptr);
  ~vdPanelDlgSectionPlane() override;

  // ---- vdIPanelDlg ---------------------------------------------------------------------------
  void AddToPanel(const QString& caption, int bitmapId, int templateId) override;
  void ShowPanel(bool expand) override;
  bool UpdateData(bool save) override;

  // ---- vdIPanelDlgSectionPlane ---------------------------------------------------------------
  void RebuildPlane() override;
  void InitFromModel() override;
  void SelectPlaneType(int command) override;
  void Apply() override;
  void SetPlaneMode(int mode) override;
  void RefreshPlaneDlg() override;
  double GetResolutionStep() override;
  void SetResolutionLevel(int level) override;
  // Empties the offset's edit (the offset itself stays).
  void ClearOffsetTexts() override;
  void DrawPlane() override;
  void SetPlanePoint(const double modelPoint[3], int screenX, int screenY) override;
  void ShowPlane(int show) override;
  void DeletePlane() override;
  void DrawPlaneLabel(const double point[3], const QString& text) override;
  void GetPlanePoint(double point[3]) override;
  void GetPlaneNormal(double normal[3]) override;
  void SetPlaneNormal(const double normal[3]) override;
  void ReversePlaneNormal() override;
  void MoveOffset(const float* delta, const double origin[3]) override;
  bool IsPlaneDlgVisible() override;
  void GetPlaneTypeText(QString* text) override;
  void GetThreePoints(double p1[3], double p2[3], double p3[3]) override;
  void GetResolutionName(QString* text) override;
  void GetOffset(float* offset) override;
  void SaveState(rwtklImpExpData* data) override;
  void RestoreState(rwtklImpExpData* data) override;
  void SetOffsetStepText(const QString& text) override;
  float GetOffsetStep() override { return m_step; }
  bool StepPlane(int direction) override;

  // ---- own -----------------------------------------------------------------------------------
  // "Change": the Create Plane dialog is shown over a backup of the plane.
  void OnChange();
  // The slider was released (or moved by the keyboard): results off, the plane definition again.
  void OnSliderReleased();
  // The OK handling: computes unless the document has results; takes the controls' data.
  void OnCalculate();
  vdCreateSectionPlaneDlg* GetCreatePlaneDlg() const { return m_planeDlg.get(); }
  vdSectionPlane* GetCurrentPlane() const { return m_plane; }
  const double* GetNormal() const { return m_normal; }
  QSlider* GetSlider() const { return m_slider; }
  QLineEdit* GetStepEdit() const { return m_stepEdit; }
  QLineEdit* GetOffsetEdit() const { return m_offsetEdit; }
  QPushButton* GetCalculateButton() const { return m_calculate; }
  bool IsPickLocked() const { return m_pickLock; }
  // The registry step: "OffSet" as a number in (0, 1000], else 10.
  static float ReadStoredStep();
  // The camera's half size, or half the model box diagonal without a camera.
  double GetViewHalfSize();

 protected:
  bool OnInitDialog() override;
  // Puts the tool tips of the step edit and the "+" and "-" buttons back on every event.
  bool event(QEvent* event) override;

 private:
  void ComputeNormal();
  void CreatePlaneAtPoint1();
  bool ValidateStep(float oldStep);
  void RestoreBackupPlane();
  void RedrawView();
  void SetCadMode(bool select);
  void ShowData();
  void ApplyModelBoxFallback();

  QLabel* m_typeLabel = nullptr;
  QLabel* m_resolutionGroup = nullptr;
  QSlider* m_slider = nullptr;
  QLineEdit* m_stepEdit = nullptr;
  QLineEdit* m_offsetEdit = nullptr;
  QPushButton* m_calculate = nullptr;
  float m_offset = 0.0f;
  float m_step = 10.0f;
  vdSectionPlane* m_plane = nullptr;   // owned
  vdSectionPlane* m_backup = nullptr;  // owned
  std::unique_ptr<vdCreateSectionPlaneDlg> m_planeDlg;
  double m_normal[3] = {1.0, 0.0, 0.0};
  std::unique_ptr<vdToolTipCtrl> m_toolTips;
  bool m_resultsWereShown = false;
  bool m_pickLock = true;
  bool m_stepMoved = false;
};
