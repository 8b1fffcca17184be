/*
 * Keeps one progress notice on screen during a model load and tells the loader whether to go on.
 * OnLoadProgress moves the bar, lets pending events run and then looks at the window: hidden or
 * gone means stop.
 */
#include "dialogs/vdOpenPartNotifyDlg.h"

#include "dialogs/vdOpenPartNotifyWnd.h"
#include "frames/vdMainWindowLookup.h"

#include <QApplication>
#include <QProgressBar>

#include <algorithm>

vdOpenPartNotifyDlg& vdOpenPartNotifyDlg::Instance() {
  static vdOpenPartNotifyDlg instance;
  return instance;
}

void vdOpenPartNotifyDlg::ShowModeless(QWidget* mainWindow) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // Removes an earlier notice, so there is at most one.
  DestroyWindow();
  QWidget* main = mainWindow ? mainWindow : vdFindMainWindow();
  auto* w = new vdOpenPartNotifyWnd(main);
  w->EnsureInitialized();
  if (main) {
    // The centre of the main window's client area, less half the notice's size.
    const QPoint centre = main->mapToGlobal(main->rect().center());
    w->move(centre - QPoint(w->width() / 2, w->height() / 2));
  }
  w->show();
  // Paints at once, without waiting for the event loop.
  w->repaint();
  if (main) main->repaint();
  m_window = w;
}

void vdOpenPartNotifyDlg::PumpMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void vdOpenPartNotifyDlg::DestroyWindow() {
  if (m_window) {
    vdDialog* w = m_window.data();
    // Cleared before hiding and deleting, so a nested call finds no window.
    m_window.clear();
    w->hide();
    delete w;
  }
}

bool vdOpenPartNotifyDlg::IsWindowVisible() const { return m_window && m_window->isVisible(); }

QProgressBar* vdOpenPartNotifyDlg::GetProgressCtrl() const {
  return m_window ? m_window->GetDlgItemAs<QProgressBar>(kProgressId) : nullptr;
}

void vdOpenPartNotifyDlg::SetPos(int position) {
  if (QProgressBar* bar = GetProgressCtrl()) bar->setValue(std::clamp(position, 0, 100));
}

int vdOpenPartNotifyDlg::OnLoadProgress(long long count, long long total) {
  // 30 of 120 gives 25. With a total of 0 the bar stays put, but events are still pumped.
  if (total > 0) SetPos(static_cast<int>(count * 100 / total));
  PumpMessages();
  return IsWindowVisible() ? 1 : 0;
}
