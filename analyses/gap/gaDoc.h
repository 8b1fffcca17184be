// gaDoc: the gap analysis' part of its document, the compare file's document into which the
// reference file was loaded as a second model.
//
// Compute runs the toolkit's gap operation with the reference bodies as the valued set and the
// compare bodies as the searched set (tolerance 0.01), with progress and Cancel; the progress
// callback is removed and the indicator released on every way out. A cancel keeps the values
// computed so far (the others have none); any other failure gives 61561 and false. ShowResults
// shows the "Results" and "Transparency" panels and starts the band at the minimum deviation
// (degenerate at that value when it lies above the largest gap); a failed run resets the analysis,
// which closes the document. ResetAnalysis (another tool, the tool closed, a failed run) closes
// the document last: after it returns the part no longer exists, and callers touch nothing of it.
//
// Ownership: owned by gaTool; owns its panels and per-view parts. User-interface thread only.
#pragma once

#include "framework/pmMetaDoc.h"
#include "gap/gaResults.h"

class gaView;

class gaDoc : public pmMetaDoc {
 public:
  static constexpr unsigned kFailedMessage = 61561;
  static constexpr unsigned kCancelledMessage = 61575;
  static constexpr double kGapTolerance = 0.01;

  gaDoc(pmMetaTool* tool, CTarvixDoc* doc);
  ~gaDoc() override;

  vdICollapsiblePanel* GetCollapsiblePanel() override { return m_collapsible; }
  vdIPanelDlgColorBand* GetColorBandPanel() override { return m_colorBand; }
  vdIPanelDlgGaTransparency* GetGapTransparencyPanel() override { return m_transparency; }
  pmMetaView* CreateView(CTarvixView* view) override;
  bool IsRunning() override { return m_running; }
  bool Compute() override;
  void GetResultRange(double* minimum, double* maximum) override;
  double GetAverageValue() override;
  int GetComputationTime() override { return m_computationTime; }
  bool HasResults() override { return m_hasResults; }
  void ResetAnalysis() override;
  bool CanShowCap() override { return true; }
  void RefreshResultColors(int flag) override;
  void SetMinimumDeviation(double deviation) override { m_minDeviation = deviation; }
  void GetMinimumDeviation(double* deviation) override {
    if (deviation) *deviation = m_minDeviation;
  }

  // ---- own operations ----------------------------------------------------------------------
  void StartAnalysis();
  void ShowResults();
  void CreatePanels();
  void ApplyDisplayValues();
  void ComputeRange();
  rwtklLibFacet* FindReferenceFacet(int id) const;
  bool WasInterrupted() const { return m_interrupted; }

  gaBodyList GetReferenceBodies() const;
  gaBodyList GetCompareBodies() const;

 private:
  bool m_running = false;
  bool m_interrupted = false;
  double m_minimum = 1e9;
  double m_maximum = -1e9;
  int m_computationTime = 0;
  vdIPanelDlgColorBand* m_colorBand = nullptr;
  vdIPanelDlgGaTransparency* m_transparency = nullptr;
  bool m_panelsPending = true;
  bool m_hasResults = false;
  double m_minDeviation = 0.0;
  vdICollapsiblePanel* m_collapsible = nullptr;
};

// The progress callback of the gap run (stage, count); 0 asks the run to stop.
int gaProgressCallback(int stage, int count);
