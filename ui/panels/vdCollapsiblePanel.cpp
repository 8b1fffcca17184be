/*
 * Stacks captioned sub-panels in one window, where a click on a caption opens or closes the panel
 * below it and a scroll bar serves what does not fit. The window class only forwards paint, mouse,
 * wheel and scroll-bar events to its vdCollapsiblePanel, which keeps the items and the scroll
 * state. Changes to the stack pass through UpdateScrollBars, which renews m_scroll, and then
 * Layout, which places captions and panels using m_scrollOffset. CreateWindow or ShowInLeftPane
 * must come before AddPanel. The calls to the surrounding frame go through optional callbacks of
 * the panel environment, each tested before use.
 */
#include "panels/vdCollapsiblePanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "controls/vdBitmapResource.h"
#include "controls/vdControlId.h"
#include "dialogs/vdDialog.h"

namespace L = vdPanelStackLayout;

namespace {
constexpr vdColorRef kKeyColor = 0x8000FF;  // RGB(255, 0, 128): transparent in glyphs and icons

// Id 0 means no bitmap. Paint then leaves out an icon, or draws a chevron in place of a glyph.
QImage LoadKeyed(int id) { return id ? vdLoadBitmapResource(id) : QImage(); }

// Draws a bitmap with its key-colour pixels in the given colour.
void DrawKeyed(QPainter& p, const QImage& image, QPoint at, const QColor& keyAs) {
  // The recolouring is done on a copy, so the cached icons and glyphs keep their key colour and
  // can be drawn again with another caption colour. The comparison ignores alpha.
  QImage img = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(255, 0, 128);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF)) img.setPixel(x, y, keyAs.rgb());
  p.drawImage(at, img);
}

// The built-in glyph: a chevron pointing down (collapsed: click to open) or up (expanded).
void DrawChevron(QPainter& p, QRect box, bool expanded, const QColor& color) {
  QPen pen(color, 2);
  p.setPen(pen);
  const int cx = box.center().x(), cy = box.center().y();
  // d turns the strokes over. Collapsed with cy = 10, the first chevron has y = 6 and runs from y
  // 4 down to 8 and back to 4, so it points down; the second lies 6 pixels lower.
  const int d = expanded ? -1 : 1;
  for (int k = -3; k <= 3; k += 6) {
    const int y = cy + k - 1;
    p.drawLine(cx - 4, y - 2 * d, cx, y + 2 * d);
    p.drawLine(cx, y + 2 * d, cx + 4, y - 2 * d);
  }
}
}  // namespace

// ---- window ------------------------------------------------------------------------------------

vdCollapsiblePanelWnd::vdCollapsiblePanelWnd(vdCollapsiblePanel* owner) : m_owner(owner) {
  vdSetControlId(this, vdICollapsiblePanel::kTemplateId);
  setObjectName(QStringLiteral("vdCollapsiblePanel"));
  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  m_scrollBar->hide();
  // m_syncing is set while the stack itself writes to the bar. Without the test, that write would
  // come back as a user scroll and enter OnVScroll again.
  connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    if (!m_syncing && m_owner) m_owner->OnVScroll(L::kThumbTrack, value);
  });
}

vdCollapsiblePanelWnd::~vdCollapsiblePanelWnd() {
  // The sub-panels belong to the analysis: take them out before Qt deletes the children.
  if (m_owner) m_owner->DetachSubPanels();
}

void vdCollapsiblePanelWnd::paintEvent(QPaintEvent*) {
  if (m_owner) m_owner->Paint(this);
}

// A left release on a caption is used up by the stack; any other release goes on to the base
// class.
void vdCollapsiblePanelWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (m_owner && event->button() == Qt::LeftButton && m_owner->OnLButtonUp(event->position().toPoint()))
    return;
  QWidget::mouseReleaseEvent(event);
}

void vdCollapsiblePanelWnd::wheelEvent(QWheelEvent* event) {
  if (!m_owner) return;
  // One notch is 120, so a delta of -240 gives -6 and six kLineDown steps.
  const int steps = event->angleDelta().y() / 40;  // 3 lines per notch
  for (int i = 0; i < std::abs(steps); ++i) m_owner->OnVScroll(steps > 0 ? L::kLineUp : L::kLineDown, 0);
  event->accept();
}

