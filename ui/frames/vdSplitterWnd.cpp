/*
 * Manages a single row or column of panes, the views inside them and the widths the panes should
 * have. Views added by AddView are numbered across the whole splitter and one of them is current;
 * its control id marks it as its pane's view, and GetPane searches by that id. Widths pass through
 * m_idealWidths: SetColumnWidth, ToggleCollapse and a user's drag write there, and RecalcLayout
 * turns them into real sizes.
 */
#include "frames/vdSplitterWnd.h"

#include "controls/vdControlId.h"
#include "frames/vdSplitterHandle.h"
#include "frames/vdSplitterPane.h"

#include <QList>

#include <algorithm>

namespace {
// One value for all splitters in the process, not one for each window.
int g_collapseBaseWidth = 0;

// Row in the low 16 bits, column in the high 16: row 0, column 1 packs to 65536, and PaneOf takes
// it apart again.
int Pack(int row, int column) { return (row & 0xFFFF) | ((column & 0xFFFF) << 16); }
}  // namespace

vdSplitterWnd::vdSplitterWnd(int rows, int columns, QWidget* parent)
    : QSplitter(rows == 1 ? Qt::Horizontal : Qt::Vertical, parent),
      m_rows(std::max(1, rows)),
      m_columns(std::max(1, columns)) {
  if (m_rows > 1 && m_columns > 1) m_columns = 1;  // only one row or one column of panes
  setHandleWidth(kBarSize);
  setChildrenCollapsible(true);
  setOpaqueResize(true);
  const int n = std::max(m_rows, m_columns);
  for (int i = 0; i < n; ++i) {
    const int row = m_rows > 1 ? i : 0;
    const int column = m_rows > 1 ? 0 : i;
    auto* pane = new vdSplitterPane(row, column, this);
    addWidget(pane);
    m_panes.push_back(pane);
  }
  // -1 means no width was set, which differs from 0, a pane narrowed to nothing.
  m_idealWidths.assign(static_cast<size_t>(n), -1);
  connect(this, &QSplitter::splitterMoved, this, &vdSplitterWnd::OnBarMoved);
}

vdSplitterWnd::~vdSplitterWnd() = default;

QSplitterHandle* vdSplitterWnd::createHandle() { return new vdSplitterHandle(orientation(), this); }

vdSplitterPane* vdSplitterWnd::GetPaneWidget(int row, int column) const {
  if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) return nullptr;
  return m_panes[static_cast<size_t>(m_rows > 1 ? row : column)];
}

vdSplitterPane* vdSplitterWnd::PaneOf(int packed) const {
  return GetPaneWidget(packed & 0xFFFF, (packed >> 16) & 0xFFFF);
}

// Hidden alternative views have had their id set to 0, so the search passes over them.
QWidget* vdSplitterWnd::GetPane(int row, int column) const {
  vdSplitterPane* pane = GetPaneWidget(row, column);
  if (!pane) return nullptr;
  for (QWidget* w : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (vdGetControlId(w) == pane->GetPaneId()) return w;
  return nullptr;
}

bool vdSplitterWnd::CreateView(int row, int column, const ViewFactory& factory) {
  vdSplitterPane* pane = GetPaneWidget(row, column);
  if (!pane || !factory) return false;
  QWidget* w = factory(pane);
  if (!w) return false;
  if (w->parentWidget() != pane) w->setParent(pane);
  vdSetControlId(w, pane->GetPaneId());
  pane->FitChild(w);
  w->show();
  return true;
}

void vdSplitterWnd::ReserveViews(int count) {
  if (count > 0) m_views.reserve(static_cast<size_t>(count));
}

int vdSplitterWnd::AddView(int row, int column, const ViewFactory& factory) {
  vdSplitterPane* pane = GetPaneWidget(row, column);
  if (!pane || !factory) return -1;
  QWidget* previous = GetView(m_currentId);
  int previousId = 0;
  if (previous) {
    previousId = vdGetControlId(previous);
    // The old view gives up its id before the new one exists, so two children never carry the same
    // pane id. If the factory fails, both the id and the visibility are put back.
    vdSetControlId(previous, 0);
    previous->hide();
  }
  QWidget* w = factory(pane);
  if (!w) {
    if (previous) {
      vdSetControlId(previous, previousId);
      previous->show();
    }
    return -1;
  }
  if (w->parentWidget() != pane) w->setParent(pane);
  ViewEntry entry;
  // Ids start at 1 and are the index plus one, so 0 can stand for no view and entries must not be
  // removed or reordered.
  entry.id = GetViewCount() + 1;
  entry.pane = Pack(row, column);
  entry.window = w;
  m_views.push_back(entry);
  m_currentId = entry.id;
  vdSetControlId(w, pane->GetPaneId());
  pane->FitChild(w);
  w->show();
  update();
  return entry.id;
}

QWidget* vdSplitterWnd::GetView(int id) const {
  if (id < 1 || id > GetViewCount()) return nullptr;
  return m_views[static_cast<size_t>(id - 1)].window;
}

void vdSplitterWnd::ShowView(int id) {
  QWidget* w = GetView(id);
  if (!w) return;
  const ViewEntry& entry = m_views[static_cast<size_t>(id - 1)];
  // The current view may sit in another pane; it is hidden all the same.
  if (QWidget* current = GetView(m_currentId); current && current != w) {
    vdSetControlId(current, 0);
    current->hide();
  }
  vdSplitterPane* pane = PaneOf(entry.pane);
  vdSetControlId(w, pane ? pane->GetPaneId() : 0);
  if (pane) pane->FitChild(w);
  w->show();
  m_currentId = id;
  RecalcLayout();
}

void vdSplitterWnd::SetResizable(bool resizable) {
  if (m_resizable == resizable) return;
  m_resizable = resizable;
  // Starts at 1 because QSplitter's handle 0 is hidden and separates nothing.
  for (int i = 1; i < count(); ++i)
    if (QSplitterHandle* h = handle(i)) h->update();
}

void vdSplitterWnd::EnableCollapseButton(bool enable) {
  if (m_collapseEnabled == enable) return;
  m_collapseEnabled = enable;
  for (int i = 1; i < count(); ++i)
    if (QSplitterHandle* h = handle(i)) h->update();
}

void vdSplitterWnd::SetCollapseBaseWidth(int width) { g_collapseBaseWidth = width; }
int vdSplitterWnd::GetCollapseBaseWidth() { return g_collapseBaseWidth; }

// Only stores the width; it takes effect at the next RecalcLayout.
void vdSplitterWnd::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= static_cast<int>(m_idealWidths.size())) return;
  m_idealWidths[static_cast<size_t>(column)] = std::max(0, width);
}

