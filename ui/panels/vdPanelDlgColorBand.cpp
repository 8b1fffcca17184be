/*
 * Keeps a list of boundary rows and turns it into interval colours for the band control and,
 * through a sink, for the document's facets. A computation enters at ApplyRange, a stored band at
 * SetIntervals and a user's choice at one of the handlers. ValidateRange adapts the controls to
 * the range, SetRange rebuilds the rows, and SetIntervalCount then hands the colours on. Questions
 * about limits and intervals are answered from the rows, n + 1 of them for n intervals, so the
 * rows must be built first. m_mode and m_outside steer the colouring and have to be set before it
 * runs.
 */
#include "panels/vdPanelDlgColorBand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>

#include "controls/vdColorBandStaticCtrl.h"
#include "controls/vdToolTipCtrl.h"
#include "dialogs/vdShowWarningsDlg.h"
#include "display/vdBandAreaRows.h"
#include "display/tckColorBand.h"
#include "display/vdColorBand.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "panels/vdColorBandBoundaries.h"
#include "panels/vdColorBandLegend.h"
#include "panels/vdPanelEnvironment.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

namespace B = vdColorBandBoundaries;

vdPanelDlgColorBand::vdPanelDlgColorBand(vdColorBand* band, pmMetaDoc* document, QWidget* parent)
    : vdPanelDialog(kTemplateId, document, parent), m_band(band) {
  setMouseTracking(true);
  resize(205, 335);
  m_continuous = AddControl(kContinuousId, new QRadioButton(QStringLiteral("Continuous"), this));
  m_continuous->setGeometry(10, 5, 95, 20);
  m_discrete = AddControl(kDiscreteId, new QRadioButton(QStringLiteral("Discrete"), this));
  m_discrete->setGeometry(110, 5, 90, 20);
  m_discrete->setChecked(true);
  m_bandCtrl = AddControl(kBandId, new vdColorBandStaticCtrl(this));
  m_bandCtrl->setGeometry(80, 35, 30, 200);
  // Clicks on the band and keys typed in an open boundary edit are handled in eventFilter, not by
  // signals.
  m_bandCtrl->installEventFilter(this);
  m_outsideCheck = AddControl(kOutsideId, new QCheckBox(QStringLiteral("Outside Range Thickness"), this));
  m_outsideCheck->setGeometry(10, 245, 190, 20);
  AddControl(kIntervalsLabelId, new QLabel(QStringLiteral("Intervals:"), this))->setGeometry(10, 270, 60, 20);
  m_intervals = AddControl(kIntervalsId, new QComboBox(this));
  // Entry i of the box stands for i + 1 intervals; GetSelectedCount and SelectCount rely on this
  // order.
  for (int i = 1; i <= vdColorBandLegend::kMaxIntervals; ++i) m_intervals->addItem(QString::number(i));
  m_intervals->setGeometry(75, 268, 50, 24);
  m_preserve = AddControl(kPreserveId, new QCheckBox(QStringLiteral("Preserve Color Band"), this));
  m_preserve->setGeometry(10, 295, 190, 20);
  m_units = AddControl(kUnitsId, new QLabel(QStringLiteral("All units in "), this));
  m_units->setGeometry(10, 315, 190, 18);

  // Only the user's choices reach the handlers; the panel's own changes are silent.
  connect(m_intervals, &QComboBox::activated, this, [this] { OnIntervalsChanged(); });
  connect(m_continuous, &QRadioButton::clicked, this, [this] { OnContinuous(); });
  connect(m_discrete, &QRadioButton::clicked, this, [this] { OnDiscrete(); });
  connect(m_outsideCheck, &QCheckBox::clicked, this, [this] { OnOutsideRange(); });

  // The document is looked up at each call, so colours handed on while there is none are simply
  // dropped.
  m_bandCtrl->SetFacetColorSink([this](const vdFacetColorBand& colors, bool textureOnly) {
    CTarvixDoc* doc = m_doc ? m_doc->GetDocument() : nullptr;
    if (doc) doc->SetFacetColors(colors, textureOnly);
  });
}

