// vdPanelDialog: the base of the left-pane panels: a vdDialog shown as a child of the panel stack,
// for one tool document (not owned, may be null), which it reaches its stack through.
//
// A panel is no window of its own: Escape and Enter close nothing (the framework's dialog would
// hide itself). User-interface thread only.
#pragma once

#include "dialogs/vdDialog.h"

class pmMetaDoc;

class vdPanelDialog : public vdDialog {
  Q_OBJECT
 public:
  vdPanelDialog(int templateId, pmMetaDoc* document, QWidget* parent = nullptr);
  pmMetaDoc* GetToolDocument() const { return m_doc; }

  void reject() override {}
  void accept() override {}

 protected:
  // The shared AddToPanel and ShowPanel of every panel: through the document's panel stack.
  void AddToStack(const QString& caption, int bitmapId, int templateId);
  void ExpandInStack(bool expand);

  pmMetaDoc* m_doc;
};
