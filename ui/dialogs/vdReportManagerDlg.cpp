/*
 * Lists the report entries in two columns and lets the user edit, delete, preview and publish
 * them. The list widget deals with rows, keys and in-place editing, while the dialog owns the
 * confirmation, the preview and the buttons; the Delete key reaches the dialog through a callback
 * set in its constructor. Rows and entries are matched by index alone, so each deletion must
 * remove both. Publishing goes through a replaceable function that receives the chosen entries.
 */
#include "dialogs/vdReportManagerDlg.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/vdImageCtrl.h"
#include "document/vdReportEntryList.h"
#include "report/vdReportEntry.h"
#include "report/vdReportWriter.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

vdReportManagerList::vdReportManagerList(QWidget* parent) : vdListCtrl(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setMouseTracking(true);  // hot tracking
  // Moving a header section changes only the visual order; column 0 is still the title in the
  // double-click signal and in StartEdit.
  header()->setSectionsMovable(true);
  setColumnCount(2);
  setHeaderLabels({vdLoadString(176), vdLoadString(368)});
  setColumnWidth(0, 60);
  setColumnWidth(1, 220);
  // An item that is not top-level gives index -1, which StartEdit rejects.
  connect(this, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int column) { StartEdit(indexOfTopLevelItem(item), column); });
}

void vdReportManagerList::Fill() {
  clear();
  if (!m_list) return;
  for (int i = 0; i < m_list->GetCount(); ++i) {
    const vdReportEntry* entry = m_list->GetAt(i);
    const int row = InsertItemText(i, entry->GetTitle());
    SetItemText(row, 1, entry->GetRemarks());
    topLevelItem(row)->setToolTip(1, entry->GetRemarks());  // info tips
  }
}

std::vector<int> vdReportManagerList::GetSelectedRows() const {
  std::vector<int> rows;
  // Walking the rows by index gives ascending order whatever order they were clicked in;
  // DeleteSelected depends on that.
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) rows.push_back(i);
  return rows;
}

std::vector<vdReportEntry*> vdReportManagerList::GetSelectedEntries() const {
  std::vector<vdReportEntry*> entries;
  if (!m_list) return entries;
  // Rows for which the list returns no entry are left out, so the result can be shorter than the
  // selection.
  for (int row : GetSelectedRows())
    if (vdReportEntry* entry = m_list->GetAt(row)) entries.push_back(entry);
  return entries;
}

void vdReportManagerList::DeleteSelected() {
  const std::vector<int> rows = GetSelectedRows();
  // Going backwards keeps the remaining indexes valid. With rows 1 and 3 selected, removing 1
  // first would shift row 3 to 2 and the wrong entry would go.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    delete takeTopLevelItem(*it);
    if (m_list) m_list->Remove(m_list->GetAt(*it));
  }
}

void vdReportManagerList::StartEdit(int row, int column) {
  if (row < 0 || row >= topLevelItemCount() || column < 0 || column > 1) return;
  BeginEdit(row, column, column == 0 ? kTitleLimit : kRemarksLimit);
}

bool vdReportManagerList::CommitEntryEdit() {
  if (!IsEditing() || !GetEdit()) return false;
  const QString text = GetEdit()->text();
  // Text, row and column are copied before CancelEdit ends the edit they come from.
  const int row = GetEditItem(), column = GetEditSubItem();
  CancelEdit();
  vdReportEntry* entry = m_list ? m_list->GetAt(row) : nullptr;
  // The typed text is dropped if the row has no entry.
  if (!entry) return false;
  if (column == 0) entry->SetTitle(text);
  else entry->SetRemarks(text);
  SetItemText(row, column, text);
  return true;
}

void vdReportManagerList::keyPressEvent(QKeyEvent* event) {
  // Returning without the base call leaves the event accepted, so it does not travel on to the
  // dialog, where Return would press the default button, Publish All.
  if (IsEditing()) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      CommitEntryEdit();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      CancelEdit();
      return;
    }
  }
  if (event->key() == Qt::Key_Delete && !IsEditing()) {
    if (m_onDelete) m_onDelete();
    return;
  }
  vdListCtrl::keyPressEvent(event);
}

void vdReportManagerList::mousePressEvent(QMouseEvent* event) {
  // A left click in the list keeps the typed text, and the commit comes before the base class
  // moves the selection.
  if (IsEditing() && event->button() == Qt::LeftButton) CommitEntryEdit();
  vdListCtrl::mousePressEvent(event);
}

