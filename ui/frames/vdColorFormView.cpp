/*
 * Paints a form in one solid colour. The colour is used both in the palette and in paintEvent's
 * own fill, so a change must reach both, as SetBackgroundColor ensures.
 */
#include "frames/vdColorFormView.h"

#include "controls/vdControlId.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

vdColorFormView::vdColorFormView(int templateId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId) {
  vdSetControlId(this, templateId);
  m_background = QApplication::palette().color(QPalette::Button);
  ApplyColors();
}

void vdColorFormView::SetBackgroundColor(const QColor& color) {
  m_background = color;
  ApplyColors();
  update();
}

QWidget* vdColorFormView::GetDlgItem(int id) const { return vdFindControl(this, id); }

void vdColorFormView::ApplyColors() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, m_background);
  pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
  setPalette(pal);
}

void vdColorFormView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Filling just the exposed rectangle is enough because the colour is uniform.
  p.fillRect(event->rect(), m_background);
}
