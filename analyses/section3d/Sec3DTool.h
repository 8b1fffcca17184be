// Sec3DTool: the tool of the Section Thickness analysis, one object for the whole run.
//
// It answers the tool list with its display name "Section Thickness" and its command (32803),
// owns (as a SecToolBase) the analysis' critical-region list (kind 2) and names its
// critical-regions view in the child frame's left pane (4). Run starts the analysis in the active
// document (61555 without one, 61556 when it already runs there); the document part shows the
// plane definition.
//
// Ownership: owned by the application's tool list; owns its per-document parts (Sec3DDoc).
// Thread-safety: user-interface thread only.
#pragma once

#include "section/SecToolBase.h"

class Sec3DTool : public SecToolBase {
 public:
  explicit Sec3DTool(pmMetaHost* app);
  ~Sec3DTool() override;

  QString GetName() override;
  void RunCommand(int commandId) override;
  void ClearActiveDocs() override {}
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override;
  // String 61666 "Area", " (sq. ", the model unit, ")".
  void GetAreaLabel(QString* label) override;
};
