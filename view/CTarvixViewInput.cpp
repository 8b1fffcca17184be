// CTarvixView: mouse and key routing to the CAD adapter, the plane widget and the active
// analysis.
#include "CTarvixView.h"

#include "IPlexaCamera.h"
#include "IPlexaView.h"
#include "cad/vdICadSys.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaView.h"
#include "panels/vdICriticalPanelFormView.h"
#include "shell/CTarvixApp.h"
#include "plane/vdPlaneWidget.h"
#include "plxPointSelector.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The MK_ flags of the buttons and modifiers held during an event.
unsigned ButtonFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  unsigned flags = 0;
  if (buttons & Qt::LeftButton) flags |= vdMK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= vdMK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= vdMK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= vdMK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= vdMK_CONTROL;
  if (modifiers & Qt::AltModifier) flags |= vdMK_ALT;
  return flags;
}

// The key flags of a key event: the modifiers held (a modifier key counts as held while its own
// press is handled and no longer at its release, whatever the platform reports) and bit 14 for
// an auto-repeated press.
unsigned KeyFlags(const QKeyEvent* event, bool press) {
  unsigned flags = ButtonFlags(Qt::NoButton, event->modifiers());
  const unsigned own = event->key() == Qt::Key_Control ? vdMK_CONTROL
                       : event->key() == Qt::Key_Shift ? vdMK_SHIFT
                       : event->key() == Qt::Key_Alt   ? vdMK_ALT
                                                       : 0u;
  flags = press ? (flags | own) : (flags & ~own);
  if (event->isAutoRepeat()) flags |= vdKF_REPEAT;
  return flags;
}

// The window system's virtual-key code of a key, which the adapters compare.
int VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    default: break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  return key & 0xffff;
}

constexpr int kVkBack = 0x08;
constexpr int kVkF3 = 0x72;
constexpr int kVkF5 = 0x74;
constexpr int kVkF7 = 0x76;

}  // namespace

void CTarvixView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const unsigned flags = ButtonFlags(event->buttons(), event->modifiers());
  m_hoverTimer->stop();
  // A drag's first movement counts from the press, also when no move came before it.
  if (IPlexaCamera* camera = GetCamera()) camera->TrackPointer(point.x(), point.y());
  const bool bound = BindAdapter();
  if (event->button() == Qt::LeftButton) {
    if (bound) m_adapter->OnLButtonDown(flags, point);
    const int mode = GetMouseMode();
    if (mode == 5 && m_viewer) {
      m_nodePicker.ClearSelection();
      m_pointPicker->Select(point.x(), point.y(), m_viewer->GetDrawMode(), 255);
    }
    if (mode == 1) m_widget->ReleaseQuad();
    if (mode == 5) m_widget->OnLButtonDown(point);
    if (pmMetaView* tool = ToolView()) tool->OnLButtonDown(flags, point);
  } else if (event->button() == Qt::MiddleButton) {
    if (bound) m_adapter->OnMButtonDown(flags, point);
  } else if (event->button() == Qt::RightButton) {
    if (bound) m_adapter->OnRButtonDown(flags, point);
  }
  if (bound) m_adapter->OnSetCursor();
  event->accept();
}

void CTarvixView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const unsigned flags = ButtonFlags(event->buttons(), event->modifiers());
  const bool bound = BindAdapter();
  if (event->button() == Qt::LeftButton) {
    if (bound) m_adapter->OnLButtonUp(flags, point);
    if (GetMouseMode() == 6 && m_viewer) {
      m_pointPicker->Select(point.x(), point.y(), m_viewer->GetDrawMode(), 255);
      // In critical-regions mode a probe click selects the region under it.
      CTarvixApp* app = vdGetApp();
      if (app && app->GetCriticalMode())
        if (vdICriticalPanelFormView* panel = app->GetActiveCriticalPanel()) panel->SelectRegionAt(point);
    }
    m_widget->OnLButtonUp(point);
    if (pmMetaView* tool = ToolView()) {
      tool->OnProbe(flags, point.x(), point.y());
      if (flags & vdMK_CONTROL) tool->DrawProbe();
    }
    if (m_clipOn) m_widget->ClearGrab();
    UpdateClipPlane();
  } else if (event->button() == Qt::MiddleButton) {
    const int mode = GetMouseMode();
    if (bound) m_adapter->OnMButtonUp(flags, point);
    if (mode == 7 && m_clipOn) UpdateClipPlane();
  } else if (event->button() == Qt::RightButton) {
    const int mode = GetMouseMode();
    // Menu 8001 opens here, at the release, when nothing else is held and the adapter saw no
    // right-button navigation.
    const bool menu = (flags & ~vdMK_ALT) == 0 && (!bound || m_adapter->AllowsContextMenu());
    if (bound) m_adapter->OnRButtonUp(flags, point);
    if (mode == 7 && m_clipOn) UpdateClipPlane();
    if (menu) ShowContextMenu(event->globalPosition().toPoint());
    if (bound) m_adapter->EndRightDrag();
  }
  if (bound) m_adapter->OnSetCursor();
  if (event->buttons() == Qt::NoButton && QWidget::mouseGrabber() == this && !(bound && m_adapter->WantsCapture()))
    releaseMouse();
  update();
  event->accept();
}

