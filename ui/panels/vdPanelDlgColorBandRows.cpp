// vdPanelDlgColorBand: the rows, their labels and the in-place editing of boundary values.
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "controls/vdColorBandStaticCtrl.h"
#include "display/vdBandAreaRows.h"
#include "display/vdColorBand.h"
#include "framework/pmMetaDoc.h"
#include "panels/vdColorBandBoundaries.h"
#include "panels/vdPanelDlgColorBand.h"
#include "vdDisplayPrecision.h"

namespace B = vdColorBandBoundaries;

namespace {
// Lets the band add measured areas straight into the panel's rows. It holds a reference to the row
// list and does not check indexes, so it must not outlive the list, and the list must not change
// during a measurement.
class RowsView : public vdBandAreaRows {
 public:
  explicit RowsView(std::vector<std::unique_ptr<vdColorBandRow>>& rows) : m_rows(rows) {}
  int GetCount() const override { return static_cast<int>(m_rows.size()); }
  double GetValue(int row) const override { return m_rows[static_cast<size_t>(row)]->GetValue(); }
  void AddArea(int row, double area) override { m_rows[static_cast<size_t>(row)]->AddArea(area); }

 private:
  std::vector<std::unique_ptr<vdColorBandRow>>& m_rows;
};
}  // namespace

void vdPanelDlgColorBand::DeleteRows() {
  m_hoverRow = -1;
  m_rows.clear();  // each row destroys its labels
}

// Rows stand for boundaries, so n intervals need n + 1 rows. Values stored by an edit
// (m_storedFlag set) are kept as they are; otherwise they are spread again for the new range and
// count.
void vdPanelDlgColorBand::BuildRows(double min, double max, int count) {
  DeleteRows();
  if (m_storedFlag == 0 || m_stored.size() < 2) {
    // Nothing authoritative is stored (or nothing at all: the band was never given a range):
    // keep the stored lower boundaries and the maximum, or spread over the range.
    m_stored = B::Respread(m_stored, min, max, count);
  }
  for (double v : m_stored) m_rows.push_back(std::make_unique<vdColorBandRow>(v));
  if (m_band) {
    RowsView view(m_rows);
    m_band->ComputeBandAreas(view);
    const double total = m_band->GetTotalArea();
    // The last row just closes the last interval and gets no percentage. The smaller number counts
    // when stored values and count disagree: 5 rows with a count of 6 give 4 percentages.
    const int n = std::min(count, GetRowCount() - 1);
    for (int i = 0; i < n; ++i) m_rows[static_cast<size_t>(i)]->ComputePercentage(total);
  }
  PlaceValueLabels();
  const bool outside = m_doc && m_doc->GetShowOutOfRange();
  const bool section = m_doc && m_doc->IsSectionAnalysis();
  if (!outside && !section) PlacePercentLabels();
}

// Centres a label on each boundary. With h = 200 and 5 intervals, t is 20, a label is 16 high and
// the tops lie at 40 * i - 8 from the control's top. The loop reads rows 0 to count, so count must
// stay below the number of rows.
void vdPanelDlgColorBand::PlaceValueLabels() {
  if (m_rows.empty()) return;
  const QRect r = m_bandCtrl->geometry();
  const int h = r.height();
  const int t = h / 10;
  const int labelHeight = (4 * t) / 5;
  const int left = r.x() + r.width() + 5;
  const int width = (vdGetDisplayPrecision() + 7) * 5;
  const int count = GetIntervalCount();
  const bool outside = m_doc && m_doc->GetShowOutOfRange();
  if (!outside) {
    // A fractional step keeps the last label at the bottom edge: for h = 200 and 6 intervals a
    // whole step of 33 would end at 198.
    const float step = count > 0 ? static_cast<float>(h) / static_cast<float>(count) : 0.0f;
    for (int i = 0; i <= count; ++i) {
      const int top = r.y() + static_cast<int>(static_cast<float>(i) * step) - (2 * t) / 5;
      m_rows[static_cast<size_t>(i)]->CreateValueLabel(QRect(left, top, width, labelHeight), this);
    }
    return;
  }
  // With the outside range shown, just the two end values are labelled, centred at a quarter and
  // three quarters of the height.
  m_rows.front()->CreateEndValueLabel(QRect(left, r.y() + h / 4 - t / 2, width, labelHeight), this, false);
  if (GetRowCount() > 1)
    m_rows.back()->CreateEndValueLabel(QRect(left, r.y() + 3 * h / 4 - t / 2, width, labelHeight), this,
                                       true);
}

