/*
 * Stretches each direct child over the whole pane on every resize, hidden ones included, so a view
 * already fits when it is shown.
 */
#include "frames/vdSplitterPane.h"

#include <QResizeEvent>

vdSplitterPane::vdSplitterPane(int row, int column, QWidget* parent)
    : QWidget(parent), m_row(row), m_column(column) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void vdSplitterPane::FitChild(QWidget* child) {
  if (child && child->parentWidget() == this) child->setGeometry(rect());
}

void vdSplitterPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setGeometry(rect());
}
