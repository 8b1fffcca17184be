/*
 * Shows the critical regions of the host's list as rows and keeps selection, marker, 3-D view,
 * blinking and in-place edits in step with them. Rows hold no region pointers: a row leads to its
 * region through the name in its first cell, so sorting and filtering need no extra bookkeeping. A
 * plain click marks the region, shows it in the view and starts a timed blink; edits write to the
 * region first or check with the list, then refresh the row. All live controls share one deletion
 * observer, which clears their blink and edit pointers, and one blink tick counter.
 */
#include "controls/vdCriticalRegionListCtrl.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "CTarvixView.h"
#include "controls/vdControlId.h"
#include "dialogs/vdEditRegionDlg.h"
#include "framework/pmMetaView.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdICriticalPanelHost.h"
#include "regions/vdCriticalRegion.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

// Shared by all list controls: a blink that stops in one of them also sets the count of the others
// back to 0.
int g_blinkTicks = 0;

// The observer every list gets: it outlives all lists (never deleted) and tells the live controls.
class DeletionForwarder : public vdIRegionListObserver {
 public:
  void OnRegionDeleted(vdCriticalRegion* region) override {
    // The loop runs over a copy, so a control that joins or leaves the list during a callback does
    // not invalidate the iteration.
    const std::vector<vdCriticalRegionListCtrl*> live = controls;
    for (vdCriticalRegionListCtrl* c : live) c->OnRegionDeleted(region);
  }
  std::vector<vdCriticalRegionListCtrl*> controls;
};

DeletionForwarder& Forwarder() {
  static DeletionForwarder* forwarder = new DeletionForwarder;
  return *forwarder;
}

// Left-aligned, at least six characters, with a blank where a minus sign would stand: at precision
// 2, 1.5 becomes " 1.50 " and -1.5 becomes "-1.50 ".
QString Value(double v) { return QString::asprintf("%- 6.*f", vdGetDisplayPrecision(), v); }

// Red sits in the lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue, the reverse of the
// usual RRGGBB reading.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Custom draw: the row colours of the status, the first selected row white on blue, and the
// colour swatch of the "Color" cell (the cell less 5 pixels left and right, 2 top and bottom).
class RowDelegate : public QStyledItemDelegate {
 public:
  explicit RowDelegate(vdCriticalRegionListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    const bool first = !selected.isEmpty() && m_list->indexOfTopLevelItem(selected.first()) == row;
    QColor back = m_list->GetRowBackground(row);
    QColor text = opt.palette.color(QPalette::Text);
    if (first) {
      back = QColor(49, 105, 198);
      text = Qt::white;
    }
    painter->save();
    // An invalid colour means the status has no tint, and nothing is filled for the cell here.
    if (back.isValid()) painter->fillRect(opt.rect, back);
    if (index.column() == vdCriticalRegionListCtrl::kColor) {
      const int regionIndex = m_list->FindRegionIndex(row);
      if (vdCriticalRegion* r = m_list->GetRegionAt(regionIndex)) {
        const QRect swatch = opt.rect.adjusted(5, 2, -5, -2);
        painter->fillRect(swatch, FromColorRef(r->GetColor()));
        painter->setPen(QPen(Qt::black, 1));
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and
        // height; the -1 keeps the frame inside the swatch.
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
      }
    } else {
      painter->setPen(text);
      painter->drawText(opt.rect.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, opt.text);
    }
    painter->restore();
  }

 private:
  vdCriticalRegionListCtrl* m_list;
};

}  // namespace

int vdCriticalRegionListCtrl::GetBlinkTicks() { return g_blinkTicks; }
void vdCriticalRegionListCtrl::SetBlinkTicks(int ticks) { g_blinkTicks = ticks; }

// The filter starts as the text that Refill takes to mean every status. The control joins the
// forwarder's list here and must leave it in the destructor, because the forwarder outlives it.
vdCriticalRegionListCtrl::vdCriticalRegionListCtrl(QWidget* parent)
    : vdListCtrl(parent), m_host(vdGetAppCriticalPanelHost()), m_filter(vdLoadString(61654)) {
  vdSetControlId(this, kControlId);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setItemDelegate(new RowDelegate(this));
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(true);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int c) { OnColumnClick(c); });
  m_timer.setInterval(kBlinkPeriodMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(m_blinkTimerId); });
  Forwarder().controls.push_back(this);
}

