// Numeric control ids on widgets.
//
// Dialogs, panels and option pages address their controls by the numeric ids of their dialog
// templates (1 OK, 2 Cancel, 1270 the loading notice's Cancel, ...). A widget carries its id as
// the dynamic property "vdId"; an id of 0 means "no id" (a hidden alternative view, for instance).
// Lookups search the whole subtree below a root, breadth first, so the nearest control with the id
// wins. Free functions, no state; user-interface thread only.
#pragma once

class QWidget;

void vdSetControlId(QWidget* widget, int id);
int vdGetControlId(const QWidget* widget);  // 0 when the widget carries no id
QWidget* vdFindControl(const QWidget* root, int id);  // null when no descendant has the id

template <class T>
T* vdFindControlAs(const QWidget* root, int id) {
  return dynamic_cast<T*>(vdFindControl(root, id));
}