vdReportManagerDlg::vdReportManagerDlg(vdReportEntryList* list, QWidget* parent, Publisher publisher)
    : vdDialog(kTemplateId, parent), m_list(list), m_publisher(std::move(publisher)) {
  // Replacing an empty function here lets the publish handlers call it unchecked; calling an empty
  // std::function would throw.
  if (!m_publisher) m_publisher = [](const std::vector<vdReportEntry*>& entries) { return vdReportPublish(entries); };
  setWindowTitle(QStringLiteral("Report Manager"));
  setFixedSize(Dlu(0, 0, 421, 207).size());
  auto* group = new QGroupBox(QStringLiteral("Report Analysis"), this);
  group->setGeometry(Dlu(5, 5, 411, 165));
  auto* previewLabel = new QLabel(QStringLiteral("Preview"), this);
  previewLabel->setGeometry(Dlu(10, 165, 60, 10));
  m_preview = AddControl(kPreviewId, new vdImageCtrl(this));
  m_preview->setGeometry(Dlu(10, 18, 206, 146));
  m_listCtrl = AddControl(kListId, new vdReportManagerList(this));
  m_listCtrl->setGeometry(Dlu(217, 18, 192, 145));
  m_listCtrl->SetEntries(list);
  // Capturing this is sound because the list is a child of the dialog and does not outlive it.
  m_listCtrl->SetDeleteHandler([this] { OnDelete(); });
  m_publishSelected = AddControl(kPublishSelectedId, new QPushButton(QStringLiteral("Publish Selected"), this));
  m_publishSelected->setGeometry(Dlu(217, 182, 62, 14));
  auto* publishAll = AddControl(kPublishAllId, new QPushButton(QStringLiteral("Publish All"), this));
  publishAll->setGeometry(Dlu(283, 182, 62, 14));
  publishAll->setDefault(true);
  auto* close = AddControl(kCloseId, new QPushButton(QStringLiteral("Close"), this));
  close->setGeometry(Dlu(349, 182, 60, 14));
  connect(m_publishSelected, &QPushButton::clicked, this, &vdReportManagerDlg::OnPublishSelected);
  connect(publishAll, &QPushButton::clicked, this, &vdReportManagerDlg::OnPublishAll);
  connect(close, &QPushButton::clicked, this, [this] { done(kCloseId); });
  connect(m_listCtrl, &QTreeWidget::itemSelectionChanged, this, &vdReportManagerDlg::OnSelectionChanged);
}

bool vdReportManagerDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  m_listCtrl->Fill();
  // Selects the first row so that the preview has something to show at once.
  if (m_listCtrl->GetSelectedRows().empty() && m_listCtrl->topLevelItemCount() > 0) {
    m_listCtrl->topLevelItem(0)->setSelected(true);
    m_listCtrl->setCurrentItem(m_listCtrl->topLevelItem(0));
  }
  // An empty list sends no selection signal, so the preview and the button are set by this direct
  // call.
  OnSelectionChanged();
  return true;
}

void vdReportManagerDlg::OnSelectionChanged() {
  const std::vector<vdReportEntry*> selected = m_listCtrl->GetSelectedEntries();
  // Only a single selected entry has a preview. Two selected rows clear it but can still be
  // published.
  if (selected.size() == 1) m_preview->SetBitmap(selected.front()->GetPreviewImage());
  else m_preview->Clear();
  m_publishSelected->setEnabled(!selected.empty());
}

void vdReportManagerDlg::OnDelete() {
  if (m_listCtrl->GetSelectedRows().empty()) return;
  if (vdMessageBoxId(132, vdMB_YESNO | vdMB_ICONQUESTION) != vdIDYES) return;
  {
    // DeleteSelected takes the row away before its entry, so rows and entries are briefly out of
    // step. A selection signal at that moment would make OnSelectionChanged look up the wrong
    // entry.
    const QSignalBlocker quiet(m_listCtrl);
    m_listCtrl->DeleteSelected();
  }
  const bool left = m_list && !m_list->IsEmpty();
  m_publishSelected->setEnabled(left);
  if (!left) m_preview->Clear();
}

void vdReportManagerDlg::OnPublishAll() {
  if (m_list) m_publisher(m_list->GetEntries());
}

void vdReportManagerDlg::OnPublishSelected() {
  const std::vector<vdReportEntry*> selected = m_listCtrl->GetSelectedEntries();
  // OnDelete enables the button by the number of entries left, not by the selection, so an empty
  // selection is checked here.
  if (!selected.empty()) m_publisher(selected);
}