vdCriticalRegionListCtrl::~vdCriticalRegionListCtrl() {
  std::vector<vdCriticalRegionListCtrl*>& c = Forwarder().controls;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // The blink flag this control set goes with it (the region stays in its list).
  m_timer.stop();
}

void vdCriticalRegionListCtrl::SetHost(vdICriticalPanelHost* host) { m_host = host; }

vdICriticalRegionList* vdCriticalRegionListCtrl::List() const {
  return m_host ? m_host->GetRegionList() : nullptr;
}

// Runs at each fill, since the host may by then return another list. It does not matter which
// control registers: the observer is the shared forwarder, which passes a deletion on to all live
// controls.
void vdCriticalRegionListCtrl::Watch() {
  if (vdICriticalRegionList* list = List()) list->SetObserver(&Forwarder());
}

// Must run while the pointers can still be compared. The blink is ended by hand instead of through
// StopBlink, which would call SetBlink on the region being deleted and redraw the view.
void vdCriticalRegionListCtrl::OnRegionDeleted(vdCriticalRegion* region) {
  if (region == m_blinkRegion) {
    m_blinkRegion = nullptr;
    m_timer.stop();
    m_blinkTimerId = -1;
    g_blinkTicks = 0;
  }
  if (region == m_editRegion) {
    m_editRegion = nullptr;
    CancelEdit();
  }
}

void vdCriticalRegionListCtrl::SetupColumns() {
  // Makes a repeated call harmless: once the headings are in place, the columns and any widths the
  // user has changed stay as they are.
  if (columnCount() > 1 || headerItem()->text(0) == vdLoadString(61643)) return;
  const QString unit = vdGetModelUnitName();
  QStringList headings;
  headings << vdLoadString(61643) << vdLoadString(61642) + QStringLiteral(" (") + unit + QStringLiteral(")")
           << vdLoadString(124) + QStringLiteral(" (") + unit + QStringLiteral(")")
           << (m_host ? m_host->GetAreaLabel() : QString()) << vdLoadString(61649) << vdLoadString(61645)
           << vdLoadString(61650);
  setColumnCount(7);
  setHeaderLabels(headings);
  static constexpr int kWidths[7] = {60, 60, 60, 60, 80, 40, 88};
  for (int c = 0; c < 7; ++c) setColumnWidth(c, kWidths[c]);
}

// Converts a row to an index in the region list by name, as the two differ once a filter hides
// regions: row 0 may be region 3. This relies on unique names, which is why EndEdit refuses a name
// that CheckNewText reports as existing. Gives -1 without a list or for a row out of range.
int vdCriticalRegionListCtrl::FindRegionIndex(int row) const {
  vdICriticalRegionList* list = List();
  if (!list || row < 0 || row >= GetItemCount()) return -1;
  return list->FindByName(GetItemText(row, kRegion).toStdString());
}

// Accepts the -1 of FindRegionIndex and answers null, so callers can chain the two and test just
// the pointer.
vdCriticalRegion* vdCriticalRegionListCtrl::GetRegionAt(int index) const {
  vdICriticalRegionList* list = List();
  if (!list || index < 0 || index >= list->GetCount()) return nullptr;
  return list->GetAt(index);
}

void vdCriticalRegionListCtrl::AddRow(vdCriticalRegion* region) {
  // The name goes in with the new row because UpdateRow ends in ApplyRowColors, which finds the
  // region through that cell.
  const int row = InsertItemText(GetItemCount(), QString::fromStdString(region->GetName()));
  UpdateRow(row, region);
}

void vdCriticalRegionListCtrl::UpdateRow(int row, vdCriticalRegion* region) {
  // The name cell comes first: the colouring at the end looks the region up by it, and a stale
  // name would miss it or find another region.
  SetItemText(row, kRegion, QString::fromStdString(region->GetName()));
  SetItemText(row, kMin, Value(region->GetMinimum()));
  SetItemText(row, kMax, Value(region->GetMaximum()));
  SetItemText(row, kArea, Value(region->GetArea()));
  SetItemText(row, kStatus, QString::fromStdString(region->GetStatus()));
  SetItemText(row, kComment, QString::fromStdString(region->GetComment()));
  ApplyRowColors(row);
}

