/*
 * Builds one fixed-width label per indicator pane and lays edit boxes over some of the labels to
 * show probe results. SetIndicators makes the labels; the first ShowThickness or ShowSphere makes
 * the boxes through CreateBoxes, then writes captions into labels and numbers into boxes. The
 * boxes are not part of the bar's own layout: LayoutBoxes derives each box's place from its
 * label's rectangle. It therefore has to run again whenever labels may have moved, which
 * resizeEvent, event and SetPaneStyles see to.
 */
#include "frames/vdStatusBar.h"

#include "common/vdUtils.h"
#include "controls/vdEdit.h"
#include "vdStrings.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QStyle>

namespace {
// Red is the lowest byte: 0x000000FF becomes (255, 0, 0) and 0x00FF0000 becomes (0, 0, 255).
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The main window's indicator strings are runs of blanks; when the string table does not carry
// one, its width in blanks is known here.
int KnownIndicatorBlanks(unsigned id) {
  switch (id) {
    case 104: return 30;
    case 105: return 33;
    case 61657: return 17;
    case 61658: return 33;
    case 61659: return 22;
    case 61660: return 25;
    case 61663: return 25;
    case 61664: return 25;
    default: return 0;
  }
}
}  // namespace

vdStatusBar::vdStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("vdStatusBar59393"));
  setSizeGripEnabled(true);
}

bool vdStatusBar::SetIndicators(const std::vector<unsigned>& indicatorIds) {
  for (QLabel* l : m_panes)
    if (l) {
      // removeWidget only takes the label out of the bar, so the delete is needed to free it.
      removeWidget(l);
      delete l;
    }
  // Entry 0 stays null for the message pane. An index into m_panes is thus the pane number, and
  // loops over the labels start at 1.
  m_panes.assign(1, nullptr);
  m_styles.assign(indicatorIds.size(), 0);
  bool ok = true;
  for (size_t i = 1; i < indicatorIds.size(); ++i) {
    QString width = vdLoadString(indicatorIds[i]);
    // The string table is asked first, then the known blank counts. An id found in neither makes
    // the result false, but its pane is still created, four blanks wide, so the panes after it
    // keep their numbers.
    if (width.isEmpty()) width = QString(KnownIndicatorBlanks(indicatorIds[i]), QLatin1Char(' '));
    if (width.isEmpty()) ok = false;
    auto* pane = new QLabel(this);
    pane->setObjectName(QStringLiteral("pane%1").arg(i));
    // The indicator text is a run of blanks that only fixes the pane's width.
    pane->setFixedWidth(qMax(8, pane->fontMetrics().horizontalAdvance(width.isEmpty() ? QStringLiteral("    ") : width)));
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addPermanentWidget(pane);
    m_panes.push_back(pane);
  }
  m_paneCount = static_cast<int>(indicatorIds.size());
  return ok;
}

void vdStatusBar::SetPaneStyles(unsigned style) {
  // Both limits are tested because SetPaneCount can change m_paneCount without adding or removing
  // labels.
  for (int i = 1; i < m_paneCount && i < static_cast<int>(m_panes.size()); ++i) {
    m_styles[i] = style;
    m_panes[i]->setFrameStyle((style & kNoBorders) ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
  }
  LayoutBoxes();
}

unsigned vdStatusBar::GetPaneStyle(int pane) const {
  return pane >= 0 && pane < static_cast<int>(m_styles.size()) ? m_styles[pane] : 0;
}

void vdStatusBar::SetBackgroundColor(uint32_t colorRef) {
  m_background = colorRef;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, FromColorRef(colorRef));
  setPalette(pal);
  setAutoFillBackground(true);
  for (vdEdit* box : m_boxes) box->SetBackgroundColor(colorRef);
}

void vdStatusBar::CreateBoxes() {
  if (m_boxesCreated) return;
  for (int pane : kValuePanes) {
    auto* box = new vdEdit(this);
    box->setObjectName(QStringLiteral("value%1").arg(pane));
    box->SetPaneIndex(pane);
    box->SetBackgroundColor(m_background);
    box->SetTextColor(m_textColor);
    box->show();
    m_boxes.push_back(box);
  }
  // Set before the call, because LayoutBoxes returns at once while the flag is false.
  m_boxesCreated = true;
  LayoutBoxes();
}