// ---- stack -------------------------------------------------------------------------------------

vdCollapsiblePanel::vdCollapsiblePanel() = default;

vdCollapsiblePanel::~vdCollapsiblePanel() {
  // The panels are disconnected first, so that none can call OnSubPanelDestroyed while the stack
  // is being taken down.
  for (Item& item : m_items)
    if (item.subPanel) QObject::disconnect(item.subPanel, nullptr, &m_tracker, nullptr);
  if (m_window) {
    // Must come before the window is deleted: Qt deletes child widgets with their parent, and the
    // sub-panels do not belong to the stack.
    DetachSubPanels();
    m_window->ReleaseOwner();
    // A page of a form view leaves it first, so the tab control keeps no pointer to it.
    const vdPanelEnvironment& env = vdGetPanelEnvironment();
    if (m_window->parentWidget() && env.removeLeftPaneTab) env.removeLeftPaneTab(m_window, kTemplateId);
    delete m_window.data();
  }
  m_items.clear();
}

QWidget* vdCollapsiblePanel::GetWindow() const { return m_window.data(); }
QWidget* vdCollapsiblePanel::GetDC() { return m_window.data(); }

void vdCollapsiblePanel::CreateWindow() {
  // A second call keeps the existing window and its panels, which lets ShowInLeftPane call this
  // every time.
  if (m_window) return;
  m_window = new vdCollapsiblePanelWnd(this);
  // m_tracker is the context object of the connection, so the connection ends with the stack.
  QObject::connect(m_window, &QObject::destroyed, &m_tracker, [this] { OnWindowDestroyed(); });
  // OnInitDialog: the panel rectangle is the template's client rectangle.
  const QRect templ = vdDialog::Dlu(0, 0, 150, 369);
  m_panelRect = QRect(0, 0, templ.width(), templ.height());
  m_window->resize(m_panelRect.size());
  RefreshColors();
  UpdateScrollBars();
}

void vdCollapsiblePanel::OnWindowDestroyed() {
  // Qt deleted the window (its form view went with the frame): the sub-panels were detached in
  // the window's destructor; only the flag is left to clear.
  m_inLeftPane = false;
}

void vdCollapsiblePanel::DetachSubPanels() {
  for (Item& item : m_items) {
    // A panel that has been given another parent in the meantime is left alone. Detached panels
    // keep their entries in m_items.
    if (!item.subPanel || !m_window || item.subPanel->parentWidget() != m_window) continue;
    item.subPanel->hide();
    item.subPanel->setParent(nullptr);
  }
}

void vdCollapsiblePanel::ShowInLeftPane(const QString& caption) {
  CreateWindow();
  const vdPanelEnvironment& env = vdGetPanelEnvironment();
  if (env.showPanelsView) env.showPanelsView();
  // Shown again without having been removed: the old page goes first, so the tab is never doubled.
  if (m_inLeftPane && env.removeLeftPaneTab) env.removeLeftPaneTab(m_window, kTemplateId);
  if (env.addLeftPaneTab) m_inLeftPane = env.addLeftPaneTab(m_window, kTemplateId, caption);
  // Comes last, so the column width is requested after the page has been added.
  FitWidth();
}

// Takes the page out and requests a column width of 0. The window and its items are kept, so
// ShowInLeftPane can show them again.
void vdCollapsiblePanel::RemoveFromLeftPane() {
  const vdPanelEnvironment& env = vdGetPanelEnvironment();
  if (env.showPanelsView) env.showPanelsView();
  if (m_window && env.removeLeftPaneTab) env.removeLeftPaneTab(m_window, kTemplateId);
  m_inLeftPane = false;
  if (env.setLeftColumnWidth) env.setLeftColumnWidth(0);
}

void vdCollapsiblePanel::FitWidth() {
  int width = m_panelRect.width();
  // The scroll bar lies to the right of m_panelRect, so the column needs its width on top.
  if (m_scroll.overflow >= 1) width += L::kScrollBarWidth;
  const vdPanelEnvironment& env = vdGetPanelEnvironment();
  if (env.setLeftColumnWidth) env.setLeftColumnWidth(width);
}