// An invalid colour stands for "no tint" and is returned for a row without a region and for any
// status other than relevant or irrelevant.
QColor vdCriticalRegionListCtrl::GetRowBackground(int row) const {
  vdCriticalRegion* r = GetRegionAt(FindRegionIndex(row));
  if (!r) return QColor();
  if (r->GetStatus() == vdGetRegionStatusText(vdRegionStatusIdRelevant)) return QColor(236, 255, 236);
  if (r->GetStatus() == vdGetRegionStatusText(vdRegionStatusIdIrrelevant)) return QColor(255, 242, 242);
  return QColor();
}

void vdCriticalRegionListCtrl::ApplyRowColors(int row) {
  if (QTreeWidgetItem* it = topLevelItem(row)) {
    const QColor back = GetRowBackground(row);
    // The empty brush matters when a status loses its tint; without it the cells would keep the
    // former colour.
    for (int c = 0; c < columnCount(); ++c) it->setBackground(c, back.isValid() ? QBrush(back) : QBrush());
  }
}

void vdCriticalRegionListCtrl::FillAll() {
  CancelEdit();
  m_editRegion = nullptr;
  // Has to come before clear(), because Deselect reaches the selected region and its blink through
  // the rows.
  Deselect();
  clear();
  m_current = -1;
  Watch();
  vdICriticalRegionList* list = List();
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) AddRow(list->GetAt(i));
}

// Same sequence as FillAll, but keeps the regions whose status text equals m_filter. The filter is
// applied just here, so a row whose status changes later stays visible until the next refill.
void vdCriticalRegionListCtrl::Refill() {
  CancelEdit();
  m_editRegion = nullptr;
  Deselect();
  clear();
  m_current = -1;
  Watch();
  vdICriticalRegionList* list = List();
  if (!list) return;
  const bool all = m_filter == vdLoadString(61654);
  for (int i = 0; i < list->GetCount(); ++i) {
    vdCriticalRegion* r = list->GetAt(i);
    if (all || QString::fromStdString(r->GetStatus()) == m_filter) AddRow(r);
  }
}

void vdCriticalRegionListCtrl::ClearList() {
  CancelEdit();
  m_editRegion = nullptr;
  // Called explicitly because Deselect stops the blink just when a row is selected, and a blink
  // can also run on the marked region with no row selected.
  StopBlink();
  Deselect();
  clear();
  m_current = -1;
}

// Qt does not promise the selected items in row order, so the smallest row index is searched for;
// -1 when nothing is selected.
int vdCriticalRegionListCtrl::FirstSelectedRow() const {
  int first = -1;
  for (QTreeWidgetItem* it : selectedItems()) {
    const int row = indexOfTopLevelItem(it);
    if (first < 0 || row < first) first = row;
  }
  return first;
}

std::vector<int> vdCriticalRegionListCtrl::SelectedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < GetItemCount(); ++r)
    if (topLevelItem(r)->isSelected()) rows.push_back(r);
  return rows;
}

// With several rows selected, the region of the topmost one is deselected, as a plain click
// selects a single region. The region is looked up before clearSelection, which would lose the
// row.
void vdCriticalRegionListCtrl::Deselect() {
  const int row = FirstSelectedRow();
  if (row >= 0) {
    StopBlink();
    if (vdCriticalRegion* r = GetRegionAt(FindRegionIndex(row))) r->Deselect();
    if (vdICriticalRegionList* list = List()) list->SetMarker(nullptr);
  }
  clearSelection();
  m_current = -1;
}

// Takes an index in the region list, not a row. A region hidden by the filter still becomes the
// marker, though no row is selected for it. Neither the blink nor m_current changes.
void vdCriticalRegionListCtrl::SelectRegion(int index) {
  vdCriticalRegion* region = GetRegionAt(index);
  if (!region) return;
  const QString name = QString::fromStdString(region->GetName());
  for (int row = 0; row < GetItemCount(); ++row) {
    if (GetItemText(row, kRegion) != name) continue;
    QTreeWidgetItem* it = topLevelItem(row);
    it->setSelected(true);
    scrollToItem(it);
    break;
  }
  if (vdICriticalRegionList* list = List()) list->SetMarker(region);
}

void vdCriticalRegionListCtrl::ShowRegionInView(vdCriticalRegion* region) {
  pmMetaView* view = m_host ? m_host->GetActiveToolView() : nullptr;
  if (!view || !region->GetExtremeItem()) return;
  // A Section 2D region is a run of loop edges, not of facets: its view shows it by the region.
  if (region->GetKind() == vdKindSection2D) {
    if (CTarvixView* view3d = view->GetView()) view3d->ShowSection2DRegion(region, region->GetBox());
    return;
  }
  // The cast is unchecked and rests on the branch above: a further kind whose extreme item is not
  // a facet needs its own branch before this line.
  view->ShowRegion(static_cast<rwtklLibFacet*>(region->GetExtremeItem()), region->GetBox());
}

