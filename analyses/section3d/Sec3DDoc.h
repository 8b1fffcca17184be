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
// The start, resume, reset, timed run with its retry and the panels it shares with Section 2D are
// SecDocBase's; this class adds what the section triangles show and the cap's hiding.
// Split by concern: Sec3DDoc.cpp (framework operations, range), Sec3DDocCompute.cpp (the section
// run and progress), Sec3DDocExchange.cpp (exchange block, presets, diagnostic table).
// Ownership: owned by Sec3DTool; owns its per-view parts and panels. User-interface thread only.
#pragma once

#include <QByteArray>
#include <QString>

#include "section/SecDocBase.h"

class rwtklLibFacet;
class Sec3DView;

class Sec3DDoc : public SecDocBase {
 public:
  Sec3DDoc(pmMetaTool* tool, CTarvixDoc* doc);
  ~Sec3DDoc() override;

  // ---- pmMetaDoc ---------------------------------------------------------------------------
  vdIPanelDlgCalculateMethod* GetMethodPanel() override { return nullptr; }
  void ChangeMethod() override {}
  void OnPanelCommand(int, intptr_t) override {}
  pmMetaView* CreateView(CTarvixView* view) override;
  double GetAverageValue() override;
  int GetComputationTime() override { return 0; }
  QString GetResolutionLabel() override;
  void OnSectionPlaneChanged(intptr_t value) override;
  vdSelectMethodDlg* GetMethodDlg() override { return nullptr; }
  int Recompute() override { return 0; }
  double GetValueAt(const rwtklVector& point) override;
  void ReadImportParameters(rwtklImpExpData* data) override;
  void OnDisplayOptionChanged() override {}
  bool CanShowCap() override { return m_results == 0; }
  // The "Section3D" colour-band preset of the options when its status is on; else unchanged.
  void GetColorBandOptions(double* minimum, double* maximum) override;

  // ---- own operations ----------------------------------------------------------------------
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

 protected:
  // ---- SecDocBase --------------------------------------------------------------------------
  // The earlier results dropped, then one rwtklRunSection3D with the step as element size.
  int RunSection(double* point, double* normal, double step) override;
  void SelectShownValues() override;
  void ComputeResultStatistics() override { ComputeRange(); }
  // The table, then the cap hidden while results are shown.
  void FinishRun() override;
  void AdoptRestoredResults() override;
  // The cap as it was before the results.
  void RestoreViewAfterRun(CTarvixView* view) override;
  pmMetaView* GetActiveSectionPart() override;
  void ClearActivePick() override;

 private:
  // Saves the view's cap flag and hides the cap while results are shown.
  void HideCapForResults();

  char m_savedCap = 1;
};

// The progress callback of the section run (stages 0-3 of the toolkit); 0 stops the run.
int Sec3DProgressCallback(int stage, int count);