// Appends an expanded item and returns its index, or -1 while there is no window. The index is
// valid only until an earlier item's panel is destroyed, since the items after it then move up.
int vdCollapsiblePanel::AddPanel(const QString& caption, int bitmapId, QWidget* subPanel, int) {
  if (!m_window) return -1;
  Item item;
  item.caption = caption.left(L::kMaxCaption);
  item.icon = LoadKeyed(bitmapId);
  item.slotOffset = L::SlotOffset(static_cast<int>(m_items.size()));
  item.expanded = true;
  if (subPanel) {
    subPanel->setParent(m_window, Qt::Widget);
    // A dialog is initialised before its width and height are read below.
    if (auto* dlg = qobject_cast<vdDialog*>(subPanel)) dlg->EnsureInitialized();
    subPanel->hide();
    item.subPanel = subPanel;
    item.width = subPanel->width();
    item.height = subPanel->height();
    // The sub-panel can be deleted by its owner at any time; this connection removes its item when
    // that happens.
    QObject::connect(subPanel, &QObject::destroyed, &m_tracker,
                     [this](QObject* gone) { OnSubPanelDestroyed(gone); });
  }
  m_items.push_back(item);
  UpdateScrollBars();
  Layout();
  m_window->update();
  return static_cast<int>(m_items.size()) - 1;
}

void vdCollapsiblePanel::OnSubPanelDestroyed(QObject* panel) {
  // A deleted panel leaves the stack; the items after it move up a slot.
  const size_t before = m_items.size();
  m_items.erase(
      std::remove_if(m_items.begin(), m_items.end(),
                     [panel](const Item& it) { return it.subPanel.isNull() || it.subPanel == panel; }),
      m_items.end());
  if (m_items.size() == before) return;
  // A slot offset depends on the item's index, so the offsets are worked out again after the
  // removal.
  for (size_t i = 0; i < m_items.size(); ++i) m_items[i].slotOffset = L::SlotOffset(static_cast<int>(i));
  if (m_window) AfterLayoutChange();
}

// Sets the panel height and scrolls back to the top, since the old position belonged to the old
// height. The window first gets the width without a scroll bar; UpdateScrollBars widens it again
// if the bar is needed. A height of 400 sets bottom to 399, as a QRect includes its bottom row.
void vdCollapsiblePanel::SetHeight(int height) {
  m_panelRect.setBottom(height - 1);  // bottom is exclusive in the window's terms
  if (m_window)
    m_window->setGeometry(m_window->x(), m_window->y(), m_panelRect.width(),
                          std::max(0, height - m_panelRect.top()));
  m_scroll.position = 0;
  m_scrollOffset = 0;
  UpdateScrollBars();
  Layout();
}

void vdCollapsiblePanel::FitHeight() {
  QWidget* parent = m_window ? m_window->parentWidget() : nullptr;
  // Without a window or a parent the height becomes 0.
  SetHeight(parent ? parent->height() : 0);
}

void vdCollapsiblePanel::ExpandPanel(QWidget* subPanel, bool expand) {
  bool changed = false;
  for (Item& item : m_items) {
    if (item.subPanel == subPanel && item.expanded != expand) {
      item.expanded = expand;
      changed = true;
    }
  }
  // A call that changes nothing keeps the scroll position, because AfterLayoutChange would jump to
  // the top.
  if (changed) AfterLayoutChange();
}

// Paints at once through repaint, where the other methods queue a paint with update. A region
// takes precedence over a rectangle; with neither, the whole window is painted.
void vdCollapsiblePanel::Redraw(const QRect* rect, const QRegion* region, unsigned) {
  if (!m_window) return;
  if (region)
    m_window->repaint(*region);
  else if (rect)
    m_window->repaint(*rect);
  else
    m_window->repaint();
}

