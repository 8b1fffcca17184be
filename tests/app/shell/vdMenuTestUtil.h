// Menu texts for the start-up tests: the top-level items of a menu bar, and the items of a
// pop-up as "text" (without the alignment blanks of the program's own menus) or "-" for a
// separator.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include "frames/vdMenu.h"

namespace vdtest {

inline QStringList TopLevelTexts(QMenuBar* bar) {
  QStringList out;
  for (QAction* a : bar->actions()) out << a->text();
  return out;
}

inline QStringList PopupItems(QMenu* menu) {
  QStringList out;
  auto* own = qobject_cast<vdMenu*>(menu);
  for (int i = 0; i < menu->actions().size(); ++i) {
    QAction* a = menu->actions()[i];
    out << (a->isSeparator() ? QStringLiteral("-") : (own ? own->GetItemText(i) : a->text()));
  }
  return out;
}

}  // namespace vdtest
