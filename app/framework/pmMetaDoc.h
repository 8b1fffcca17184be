// pmMetaDoc: the per-document part of an analysis, one per open document and tool.
//
// The application, the panels and the views reach an analysis' document side only through the
// virtual operations below, in this order; an analysis overrides what it fills and keeps the
// neutral base behaviour (null, false, 0, 0.0, -1.0, empty text, nothing) elsewhere. The part
// keeps one per-view part (pmMetaView) per 3-D view of its document.
//
// Values are in model units. Boxes are six doubles: minimum x, y, z, maximum x, y, z.
//
// Ownership: the tool owns its parts; a part owns its per-view parts (deleted with it). The
// tool and the document are not owned; a part never outlives its document.
// Thread-safety: user-interface thread only.
#pragma once

#include <QString>
#include <cstdint>

#include "api/rwtklInterface.h"
#include "core/vdPtrArray.h"

class CTarvixDoc;
class CTarvixView;
class pmMetaHost;
class pmMetaTool;
class pmMetaView;
class rwtklImpExpData;
class rwtklVector;
class vdICollapsiblePanel;
class vdIPanelDlgCalculateMethod;
class vdIPanelDlgColorBand;
class vdIPanelDlgGaTransparency;
class vdIPanelDlgSectionPlane;
class vdIPanelDlgSummary;
class vdIPanelDlgTransparency;
class vdSelectMethodDlg;

class pmMetaDoc {
 public:
  pmMetaDoc(pmMetaTool* tool, CTarvixDoc* doc);
  pmMetaDoc(const pmMetaDoc&) = delete;
  pmMetaDoc& operator=(const pmMetaDoc&) = delete;

  // Deletes every per-view part, then frees the array.
  virtual ~pmMetaDoc();
  // Panels of the part (interface pointers, owned by the analysis); null in the base.
  virtual vdICollapsiblePanel* GetCollapsiblePanel();
  virtual vdIPanelDlgCalculateMethod* GetMethodPanel();
  virtual vdIPanelDlgColorBand* GetColorBandPanel();
  virtual vdIPanelDlgGaTransparency* GetGapTransparencyPanel();
  virtual vdIPanelDlgSectionPlane* GetSectionPlanePanel();
  virtual vdIPanelDlgSummary* GetSummaryPanel();
  virtual vdIPanelDlgTransparency* GetTransparencyPanel();
  // A panel no analysis provides; null.
  virtual void* GetUniformPanel();
  virtual void SetHasResults(bool hasResults);
  virtual void ChangeMethod();
  // A panel command with its argument (0 when it carries none); the base ignores it.
  virtual void OnPanelCommand(int commandId, intptr_t argument);
  // Creates a base per-view part for the 3-D view, appends it and returns it; the analyses
  // create their own per-view class the same way (see AddView).
  virtual pmMetaView* CreateView(CTarvixView* view);
  virtual bool IsRunning();
  virtual bool Compute();
  virtual bool ComputeTimed();
  // The result range; the base leaves both outputs unchanged.
  virtual void GetResultRange(double* minimum, double* maximum);
  virtual double GetAverageValue();
  virtual double GetAverageInRange(double minimum, double maximum);
  // Duration of the last computation in seconds.
  virtual int GetComputationTime();
  virtual void ShowPlaneDefinition(bool show);
  virtual QString GetResolutionLabel();
  virtual bool IsSectionAnalysis();
  virtual bool HasResults();
  // The outside-range display flag, kept by the base.
  virtual void SetShowOutOfRange(int show);
  virtual int GetShowOutOfRange();
  // Closes the analysis in this document (the analyses store a snapshot first).
  virtual void ResetAnalysis();
  // Called by the section-plane panel whenever the plane moves, with the value it passes on.
  virtual void OnSectionPlaneChanged(intptr_t value);
  // Asks for the method before a start; false in the base.
  virtual bool ConfirmMethod();
  virtual vdSelectMethodDlg* GetMethodDlg();
  virtual int Recompute();
  // The displayed value at a model point; -1.0 (no value) in the base.
  virtual double GetValueAt(const rwtklVector& point);
  // The analysis' own blocks of the exchange record; the base writes and reads nothing.
  virtual void WriteExportParameters(rwtklImpExpData* data);
  virtual void ReadImportParameters(rwtklImpExpData* data);
  virtual int GetIgnoreEdges();
  virtual double GetIgnoreEdgesValue();
  virtual void OnDisplayOptionChanged();
  virtual bool CanShowCap();
  // Two operations share the next place in the table: the transparency of the gap analysis'
  // surfaces (the colour-band panel calls it with 0) and the rebuild of result colours from the
  // colour-band panel (flag 1: also re-read the range). Both do nothing in the base.
  virtual void SetTransparency(unsigned value);
  virtual void RefreshResultColors(int flag);
  virtual void SetMinimumDeviation(double deviation);
  // The base leaves the output unchanged.
  virtual void GetMinimumDeviation(double* deviation);
  virtual void ApplyTransparency();
  // The colour-band minimum and maximum preset for the analysis and its method; in/out, the
  // base leaves both unchanged (callers preset -1.0 for "not set").
  virtual void GetColorBandOptions(double* minimum, double* maximum);

  // ---- helpers (not virtual) ----------------------------------------------------------------

  bool IsForDocument(const CTarvixDoc* doc) const { return doc == m_doc; }
  CTarvixDoc* GetDocument() const { return m_doc; }
  pmMetaTool* GetTool() const { return m_tool; }
  // The tool's host; null without a tool.
  pmMetaHost* GetApp() const;

  // The per-view part of the host's active view when that is a 3-D view of this part; the first
  // per-view part when the active view is another view (the left-pane form view); null when
  // there is no active view or no match.
  pmMetaView* GetActiveView();
  // The per-view part of the 3-D view; null when none.
  pmMetaView* FindView(const CTarvixView* view) const;
  int GetViewCount() const { return m_views.GetCount(); }
  // The per-view part at the index in creation order; null outside 0..count-1.
  pmMetaView* GetViewAt(int index) const;

  // The document's toolkit session; null without document.
  rwtklHandle GetSession() const;
  // Updates every view of the document.
  void UpdateViews();
  // The union of the boxes of every body of the session (the first body's box widened by each
  // further one). Without a body the box is left unchanged.
  void GetModelBox(double* box) const;
  // The range the analyses give their colour bands: the result range, narrowed or widened by
  // the colour-band options when the range is wider than the display tolerance and the options
  // do not invert it.
  void GetDisplayRange(double* minimum, double* maximum);

 protected:
  // Appends a per-view part created by an override of CreateView; takes ownership and returns
  // the part.
  pmMetaView* AddView(pmMetaView* view);

 private:
  vdPtrArray m_views;  // pmMetaView*, owned
  pmMetaTool* m_tool;  // not owned
  CTarvixDoc* m_doc;   // not owned
  int32_t m_showOutOfRange;
};