QRect vdStatusBar::GetPaneRect(int pane) const {
  if (pane < 1 || pane >= static_cast<int>(m_panes.size())) return QRect();
  QLabel* l = m_panes[pane];
  return QRect(l->mapTo(this, QPoint(0, 0)), l->size());
}

void vdStatusBar::LayoutBoxes() {
  if (!m_boxesCreated) return;
  const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  for (vdEdit* box : m_boxes) {
    const int pane = box->GetPaneIndex();
    QRect r = GetPaneRect(pane);
    // A box whose pane does not exist keeps the geometry it had.
    if (r.isNull()) continue;
    if (GetPaneStyle(pane) & kNoBorders)
      r = QRect(r.left() + edge, r.top() + edge, r.width() - 2 * edge, r.height() - 2 * edge);
    else
      r.adjust(edge, edge, -edge, -edge);
    box->setGeometry(r);
    // Box and label are both children of the bar, so the box is raised to stay on top of the label
    // it covers.
    box->raise();
  }
}

void vdStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  LayoutBoxes();
}

bool vdStatusBar::event(QEvent* event) {
  // The base class handles the event first; the boxes are then placed from the label rectangles
  // that result.
  const bool result = QStatusBar::event(event);
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) LayoutBoxes();
  return result;
}

void vdStatusBar::SetPaneText(int pane, const QString& text) {
  if (pane >= 1 && pane < static_cast<int>(m_panes.size())) m_panes[pane]->setText(text);
}

void vdStatusBar::SetBoxText(int pane, const QString& text) {
  if (vdEdit* box = GetValueBox(pane)) box->setText(text);
}

QString vdStatusBar::GetPaneText(int pane) const {
  if (pane < 1 || pane >= static_cast<int>(m_panes.size())) return QString();
  return m_panes[pane]->text();
}

vdEdit* vdStatusBar::GetValueBox(int pane) const {
  for (vdEdit* box : m_boxes)
    if (box->GetPaneIndex() == pane) return box;
  return nullptr;
}

void vdStatusBar::ShowThickness(double value, const double point[3]) {
  CreateBoxes();
  const int precision = vdGetUtilsDisplayPrecision();
  // Pane 1 and box 2 are used by ShowSphere only. Emptying them keeps an earlier contact distance
  // from standing beside a thickness.
  SetPaneText(1, QString());
  SetPaneText(3, vdLoadString(61661));
  SetPaneText(5, vdLoadString(61662));
  SetBoxText(2, QString());
  SetBoxText(4, vdFormatFixed(value, precision));
  SetBoxText(6, vdFormatNumber(point[0], precision));
  SetBoxText(7, vdFormatNumber(point[1], precision));
  SetBoxText(8, vdFormatNumber(point[2], precision));
}

void vdStatusBar::ShowSphere(double contactDistance, double diameter, const double point[3]) {
  CreateBoxes();
  const int precision = vdGetUtilsDisplayPrecision();
  SetPaneText(1, vdLoadString(137));
  SetPaneText(3, vdLoadString(140));
  SetPaneText(5, vdLoadString(61662));
  SetBoxText(2, vdFormatFixed(contactDistance, precision));
  // Box 4 is shared: it holds the diameter here and the thickness in ShowThickness, with the
  // caption in pane 3 telling them apart.
  SetBoxText(4, vdFormatFixed(diameter, precision));
  SetBoxText(6, vdFormatNumber(point[0], precision));
  SetBoxText(7, vdFormatNumber(point[1], precision));
  SetBoxText(8, vdFormatNumber(point[2], precision));
}

void vdStatusBar::ClearValues() {
  SetPaneText(1, QString());
  SetPaneText(3, QString());
  SetPaneText(5, QString());
  for (vdEdit* box : m_boxes) box->clear();
}