void vdCriticalRegionListCtrl::ShowSelectedRegion() {
  if (!m_host || !m_host->IsToolRunning()) return;
  const int row = FirstSelectedRow();
  if (row < 0) return;
  vdCriticalRegion* r = GetRegionAt(FindRegionIndex(row));
  if (!r || !r->GetExtremeItem()) return;
  ShowRegionInView(r);
  StartBlink();
}

// Appends to the caller's vector without emptying it, and gives the regions that have a row, so
// the filter and the current sort order both apply.
void vdCriticalRegionListCtrl::GetRegionsInDisplayOrder(std::vector<vdCriticalRegion*>* regions) const {
  if (!regions) return;
  for (int row = 0; row < GetItemCount(); ++row)
    if (vdCriticalRegion* r = GetRegionAt(FindRegionIndex(row))) regions->push_back(r);
}

// Moves a region from not inspected to relevant and leaves other statuses alone, so clicking a
// region already judged irrelevant does not undo that.
void vdCriticalRegionListCtrl::MarkInspected(int row) {
  vdCriticalRegion* r = GetRegionAt(FindRegionIndex(row));
  if (!r || r->GetStatus() != vdGetRegionStatusText(vdRegionStatusIdNotInspected)) return;
  r->SetStatus(vdGetRegionStatusText(vdRegionStatusIdRelevant));
  SetItemText(row, kStatus, QString::fromStdString(r->GetStatus()));
  ApplyRowColors(row);
}

// Ctrl and Shift clicks just extend the selection and leave marker and blink as they are.
// Otherwise the previous region is released before the new one is marked; a click below the rows
// (row -1) ends after the release, with m_current back at -1.
void vdCriticalRegionListCtrl::OnClick(int row, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) return;
  vdICriticalRegionList* list = List();
  if (row >= 0) MarkInspected(row);
  if (vdCriticalRegion* previous = GetRegionAt(m_current)) {
    previous->Deselect();
    if (list) list->SetMarker(nullptr);
  }
  const int index = FindRegionIndex(row);
  vdCriticalRegion* region = GetRegionAt(index);
  if (!region) {
    m_current = -1;
    return;
  }
  if (list) list->SetMarker(region);
  double normal[3] = {0.0, 0.0, 0.0};
  region->Select(normal);
  // m_current is a region list index, not a row. A second click on the same region refreshes the
  // view without moving it to the region again or restarting the blink.
  if (index == m_current) {
    if (list) list->RefreshView();
  } else {
    ShowRegionInView(region);
    StartBlink();
  }
  m_current = index;
}

void vdCriticalRegionListCtrl::StartBlink() {
  // The running blink is stopped first, since m_blinkRegion is about to be overwritten and the old
  // region would keep its blink flag set.
  if (m_blinkTimerId >= 0) StopBlink();
  m_blinkTimerId = kBlinkTimerId;
  m_timer.start();
  const int row = FirstSelectedRow();
  m_blinkRegion = GetRegionAt(FindRegionIndex(row));
  // A click the list has not selected yet (driven directly) blinks the marked region.
  if (!m_blinkRegion && List()) m_blinkRegion = List()->GetMarker();
  if (m_blinkRegion) m_blinkRegion->SetBlink(true);
}

void vdCriticalRegionListCtrl::StopBlink() {
  // m_blinkTimerId doubles as the running flag, -1 meaning idle, so this can be called at any time
  // and redraws the view just when a blink really ended.
  if (m_blinkTimerId < 0) return;
  g_blinkTicks = 0;
  m_timer.stop();
  m_blinkTimerId = -1;
  if (m_blinkRegion) m_blinkRegion->SetBlink(false);
  m_blinkRegion = nullptr;
  if (m_host) m_host->Redraw3DView();
}

void vdCriticalRegionListCtrl::OnTimer(int timerId) {
  if (timerId != m_blinkTimerId || m_blinkTimerId < 0) return;
  // The test comes before the increment: from a count of 0, ticks 1 to 11 each redraw the view,
  // and tick 12 finds 11 and stops the blink.
  if (g_blinkTicks > 10) {
    g_blinkTicks = 0;
    StopBlink();
    return;
  }
  ++g_blinkTicks;
  if (m_host) m_host->Redraw3DView();
}