// The edit and the rows go first, while the panel's child controls still exist; the base class
// destroys those only after this body.
vdPanelDlgColorBand::~vdPanelDlgColorBand() {
  vdColorBandRow::DestroyEdit(m_edit);
  m_rows.clear();
}

// The 4 is only the starting value handed to vdGetBandDefaults, which may replace it.
// DefaultColors asks in the same way, so that count and colours come from one source.
int vdPanelDlgColorBand::DefaultCount() {
  int n = 4;
  std::vector<vdColorRef> colors;
  vdGetBandDefaults(&n, &colors);
  return n;
}

std::vector<vdColorRef> vdPanelDlgColorBand::DefaultColors() {
  int n = 4;
  std::vector<vdColorRef> colors;
  vdGetBandDefaults(&n, &colors);
  return colors;
}

bool vdPanelDlgColorBand::OnInitDialog() {
  vdDialog::OnInitDialog();
  const int n = DefaultCount();
  SelectCount(n);
  // The control is set up for the mode and count before it receives the colours; ApplyRange keeps
  // the same order.
  m_bandCtrl->Initialize(m_mode, n);
  m_bandCtrl->SetColors(DefaultColors());
  m_bandCtrl->update();
  m_preserve->setChecked(false);
  m_toolTips = std::make_unique<vdToolTipCtrl>(this);
  m_toolTips->AddTool(kOutsideId, vdLoadString(61582));
  // The unit is appended to the text set in the constructor, giving for example "All units in
  // (mm)", so this step counts on running once.
  m_units->setText(m_units->text() + "(" + vdGetModelUnitName() + ")");
  return true;
}

// ---- vdIPanelDlg ---------------------------------------------------------------------------------

void vdPanelDlgColorBand::AddToPanel(const QString& caption, int bitmapId, int templateId) {
  AddToStack(caption, bitmapId, templateId);
}

void vdPanelDlgColorBand::ShowPanel(bool expand) { ExpandInStack(expand); }

// m_mode is 0 for continuous and 1 for discrete; setting the buttons from it does not call
// OnContinuous or OnDiscrete, which listen to clicks only.
bool vdPanelDlgColorBand::UpdateData(bool save) {
  if (save) {
    m_mode = m_continuous->isChecked() ? 0 : 1;
  } else {
    m_continuous->setChecked(m_mode == 0);
    m_discrete->setChecked(m_mode != 0);
  }
  return true;
}

// ---- range ---------------------------------------------------------------------------------------

int vdPanelDlgColorBand::GetSelectedCount() const { return m_intervals->currentIndex() + 1; }

void vdPanelDlgColorBand::SelectCount(int n) {
  // A count outside the box's entries is moved to the nearest one: 0 selects 1 interval, and a
  // count that is too high selects kMaxIntervals.
  m_intervals->setCurrentIndex(std::clamp(n, 1, vdColorBandLegend::kMaxIntervals) - 1);
}

// Without "Preserve Color Band" each new result starts again from the default count and colours,
// with the outside-range display off. With it, the selected count and the band's colours stay and
// only the rows are rebuilt over the new range.
void vdPanelDlgColorBand::ApplyRange(double min, double max) {
  EnsureInitialized();
  // Must come before the test of the preserve box: for equal ends it unchecks that box, so such a
  // range takes the branch below.
  ValidateRange(min, max);
  if (!m_preserve->isChecked()) {
    ClearOutsideRange();
    if (B::IsDegenerate(min, max, vdGetDisplayTolerance())) {
      // Returns here because the steps below would put the default count back into the box for a
      // range that has no width.
      SetRange(min, max);
      return;
    }
    m_stored.clear();
    m_storedFlag = 0;
    const int n = DefaultCount();
    SelectCount(n);
    m_bandCtrl->Initialize(m_mode, n);
    m_bandCtrl->SetColors(DefaultColors());
    SetRange(min, max);
    return;
  }
  // Sets the flag that ValidateRange has just cleared, and does so before the rows are built.
  m_storedFlag = 1;
  BuildRows(min, max, GetSelectedCount());
  SetIntervalCount(GetSelectedCount());
}

