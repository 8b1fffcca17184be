/*
 * Finds the main window through an installed function or, without one, by scanning the top-level
 * widgets for a QMainWindow.
 */
#include "frames/vdMainWindowLookup.h"

#include <QApplication>
#include <QMainWindow>

namespace {
std::function<QWidget*()>& Lookup() {
  static std::function<QWidget*()> lookup;
  return lookup;
}
}  // namespace

QWidget* vdFindMainWindow() {
  if (Lookup()) return Lookup()();
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  // A fallback, returned only when the scan meets no visible main window.
  QWidget* hidden = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!qobject_cast<QMainWindow*>(w)) continue;
    if (w->isVisible()) return w;
    if (!hidden) hidden = w;
  }
  return hidden;
}

std::function<QWidget*()> vdSetMainWindowLookup(std::function<QWidget*()> lookup) {
  std::function<QWidget*()> old = std::move(Lookup());
  Lookup() = std::move(lookup);
  return old;
}