void vdCriticalRegionListCtrl::OnColumnClick(int column) {
  if (column < kRegion || column > kArea) return;
  vdICriticalRegionList* list = List();
  // Needed before the reordering: m_current is an index into the region list and would point at
  // another region afterwards; Deselect sets it to -1.
  Deselect();
  if (!list) return;
  // The sort key is kept outside the control. A click on the column already sorted by reverses the
  // list; another column sorts afresh. Both reorder the region list itself, so the rows are
  // rebuilt from it.
  if (vdGetRegionSortKey() == column) {
    list->Reverse();
  } else {
    vdSetRegionSortKey(column);
    list->Sort();
  }
  Refill();
  SetSortArrow(column);
}

// Not inspected goes to relevant, then clicks alternate between irrelevant and relevant; a click
// never brings back not inspected. A status text that is none of the three is left unchanged.
void vdCriticalRegionListCtrl::CycleStatus(int row) {
  vdCriticalRegion* r = GetRegionAt(FindRegionIndex(row));
  if (!r) return;
  const std::string notInspected = vdGetRegionStatusText(vdRegionStatusIdNotInspected);
  const std::string relevant = vdGetRegionStatusText(vdRegionStatusIdRelevant);
  const std::string irrelevant = vdGetRegionStatusText(vdRegionStatusIdIrrelevant);
  const std::string& s = r->GetStatus();
  if (s == notInspected || s == irrelevant)
    r->SetStatus(relevant);
  else if (s == relevant)
    r->SetStatus(irrelevant);
  else
    return;
  SetItemText(row, kStatus, QString::fromStdString(r->GetStatus()));
  ApplyRowColors(row);
}

void vdCriticalRegionListCtrl::ChooseColor(int row) {
  vdCriticalRegion* r = GetRegionAt(FindRegionIndex(row));
  if (!r) return;
  uint32_t chosen = r->GetColor();
  if (!vdRunColorDialog(r->GetColor(), &chosen)) return;
  r->SetColor(chosen);
  r->ApplyColor();
  // The swatch is painted from the region's own colour, so a repaint is enough and no cell text
  // has to change.
  viewport()->update();
  if (m_host) m_host->Redraw3DView();
}

void vdCriticalRegionListCtrl::OnDblClick(int row, int column) {
  if (row < 0 || (column != kRegion && column != kComment)) return;
  // The region is remembered by pointer for EndEdit, since the name cell is what may be edited.
  // OnRegionDeleted clears the pointer and closes the editor if the region goes away meanwhile.
  m_editRegion = GetRegionAt(FindRegionIndex(row));
  if (!m_editRegion) return;
  BeginEdit(row, column, column == kRegion ? 60 : 255);
  if (QLineEdit* edit = GetEdit()) edit->installEventFilter(this);
}

// Returns false when the text is refused; the editor and m_editRegion then stay, so the user can
// correct the entry. True means that no edit is open any more.
bool vdCriticalRegionListCtrl::EndEdit() {
  QLineEdit* edit = GetEdit();
  if (!edit) return true;
  // Text, column and row are read up front because CancelEdit closes the editor they come from.
  const QString text = edit->text();
  const int column = GetEditSubItem();
  const int row = GetEditItem();
  vdICriticalRegionList* list = List();
  vdCriticalRegion* region = m_editRegion;
  if (!list || !region) {
    CancelEdit();
    m_editRegion = nullptr;
    return true;
  }
  switch (list->CheckNewText(region, column, text.toStdString())) {
    case vdRegionTextCheck::Empty:
      vdMessageBoxId(136, vdMB_OK | vdMB_ICONWARNING);
      return false;
    case vdRegionTextCheck::NameExists:
      vdMessageBox(text + QStringLiteral(" ") + vdLoadString(134), vdMB_OK | vdMB_ICONWARNING);
      return false;
    case vdRegionTextCheck::Accepted:
      break;
  }
  CancelEdit();
  m_editRegion = nullptr;
  SetItemText(row, column, text);
  if (column == kRegion) {
    region->SetName(text.toStdString());
    // A new name may break the current order, so the key is set to a value no column has; the next
    // header click then sorts instead of reversing.
    vdSetRegionSortKey(-1);
  } else if (column == kComment) {
    region->SetComment(text.toStdString());
  }
  return true;
}

