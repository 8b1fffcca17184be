// vdIPanelDlgSectionPlane: the "Plane Definition" panel (template 196) of the section analyses: the
// section plane, its offset and step, the section's resolution and the Create Plane dialog.
//
// Points and normals are three doubles in model coordinates; screen points are window pixels.
#pragma once

#include <QString>

#include "panels/vdIPanelDlg.h"

class rwtklImpExpData;

class vdIPanelDlgSectionPlane : public vdIPanelDlg {
 public:
  static constexpr int kTemplateId = 196;

  virtual void RebuildPlane() = 0;
  virtual void InitFromModel() = 0;
  // 32808 XY, 32809 YZ, 32810 XZ, 32811 face selection, 32815 three points; any other command
  // leaves the panel unchanged.
  virtual void SelectPlaneType(int command) = 0;
  // Computes the section with the panel's current plane.
  virtual void Apply() = 0;
  // 1 accepted, 2 cancelled (the Create Plane dialog's OK and Cancel).
  virtual void SetPlaneMode(int mode) = 0;
  virtual void RefreshPlaneDlg() = 0;
  virtual double GetResolutionStep() = 0;
  virtual void SetResolutionLevel(int level) = 0;
  virtual void ClearOffsetTexts() = 0;
  virtual void DrawPlane() = 0;
  virtual void SetPlanePoint(const double modelPoint[3], int screenX, int screenY) = 0;
  virtual void ShowPlane(int show) = 0;
  virtual void DeletePlane() = 0;
  virtual void DrawPlaneLabel(const double point[3], const QString& text) = 0;
  virtual void GetPlanePoint(double point[3]) = 0;
  virtual void GetPlaneNormal(double normal[3]) = 0;
  virtual void SetPlaneNormal(const double normal[3]) = 0;
  virtual void ReversePlaneNormal() = 0;
  virtual void MoveOffset(const float* delta, const double origin[3]) = 0;
  virtual bool IsPlaneDlgVisible() = 0;
  virtual void GetPlaneTypeText(QString* text) = 0;
  virtual void GetThreePoints(double p1[3], double p2[3], double p3[3]) = 0;
  virtual void GetResolutionName(QString* text) = 0;
  virtual void GetOffset(float* offset) = 0;
  virtual void SaveState(rwtklImpExpData* data) = 0;
  virtual void RestoreState(rwtklImpExpData* data) = 0;
  virtual void SetOffsetStepText(const QString& text) = 0;
  virtual float GetOffsetStep() = 0;
  // 1: one step up, -1: one step down; true when the plane moved.
  virtual bool StepPlane(int direction) = 0;
};
