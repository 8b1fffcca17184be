// Sec2DDoc: the Section 2D analysis' part of one open document.
//
// It owns the left-pane panel stack with its four panels ("Method", "Plane Definition", "Results",
// "Model Visibility"; any may be absent, the run goes on without it) and the method dialog (ray or
// sphere, the sphere's result as diameter or contact distance). Starting the tool computes nothing:
// it clips the view at the plane and shows the plane definition, at the resolution Fine the first
// time. "&Calculate" (ComputeTimed) cuts every body with the panel's plane and measures across
// every edge of every section loop, by one ray straight across or by the largest touching circle,
// with the panel's resolution step; a plane that gives no result is tried once more with its normal
// reversed. Each loop edge then shows its value, or for the sphere with the contact-distance choice
// its distance to the opposite wall. Moving the plane drops the results and the section faces;
// ResetAnalysis stores the results as the toolkit's snapshot of kind 1, which the next start puts
// back without computing. Another method recomputes; diameter against contact distance only
// re-selects the shown values.
//
// Statistics: outer-loop edges count with a shown value above 0, inner-loop edges from 0 (a hole
// edge touching another wall is a real zero). Without a counted edge the range is 0..0.
//
// Failures: the plane misses the model (141), no result either way (61554, colour range cleared),
// cancelled (silent), a snapshot that cannot be put back (61553); each shows the plane definition
// again.
//
// The start, resume, reset, timed run with its retry and the panels it shares with Section
// Thickness are SecDocBase's; this class adds the method and what the loop edges show.
// Split by concern: Sec2DDoc.cpp (framework operations, statistics), Sec2DDocCompute.cpp (the
// section run and progress), Sec2DDocExchange.cpp (method change, exchange block, presets,
// diagnostic tables).
// Ownership: owned by Sec2DTool; owns its per-view parts, panels and method dialog.
// User-interface thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "section/SecDocBase.h"
#include "section2d/Sec2DEdgeNames.h"

class Sec2DView;
class vdSelectMethodDlg;

class Sec2DDoc : public SecDocBase {
 public:
  Sec2DDoc(pmMetaTool* tool, CTarvixDoc* doc);
  ~Sec2DDoc() override;

  // ---- pmMetaDoc ---------------------------------------------------------------------------
  vdIPanelDlgCalculateMethod* GetMethodPanel() override { return m_methodPanel; }
  void ChangeMethod() override;
  void OnPanelCommand(int commandId, intptr_t argument) override;
  pmMetaView* CreateView(CTarvixView* view) override;
  double GetAverageValue() override { return m_average; }
  int GetComputationTime() override { return m_computationTime; }
  QString GetResolutionLabel() override;
  void OnSectionPlaneChanged(intptr_t value) override;
  vdSelectMethodDlg* GetMethodDlg() override;
  int Recompute() override;
  double GetValueAt(const rwtklVector& point) override;
  void ReadImportParameters(rwtklImpExpData* data) override;
  void OnDisplayOptionChanged() override;
  bool CanShowCap() override { return true; }
  // The "Section2DRay" preset for the ray method, "Section2DSphere" otherwise, when its status is
  // on; else unchanged.
  void GetColorBandOptions(double* minimum, double* maximum) override;

  // ---- own operations ----------------------------------------------------------------------
  // The method panel, then the shared plane, results and visibility panels.
  void CreatePanels() override;
  // Every loop edge's shown value from the method dialog's choice.
  void SelectEdgeValues();
  // Minimum, maximum and average of the shown edge values (outer loops above 0, inner loops from
  // 0), then the field widths.
  void ComputeStatistics();
  void ComputeBitWidths();
  // "Method" and "Display Option" lines in the diagnostic log.
  void LogParameters() override;
  // ".sec2d" and ".sec2dl" while the debug switch is on, each through a temporary file beside it;
  // one that cannot be written leaves the other alone.
  void WriteDebugTables();
  // The two tables' texts (what WriteDebugTables writes), built in one pass.
  void BuildDebugTables(QByteArray* edges, QByteArray* loops);

  Sec2DView* GetActiveSectionView();
  // The field widths of the last ComputeBitWidths (the selection names of the loop edges).
  const Sec2DBitWidths& GetBitWidths() const { return m_widths; }
  double GetMinimum() const { return m_minimum; }
  double GetMaximum() const { return m_maximum; }

 protected:
  // ---- SecDocBase --------------------------------------------------------------------------
  // One rwtklRunSection2D by the method dialog's method (the sphere's by circles).
  int RunSection(double* point, double* normal, double step) override;
  // The distances to the opposite wall, then the shown values.
  void TakeRunValues() override;
  void SelectShownValues() override { SelectEdgeValues(); }
  void ComputeResultStatistics() override { ComputeStatistics(); }
  void FinishRun() override { WriteDebugTables(); }
  void AdoptRestoredResults() override;
  // The first plane definition is at the resolution Fine.
  void OnPanelsCreated() override;
  void UpdateNewRunPanels() override;
  pmMetaView* GetActiveSectionPart() override;
  void ClearActivePick() override;
  // Whether the sphere shows its contact distance (the first 4 bytes, little-endian).
  void WriteSectionOptions(unsigned char* partA) override;

 private:
  vdIPanelDlgCalculateMethod* m_methodPanel = nullptr;  // owned
  std::unique_ptr<vdSelectMethodDlg> m_methodDlg;       // made on first use (it is a widget)
  int m_computationTime = 0;
  double m_average = 0.0;
  Sec2DBitWidths m_widths;
};

// The progress callback of the section run (stages 0-3 of the toolkit); 0 stops the run.
int Sec2DProgressCallback(int stage, int count);
// The percent of count in total, truncated, within 0..100; 0 for a total (or count) of 0 or less.
int Sec2DStagePercent(int count, int total);
// The processing stage's percent as the indicator gets it: the stage percent when it is a
// multiple of 10, else -1 (not passed on).
int Sec2DProcessingPercent(int count, int total);