void vdPanelDlgColorBand::SetRange(double min, double max) {
  // A negative end leaves rows, open edit and colours untouched: -1 to 5 changes nothing, while 0
  // to 0 is accepted and is what ClearRange uses.
  if (min < 0 || max < 0) return;
  // An open edit closes without storing its text.
  vdColorBandRow::DestroyEdit(m_edit);
  m_editRow = -1;
  const int count = GetSelectedCount();
  // The rows come before SetIntervalCount, which reads the boundary values from them.
  BuildRows(min, max, count);
  m_bandCtrl->SetTwoColorMode(m_outside);
  SetIntervalCount(count);
}

void vdPanelDlgColorBand::RefreshBand() {
  double min = 0, max = 0;
  // The limits are read before SetRange replaces the rows that hold them. With no rows both stay
  // 0.
  GetMinLimit(&min);
  GetMaxLimit(&max);
  ValidateRange(min, max);
  SetRange(min, max);
  if (m_doc) {
    // The document recolours only after SetRange, because it asks this panel for the colours of
    // the new band.
    m_doc->RefreshResultColors(0);
    m_doc->UpdateViews();
  }
}

void vdPanelDlgColorBand::ValidateRange(double min, double max) {
  // A disabled band is first enabled again and then judged by the new range, so the state never
  // depends on an earlier result. Going from equal ends to 1..3 brings the controls back; going to
  // another pair of equal ends disables them once more.
  if (m_disabled) {
    EnableControls();
    SetBandEnabled(true);
  }
  if (B::IsDegenerate(min, max, vdGetDisplayTolerance())) {
    DisableControls();
    SetBandEnabled(false);
  }
  m_storedFlag = 0;
}

void vdPanelDlgColorBand::EnableControls() {
  for (QWidget* w : {static_cast<QWidget*>(m_continuous), static_cast<QWidget*>(m_discrete),
                     static_cast<QWidget*>(m_outsideCheck), static_cast<QWidget*>(m_preserve)})
    w->setEnabled(true);
}

void vdPanelDlgColorBand::DisableControls() {
  for (QWidget* w : {static_cast<QWidget*>(m_continuous), static_cast<QWidget*>(m_discrete),
                     static_cast<QWidget*>(m_outsideCheck), static_cast<QWidget*>(m_preserve)})
    w->setEnabled(false);
  // An unchecked box makes ApplyRange return to the defaults instead of preserving a band of one
  // interval.
  m_preserve->setChecked(false);
}

void vdPanelDlgColorBand::SetBandEnabled(bool enable) {
  if (!enable) {
    m_disabled = true;
    // With the outside-range display on, the count is left alone, both here and when the band is
    // enabled again.
    if (!m_outside) {
      SelectCount(1);
      m_bandCtrl->SetIntervalCount(1);
    }
    m_stored.clear();
    m_intervals->setEnabled(false);
    m_bandCtrl->update();
    return;
  }
  if (!m_disabled) return;
  m_disabled = false;
  if (!m_outside) {
    // The count the user had before the band was disabled is not remembered; the default count
    // takes its place.
    const int n = DefaultCount();
    SelectCount(n);
    m_bandCtrl->SetIntervalCount(n);
  }
  m_intervals->setEnabled(true);
  m_bandCtrl->update();
}

// Collects the boundaries of the first intervals and has the band control colour with them.
// Nothing is handed on without a band, when the band refuses the count, or before there are rows.
void vdPanelDlgColorBand::SetIntervalCount(int count) {
  if (m_band && !m_band->AcceptsIntervalCount(count)) return;
  if (!m_band) return;
  if (m_rows.empty()) return;  // nothing to colour with yet
  int n = count < 1 ? GetIntervalCount() : count;
  // The count is cut to what the rows can supply. With 5 rows a count of 0 or 8 becomes 4, and the
  // loop below then reads rows 0 to 4.
  n = std::min(n, GetRowCount() - 1);
  std::vector<double> values;
  for (int i = 0; i <= n; ++i) values.push_back(m_rows[static_cast<size_t>(i)]->GetValue());
  const vdPanelEnvironment& env = vdGetPanelEnvironment();
  // The environment's callbacks may be unset; that counts as no print preview.
  const bool preview = env.isPrintPreview && env.isPrintPreview();
  // The outside-range display uses the discrete colouring even when the mode is continuous.
  if (m_mode != 0 || m_outside)
    m_bandCtrl->ApplyDiscreteColors(values, m_outside, preview);
  else
    m_bandCtrl->ApplyContinuousColors(values, preview);
}

