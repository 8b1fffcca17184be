// SecDocBase: what the two section analyses' document parts (Sec2DDoc, Sec3DDoc) do alike.
//
// Both own a left-pane panel stack with a "Plane Definition", a "Results" and a "Model
// Visibility" panel (any may be absent, the run goes on without it), start without computing (the
// view is clipped at the plane and the plane definition shows), cut every body with the panel's
// plane on "&Calculate" and try the reversed normal once when the plane gives no result, keep
// their results as a toolkit snapshot when the analysis closes (ResetAnalysis) and put it back at
// the next start.
// This class holds that road; each analysis gives its own run, the values it shows, its statistics
// and its diagnostic tables through the hooks below, and its constants through SecDocKind.
//
// Failures of a run: the plane misses the model (141), no result either way (the kind's message,
// colour range cleared), cancelled (silent); a snapshot that cannot be put back (61553). Each shows
// the plane definition again.
//
// Split by concern: SecDocBase.cpp (framework operations, start, resume, reset),
// SecDocBaseCompute.cpp (the timed run and the shared progress), SecDocBaseExchange.cpp (exchange
// block, table header).
// Ownership: owned by its tool; owns the panels. User-interface thread only.
#pragma once

#include <QByteArray>
#include <QString>

#include "api/rwtklInterface.h"
#include "framework/pmMetaDoc.h"

class CTarvixView;
class vdICriticalPanelFormView;

// The constants by which the two section analyses differ on the shared road.
struct SecDocKind {
  int snapshotKind;                // the toolkit snapshot ResetAnalysis saves and a start puts back
  const char* panelStackName;      // the left-pane stack's name
  int noResultMessage;             // the string shown when neither the plane nor its reverse gives a result
  const char* durationLabel;       // the diagnostic log's line for the run's duration
  rwtklProgressCallback progress;  // the analysis' progress callback (also given to the toolkit)
  int colorBandAnalysis;           // the colour-band panel's analysis kind (a vdAnalysisKind)
};

class SecDocBase : public pmMetaDoc {
 public:
  SecDocBase(pmMetaTool* tool, CTarvixDoc* doc, const SecDocKind& kind);
  ~SecDocBase() override;

  // ---- pmMetaDoc, alike in both ------------------------------------------------------------
  vdICollapsiblePanel* GetCollapsiblePanel() override { return m_collapsiblePanel; }
  vdIPanelDlgColorBand* GetColorBandPanel() override { return m_colorBandPanel; }
  vdIPanelDlgGaTransparency* GetGapTransparencyPanel() override { return nullptr; }
  vdIPanelDlgSectionPlane* GetSectionPlanePanel() override { return m_planePanel; }
  vdIPanelDlgSummary* GetSummaryPanel() override { return nullptr; }
  vdIPanelDlgTransparency* GetTransparencyPanel() override { return m_transparencyPanel; }
  void* GetUniformPanel() override { return nullptr; }
  void SetHasResults(bool hasResults) override;
  bool IsRunning() override { return m_running != 0; }
  // One run with the panel's plane: false without a panel or a current plane, or when the plane
  // gives no result; a cancelled run and a plane that misses the model throw their toolkit code.
  bool Compute() override;
  // Compute, with the reversed normal once more when the plane gives no result, then the shown
  // values, the critical thickness, the statistics and the colour range; failures as above.
  bool ComputeTimed() override;
  // Without any counted value the range is empty (0..0), not the search's start values.
  void GetResultRange(double* minimum, double* maximum) override;
  double GetAverageInRange(double, double) override { return 0.0; }
  void ShowPlaneDefinition(bool show) override;
  bool IsSectionAnalysis() override { return true; }
  bool HasResults() override { return m_results != 0; }
  void ResetAnalysis() override;
  bool ConfirmMethod() override { return false; }
  int GetIgnoreEdges() override { return 0; }
  double GetIgnoreEdgesValue() override { return 0.0; }
  void RefreshResultColors(int) override {}
  void SetMinimumDeviation(double) override {}
  void GetMinimumDeviation(double*) override {}
  void ApplyTransparency() override;
  // The plane-panel state and the colour-band legend into the section block, its part A zeroed
  // and then filled by WriteSectionOptions.
  void WriteExportParameters(rwtklImpExpData* data) override;

  // ---- own operations ----------------------------------------------------------------------
  void StartAnalysis();
  void Resume();
  bool RestoreStoredResults();
  void ShowNewRunPanels();
  virtual void CreatePanels();
  // The analysis' lines in the diagnostic log at the start of a run; none by default.
  virtual void LogParameters() {}

 protected:
  static CTarvixView* Active3DView();
  static vdICriticalPanelFormView* ActiveCriticalPanel();

  // Deletes the panels this class owns but the stack (a second call does nothing). The derived
  // parts call it from their destructors, so no panel outlives the part it belongs to.
  void DeletePanels();
  void AddMissingViews();
  // Drops every body's section faces.
  void RemoveSectionFaces();
  // The plane lines every diagnostic table opens with, up to the "Tabular value" banner.
  QByteArray BuildPlaneTableHeader();
  // The stored colour-band legend of the section block onto the panel.
  void ReadStoredLegend(rwtklImpExpData* data);

  // ---- what each analysis does its own way -------------------------------------------------
  // The toolkit's section run for the plane; its result code.
  virtual int RunSection(double* point, double* normal, double step) = 0;
  // The values shown on the section after a successful run (by default as after a restore).
  virtual void TakeRunValues() { SelectShownValues(); }
  // The values shown on the section from what the session holds.
  virtual void SelectShownValues() = 0;
  // The statistics of a finished run.
  virtual void ComputeResultStatistics() = 0;
  // The last steps of a successful run (diagnostic tables, the view).
  virtual void FinishRun() = 0;
  // After a snapshot was put back: the results are on.
  virtual void AdoptRestoredResults() { SetHasResults(true); }
  // At reset, on the active 3-D view after its transparency is restored.
  virtual void RestoreViewAfterRun(CTarvixView*) {}
  // Right after the panels are made, and last before the plane shows for a new run.
  virtual void OnPanelsCreated() {}
  virtual void UpdateNewRunPanels() {}
  // The active view part when it is this analysis' own; null otherwise.
  virtual pmMetaView* GetActiveSectionPart() = 0;
  // The picked item of the active view part is dropped.
  virtual void ClearActivePick() = 0;
  // Part A of the exchange block (zeroed before).
  virtual void WriteSectionOptions(unsigned char*) {}

  const SecDocKind m_kind;
  vdICollapsiblePanel* m_collapsiblePanel = nullptr;       // owned
  vdIPanelDlgSectionPlane* m_planePanel = nullptr;         // owned
  vdIPanelDlgColorBand* m_colorBandPanel = nullptr;        // owned
  vdIPanelDlgTransparency* m_transparencyPanel = nullptr;  // owned
  char m_results = 0;
  char m_panelsPending = 1;
  char m_running = 0;
  double m_minimum = 1e9;
  double m_maximum = -1e9;
};

// The percent of count in total, truncated, within 0..100; 0 for a total (or count) of 0 or less.
int SecStagePercent(int count, int total);
// The stage percent when it is a multiple of 10, else -1 (not passed on).
int SecProcessingPercent(int count, int total);
// One step of a section run's progress (stages 0-3 of the toolkit) on the indicator of the run
// that goes on; 0 stops the run (also when none goes on). With inTenths the processing stage
// moves the bar in tenths only.
int SecProgressStep(int stage, int count, bool inTenths);
