// tckDoc: the Thickness Checker's part of one open document.
//
// It owns the method dialog (the chosen method and its options), the computation of the last
// run (tckComputation; none means no results), the left-pane panel stack and the Method, Results
// and Summary panels (held as interfaces; any of them may be absent, the run goes on without
// it). StartComputation enters the running state: a stored snapshot of kind 0 is put back
// (nothing is computed), otherwise the bodies are computed with staged progress. ResetAnalysis
// leaves it again and, when the last computation succeeded, moves the results into the toolkit's
// snapshot, so the next start shows them at once.
//
// A computation that fails (a body without search grid, toolkit code 3001) says so with message
// 61573, keeps no results and stores no snapshot; a cancelled one keeps nothing either. A stored
// snapshot that cannot be put back is left as it is and the results are computed afresh.
// Without a colour-band panel the tool colours the display mesh itself with the options' band
// over the result range, so the results show with or without panels.
//
// Split by concern: tckDoc.cpp (framework operations, reset), tckDocCompute.cpp (the run road,
// progress, snapshot restore), tckDocPanels.cpp (panels and result colours), tckDocMethod.cpp
// (method change).
// Ownership: owned by tckTool; owns its per-view parts (tckView), panels, dialog and computation.
// The document is not owned. User-interface thread only.
#pragma once

#include <memory>

#include "framework/pmMetaDoc.h"

class tckComputation;
class tckIComputationClient;
class vdICadSys;

class tckDoc : public pmMetaDoc {
 public:
  tckDoc(pmMetaTool* tool, CTarvixDoc* doc);
  ~tckDoc() override;

  // ---- pmMetaDoc ---------------------------------------------------------------------------
  vdICollapsiblePanel* GetCollapsiblePanel() override { return m_collapsiblePanel; }
  vdIPanelDlgCalculateMethod* GetMethodPanel() override { return m_methodPanel; }
  vdIPanelDlgColorBand* GetColorBandPanel() override { return m_colorBandPanel; }
  vdIPanelDlgSummary* GetSummaryPanel() override { return m_summaryPanel; }
  void* GetUniformPanel() override { return nullptr; }
  void SetHasResults(bool) override {}
  // The method dialog again (Calculate enabled only after a change): another method computes
  // afresh, a changed sphere result or ignore option of the sphere method only derives again.
  void ChangeMethod() override;
  void OnPanelCommand(int commandId, intptr_t argument) override;
  pmMetaView* CreateView(CTarvixView* view) override;
  bool IsRunning() override { return m_running != 0; }
  bool Compute() override;
  bool ComputeTimed() override { return false; }
  void GetResultRange(double* minimum, double* maximum) override;
  double GetAverageValue() override;
  double GetAverageInRange(double minimum, double maximum) override;
  int GetComputationTime() override { return static_cast<int>(m_computationTime); }
  void ShowPlaneDefinition(bool) override {}
  bool IsSectionAnalysis() override { return false; }
  bool HasResults() override { return m_computation != nullptr; }
  void ResetAnalysis() override;
  void OnSectionPlaneChanged(intptr_t) override {}
  bool ConfirmMethod() override;
  // Created at the first use (it is a window, and a part may live where no window can).
  vdSelectMethodDlg* GetMethodDlg() override;
  double GetValueAt(const rwtklVector& point) override;
  int GetIgnoreEdges() override;
  double GetIgnoreEdgesValue() override;
  bool CanShowCap() override { return true; }
  // A fresh computation with the dialog's method; 1 done, 0 failed or cancelled.
  int Recompute() override;
  // The sphere result changed: for the sphere method, the display values are applied again.
  void OnDisplayOptionChanged() override;
  // The colour-band preset of the options for the method: "TckRay" for the ray method,
  // "TckSphere" for the sphere method and multi-ray, when its status is on; else unchanged.
  void GetColorBandOptions(double* minimum, double* maximum) override;
  // The thickness block of the exchange record: part A (sphere result, ignore flag and value
  // text), the colour band; read back after an import, which shows the imported values.
  void WriteExportParameters(rwtklImpExpData* record) override;
  void ReadImportParameters(rwtklImpExpData* record) override;

  // ---- own operations ----------------------------------------------------------------------
  void StartComputation();
  void CalculateResults();
  void ToggleToStoredResults();
  // Puts the kind-0 snapshot back and derives everything from it; false (nothing changed) when
  // the toolkit could not restore it.
  virtual bool RestoreStoredResults();
  void ApplyDisplayValues();
  // 0 the results scene, 1 the model scene; the view keeps its rotation and loses its shift.
  void SwitchScene(int flag);
  void CreatePanels();
  // The ignore options changed: display values, marks, range and colours again, no computation.
  int ReapplyIgnoreEdges();
  // The method and its options as lines of the diagnostic log.
  void LogParameters();
  // The ignore value as a single-precision number; 0 while the option is off.
  float GetIgnoreValue();
  int CountSelectedFaces(int bodyId);
  void GetSelectedFaces(int bodyId, int* indices, int capacity);
  // The result colours of the display mesh without a colour-band panel: the options' band (or
  // the default one) over the display range.
  void ApplyResultColors();

  tckComputation* GetComputation() const { return m_computation.get(); }
  bool GetResultsFlag() const { return m_results != 0; }
  // The active 3-D view's CAD adapter; null without one.
  static vdICadSys* GetActiveCadSys();

 private:
  void DeleteComputation();
  // After a recomputation or re-derivation: result colours, summary, colour band, views.
  void ShowDerivedResults();
  // A per-view part for every 3-D view of the document that has none yet (the document's part
  // is made while its file opens, before its window and view exist).
  void AddMissingViews();
  // The panels of the stack, deleted in the document's order.
  void DeletePanels();

  std::unique_ptr<tckIComputationClient> m_client;  // the computation's view of this part
  std::unique_ptr<tckComputation> m_computation;
  char m_results = 0;
  vdICollapsiblePanel* m_collapsiblePanel = nullptr;    // owned
  vdIPanelDlgCalculateMethod* m_methodPanel = nullptr;  // owned
  vdIPanelDlgColorBand* m_colorBandPanel = nullptr;     // owned
  vdIPanelDlgSummary* m_summaryPanel = nullptr;         // owned
  int m_panelsPending = 1;
  std::unique_ptr<vdSelectMethodDlg> m_methodDlg;
  int m_running = 0;
  int64_t m_computationTime = 0;
};
