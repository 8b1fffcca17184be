#include "controls/vdControlId.h"

#include <QList>
#include <QVariant>
#include <QWidget>

namespace {
const char* const kIdProperty = "vdId";
}

void vdSetControlId(QWidget* widget, int id) {
  if (widget) widget->setProperty(kIdProperty, id);
}

int vdGetControlId(const QWidget* widget) {
  if (!widget) return 0;
  const QVariant v = widget->property(kIdProperty);
  return v.isValid() ? v.toInt() : 0;
}

QWidget* vdFindControl(const QWidget* root, int id) {
  if (!root || id == 0) return nullptr;
  // Breadth first, so a dialog's own control wins over one of the same id inside an embedded page.
  QList<const QWidget*> level{root};
  while (!level.isEmpty()) {
    QList<const QWidget*> next;
    for (const QWidget* w : level) {
      const QList<QWidget*> kids = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (QWidget* k : kids) {
        if (vdGetControlId(k) == id) return k;
        next.append(k);
      }
    }
    level.swap(next);
  }
  return nullptr;
}
