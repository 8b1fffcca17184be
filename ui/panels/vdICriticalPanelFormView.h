// vdICriticalPanelFormView: how the tools and the application reach a critical-regions panel.
//
// Each child frame holds one panel per analysis with critical regions (thickness, Section 2D,
// Section Thickness, gap) as the left pane's views 2 to 5; a tool hands its frame's panel out as
// this interface (pmMetaTool::GetCriticalPanel). User-interface thread only.
#pragma once

#include <QPoint>
#include <QString>

struct vdCriticalPanelSettings;

class vdICriticalPanelFormView {
 public:
  virtual ~vdICriticalPanelFormView() = default;

  // Critical mode ends: the active tool's view part shows its results again.
  virtual void EnableCriticalMode() = 0;
  // Prepares the panel on entering critical mode.
  virtual void InitializePanel() = 0;
  // A click in the 3-D view: picks a region there and selects its row.
  virtual void SelectRegionAt(const QPoint& point) = 0;
  // Shows the selected region again.
  virtual void GetSelectedRegion() = 0;
  // The limits, then the rows again (after the display precision changed).
  virtual void RefreshList() = 0;
  // "Less Than 1.00", "Between 1.00 & 2.00" (the report's range line).
  virtual void GetRangeText(QString* text) = 0;
  virtual void GetAreaText(QString* text) = 0;
  virtual void ShowThicknessLimits() = 0;
  virtual void ResetPanel() = 0;
  virtual void SaveSettings(vdCriticalPanelSettings* settings) = 0;
  virtual void RestoreSettings(const vdCriticalPanelSettings& settings) = 0;
  // Deselects the region and redraws the view.
  virtual void UpdateListAndView() = 0;
  // The automatic Apply after the analysis recomputed.
  virtual void ApplyCriticalThickness() = 0;
  virtual void SaveRegionSnapshot() = 0;
  virtual void RestoreRegionSnapshot() = 0;
  virtual void ClearRegions() = 0;
  // Checks and normalises the three input texts; false (with its message) when one is wrong.
  virtual bool ValidateInputs() = 0;
};