void vdPanelDlgColorBand::ShowOutsideRangeOption(bool show) { m_outsideCheck->setVisible(show); }

void vdPanelDlgColorBand::ClearOutsideRange() {
  if (!m_outsideCheck->isChecked()) return;
  // Unchecking the box from code does not call OnOutsideRange, so the document and m_outside are
  // updated here. The rows are not rebuilt; ApplyRange does that next through SetRange.
  m_outsideCheck->setChecked(false);
  m_intervals->setEnabled(true);
  if (m_doc) m_doc->SetShowOutOfRange(0);
  m_outside = false;
}

// ---- answers -------------------------------------------------------------------------------------

const vdColorBandRow* vdPanelDlgColorBand::GetRow(int i) const {
  return i >= 0 && i < GetRowCount() ? m_rows[static_cast<size_t>(i)].get() : nullptr;
}

std::vector<double> vdPanelDlgColorBand::GetRowValues() const {
  std::vector<double> v;
  for (const auto& row : m_rows) v.push_back(row->GetValue());
  return v;
}

void vdPanelDlgColorBand::GetMinLimit(double* min) {
  if (min && !m_rows.empty()) *min = m_rows.front()->GetValue();
}

void vdPanelDlgColorBand::GetMaxLimit(double* max) {
  if (max && !m_rows.empty()) *max = m_rows.back()->GetValue();
}

int vdPanelDlgColorBand::GetIntervalCount() { return std::max(0, GetRowCount() - 1); }

void vdPanelDlgColorBand::GetInterval(int i, double* lower, double* upper) {
  // Interval i needs row i + 1 as well, so 5 rows answer for 0 to 3; for any other index the
  // outputs keep the caller's values.
  if (i < 0 || i + 1 >= GetRowCount()) return;
  if (lower) *lower = m_rows[static_cast<size_t>(i)]->GetValue();
  if (upper) *upper = m_rows[static_cast<size_t>(i + 1)]->GetValue();
}

// The area of an interval is kept in the row of its lower boundary.
double vdPanelDlgColorBand::GetIntervalValue(int i) {
  const vdColorBandRow* row = GetRow(i);
  return row ? row->GetArea() : 0.0;
}

double vdPanelDlgColorBand::GetTotal() { return m_band ? m_band->GetTotalArea() : 0.0; }

void vdPanelDlgColorBand::GetColorForValue(double value, double rgb[3], int* found) {
  if (found) *found = 0;
  const int i = B::IntervalOf(GetRowValues(), value, vdGetDisplayTolerance());
  if (i < 0) return;
  m_bandCtrl->GetIntervalColor(i, rgb);
  if (found) *found = 1;
}

void vdPanelDlgColorBand::GetOutsideColor(double value, double rgb[3], int* found) {
  if (found) *found = 0;
  if (!m_outside || m_rows.empty()) return;
  const double tol = vdGetDisplayTolerance();
  // A value within the display tolerance of an end does not count as outside. With a lowest
  // boundary of 1 and a tolerance of 0.01, 0.995 gets no end colour and 0.98 gets end colour 0.
  if (value < m_rows.front()->GetValue() - tol) {
    m_bandCtrl->GetEndColor(0, rgb);
    if (found) *found = 1;
  } else if (value > m_rows.back()->GetValue() + tol) {
    m_bandCtrl->GetEndColor(1, rgb);
    if (found) *found = 1;
  }
}

void vdPanelDlgColorBand::GetIntervalColor(int i, double rgb[3]) { m_bandCtrl->GetIntervalColor(i, rgb); }
void vdPanelDlgColorBand::GetEndColor(int i, double rgb[3]) { m_bandCtrl->GetEndColor(i, rgb); }
void vdPanelDlgColorBand::GetColors(std::vector<vdColorRef>* colors) {
  if (colors) m_bandCtrl->GetColors(colors);
}

