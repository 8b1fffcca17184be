/*
 * Sets up a frameless line edit that takes neither typing nor focus, and rebuilds its palette from
 * the two stored colours after each colour change.
 */
#include "controls/vdEdit.h"

#include <QColor>
#include <QPalette>

namespace {
// Red is the low byte: 0x000000FF gives pure red, where QRgb would read blue.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

vdEdit::vdEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setFrame(false);
  setFocusPolicy(Qt::NoFocus);
  ApplyColors();
}

void vdEdit::SetBackgroundColor(uint32_t colorRef) {
  m_background = colorRef;
  ApplyColors();
}

void vdEdit::SetTextColor(uint32_t colorRef) {
  m_text = colorRef;
  ApplyColors();
}

void vdEdit::ApplyColors() {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, FromColorRef(m_background));
  pal.setColor(QPalette::Window, FromColorRef(m_background));
  pal.setColor(QPalette::Text, FromColorRef(m_text));
  setPalette(pal);
  update();
}