int vdSplitterWnd::GetIdealColumnWidth(int column) const {
  if (column < 0 || column >= static_cast<int>(m_idealWidths.size())) return -1;
  return m_idealWidths[static_cast<size_t>(column)];
}

int vdSplitterWnd::GetColumnWidth(int column) const {
  const QList<int> s = sizes();
  if (column < 0 || column >= s.size()) return -1;
  return s[column];
}

void vdSplitterWnd::RecalcLayout() {
  const int n = count();
  if (n == 0) return;
  const int total =
      (orientation() == Qt::Horizontal ? width() : height()) - handleWidth() * (n - 1);
  if (total <= 0) return;
  // Every pane but the last takes its ideal size (or keeps its own when none was set); the last
  // takes what is left, as the framework's splitter does.
  QList<int> current = sizes();
  QList<int> s;
  int used = 0;
  for (int i = 0; i < n - 1; ++i) {
    int w = m_idealWidths[static_cast<size_t>(i)];
    if (w < 0) w = i < current.size() ? current[i] : 0;
    // Limits a pane to the space still free. With 1000 pixels and ideals of 300 and 800, three
    // panes get 300, 700 and 0; the stored 800 is kept and applies again once there is room.
    w = std::min(w, std::max(0, total - used));
    s.append(w);
    used += w;
  }
  s.append(std::max(0, total - used));
  // While this is set OnBarMoved returns early, so sizes cut down to fit cannot replace the stored
  // ideals.
  m_applyingLayout = true;
  setSizes(s);
  m_applyingLayout = false;
  for (int i = 1; i < n; ++i)
    if (QSplitterHandle* h = handle(i)) h->update();
}

// Both directions compute the width from the shared base, so expanding does not bring back a width
// the user had dragged to.
void vdSplitterWnd::ToggleCollapse() {
  if (m_collapsed) {
    SetColumnWidth(0, g_collapseBaseWidth + kExpandedExtra);
    m_collapsed = false;
  } else {
    SetColumnWidth(0, g_collapseBaseWidth + kCollapsedExtra);
    m_collapsed = true;
  }
  RecalcLayout();
}

void vdSplitterWnd::OnBarMoved() {
  if (m_applyingLayout) return;
  // A drag sets the ideal sizes, so the next layout keeps what the user chose.
  const QList<int> s = sizes();
  // The last pane is left out because it takes the remainder: sizes 250 and 750 store only 250.
  for (int i = 0; i + 1 < s.size(); ++i) m_idealWidths[static_cast<size_t>(i)] = s[i];
}

void vdSplitterWnd::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  // Runs after the base class has spread the change over the panes, and gives it all to the last
  // one: 300 and 700 widened by 200 become 300 and 900.
  RecalcLayout();
}