void CTarvixView::OnMouseMovePass(unsigned flags, const QPoint& point) {
  if (IPlexaCamera* camera = GetCamera()) camera->TrackPointer(point.x(), point.y());
  if (flags == vdMK_LBUTTON && m_widget->IsGrabbed()) {
    m_hoverTimer->stop();
    m_widget->OnDrag(flags, point);
  } else {
    // Hover probing: only with the probe on hover, nothing held, and an analysis to ask.
    m_hoverTimer->stop();
    if (m_probeMode == 0 && flags == 0 && ToolView()) {
      m_hoverPoint = point;
      m_hoverTimer->start();
    }
    if (BindAdapter()) {
      m_adapter->OnMouseMove(flags, point);
      // The press grabs the pointer implicitly; a drag the adapter still navigates keeps it.
      if (m_adapter->WantsCapture()) {
        if (QWidget::mouseGrabber() != this && isVisible()) grabMouse();
      } else if (QWidget::mouseGrabber() == this) {
        releaseMouse();
      }
    }
  }
  RedrawScene(0);
}

void CTarvixView::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMovePass(ButtonFlags(event->buttons(), event->modifiers()), event->position().toPoint());
  event->accept();
}

void CTarvixView::OnHover() {
  if (m_probeMode != 0) return;
  if (pmMetaView* tool = ToolView()) tool->OnProbe(0, m_hoverPoint.x(), m_hoverPoint.y());
}

// The cursor of the current mode whenever the pointer comes in (the window system asks for it
// there).
void CTarvixView::enterEvent(QEnterEvent* event) {
  QOpenGLWidget::enterEvent(event);
  if (BindAdapter()) m_adapter->OnSetCursor();
}

void CTarvixView::wheelEvent(QWheelEvent* event) {
  const unsigned flags = ButtonFlags(event->buttons(), event->modifiers());
  if (BindAdapter()) m_adapter->OnMouseWheel(flags, event->angleDelta().y(), event->globalPosition().toPoint());
  event->accept();
}

void CTarvixView::keyPressEvent(QKeyEvent* event) {
  const int vk = VirtualKey(event->key());
  const unsigned flags = KeyFlags(event, true);
  pmMetaView* tool = ToolView();
  if (vk == kVkBack && tool) {
    tool->DrawRayRecords();
    OnMouseMovePass(flags, QPoint(0, 0));
  }
  if (vk == kVkF5 && tool) {
    tool->ClearRayRecords();
    OnMouseMovePass(flags, QPoint(0, 0));
  }
  if (BindAdapter()) m_adapter->OnKeyDown(vk, event->isAutoRepeat() ? 2 : 1, flags);
  event->accept();
}

void CTarvixView::keyReleaseEvent(QKeyEvent* event) {
  const int vk = VirtualKey(event->key());
  const unsigned flags = KeyFlags(event, false);
  // An auto-repeated key sends releases between its presses: they are no real releases.
  if (event->isAutoRepeat()) {
    event->accept();
    return;
  }
  if (BindAdapter()) m_adapter->OnKeyUp(vk, 1, flags);
  if (vk == kVkF3) {
    if (CTarvixDoc* doc = GetDocument()) doc->ToggleWireframe();
    update();
  }
  if (vk == kVkF7) {
    if (pmMetaView* tool = ToolView()) {
      tool->ToggleAlternateDisplay();
      update();
    }
  }
  event->accept();
}

void CTarvixView::focusOutEvent(QFocusEvent* event) {
  QOpenGLWidget::focusOutEvent(event);
  // Buttons and keys released elsewhere never reach the view: no chord stays held. A view whose
  // document has gone (its window is closing) has nothing to bind the adapter to.
  if (GetDocument() && BindAdapter()) m_adapter->ClearEvents();
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void CTarvixView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu opens at the right-button release (the adapter decides); the platform's own
  // context-menu event, sent at the press on X11, is ignored.
  event->accept();
}