// This getter and the three after it accept any index and return an empty value outside the list.
// The test for i >= 0 has to precede the cast, which would turn -1 into a huge index.
QString vdCollapsiblePanel::GetItemCaption(int i) const {
  return i >= 0 && i < GetItemCount() ? m_items[static_cast<size_t>(i)].caption : QString();
}
QWidget* vdCollapsiblePanel::GetItemPanel(int i) const {
  return i >= 0 && i < GetItemCount() ? m_items[static_cast<size_t>(i)].subPanel.data() : nullptr;
}
bool vdCollapsiblePanel::IsItemExpanded(int i) const {
  return i >= 0 && i < GetItemCount() && m_items[static_cast<size_t>(i)].expanded;
}
QRect vdCollapsiblePanel::GetCaptionRect(int i) const {
  return i >= 0 && i < GetItemCount() ? m_items[static_cast<size_t>(i)].captionRect : QRect();
}

int vdCollapsiblePanel::GetContentHeight() const {
  int expanded = 0;
  // Uses the height a panel has now, not the one stored when it was added. Collapsed items count
  // only through the item count passed on below.
  for (const Item& item : m_items)
    if (item.expanded && item.subPanel) expanded += item.subPanel->height();
  return L::ContentHeight(GetItemCount(), expanded);
}

bool vdCollapsiblePanel::IsScrollBarShown() const {
  // isHidden looks at the bar's own flag, so the answer does not depend on whether the window
  // itself is on screen.
  return m_window && !m_window->GetScrollBar()->isHidden();
}

// Recomputes the scroll state from content and panel height and passes it to the bar. The state is
// also updated when there is no window.
void vdCollapsiblePanel::UpdateScrollBars() {
  const int panelHeight = m_panelRect.height();
  const int content = GetContentHeight();
  m_scroll = L::Update(content, panelHeight, m_scroll.position);
  if (!m_window) return;
  QScrollBar* bar = m_window->GetScrollBar();
  // setRange can clamp the value and setValue can change it, and both then emit valueChanged; the
  // flag keeps those signals out of OnVScroll.
  m_window->m_syncing = true;
  bar->setRange(0, m_scroll.maximum);
  // The bar counts in scroll units, not pixels, and a page is at least one unit.
  bar->setPageStep(std::max(1, panelHeight / L::kScrollUnit));
  bar->setValue(m_scroll.position);
  m_window->m_syncing = false;
  const bool show = m_scroll.overflow > 0;
  // The bar sits to the right of the panel rectangle; the window widens by its width.
  const int width = m_panelRect.width() + (show ? L::kScrollBarWidth : 0);
  if (m_window->width() != width) m_window->resize(width, m_window->height());
  bar->setGeometry(m_panelRect.width(), 0, L::kScrollBarWidth, std::max(0, m_window->height()));
  bar->setVisible(show);
}

void vdCollapsiblePanel::AfterLayoutChange() {
  // Position and pixel offset are reset together: the bar shows the first, while Layout reads only
  // the second.
  m_scroll.position = 0;
  m_scrollOffset = 0;
  UpdateScrollBars();
  Layout();
  if (m_window) m_window->update();
}

// Serves both the wheel, which sends line steps with a track position of 0, and the bar, which
// sends kThumbTrack with its new value. The step is added to the position in scroll units, then
// converted to the pixel offset that Layout uses.
void vdCollapsiblePanel::OnVScroll(int code, int trackPosition) {
  const int d = L::Step(code, trackPosition, m_scroll);
  if (d != 0) {
    m_scroll.position += d;
    if (m_window) {
      m_window->m_syncing = true;
      m_window->GetScrollBar()->setValue(m_scroll.position);
      m_window->m_syncing = false;
    }
  }
  // With a maximum of 0 there is nothing to convert, and the offset stays as it is.
  if (m_scroll.maximum != 0)
    m_scrollOffset = L::Offset(GetContentHeight(), m_panelRect.height(), m_scroll.position, m_scroll.maximum);
  Layout();
  if (m_window) m_window->update();
}

bool vdCollapsiblePanel::OnLButtonUp(const QPoint& point) {
  for (Item& item : m_items) {
    // The caption rectangles are those of the last Layout, in window coordinates, so they already
    // include scrolling.
    if (item.captionRect.contains(point)) {
      item.expanded = !item.expanded;
      AfterLayoutChange();
      return true;
    }
  }
  return false;
}

