// tklVocDoc: the voxel comparator's part of one document (in practice the new empty document
// each run opens).
//
// SetInput makes the comparison (tklVoxelComparison) from the two paths and the resolution;
// Compute frames the document's views on the inputs' box, builds and counts the grid and
// updates the views; ShowResultDialog shows the modeless result dialog (made on first use, at the
// main window's client corner, 5 pixels to the right). The comparator never counts as running,
// has no panels and no results in the framework's sense: the results are read in the dialog.
// DrawComparison asks the document's views to repaint; the grid is visited only inside a view's
// paint (tklVocView), with its GL context current.
//
// Compute answers false, with the message to show in GetFailureMessage, when an input did not
// load as a mesh (61547) or when the base mesh cannot carry a grid (61573: no triangle, a box of
// no extent). A grid on which no cell counted a triangle is a result (61573 is shown, the legend
// stays empty).
//
// Ownership: owned by tklToolVoxelComparator; owns its per-view parts, the comparison and the
// result dialog (both deleted with it, so closing the document closes the dialog). User-interface
// thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "dialogs/VoxResultDlg.h"
#include "framework/pmMetaDoc.h"

class tklVoxelComparison;

class tklVocDoc : public pmMetaDoc, public VoxResultDlg::Owner {
 public:
  static constexpr unsigned kNotLoadedMessage = 61547;
  static constexpr unsigned kGeometryMessage = 61573;

  tklVocDoc(pmMetaTool* tool, CTarvixDoc* doc);
  ~tklVocDoc() override;

  // ---- pmMetaDoc ---------------------------------------------------------------------------
  pmMetaView* CreateView(CTarvixView* view) override;
  bool IsRunning() override { return false; }
  bool Compute() override;
  bool HasResults() override { return false; }
  bool CanShowCap() override { return true; }

  // ---- own operations ----------------------------------------------------------------------
  // Deletes the previous comparison and makes a new one (the inputs are loaded here).
  void SetInput(const QString& currentPath, const QString& basePath, double voxelSize);
  void ShowResultDialog() override;
  void DrawComparison() override;
  bool GetRange(double* minimum, double* maximum) override;
  // Visits the non-empty cells (the per-view part's drawing); nothing without a comparison.
  void VisitCells(const std::function<void(const double* box, double value)>& visit) const;

  // The message of the last failed Compute; 0 after a successful one.
  unsigned GetFailureMessage() const { return m_failure; }
  // True when the last Compute made a grid on which no cell counted a triangle.
  bool IsNothingCounted() const;
  tklVoxelComparison* GetComparison() const { return m_comparison.get(); }
  VoxResultDlg* GetResultDialog() const { return m_resultDlg.data(); }

 private:
  std::unique_ptr<tklVoxelComparison> m_comparison;
  QPointer<VoxResultDlg> m_resultDlg;  // owned (deleted with the part)
  unsigned m_failure = 0;
};