void vdPanelDlgColorBand::PlacePercentLabels() {
  const int count = GetIntervalCount();
  if (count < 1) return;
  const QRect r = m_bandCtrl->geometry();
  const int h = r.height();
  const int t = h / 10;
  const int a = h / count;
  // Centres each label in its interval: h = 200 with 4 intervals gives tops at 17, 67, 117 and
  // 167.
  for (int i = 0; i < count; ++i) {
    const int top = r.y() + a / 2 + i * a - (2 * t) / 5;
    m_rows[static_cast<size_t>(i)]->CreatePercentLabel(QRect(r.x() - 60, top, 50, (4 * t) / 5), this);
  }
}

void vdPanelDlgColorBand::UpdateStoredValue(int k, double x) {
  m_stored = B::UpdateStoredValue(m_stored, k, x, vdGetDisplayTolerance());
}

// ---- editing ---------------------------------------------------------------------------------

void vdPanelDlgColorBand::HitTestRows(const QPoint& globalPoint) {
  m_hoverRow = -1;
  if (!m_edit) {
    const int count = GetIntervalCount();
    for (int i = 0; i <= count && i < GetRowCount(); ++i) {
      if (m_rows[static_cast<size_t>(i)]->HitTestValueLabel(globalPoint)) {
        m_hoverRow = i;
        break;
      }
    }
  }
  UpdateHoverCursor();
}

void vdPanelDlgColorBand::UpdateHoverCursor() {
  if (m_hoverRow != -1)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

// Relies on the hover row left by the last HitTestRows. An open edit keeps that row at -1, so the
// press that commits one edit does not also open another.
void vdPanelDlgColorBand::OnLButtonDown() {
  if (m_edit) CommitEdit();
  if (m_hoverRow == -1 || m_hoverRow >= GetRowCount()) return;
  m_rows[static_cast<size_t>(m_hoverRow)]->BeginEdit(m_edit, this, kEditLimit);
  m_edit->installEventFilter(this);
  m_editRow = m_hoverRow;
  m_hoverRow = -1;
  UpdateHoverCursor();
}

// If the row refuses the text, the edit stays open and nothing is stored.
void vdPanelDlgColorBand::CommitEdit() {
  if (m_editRow < 0 || m_editRow >= GetRowCount()) return;
  double min = 0, max = 0;
  GetMinLimit(&min);
  GetMaxLimit(&max);
  const int p = B::RowPosition(m_editRow, GetRowCount());
  vdColorBandRow* row = m_rows[static_cast<size_t>(m_editRow)].get();
  if (!row->CommitEdit(m_edit, p, min, max, m_outside)) return;
  m_storedFlag = 1;
  // The new value must be stored before SetRange, because BuildRows makes the rows from m_stored
  // and destroys the old ones; row is not to be used after that.
  UpdateStoredValue(m_editRow, row->GetValue());
  m_editRow = -1;
  SetRange(min, max);
  if (m_doc) {
    m_doc->RefreshResultColors(0);
    m_doc->UpdateViews();
  }
}

void vdPanelDlgColorBand::CancelEdit() {
  vdColorBandRow::DestroyEdit(m_edit);
  m_editRow = -1;
}

void vdPanelDlgColorBand::mouseMoveEvent(QMouseEvent* event) {
  HitTestRows(event->globalPosition().toPoint());
  vdPanelDialog::mouseMoveEvent(event);
}

void vdPanelDlgColorBand::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDown();
  vdPanelDialog::mousePressEvent(event);
}
