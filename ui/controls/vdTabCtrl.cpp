/*
 * Keeps pages, ids and titles in three parallel vectors whose index is also the tab's index, so
 * they must change together with the bar. A user's tab click reaches OnTabChanged, which swaps
 * pages through MakeCurrent. AddPage and RemovePage move the bar themselves and set m_changing
 * around each such step, so the signals they cause are ignored.
 */
#include "controls/vdTabCtrl.h"

#include <QTabBar>

vdTabCtrl::vdTabCtrl(QWidget* parent) : QWidget(parent), m_parentWindow(parent) {
  m_bar = new QTabBar(this);
  m_bar->setDrawBase(true);
  m_bar->setExpanding(false);
  m_pages.reserve(10);
  m_ids.reserve(10);
  connect(m_bar, &QTabBar::currentChanged, this, &vdTabCtrl::OnTabChanged);
}

QWidget* vdTabCtrl::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return m_pages[static_cast<size_t>(index)];
}

int vdTabCtrl::GetPageId(int index) const {
  if (index < 0 || index >= GetPageCount()) return 0;
  return m_ids[static_cast<size_t>(index)];
}

QRect vdTabCtrl::GetDisplayRect() const {
  const int barH = m_bar->sizeHint().height();
  const QRect g = geometry();
  // The offset is the control's own position, since pages are usually its siblings: at (10, 20)
  // with a 25-pixel bar the area starts at (10, 45).
  return QRect(g.left(), g.top() + barH, g.width(), std::max(0, g.height() - barH));
}

void vdTabCtrl::Relayout() {
  // The display area takes the largest page; the control grows around it and the tabs.
  const int barH = m_bar->sizeHint().height();
  // Width and height maxima are kept apart: pages of 200 x 300 and 150 x 400 need room for 200 x
  // 400.
  const int w = std::max(m_largestWidth, m_bar->sizeHint().width());
  resize(w, m_largestHeight + barH);
  m_bar->setGeometry(0, 0, w, barH);
  const QRect display = GetDisplayRect();
  for (QWidget* page : m_pages) {
    if (!page) continue;
    // Siblings of the control move in the parent's coordinates, its own children relative to the
    // control.
    if (page->parentWidget() == parentWidget())
      page->move(display.topLeft());
    else if (page->parentWidget() == this)
      page->move(0, barH);
  }
}

void vdTabCtrl::MakeCurrent(int index) {
  // The old page is looked up through m_current, so this must come before the new index is stored.
  if (QWidget* old = GetPage(m_current)) {
    old->setEnabled(false);
    old->hide();
  }
  m_current = index;
  if (QWidget* page = GetPage(index)) {
    page->setEnabled(true);
    page->show();
    page->raise();
  }
}

bool vdTabCtrl::AddPage(QWidget* window, int id, const QString& title) {
  QWidget* parentForPages = parentWidget() ? parentWidget() : this;
  if (!window) {
    if (!m_factory) return false;
    window = m_factory(id, parentForPages);
    if (!window) return false;
  }
  if (window->parentWidget() == nullptr) window->setParent(parentForPages);
  m_pages.push_back(window);
  m_ids.push_back(id);
  m_titles.push_back(title);
  const int index = GetPageCount() - 1;
  m_changing = true;
  // Inserting the first tab makes QTabBar select it and emit currentChanged, hence the guard.
  m_bar->insertTab(index, title);
  m_changing = false;
  // The maxima only grow; removing a page does not shrink the control.
  m_largestWidth = std::max(m_largestWidth, window->width());
  m_largestHeight = std::max(m_largestHeight, window->height());
  Relayout();
  // The previous page gives way to the new one.
  if (index != m_current) {
    if (QWidget* old = GetPage(m_current)) {
      old->setEnabled(false);
      old->hide();
    }
  }
  m_changing = true;
  m_bar->setCurrentIndex(index);
  m_changing = false;
  m_current = index;
  window->setEnabled(true);
  window->show();
  window->raise();
  return true;
}

bool vdTabCtrl::RemovePage(int id) {
  // The page count stands for "not found": nothing is removed then, but the last page still
  // becomes current.
  int pos = GetPageCount();
  for (int i = 0; i < GetPageCount(); ++i)
    if (m_ids[static_cast<size_t>(i)] == id) {
      pos = i;
      break;
    }
  m_changing = true;
  if (pos < m_bar->count()) m_bar->removeTab(pos);
  m_changing = false;
  // This must happen before the erase, while m_current still points at the page being shown.
  if (QWidget* current = GetPage(m_current)) {
    current->setEnabled(false);
    current->hide();
  }
  if (pos < GetPageCount()) {
    m_pages.erase(m_pages.begin() + pos);
    m_ids.erase(m_ids.begin() + pos);
    m_titles.erase(m_titles.begin() + pos);
  }
  if (!m_pages.empty()) {
    const int last = GetPageCount() - 1;
    m_changing = true;
    m_bar->setCurrentIndex(last);
    m_changing = false;
    m_current = last;
    MakeCurrent(last);
  } else {
    m_current = 0;
  }
  return true;
}

void vdTabCtrl::OnTabChanged(int index) {
  // QTabBar reports -1 when its last tab goes.
  if (m_changing || index < 0) return;
  if (index != m_current) MakeCurrent(index);
}