// Places every caption and shows or hides its panel. y sums only the scroll offset and the heights
// of open panels; the fixed distance between captions comes from slotOffset. Scrolled by 50 with a
// first open panel of 200, y is -50 for the first item and 150 for the second.
void vdCollapsiblePanel::Layout() {
  const int left = m_panelRect.left();
  const int right = m_panelRect.left() + m_panelRect.width();
  int y = m_scrollOffset > 0 ? -m_scrollOffset : 0;
  for (Item& item : m_items) {
    item.captionRect = L::CaptionRect(left, right, y, item.slotOffset);
    QWidget* sub = item.subPanel.data();
    if (!sub) continue;
    if (item.expanded) {
      // bottom() is the caption's last row, so + 2 leaves one free row between caption and panel.
      const QRect r(item.captionRect.left(), item.captionRect.bottom() + 2, item.captionRect.width(),
                    sub->height());
      // Paint runs Layout too, so a rectangle that has not changed is not set again.
      if (sub->geometry() != r) sub->setGeometry(r);
      sub->show();
      y += sub->height();
    } else {
      sub->hide();
    }
  }
}

void vdCollapsiblePanel::RefreshColors() {
  vdPanelStackColors colors;
  const vdPanelEnvironment& env = vdGetPanelEnvironment();
  const bool fromAdapter = env.stackColors && env.stackColors(&colors);
  // If the callback is absent or returns false, whatever it may have filled in is replaced by the
  // defaults.
  if (!fromAdapter) colors = vdPanelStackColors();
  // A glyph is loaded again only when its id has changed or no image is held. m_colors must be
  // assigned after both tests, since they compare with the old ids.
  if (colors.collapsedGlyphId != m_colors.collapsedGlyphId || m_collapsedGlyph.isNull())
    m_collapsedGlyph = LoadKeyed(colors.collapsedGlyphId);
  if (colors.expandedGlyphId != m_colors.expandedGlyphId || m_expandedGlyph.isNull())
    m_expandedGlyph = LoadKeyed(colors.expandedGlyphId);
  m_colors = colors;
}

void vdCollapsiblePanel::Paint(QWidget* window) {
  // Colours and layout are renewed on each paint, so a changed colour scheme or panel height shows
  // without a separate notice.
  RefreshColors();
  Layout();
  QPainter p(window);
  const QColor back = vdColorRefToQColor(m_colors.background);
  const QColor caption = vdColorRefToQColor(m_colors.caption);
  const QColor text = vdColorRefToQColor(m_colors.text);
  p.fillRect(QRect(0, 0, m_panelRect.width(), window->height()), back);
  for (const Item& item : m_items) {
    const QRect r = item.captionRect;
    // A bar rounded at the top: a rounded rectangle, its lower 10 pixels filled square.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(r), 5, 5);
    p.fillPath(path, caption);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(r.left(), r.bottom() - 9, r.width(), 10), caption);
    p.setPen(text);
    // The text rectangle starts 30 pixels left of the bar, which moves the centred caption 15
    // pixels to the left of the bar's middle.
    p.drawText(QRect(QPoint(r.left() - 30, r.top() + 2), r.bottomRight()), Qt::AlignHCenter | Qt::AlignTop,
               item.caption);
    // The icon stands on the bar's last row: with bottom() = 31 and a height of 24 it is drawn
    // from y = 8. A taller icon rises above the bar.
    if (!item.icon.isNull())
      DrawKeyed(p, item.icon, QPoint(r.left() + 5, r.bottom() + 1 - item.icon.height()), caption);
    const QImage& glyph = item.expanded ? m_expandedGlyph : m_collapsedGlyph;
    // The glyph ends 3 pixels before the bar's right edge: with right() = 199 and a width of 16 it
    // starts at x = 181. The chevron's box has the same place and width.
    if (!glyph.isNull())
      DrawKeyed(p, glyph, QPoint(r.right() + 1 - glyph.width() - 3, r.top() + 2), caption);
    else
      DrawChevron(p, QRect(r.right() - 18, r.top() + 2, 16, 16), item.expanded, text);
  }
  Q_UNUSED(kKeyColor);
}
