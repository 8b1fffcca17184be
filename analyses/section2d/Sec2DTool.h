// Sec2DTool: the tool of the Section 2D analysis, one object for the whole run.
//
// It answers the tool list with its display name "Section 2D" and its command (32883), owns (as a
// SecToolBase) the analysis' critical-region list (kind 1: runs of loop edges) and names its critical-regions view
// in the child frame's left pane (3). Run starts the analysis in the active document (61555
// without one, 61556 when it already runs there); the document part shows the plane definition.
// On every child-frame activation it closes each of its parts that runs, which stores its results.
//
// Ownership: owned by the application's tool list; owns its per-document parts (Sec2DDoc).
// Thread-safety: user-interface thread only.
#pragma once

#include "section/SecToolBase.h"

class Sec2DTool : public SecToolBase {
 public:
  explicit Sec2DTool(pmMetaHost* app);
  ~Sec2DTool() override;

  QString GetName() override;
  void RunCommand(int commandId) override;
  void ClearActiveDocs() override;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override;
  // String 62006 "Length", " (", the model unit, ")".
  void GetAreaLabel(QString* label) override;
  void GetReferenceTitle(QString*) override {}
  void GetCompareTitle(QString*) override {}
};
