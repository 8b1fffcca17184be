// Sec3DDoc: the Section Thickness analysis' part of one open document.
//
// It owns the left-pane panel stack and its three panels ("Plane Definition", "Results", "Model
// Visibility"; any may be absent, the run goes on without it). Starting the tool computes nothing:
// it clips the view at the plane and shows the plane definition. "&Calculate" (ComputeTimed) cuts
// every body with the panel's plane, triangulates each section face with the panel's element size
// and gives every section triangle the distance from its centre to the nearest wall; a plane that
// gives no result is tried once more with its normal reversed. Moving the plane drops the results
// and the section faces; ResetAnalysis stores the results as the toolkit's snapshot of kind 2, which
// the next start puts back without computing.
//
// Failures: the plane misses the model (141), no result either way (61560, colour range cleared),
// cancelled (silent), a snapshot that cannot be put back (61553); each shows the plane definition
// again. Without a current plane the computation fails (61560).
//
// Split by concern: Sec3DDoc.cpp (framework operations, start, reset), Sec3DDocCompute.cpp (the run
// road and progress), Sec3DDocExchange.cpp (exchange block, presets, diagnostic table).
// Ownership: owned by Sec3DTool; owns its per-view parts and panels. User-interface thread only.
#pragma once

#include <QString>

#include "framework/pmMetaDoc.h"

class rwtklLibFacet;
class Sec3DView;

class Sec3DDoc : public pmMetaDoc {
 public:
  Sec3DDoc(pmMetaTool* tool, CTarvixDoc* doc);
  ~Sec3DDoc() override;

  // ---- pmMetaDoc ---------------------------------------------------------------------------
  vdICollapsiblePanel* GetCollapsiblePanel() override { return m_collapsiblePanel; }
  vdIPanelDlgCalculateMethod* GetMethodPanel() override { return nullptr; }
  vdIPanelDlgColorBand* GetColorBandPanel() override { return m_colorBandPanel; }
  vdIPanelDlgGaTransparency* GetGapTransparencyPanel() override { return nullptr; }
  vdIPanelDlgSectionPlane* GetSectionPlanePanel() override { return m_planePanel; }
  vdIPanelDlgSummary* GetSummaryPanel() override { return nullptr; }
  vdIPanelDlgTransparency* GetTransparencyPanel() override { return m_transparencyPanel; }
  void* GetUniformPanel() override { return nullptr; }
  void SetHasResults(bool hasResults) override;
  void ChangeMethod() override {}
  void OnPanelCommand(int, intptr_t) override {}
  pmMetaView* CreateView(CTarvixView* view) override;
  bool IsRunning() override { return m_running != 0; }
  bool Compute() override;
  bool ComputeTimed() override;
  void GetResultRange(double* minimum, double* maximum) override;
  double GetAverageValue() override;
  double GetAverageInRange(double, double) override { return 0.0; }
  int GetComputationTime() override { return 0; }
  void ShowPlaneDefinition(bool show) override;
  QString GetResolutionLabel() override;
  bool IsSectionAnalysis() override { return true; }
  bool HasResults() override { return m_results != 0; }
  void ResetAnalysis() override;
  void OnSectionPlaneChanged(intptr_t value) override;
  bool ConfirmMethod() override { return false; }
  vdSelectMethodDlg* GetMethodDlg() override { return nullptr; }
  int Recompute() override { return 0; }
  double GetValueAt(const rwtklVector& point) override;
  void WriteExportParameters(rwtklImpExpData* data) override;
  void ReadImportParameters(rwtklImpExpData* data) override;
  int GetIgnoreEdges() override { return 0; }
  double GetIgnoreEdgesValue() override { return 0.0; }
  void OnDisplayOptionChanged() override {}
  bool CanShowCap() override { return m_results == 0; }
  void RefreshResultColors(int) override {}
  void SetMinimumDeviation(double) override {}
  void GetMinimumDeviation(double*) override {}
  void ApplyTransparency() override;
  // The "Section3D" colour-band preset of the options when its status is on; else unchanged.
  void GetColorBandOptions(double* minimum, double* maximum) override;

  // ---- own operations ----------------------------------------------------------------------
  void StartAnalysis();
  void Resume();
  bool RestoreStoredResults();
  void ShowNewRunPanels();
  void CreatePanels();
  // Minimum and maximum of the section values above 0 (1e9 and -1e9 when there is none;
  // GetResultRange then gives 0..0).
  void ComputeRange();
  rwtklLibFacet* FindSectionFacet(int id);
  // The ".sec3d" table while the debug switch is on (through a temporary file beside it).
  void WriteDebugTable();
  // The table's text (what WriteDebugTable writes).
  QByteArray BuildDebugTable();
  Sec3DView* GetActiveSectionView();
  bool GetSavedCapFlag() const { return m_savedCap != 0; }

 private:
  void DeletePanels();
  void AddMissingViews();
  // Saves the view's cap flag and hides the cap while results are shown.
  void HideCapForResults();

  vdICollapsiblePanel* m_collapsiblePanel = nullptr;          // owned
  vdIPanelDlgSectionPlane* m_planePanel = nullptr;            // owned
  vdIPanelDlgColorBand* m_colorBandPanel = nullptr;           // owned
  vdIPanelDlgTransparency* m_transparencyPanel = nullptr;     // owned
  char m_results = 0;
  char m_panelsPending = 1;
  char m_running = 0;
  double m_maximum = -1e9;
  double m_minimum = 1e9;
  char m_savedCap = 1;
};

// The progress callback of the section run (stages 0-3 of the toolkit); 0 stops the run.
int Sec3DProgressCallback(int stage, int count);
