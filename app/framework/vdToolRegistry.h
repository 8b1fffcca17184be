// vdToolRegistry: the application's tool list and the routing of analysis commands to it.
//
// The application keeps its tools here for the whole run, in creation order, and finds them by
// display name compared without regard to case. At most one tool is active, for the active
// document. A tool command closes the analysis that was running (its part for the active
// document resets, storing its results first), makes the named tool active and hands it the
// command id; a tool that does not start (RunCommand leaves IsRunning false) leaves no active
// tool, and the command of the tool that is already running closes it. The registry also keeps
// critical-regions mode, switches the tool-bar groups, answers the command-update rules (enabled
// and checked) and runs the document-level commands Add to Report, Report Manager and
// Thickness At Coordinates.
//
// It needs no widget: every window effect goes through the host (vdToolRegistryHost), which
// the application implements.
//
// Wiring in the application: the application object is (or holds) the vdToolRegistryHost and
// owns one vdToolRegistry on it; at start-up it calls vdCreateAnalysisTools(host, &registry)
// (analyses/vdAnalysisTools.h), its accessors (GetActiveTool, HasActiveTool, GetActiveToolName,
// FindTool, GetActiveCriticalPanel, GetActiveToolCriticalMode) answer from the registry, its
// command handlers call OnCommand / the On... operations and its update handlers
// GetCommandState; documents call AddToolDocs and RemoveToolDocs, the child frame's
// activation ClearActiveToolDocs. At exit DeleteAllTools (or the registry's destruction).
//
// Ownership: owns the tools it was given (RemoveAllDocs, then delete, at destruction or
// DeleteAllTools). The host is not owned and must outlive the registry.
// Thread-safety: user-interface thread only; each command runs to completion.
#pragma once

#include <QString>
#include <vector>

class CTarvixDoc;
class pmMetaDoc;
class pmMetaTool;
class vdICriticalPanelFormView;
class vdToolRegistryHost;

// Command ids routed by the registry.
namespace vdToolCommand {
inline constexpr int ThicknessChecker = 32787;
inline constexpr int ThicknessCheckerRun = 32790;
inline constexpr int AdvancedOptions = 32792;
inline constexpr int VoxelComparator = 32795;
inline constexpr int VoxelComparatorRun = 32794;
inline constexpr int SectionThicknessRun = 32803;
inline constexpr int SectionThickness = 32805;
inline constexpr int Section2D = 32882;
inline constexpr int Section2DRun = 32883;
inline constexpr int GapAnalysis = 32944;
inline constexpr int GapAnalysisAlt = 32945;
inline constexpr int GapAnalysisRun = 175;
inline constexpr int LocateCriticalRegions = 32956;
inline constexpr int ThicknessAtCoordinates = 33007;
inline constexpr int AddToReport = 33010;
inline constexpr int ReportManager = 33011;
}  // namespace vdToolCommand

// The tools' display names, the registry's lookup keys.
namespace vdToolName {
inline constexpr const char* ThicknessChecker = "Thickness Checker";
inline constexpr const char* VoxelComparator = "Voxel Comparator";
inline constexpr const char* SectionThickness = "Section Thickness";
inline constexpr const char* GapAnalysis = "Gap Analysis ...";
inline constexpr const char* Section2D = "Section 2D";
}  // namespace vdToolName

// Menu and tool-bar state of one command.
struct vdCommandState {
  bool enabled = true;
  bool checked = false;
};

class vdToolRegistry {
 public:
  explicit vdToolRegistry(vdToolRegistryHost* host);
  ~vdToolRegistry();
  vdToolRegistry(const vdToolRegistry&) = delete;
  vdToolRegistry& operator=(const vdToolRegistry&) = delete;

  // ---- the tool list ------------------------------------------------------------------------

  // Appends the tool (taking ownership) and initialises it once (pmMetaTool::Initialize).
  void AddTool(pmMetaTool* tool);
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  // The tool at the index in creation order; null outside the range.
  pmMetaTool* GetToolAt(int index) const;
  // The first tool whose display name equals the name without regard to case; null when none.
  pmMetaTool* FindTool(const QString& name) const;
  // At exit: every tool deletes its parts, then the tool itself; the list ends empty.
  void DeleteAllTools();

  // ---- the active tool ----------------------------------------------------------------------