void vdPanelDlgColorBand::ComputeOutsideAmounts(double* below, double* above) {
  // The sums are built in locals because either output may be null; both outputs are zeroed first
  // so that a band without rows reports 0.
  double lo = 0, hi = 0;
  if (below) *below = 0;
  if (above) *above = 0;
  if (m_rows.empty()) return;
  const double min = m_rows.front()->GetValue();
  const double max = m_rows.back()->GetValue();
  rwtklHandle session = m_doc ? m_doc->GetSession() : nullptr;
  tckForEachBandFacet(session, [&](rwtklLibFacet* facet, double v) {
    // The margin is a fixed 1e-5 here, not the display tolerance that GetOutsideColor uses.
    if (v < min - 1e-5)
      lo += facet->GetArea();
    else if (v > max + 1e-5)
      hi += facet->GetArea();
  });
  if (below) *below = lo;
  if (above) *above = hi;
}

// ---- the band as a record ----------------------------------------------------------------------

void vdPanelDlgColorBand::FillLegend(vdColorBandLegend* legend) {
  if (!legend) return;
  // One value slot is kept back, since count intervals need count + 1 boundaries.
  const int count = std::min(GetIntervalCount(), static_cast<int>(vdColorBandLegend::kValueSlots) - 1);
  legend->count = count;
  legend->outsideRange = (m_doc && m_doc->GetShowOutOfRange()) ? 1 : 0;
  legend->discrete = IsDiscrete() != 0 ? 1 : 0;
  // With no interval only the first value is written; the remaining values, percentages and
  // colours stay as the caller passed them.
  if (count < 1) {
    legend->values[0] = 0;
    return;
  }
  const double total = GetTotal();
  double previous = 0;
  double upper = 0;
  for (int i = 0; i < count; ++i) {
    double lower = 0;
    GetInterval(i, &lower, &upper);
    // An area of 25 in a total of 200 gives 12.5 percent. Without a total the division is avoided
    // and each interval gets the previous share, which starts at 0.
    const double pct = total > 0 ? GetIntervalValue(i) * 100.0 / total : previous;
    previous = pct;
    legend->values[static_cast<size_t>(i)] = lower;
    legend->percentages[static_cast<size_t>(i)] = pct;
    double rgb[3] = {0, 0, 0};
    GetIntervalColor(i, rgb);
    legend->colors[static_cast<size_t>(i)] =
        vdMakeColorRef(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
  }
  // The loop stores lower ends only; the upper end of the last interval closes the list.
  legend->values[static_cast<size_t>(count)] = upper;
}

void vdPanelDlgColorBand::FillDefaultLegend(vdColorBandLegend* legend) {
  double min = 0, max = 0;
  if (m_doc) m_doc->GetResultRange(&min, &max);
  const int n = DefaultCount();
  const std::vector<vdColorRef> colors = DefaultColors();
  *legend = vdColorBandLegend();
  legend->count = n;
  legend->outsideRange = 0;
  legend->discrete = 1;
  // Boundaries are evenly spaced: 1 to 3 with 4 intervals gives 1, 1.5, 2, 2.5 and 3. Without a
  // document they are all 0.
  for (int i = 0; i <= n; ++i) legend->values[static_cast<size_t>(i)] = min + i * ((max - min) / n);
  for (int i = 0; i < n; ++i) legend->colors[static_cast<size_t>(i)] = colors[static_cast<size_t>(i)];
}

void vdPanelDlgColorBand::SetIntervals(vdColorBandLegend* legend) {
  if (!legend) return;
  EnsureInitialized();
  // A stored band with a count this panel cannot show, or boundaries out of order, would build
  // rows past the record or a band that contradicts itself: the default band replaces it.
  if (legend->count < 1 || !legend->IsUsable()) FillDefaultLegend(legend);
  const int n = legend->count;
  SelectCount(n);
  // Takes one boundary more than there are colours: a count of 4 copies values 0 to 4 here and
  // colours 0 to 3 below.
  m_stored.assign(legend->values.begin(), legend->values.begin() + (n + 1));
  m_storedFlag = 1;
  m_bandCtrl->SetColors(std::vector<vdColorRef>(legend->colors.begin(), legend->colors.begin() + n));
  m_outsideCheck->setChecked(legend->outsideRange != 0);
  if (legend->outsideRange) {
    // Rows have to exist before RefreshBand, which takes its limits from them.
    BuildRows(0, 0, n);
    m_outside = m_outsideCheck->isChecked();
    m_intervals->setEnabled(!m_outside);
    if (m_doc) m_doc->SetShowOutOfRange(m_outside ? 1 : 0);
    RefreshBand();
  }
  if (legend->discrete == 0) {
    // Setting the buttons from code raises no click, so OnContinuous is called by hand. It does
    // nothing when the mode is already continuous, and it may ask the user and fall back to
    // discrete.
    m_continuous->setChecked(true);
    m_discrete->setChecked(false);
    ClearRange();
    OnContinuous();
  }
  m_bandCtrl->update();
  ClearRange();
}

// ---- handlers ------------------------------------------------------------------------------------

void vdPanelDlgColorBand::OnDiscrete() {
  if (m_mode == 1) return;
  m_mode = 1;
  UpdateData(false);
  m_bandCtrl->SetDiscrete(1);
  m_bandCtrl->update();
  // The boundaries stay as they are; only their colouring is handed on again, without rebuilding
  // the rows.
  SetIntervalCount(GetIntervalCount());
  if (m_doc) {
    m_doc->RefreshResultColors(0);
    m_doc->UpdateViews();
  }
}

void vdPanelDlgColorBand::OnContinuous() {
  if (m_mode == 0) return;
  m_mode = 0;
  const vdPanelEnvironment& env = vdGetPanelEnvironment();
  if (env.hasActive3DView && env.hasActive3DView() &&
      !vdShowWarningsDlg::Confirm(vdLoadString(61543), QStringLiteral("Continuous"), this)) {
    // When the user declines, the click has already moved the radio button, so the mode goes back
    // to 1 and UpdateData shows it again.
    m_mode = 1;
    UpdateData(false);
    m_discrete->setFocus(Qt::OtherFocusReason);
    return;
  }
  UpdateData(false);
  m_bandCtrl->SetDiscrete(0);
  m_bandCtrl->update();
  SetIntervalCount(GetIntervalCount());
  if (m_doc) {
    m_doc->RefreshResultColors(0);
    m_doc->UpdateViews();
  }
}

void vdPanelDlgColorBand::OnOutsideRange() {
  // Set before RefreshBand, since SetRange passes m_outside to the band control. The count cannot
  // be changed while the outside values are shown.
  m_outside = m_outsideCheck->isChecked();
  m_intervals->setEnabled(!m_outside);
  if (m_doc) m_doc->SetShowOutOfRange(m_outside ? 1 : 0);
  RefreshBand();
}

void vdPanelDlgColorBand::OnIntervalsChanged() {
  const int n = GetSelectedCount();
  // The control gets the new count before RefreshBand rebuilds the rows between the same outer
  // limits.
  m_bandCtrl->SetIntervalCount(n);
  m_bandCtrl->update();
  m_storedFlag = 0;
  RefreshBand();
}

void vdPanelDlgColorBand::OnBandClicked(int y) {
  // When EditColorAt reports no change, nothing is recoloured.
  if (!m_bandCtrl->EditColorAt(y)) return;
  SetIntervalCount(GetIntervalCount());
  if (m_doc) {
    m_doc->RefreshResultColors(0);
    m_doc->UpdateViews();
  }
}

bool vdPanelDlgColorBand::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_bandCtrl && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is relative to the band control, which is what EditColorAt expects.
    if (mouse->button() == Qt::LeftButton) OnBandClicked(mouse->position().toPoint().y());
    return false;  // the press goes on as usual
  }
  // m_edit is tested first because the edit exists only while a boundary is being edited.
  if (m_edit && watched == static_cast<QObject*>(m_edit.data()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CommitEdit();
      // Returning true keeps the key from reaching the edit, which CommitEdit or CancelEdit has
      // just dealt with.
      return true;
    }
    if (key == Qt::Key_Escape) {
      CancelEdit();
      return true;
    }
  }
  return vdPanelDialog::eventFilter(watched, event);
}
