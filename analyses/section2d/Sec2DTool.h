// Sec2DTool: the tool of the Section 2D analysis, one object for the whole run.
//
// It answers the tool list with its display name "Section 2D" and its command (32883), owns the
// analysis' critical-region list (kind 1: runs of loop edges) and names its critical-regions view
// in the child frame's left pane (3). Run starts the analysis in the active document (61555
// without one, 61556 when it already runs there); the document part shows the plane definition.
// On every child-frame activation it closes each of its parts that runs, which stores its results.
//
// Ownership: owned by the application's tool list; owns its per-document parts (Sec2DDoc).
// Thread-safety: user-interface thread only.
#pragma once

#include <memory>

#include "framework/pmMetaTool.h"

class Sec2DRegionHost;

class Sec2DTool : public pmMetaTool {
 public:
  explicit Sec2DTool(pmMetaHost* app);
  ~Sec2DTool() override;

  QString GetName() override;
  void RunCommand(int commandId) override;
  void ClearActiveDocs() override;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override;
  vdICriticalRegionList* GetCriticalRegionList() override { return m_regionList; }
  vdICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
  int GetCriticalPanelIndex() override;
  // String 62006 "Length", " (", the model unit, ")".
  void GetAreaLabel(QString* label) override;
  void GetReferenceTitle(QString*) override {}
  void GetCompareTitle(QString*) override {}

  // The analysis' own start (command 32883).
  void Run();

 private:
  std::unique_ptr<Sec2DRegionHost> m_regionHost;  // the section faces, plane and view of the active document
  vdICriticalRegionList* m_regionList = nullptr;  // owned
};
