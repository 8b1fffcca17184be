#include "controls/vdToolTipCtrl.h"

#include "controls/vdControlId.h"

#include <QPointer>
#include <QWidget>

vdToolTipCtrl::vdToolTipCtrl(QWidget* parent) : m_parent(parent) {}

vdToolTipCtrl::~vdToolTipCtrl() = default;

bool vdToolTipCtrl::AddTool(int controlId, const QString& text, bool doNotRemember) {
  if (!doNotRemember) m_tools.push_back({controlId, text});
  QWidget* control = vdFindControl(m_parent, controlId);
  if (control) control->setToolTip(text);
  m_active = true;
  return control != nullptr;
}

void vdToolTipCtrl::UpdateTipText(QEvent*, int controlId, const QString& text) {
  if (QWidget* control = vdFindControl(m_parent, controlId)) {
    if (control->toolTip() != text) control->setToolTip(text);
  }
  // Qt shows the tip of the control under the mouse by itself; there is nothing to relay.
}

void vdToolTipCtrl::RelayEvent(QEvent* event) {
  for (const Tool& t : m_tools) UpdateTipText(event, t.id, t.text);
}