// True tells eventFilter to swallow the key, so Return does not travel on to a surrounding dialog.
// That holds even when EndEdit refuses the text.
bool vdCriticalRegionListCtrl::HandleEditKeys(QKeyEvent* event) {
  if (!event || event->type() != QEvent::KeyPress || !IsEditing()) return false;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    EndEdit();
    return true;
  }
  if (event->key() == Qt::Key_Escape) {
    CancelEdit();
    m_editRegion = nullptr;
    return true;
  }
  return false;
}

bool vdCriticalRegionListCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GetEdit() && event->type() == QEvent::KeyPress)
    return HandleEditKeys(static_cast<QKeyEvent*>(event));
  return vdListCtrl::eventFilter(watched, event);
}

void vdCriticalRegionListCtrl::OnEditRegion() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // Status 0, an empty comment and light grey are the neutral start for several rows; a single row
  // fills the dialog with its own values, status 1 to 3 in the order not inspected, relevant,
  // irrelevant.
  int status = 0;
  QString comment;
  uint32_t color = vdMakeColorRef(192, 192, 192);
  if (rows.size() == 1) {
    vdCriticalRegion* r = GetRegionAt(FindRegionIndex(rows.front()));
    if (!r) return;
    const std::string& s = r->GetStatus();
    status = s == vdGetRegionStatusText(vdRegionStatusIdNotInspected) ? 1
             : s == vdGetRegionStatusText(vdRegionStatusIdRelevant)   ? 2
             : s == vdGetRegionStatusText(vdRegionStatusIdIrrelevant) ? 3
                                                                      : 0;
    comment = QString::fromStdString(r->GetComment());
    color = r->GetColor();
  }
  vdEditRegionDlg dlg(status, comment, color, this);
  if (dlg.DoModal() != 1) return;
  const QString statusText = dlg.GetStatusText();
  // An empty status or comment leaves each region's own value in place, so one field can be
  // changed across many rows. UpdateRow neither adds nor removes rows, so the collected row
  // numbers stay valid.
  for (int row : rows) {
    vdCriticalRegion* r = GetRegionAt(FindRegionIndex(row));
    if (!r) continue;
    if (!statusText.isEmpty()) r->SetStatus(statusText.toStdString());
    if (!dlg.GetComment().isEmpty()) r->SetComment(dlg.GetComment().toStdString());
    if (dlg.IsColorChanged()) {
      r->SetColor(dlg.GetColor());
      r->ApplyColor();
    }
    UpdateRow(row, r);
  }
  viewport()->update();
  if (dlg.IsColorChanged() && m_host) m_host->Redraw3DView();
}

void vdCriticalRegionListCtrl::mousePressEvent(QMouseEvent* event) {
  if (IsEditing()) {
    // A press anywhere ends the edit and does nothing else.
    EndEdit();
    return;
  }
  const QPoint pos = event->position().toPoint();
  QTreeWidgetItem* item = itemAt(pos);
  const int row = item ? indexOfTopLevelItem(item) : -1;
  const int column = item ? columnAt(pos.x()) : -1;
  // Clicks in the status and colour cells act on their row and return before the base class sees
  // them, so the selection and the blink stay unchanged.
  if (event->button() == Qt::LeftButton && row >= 0 && column == kStatus) {
    CycleStatus(row);
    return;
  }
  if (event->button() == Qt::LeftButton && row >= 0 && column == kColor) {
    ChooseColor(row);
    return;
  }
  // The base class goes first so that the row is already selected when OnClick starts the blink,
  // which looks for the first selected row.
  vdListCtrl::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) OnClick(row, event->modifiers());
}

void vdCriticalRegionListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  QTreeWidgetItem* item = itemAt(pos);
  if (!item) return;
  OnDblClick(indexOfTopLevelItem(item), columnAt(pos.x()));
}

void vdCriticalRegionListCtrl::contextMenuEvent(QContextMenuEvent* event) {
  if (SelectedRows().empty()) return;
  QMenu menu(this);
  QAction* edit = menu.addAction(QStringLiteral("Edit"));
  edit->setData(kEditCommand);
  // Checked before exec, which would otherwise block waiting for a user. A menu closed without a
  // choice returns null and matches no action.
  if (!vdCanShowModalUi()) return;
  if (menu.exec(event->globalPos()) == edit) OnEditRegion();
}
