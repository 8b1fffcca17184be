// vdWaitCursor: the wait cursor for the lifetime of the object, where a GUI application runs
// interactively (batch runs have nobody to show it to, widget-free tests no cursor to set). Not
// copyable; user-interface thread.
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "vdMessageBox.h"

class vdWaitCursor {
 public:
  vdWaitCursor()
      : m_set(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
              vdGetMessageMode() != vdMessageMode::Batch) {
    if (m_set) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~vdWaitCursor() {
    if (m_set) QGuiApplication::restoreOverrideCursor();
  }
  vdWaitCursor(const vdWaitCursor&) = delete;
  vdWaitCursor& operator=(const vdWaitCursor&) = delete;

 private:
  bool m_set;
};
