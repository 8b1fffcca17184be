/*
 * Wraps a tree widget as a flat list addressed by row and column numbers, with one in-place edit
 * box at a time. BeginEdit opens the box and remembers its cell; CommitEdit checks the text and
 * writes it back, CancelEdit drops it, and PreTranslateKey ties both to the keyboard. A non-null
 * m_edit is what marks an edit as open.
 */
#include "controls/vdListCtrl.h"

#include "controls/vdControlId.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

vdListCtrl::vdListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAllColumnsShowFocus(true);
  header()->setSortIndicatorShown(false);
}

int vdListCtrl::InsertItemText(int index, const QString& text) {
  const int n = topLevelItemCount();
  // An index out of range appends, so the returned index can differ from the one asked for.
  if (index < 0 || index > n) index = n;
  auto* item = new QTreeWidgetItem();
  item->setText(0, text);
  insertTopLevelItem(index, item);
  return index;
}

bool vdListCtrl::SetItemText(int item, int subItem, const QString& text) {
  QTreeWidgetItem* it = topLevelItem(item);
  if (!it || subItem < 0) return false;
  it->setText(subItem, text);
  return true;
}

QString vdListCtrl::GetItemText(int item, int subItem) const {
  const QTreeWidgetItem* it = topLevelItem(item);
  return it && subItem >= 0 ? it->text(subItem) : QString();
}

void vdListCtrl::SetSortArrow(int column) {
  if (column < 0 || column >= columnCount()) return;
  // The direction flips on each accepted call, whichever column is given; m_ascending starts true,
  // so the first call shows descending.
  m_ascending = !m_ascending;
  m_arrowColumn = column;
  header()->setSortIndicatorShown(true);
  header()->setSortIndicator(column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int vdListCtrl::GetHeaderBitmap(int column) const {
  if (column != m_arrowColumn || column < 0) return 0;
  return m_ascending ? kAscendingBitmap : kDescendingBitmap;
}

void vdListCtrl::BeginEdit(int item, int subItem, int textLimit) {
  if (item < 0) return;
  QTreeWidgetItem* it = topLevelItem(item);
  if (!it) return;
  // An edit still open is dropped without saving its text.
  CancelEdit();
  QRect r = visualRect(indexFromItem(it, subItem));
  r.adjust(0, -2, 0, 2);
  // As a child of the viewport the box shares the coordinates that visualRect returns.
  m_edit = new QLineEdit(viewport());
  vdSetControlId(m_edit, kEditId);
  m_edit->setFont(font());
  if (textLimit > 0) m_edit->setMaxLength(textLimit);
  m_edit->setGeometry(r);
  m_edit->setText(it->text(subItem));
  m_edit->selectAll();
  m_edit->show();
  m_edit->setFocus();
  m_editItem = item;
  m_editSubItem = subItem;
}

bool vdListCtrl::IsEditing() const { return m_edit != nullptr; }

bool vdListCtrl::CancelEdit() {
  if (!m_edit) return false;
  QLineEdit* e = m_edit;
  // The member is cleared before hiding, because hiding moves the focus and handlers run by that
  // must already see no open edit. Deletion is deferred since the call may come from within the
  // box's own key event.
  m_edit = nullptr;
  e->hide();
  e->deleteLater();
  return true;
}

bool vdListCtrl::CommitEdit(QString* text) {
  if (!m_edit) return false;
  const QString t = m_edit->text();
  if (t.isEmpty()) {
    vdMessageBoxId(136, vdMB_OK | vdMB_ICONWARNING);
    return false;
  }
  // The first item whose label is the text; the edited item itself, or a sub-item beyond the
  // columns, makes the text count as new.
  int match = -1;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->text(0).compare(t, Qt::CaseInsensitive) == 0) {
      match = i;
      break;
    }
  // With rows "A" and "B", typing "a" into the label of "B" matches row 0 and is refused; typing
  // "b" there matches the edited row itself and passes.
  if (match >= 0 && match != m_editItem && m_editSubItem < columnCount()) {
    vdMessageBox(t + QStringLiteral(" ") + vdLoadString(134), vdMB_OK | vdMB_ICONWARNING);
    return false;
  }
  // This closes the box but leaves m_editItem and m_editSubItem set, which the next line relies
  // on.
  CancelEdit();
  SetItemText(m_editItem, m_editSubItem, t);
  if (text) *text = t;
  return true;
}

bool vdListCtrl::PreTranslateKey(QKeyEvent* event, QString* text, bool* result) {
  if (!event || event->type() != QEvent::KeyPress) return false;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // With no edit open CommitEdit answers false, so Enter stays unhandled and can go on to
    // others.
    const bool ok = CommitEdit(text);
    if (result) *result = ok;
    return ok;
  }
  if (event->key() == Qt::Key_Escape && IsEditing()) {
    CancelEdit();
    return true;
  }
  return false;
}
