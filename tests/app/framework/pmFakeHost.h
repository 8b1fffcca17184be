// pmFakeHost: a recording stand-in for the application, for the framework and routing tests.
//
// Documents, views, frames and panels are opaque tokens here (distinct addresses that are never
// dereferenced), so the framework and the registry run without widgets. The host answers from
// its public fields and records every window effect as a short text in `log`, in call order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/vdToolRegistryHost.h"

class CChildFrame;
class CTarvixDoc;
class CTarvixView;
class vdICollapsiblePanel;
class vdICriticalPanelFormView;

class pmFakeHost : public vdToolRegistryHost {
 public:
  // Distinct tokens, index 0 to 7.
  static CTarvixDoc* Doc(int index);
  static CTarvixView* View(int index);
  static CChildFrame* Frame(int index);
  static vdICriticalPanelFormView* CriticalPanel(int index);
  static vdICollapsiblePanel* PanelStack(int index);

  // Opens a document in a child frame: it becomes the active document and frame, with its 3-D
  // views as listed and the first one (if any) as the active view.
  void Activate(CTarvixDoc* doc, std::vector<CTarvixView*> docViews = {});
  // No child frame is active any more.
  void DeactivateAll();

  // The log joined by " ", then cleared.
  std::string TakeLog();

  // ---- what the host answers -----------------------------------------------------------------
  CTarvixDoc* activeDoc = nullptr;
  CChildFrame* activeFrame = nullptr;
  bool hasActiveView = false;
  CTarvixView* activeView3d = nullptr;  // null with hasActiveView: the form view is focused
  std::map<const CTarvixDoc*, std::vector<CTarvixView*>> views;
  std::map<const CTarvixDoc*, rwtklHandle> sessions;
  bool validateAnswer = true;
  bool reportListEmpty = true;
  bool hasPlaneWidget = true;
  double widgetOrigin[3] = {0.0, 0.0, 0.0};
  double widgetNormal[3] = {0.0, 0.0, 1.0};
  bool hasCamera = true;
  double camera[16] = {};
  bool centreAnswer = true;

  std::vector<std::string> log;

  // ---- pmMetaHost --------------------------------------------------------------------------
  CTarvixDoc* GetActiveDoc() override;
  bool GetActiveView(CTarvixView** view3d) override;
  std::vector<CTarvixView*> GetDocumentViews(CTarvixDoc* doc) override;
  rwtklHandle GetDocumentSession(CTarvixDoc* doc) override;
  void UpdateDocumentViews(CTarvixDoc* doc) override;
  bool CenterCameraAt(CTarvixView* view, int x, int y) override;
  void ResetViewCamera(CTarvixView* view) override;
  bool GetPlaneWidget(CTarvixView* view, double origin[3], double normal[3]) override;
  void SetPlaneWidget(CTarvixView* view, const double origin[3], const double normal[3]) override;
  void ShowScene(CTarvixView* view, bool resultScene) override;
  bool GetCameraOrientation(CTarvixView* view, double matrix[16]) override;
  void SetCameraOrientation(CTarvixView* view, const double matrix[16]) override;
  void RedrawView(CTarvixView* view) override;

  // ---- vdToolRegistryHost -------------------------------------------------------------------
  CChildFrame* GetActiveChildFrame() override;
  void ClearStatusValues() override;
  void SetSelectMouseMode() override;
  void NotifyActiveToolChanged() override;
  void ShowToolBarGroup(int group) override;
  void ShowLeftPaneView(int viewId) override;
  void RedrawActive3DView() override;
  bool ValidateCriticalPanel(vdICriticalPanelFormView* panel) override;
  void InitializeCriticalPanel(vdICriticalPanelFormView* panel) override;
  void EnableCriticalPanelMode(vdICriticalPanelFormView* panel, bool enable) override;
  void UpdateCriticalPanelList(vdICriticalPanelFormView* panel) override;
  void FitPanelWidth(vdICollapsiblePanel* panel) override;
  void RunAddToReport() override;
  bool IsReportListEmpty(CTarvixDoc* doc) override;
  void RunReportManager(CTarvixDoc* doc) override;
  void RunThicknessAtCoordinates() override;

  // Index of a token made by the functions above; -1 for another pointer.
  static int IndexOf(const void* token);
};