  pmMetaTool* GetActiveTool() const { return m_activeTool; }
  // Makes the tool active without handing it a command (an import hands it its results).
  void SetActiveTool(pmMetaTool* tool) { m_activeTool = tool; }
  bool HasActiveTool() const { return m_activeTool != nullptr; }
  // The active tool's display name; empty without a tool.
  QString GetActiveToolName() const;
  // The active tool's part for the active document; null when none.
  pmMetaDoc* GetActiveToolDoc() const;
  // The active tool's critical-regions panel in the active child frame; null when none.
  vdICriticalPanelFormView* GetActiveCriticalPanel() const;
  // The active tool's own critical-mode flag; 0 without a tool.
  int GetActiveToolCriticalMode() const;
  // The name the last tool command asked for.
  QString GetPendingToolName() const { return m_pendingToolName; }
  // The application's critical-regions mode.
  bool GetCriticalMode() const { return m_criticalMode; }
  // True when a tool is active and its part for the active document has results (what Export
  // Results, Add to Report and Thickness At Coordinates are enabled by).
  bool ActiveToolHasResults() const;

  // ---- routing ------------------------------------------------------------------------------

  // Finds the tool, makes it active and hands it the id; clears it again when it did not start.
  // In every case then re-enters critical-regions mode when the tool was left in it.
  void ActivateTool(int commandId, const QString& name);
  // Leaves critical-regions mode, resets the active tool's analysis in the active document,
  // clears the active tool and the status values, and puts the mouse mode back to select.
  void CloseActiveTool();
  // The named tool's command: closes it when it is running, else closes the active tool and
  // activates the named one; then switches the tool-bar groups and tells the 3-D view.
  void SwitchTool(int commandId, const QString& name);

  // The commands of the tools (menu, tool bar, hotkey, batch run, start-up with "gapcmd").
  void OnThicknessChecker();
  void OnSectionThickness();
  void OnSection2D();
  void OnGapAnalysis();
  void OnVoxelComparator();
  void OnAdvancedOptions();
  // Runs any command id this registry routes; false (nothing done) for another id.
  bool OnCommand(int commandId);
  // The enabled and checked state of a command; false (state unchanged) for an id without a
  // rule here.
  bool GetCommandState(int commandId, vdCommandState* state) const;

  // ---- documents ----------------------------------------------------------------------------

  // Every tool, in list order, creates its part for the new document.
  void AddToolDocs(CTarvixDoc* doc);
  // Every tool removes and deletes its part for the closing document; then no tool is active,
  // whichever document closed (the other documents' parts keep their state).
  void RemoveToolDocs(CTarvixDoc* doc);
  // A child frame was activated: every tool's ClearActiveDocs.
  void ClearActiveToolDocs();

  // ---- critical-regions mode and tool-bar groups ---------------------------------------------

  // Command 32956: enters critical-regions mode, or leaves it when the panel's inputs allow.
  void OnLocateCriticalRegions();
  // Re-enters critical-regions mode after an activation when the tool was left in it and still
  // has results.
  void AutoLocateCriticalRegions();
  // Leaves critical-regions mode (panel stack fits its width, transparency re-applied, the panel
  // leaves its mode); the application's flag is cleared in every case.
  void LeaveCriticalMode();
  // Shows the tool-bar group of the active tool (none without one).
  void ShowActiveToolToolBars();
  // The tool-bar group of a display name: 1 to 4, or 0 for none.
  static int GetToolBarGroup(const QString& name);

  // ---- document-level commands --------------------------------------------------------------

  void OnAddToReport();
  // With the active document: message 201 when its report list is empty, else the report
  // manager dialog. Without an active document nothing happens.
  void OnReportManager();
  void OnThicknessAtCoordinates();

 private:
  // The step every tool command but the voxel comparator's and 32792 takes first: in
  // critical-regions mode the active critical panel clears its region selection.
  void ClearCriticalSelection();
  // True when the named tool exists and is running.
  bool IsToolRunning(const char* name) const;

  vdToolRegistryHost* m_host;        // not owned
  std::vector<pmMetaTool*> m_tools;  // owned, creation order
  pmMetaTool* m_activeTool = nullptr;
  QString m_pendingToolName;
  bool m_criticalMode = false;
};
