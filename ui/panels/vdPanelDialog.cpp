/*
 * Passes a panel's requests on to its document's stack, looked up afresh at each call; without a
 * document or a stack they do nothing.
 */
#include "panels/vdPanelDialog.h"

#include "framework/pmMetaDoc.h"
#include "panels/vdICollapsiblePanel.h"

vdPanelDialog::vdPanelDialog(int templateId, pmMetaDoc* document, QWidget* parent)
    : vdDialog(templateId, parent), m_doc(document) {
  // Takes away the window flag a dialog starts with, so the panel can be embedded as a child.
  setWindowFlags(Qt::Widget);
}

void vdPanelDialog::AddToStack(const QString& caption, int bitmapId, int templateId) {
  vdICollapsiblePanel* stack = m_doc ? m_doc->GetCollapsiblePanel() : nullptr;
  if (stack) stack->AddPanel(caption, bitmapId, this, templateId);
}

void vdPanelDialog::ExpandInStack(bool expand) {
  vdICollapsiblePanel* stack = m_doc ? m_doc->GetCollapsiblePanel() : nullptr;
  if (stack) stack->ExpandPanel(this, expand);
}
