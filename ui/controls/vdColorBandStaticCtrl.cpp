/*
 * Paints a vertical colour band as a widget and lets the user recolour its stripes. The colours
 * and mode live in m_colors; this class adds the cursor, the stripe being edited and the sink. A
 * click position becomes a band index, the index opens the colour dialog, and the result goes back
 * into m_colors before a repaint. The two Apply methods turn the same colours into facet texels
 * and pass them to the sink when one is set.
 */
#include "controls/vdColorBandStaticCtrl.h"

#include <QPaintEvent>
#include <QPainter>

#include "vdSeams.h"

vdColorBandStaticCtrl::vdColorBandStaticCtrl(QWidget* parent) : QWidget(parent) { UpdateCursor(); }

void vdColorBandStaticCtrl::Initialize(int discrete, int count) {
  m_colors.Initialize(discrete, count);
  m_editable = true;
  m_selected = -1;
  UpdateCursor();
}

void vdColorBandStaticCtrl::SetColors(const std::vector<vdColorRef>& colors) {
  m_colors.SetColors(colors);
  update();
}

void vdColorBandStaticCtrl::SetDiscrete(int discrete) {
  m_colors.SetDiscrete(discrete);
  UpdateCursor();
}

void vdColorBandStaticCtrl::SetEditable(bool editable) {
  m_editable = editable;
  UpdateCursor();
}

void vdColorBandStaticCtrl::UpdateCursor() {
  // The hand shows that a stripe's colour can be chosen.
  setCursor(m_editable && m_colors.IsDiscrete() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool vdColorBandStaticCtrl::EditColorAt(int y) {
  UpdateCursor();
  if (!m_colors.IsDiscrete()) return false;
  // BandIndexAt gives -1 when y hits no band, and EditColor turns that into false without opening
  // the dialog.
  return EditColor(vdColorBandColors::BandIndexAt(y, height(), m_colors.GetBandCount()));
}

bool vdColorBandStaticCtrl::EditColor(int i) {
  if (i < 0 || !m_editable) return false;
  // m_selected holds the index just while the dialog is open, so paintEvent frames that stripe; it
  // returns to -1 whether or not a colour is chosen.
  m_selected = i;
  update();
  uint32_t chosen = 0;
  bool changed = false;
  if (vdRunColorDialog(m_colors.GetBandColor(i), &chosen)) changed = m_colors.SetBandColor(i, chosen);
  m_selected = -1;
  update();
  return changed;
}

void vdColorBandStaticCtrl::ApplyContinuousColors(const std::vector<double>& values, bool preview) {
  const vdFacetColorBand band = m_colors.ContinuousBand(values, height());
  if (m_sink) m_sink(band, preview);
}

void vdColorBandStaticCtrl::ApplyDiscreteColors(const std::vector<double>& values, bool outside,
                                                bool preview) {
  const vdFacetColorBand band = m_colors.DiscreteBand(values, outside);
  if (m_sink) m_sink(band, preview);
}

void vdColorBandStaticCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int h = height();
  const int w = width();
  if (h <= 0 || w <= 0) return;
  if (m_colors.IsDiscrete() || m_colors.IsTwoColorMode()) {
    const int count = m_colors.GetBandCount();
    if (count < 1) return;
    const double x = static_cast<double>(h) / count;
    for (int i = 0; i < count; ++i) {
      // Each stripe ends one pixel above the next one's top, so rounding leaves no gaps: 10 pixels
      // for 4 bands give tops 0, 2, 5, 7 and heights 2, 3, 2, 3.
      const int top = static_cast<int>(i * x);
      const int bottom = static_cast<int>((i + 1) * x) - 1;
      p.fillRect(QRect(0, top, w, bottom - top + 1), vdColorRefToQColor(m_colors.GetBandColor(i)));
      if (i == m_selected) {
        // A raised frame on the stripe whose colour is being chosen.
        p.setPen(Qt::white);
        p.drawLine(0, top, w - 1, top);
        p.drawLine(0, top, 0, bottom);
        p.setPen(Qt::black);
        p.drawLine(0, bottom, w - 1, bottom);
        p.drawLine(w - 1, top, w - 1, bottom);
      }
    }
    return;
  }
  for (int i = 0; i < h; ++i) {
    p.setPen(vdColorRefToQColor(vdColorBandColors::RampColor(i * 100.0 / h, 0.0, 100.0)));
    p.drawLine(0, i, w - 1, i);
  }
}
