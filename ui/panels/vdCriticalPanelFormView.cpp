/*
 * Drives a search for critical regions on the active tool: it checks the typed cut-offs and
 * minimum size, has the tool's region list search, then fills the result list and adjusts the
 * controls around it. The regions live in the list obtained from the host, while the panel keeps
 * texts, the plane settings and which buttons are available. OnApply is the central path:
 * ValidateInputs, ValidateOffsetStep when multiple planes are on, then LocateRegions if the
 * document has results, or a computation followed by InitializePanel. Most Qt setters used here do
 * not raise the user-action signals the handlers listen to, so code that changes a control updates
 * the dependent state itself. The enabled state of Apply decides whether plane navigation may
 * show, so the button must be set first.
 */
#include "panels/vdCriticalPanelFormView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <new>

#include "common/vdUtils.h"
#include "controls/vdControlId.h"
#include "controls/vdCriticalRegionListCtrl.h"
#include "dialogs/vdShowWarningsDlg.h"
#include "frames/vdSplitterWnd.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaView.h"
#include "panels/gaCriticalPanelFormView.h"
#include "panels/sec2dCriticalPanelFormView.h"
#include "panels/sec3dCriticalPanelFormView.h"
#include "panels/tckCriticalPanelFormView.h"
#include "panels/vdICriticalPanelHost.h"
#include "panels/vdPanelEnvironment.h"
#include "regions/vdICriticalRegionList.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

// Tags a new widget with its control id and returns it with its own type, so that creation,
// tagging and storing in a member fit in one expression.
template <class T>
T* WithId(int id, T* widget) {
  vdSetControlId(widget, id);
  return widget;
}

}  // namespace

// The base gets the form id and the host starts as the application's own. The host may be null, so
// the methods test it before each use.
vdCriticalPanelFormView::vdCriticalPanelFormView(int kind, QWidget* parent)
    : vdColorFormView(kTemplateId, parent), m_kind(kind), m_host(vdGetAppCriticalPanelHost()) {
  auto* outer = new QVBoxLayout(this);
  auto* definition = WithId(1215, new QGroupBox(QStringLiteral("Definition"), this));
  auto* grid = new QGridLayout(definition);
  m_minCaption = WithId(kMinCaption, new QLabel(definition));
  m_maxCaption = WithId(kMaxCaption, new QLabel(definition));
  m_minValue = WithId(kMinValue, new QLabel(definition));
  m_maxValue = WithId(kMaxValue, new QLabel(definition));
  // The ids are not consecutive, so they are listed. Entries 0 and 1 sit beside the minimum and
  // maximum values, 2 and 3 beside the two cut-offs.
  static constexpr int kUnitIds[4] = {kUnit1, kUnit2, kUnit3, kUnit4};
  for (int i = 0; i < 4; ++i) m_units[i] = WithId(kUnitIds[i], new QLabel(definition));
  grid->addWidget(m_minCaption, 0, 0);
  grid->addWidget(m_minValue, 0, 1);
  grid->addWidget(m_units[0], 0, 2);
  grid->addWidget(m_maxCaption, 1, 0);
  grid->addWidget(m_maxValue, 1, 1);
  grid->addWidget(m_units[1], 1, 2);
  m_range = WithId(kRange, new QComboBox(definition));
  // The item order must match the Range enum, because currentIndex() is compared with its values
  // directly: index 2 is kBetween and index 3 is kOutside.
  m_range->addItems({vdLoadString(61538), vdLoadString(61539), vdLoadString(168), vdLoadString(197)});
  m_first = WithId(kFirstCutOff, new QLineEdit(definition));
  m_second = WithId(kSecondCutOff, new QLineEdit(definition));
  grid->addWidget(m_range, 2, 0);
  grid->addWidget(m_first, 2, 1);
  grid->addWidget(m_units[2], 2, 2);
  grid->addWidget(m_second, 3, 1);
  grid->addWidget(m_units[3], 3, 2);
  m_sizeCaption = WithId(kSizeCaption, new QLabel(definition));
  m_area = WithId(kArea, new QLineEdit(definition));
  m_sizeUnit = WithId(kSizeUnit, new QLabel(definition));
  grid->addWidget(m_sizeCaption, 4, 0);
  grid->addWidget(m_area, 4, 1);
  grid->addWidget(m_sizeUnit, 4, 2);
  m_multiple = WithId(kMultiplePlanes, new QCheckBox(QStringLiteral("Multiple Section Planes:"), definition));
  m_offsetCaption = WithId(kOffsetCaption, new QLabel(QStringLiteral("Offset Step:"), definition));
  m_offset = WithId(kOffsetStep, new QLineEdit(definition));
  m_offsetUnit = WithId(kOffsetUnit, new QLabel(definition));
  grid->addWidget(m_multiple, 5, 0, 1, 3);
  grid->addWidget(m_offsetCaption, 6, 0);
  grid->addWidget(m_offset, 6, 1);
  grid->addWidget(m_offsetUnit, 6, 2);
  m_apply = WithId(kApply, new QPushButton(QStringLiteral("Apply"), definition));
  m_apply->setDefault(true);
  // Nothing has been typed yet; UpdateApplyState enables the button once the needed fields hold
  // text.
  m_apply->setEnabled(false);
  grid->addWidget(m_apply, 7, 2);
  outer->addWidget(definition);

  auto* results = WithId(1227, new QGroupBox(QStringLiteral("Results"), this));
  auto* rv = new QVBoxLayout(results);
  auto* row = new QHBoxLayout;
  m_filter = WithId(kStatusFilter, new QComboBox(results));
  // The chosen item's text, not its index, is handed to the list as the status filter. Item 0 is
  // the one that a search and a reset go back to.
  m_filter->addItems({vdLoadString(61654), vdLoadString(61651), vdLoadString(61652), vdLoadString(61653)});
  row->addWidget(m_filter);
  row->addWidget(new QLabel(QStringLiteral("Regions:"), results));
  m_count = WithId(kRegionCount, new QLabel(results));
  row->addWidget(m_count);
  rv->addLayout(row);
  m_list = new vdCriticalRegionListCtrl(results);
  m_list->SetHost(m_host);
  rv->addWidget(m_list, 1);
  auto* nav = new QHBoxLayout;
  m_previous = WithId(kPrevious, new QPushButton(QStringLiteral("<<"), results));
  m_next = WithId(kNext, new QPushButton(QStringLiteral(">>"), results));
  m_planeCaption = WithId(kPlaneCaption, new QLabel(QStringLiteral("Plane:"), results));
  m_planeNumber = WithId(kPlaneNumber, new QLabel(QStringLiteral("0"), results));
  nav->addWidget(m_previous);
  nav->addWidget(m_next);
  nav->addWidget(m_planeCaption);
  nav->addWidget(m_planeNumber);
  rv->addLayout(nav);
  auto* exportRow = new QHBoxLayout;
  m_export = WithId(kExport, new QPushButton(QStringLiteral("Export Regions"), results));
  m_summaryOnly = WithId(kSummaryOnly, new QCheckBox(QStringLiteral("Export Summary Only"), results));
  exportRow->addWidget(m_export);
  exportRow->addWidget(m_summaryOnly);
  rv->addLayout(exportRow);
  auto* vis = new QHBoxLayout;
  vis->addWidget(new QLabel(QStringLiteral("Model Visibility:"), results));
  m_visibility = WithId(kVisibility, new QSlider(Qt::Horizontal, results));
  vis->addWidget(m_visibility);
  rv->addLayout(vis);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_deselect = WithId(kDeselect, new QPushButton(QStringLiteral("Deselect"), results));
  m_reset = WithId(kReset, new QPushButton(QStringLiteral("Reset"), results));
  buttons->addWidget(m_deselect);
  buttons->addWidget(m_reset);
  rv->addLayout(buttons);
  outer->addWidget(results, 1);

  m_apply->setToolTip(vdLoadString(61647));
  m_reset->setToolTip(vdLoadString(61656));
  m_deselect->setToolTip(vdLoadString(61655));
  m_multiple->setToolTip(vdLoadString(62012));
  m_previous->setToolTip(vdLoadString(62016));
  m_next->setToolTip(vdLoadString(62017));

  connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(m_reset, &QPushButton::clicked, this, [this] { OnReset(); });
  connect(m_deselect, &QPushButton::clicked, this, [this] { OnDeselect(); });
  connect(m_export, &QPushButton::clicked, this, [this] { OnExportRegions(); });
  connect(m_previous, &QPushButton::clicked, this, [this] { OnPreviousPlane(); });
  connect(m_next, &QPushButton::clicked, this, [this] { OnNextPlane(); });
  connect(m_multiple, &QCheckBox::clicked, this, [this] { OnMultiplePlanes(); });
  // activated fires only when the user picks an item, so a setCurrentIndex in code does not run
  // the handler. The same holds for the range box below.
  connect(m_filter, &QComboBox::activated, this, [this] { OnFilterChange(); });
  connect(m_range, &QComboBox::activated, this, [this] { OnRangeChange(); });
  // textEdited reports typing but not setText, so writing normalized or restored text into a field
  // does not enable Apply again.
  for (QLineEdit* e : {m_first, m_second, m_area, m_offset})
    connect(e, &QLineEdit::textEdited, this, [this] { UpdateApplyState(); });
  // Unlike the signals above, valueChanged also fires when code moves the slider, which is why
  // ResetModelVisibility blocks it.
  connect(m_visibility, &QSlider::valueChanged, this, [this](int v) {
    m_visibility->setToolTip(QString::asprintf("%d%%", v));
    ApplyModelVisibility();
  });
  // These four controls pass their key presses through eventFilter, which handles the editing keys
  // and Enter. The offset field is not among them.
  for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_second),
                     static_cast<QWidget*>(m_range), static_cast<QWidget*>(m_area)})
    w->installEventFilter(this);

  // Only kinds 1 and 2 work with section planes; for the others the plane controls stay hidden and
  // m_multiplePlanes keeps its initial 0.
  if (!IsSectionKind()) {
    for (QWidget* w : {static_cast<QWidget*>(m_multiple), static_cast<QWidget*>(m_offsetCaption),
                       static_cast<QWidget*>(m_offset), static_cast<QWidget*>(m_offsetUnit),
                       static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_planeCaption), static_cast<QWidget*>(m_planeNumber)})
      w->hide();
  }
  // The region list belongs to the tool and may hold another frame's regions: the panel's
  // first reset empties only its own controls.
  m_initializing = true;
  // This must come last, since the reset touches controls from both groups. Virtual calls made
  // during construction reach this class's versions, so a derived panel's GetLabelTexts takes
  // effect only in a later ShowThicknessLimits.
  OnInitialUpdate();
  m_initializing = false;
}

vdCriticalPanelFormView::~vdCriticalPanelFormView() = default;

// A null splitter adds nothing. Each function builds its panel on the pane it is given, and the
// order of the calls fixes the order of the views.
void vdCriticalPanelFormView::AddViewsToSplitter(vdSplitterWnd* splitter) {
  if (!splitter) return;
  splitter->AddView(0, 0, [](QWidget* pane) -> QWidget* { return new tckCriticalPanelFormView(pane); });
  splitter->AddView(0, 0, [](QWidget* pane) -> QWidget* { return new sec2dCriticalPanelFormView(pane); });
  splitter->AddView(0, 0, [](QWidget* pane) -> QWidget* { return new sec3dCriticalPanelFormView(pane); });
  splitter->AddView(0, 0, [](QWidget* pane) -> QWidget* { return new gaCriticalPanelFormView(pane); });
}

// The panel and its list control each keep the host pointer, so both are changed together. The
// panel does not own the host and never deletes it.
void vdCriticalPanelFormView::SetHost(vdICriticalPanelHost* host) {
  m_host = host;
  m_list->SetHost(host);
}

// Gives the default captions, which a derived kind can replace. All four pointers must be valid.
// With a unit named mm the size unit becomes " sq.mm".
void vdCriticalPanelFormView::GetLabelTexts(QString* minCaption, QString* maxCaption, QString* sizeCaption,
                                            QString* sizeUnit) {
  const QString unit = vdGetModelUnitName();
  *minCaption = vdLoadString(62000);
  *maxCaption = vdLoadString(62001);
  *sizeCaption = vdLoadString(62004);
  *sizeUnit = QStringLiteral(" sq.") + unit;
}

// The enabled state of the second field doubles as the record of whether the range needs two
// cut-offs; OnRangeChange, ResetControls and RestoreSettings set it.
bool vdCriticalPanelFormView::IsSecondEnabled() const { return m_second->isEnabled(); }

// ---- inputs ---------------------------------------------------------------------------------

bool vdCriticalPanelFormView::ValidateInputs() {
  // Works on copies and writes them back only after every check has passed, so a refused entry
  // stays in the field just as it was typed.
  QString first = m_first->text();
  if (!vdNormalizeNumberText(&first)) {
    vdMessageBoxId(61637);
    return false;
  }
  QString second = m_second->text();
  if (IsSecondEnabled()) {
    if (!vdNormalizeNumberText(&second)) {
      vdMessageBoxId(61637);
      return false;
    }
    // The cut-offs must rise strictly: 2 and 5 pass, while 5 and 5 or 5 and 2 are refused. The
    // negated comparison also refuses a value that is not a number.
    if (!(vdParseDouble(first) < vdParseDouble(second))) {
      vdMessageBoxId(198);
      return false;
    }
  }
  QString area = m_area->text();
  if (!vdNormalizeNumberText(&area)) {
    vdMessageBoxId(61690);
    return false;
  }
  // LocateRegions parses the field texts again, so the normalized forms have to be in the fields
  // before it runs.
  m_first->setText(first);
  if (IsSecondEnabled()) m_second->setText(second);
  m_area->setText(area);
  return true;
}

bool vdCriticalPanelFormView::ValidateOffsetStep() {
  // Text of the last accepted step, put back into the field whenever the new entry is refused.
  const QString previous = QString::asprintf("%0.*f", vdGetDisplayPrecision(), m_offsetStep);
  QString text = m_offset->text().trimmed();
  if (text.isEmpty() || !vdIsNumber(text)) {
    vdMessageBoxId(62009);
    m_offset->setText(previous);
    return false;
  }
  // Rounding comes before the range checks, so the value tested is the value shown. An entry that
  // rounds to zero is therefore refused even though it was positive as typed.
  const double step = vdRoundToDisplay(vdParseDouble(text));
  m_offset->setText(QString::asprintf("%0.*f", vdGetDisplayPrecision(), step));
  if (!(step > 0.0)) {
    vdMessageBoxId(62007);
    m_offset->setText(previous);
    return false;
  }
  // The upper limit is inclusive: 1000 is accepted. Only a step that passes all checks reaches
  // m_offsetStep.
  if (step > 1000.0) {
    vdMessageBoxId(62008);
    m_offset->setText(previous);
    return false;
  }
  m_offsetStep = static_cast<float>(step);
  return true;
}

// Apply needs text in each field that is in use: the first cut-off, the second for a two-value
// range, and the offset step with multiple planes. Only emptiness is tested here; the values are
// checked on Apply. The plane buttons are hidden because the inputs may no longer match the
// regions shown.
void vdCriticalPanelFormView::UpdateApplyState() {
  bool enable = !m_first->text().isEmpty();
  if (IsSecondEnabled()) enable = enable && !m_second->text().isEmpty();
  if (m_multiplePlanes) enable = enable && !m_offset->text().isEmpty();
  m_apply->setEnabled(enable);
  ShowPlaneNavigation(false);
}

void vdCriticalPanelFormView::OnRangeChange() {
  const int r = m_range->currentIndex();
  // This comes before UpdateApplyState, which reads the enabled state to decide whether an empty
  // second field blocks Apply. The text in a disabled field is kept.
  m_second->setEnabled(r == kBetween || r == kOutside);
  UpdateApplyState();
}

// ---- apply ----------------------------------------------------------------------------------

void vdCriticalPanelFormView::OnApply() {
  // A failed check has already shown its message, and the earlier regions stay untouched because
  // nothing has been cleared yet.
  if (!ValidateInputs()) return;
  if (m_multiplePlanes && !ValidateOffsetStep()) {
    // ValidateOffsetStep may have put the previous step back, so Apply goes off and plane
    // navigation returns. The button must be disabled first, or ShowPlaneNavigation would keep the
    // controls hidden.
    m_apply->setEnabled(false);
    ShowPlaneNavigation(true);
    return;
  }
  pmMetaDoc* doc = m_host ? m_host->GetActiveToolDoc() : nullptr;
  try {
    if (doc && doc->HasResults()) {
      LocateRegions();
      m_apply->setEnabled(false);
      ShowPlaneNavigation(m_multiplePlanes != 0);
      // During ApplyCriticalThickness the redraw is skipped and left to the caller.
      if (!m_autoApply && m_host) m_host->Redraw3DView();
    } else if (doc) {
      // Without results the analysis is computed first and the panel set up again; this branch
      // does not search for regions.
      doc->ComputeTimed();
      InitializePanel();
    } else {
      vdMessageBox(QStringLiteral("Critical regions need the results of a running analysis."));
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory has its own message. Either way the regions are cleared, so a search
    // that stopped halfway leaves no partial list behind.
    vdMessageBoxId(142);
    ClearRegions();
  } catch (...) {
    vdMessageBoxId(162);
    ClearRegions();
  }
}

void vdCriticalPanelFormView::LocateRegions() {
  // The old regions go first, so the new search starts from an empty list.
  ClearRegions();
  vdICriticalRegionList* list = m_host ? m_host->GetRegionList() : nullptr;
  if (!list) {
    vdMessageBox(QStringLiteral("This analysis has no critical regions yet."));
    return;
  }
  // Cut-offs are narrowed to float for the search while the size limit stays double. The second is
  // parsed even when it is disabled, but only Between and Outside use it.
  const float c1 = static_cast<float>(vdParseDouble(m_first->text()));
  const float c2 = static_cast<float>(vdParseDouble(m_second->text()));
  const double area = vdParseDouble(m_area->text());
  list->SetMarker(nullptr);
  switch (m_range->currentIndex()) {
    case kLessThan:
      list->FindBelow(c1);
      break;
    case kGreaterThan:
      list->FindAbove(c1);
      break;
    case kBetween:
      list->FindBetween(c1, c2);
      break;
    case kOutside:
      // Outside is made of two searches into the same list: with cut-offs 2 and 5 it looks below 2
      // and then above 5.
      list->FindBelow(c1);
      list->FindAbove(c2);
      break;
  }
  // The size limit is applied after the search and before the list is filled, so the rows and the
  // count cover only the regions that were kept.
  list->KeepLargerThan(area);
  m_list->FillAll();
  ShowRegionCount();
  // Setting the index does not run OnFilterChange, so the list control is told about the filter
  // separately.
  m_filter->setCurrentIndex(0);
  m_list->SetStatusFilter(m_filter->currentText());
  // The up arrow on "Min" with the next arrow change.
  if (m_list->IsSortAscending()) m_list->SetSortArrow(1);
  m_list->SetSortArrow(1);
  UpdateExportState();
}

void vdCriticalPanelFormView::ShowRegionCount() {
  vdICriticalRegionList* list = m_host ? m_host->GetRegionList() : nullptr;
  m_count->setText(list ? QString::number(list->GetCount()) : QString());
}

// Runs Apply on behalf of the program rather than the user, with m_autoApply raised to suppress
// the redraw. Outside critical mode multiple planes are switched off first, so OnApply does not
// check the offset step.
void vdCriticalPanelFormView::ApplyCriticalThickness() {
  m_autoApply = 1;
  if (!(m_host && m_host->IsCriticalMode())) {
    m_multiplePlanes = 0;
    m_multiple->setChecked(false);
  }
  OnApply();
  m_autoApply = 0;
}

// Empties the list control, the tool's region list, the count and the export state together so
// that they agree. While the constructor runs, the tool's list is left alone.
void vdCriticalPanelFormView::ClearRegions() {
  m_list->ClearList();
  if (vdICriticalRegionList* list = m_host && !m_initializing ? m_host->GetRegionList() : nullptr)
    list->Clear();
  m_count->clear();
  UpdateExportState();
}

// Only section kinds with at least one region save facet state; otherwise the call does nothing.
// RestoreRegionSnapshot has the same conditions.
void vdCriticalPanelFormView::SaveRegionSnapshot() {
  vdICriticalRegionList* list = m_host ? m_host->GetRegionList() : nullptr;
  if (IsSectionKind() && list && list->GetCount() > 0) list->SaveFacetState();
}

void vdCriticalPanelFormView::RestoreRegionSnapshot() {
  vdICriticalRegionList* list = m_host ? m_host->GetRegionList() : nullptr;
  if (IsSectionKind() && list && list->GetCount() > 0) list->RestoreFacetState();
}

// ---- list and view --------------------------------------------------------------------------

void vdCriticalPanelFormView::OnFilterChange() {
  // The filter must be set before Refill, and the export state comes last because it depends on
  // the number of rows left.
  m_list->SetStatusFilter(m_filter->currentText());
  m_list->Deselect();
  m_list->Refill();
  UpdateExportState();
}

void vdCriticalPanelFormView::OnDeselect() {
  m_list->Deselect();
  if (m_host) m_host->Redraw3DView();
}

void vdCriticalPanelFormView::UpdateListAndView() {
  m_list->Deselect();
  if (m_host) m_host->Redraw3DView();
}

// The pick is made before the old selection is cleared and the view redrawn. Kind 3 does not pick,
// so for it, as for a miss, the index is -1 and the call only deselects.
void vdCriticalPanelFormView::SelectRegionAt(const QPoint& point) {
  const int index = (m_kind != 3 && m_host) ? m_host->PickRegion(point) : -1;
  OnDeselect();
  if (index >= 0) m_list->SelectRegion(index);
}

void vdCriticalPanelFormView::GetSelectedRegion() { m_list->ShowSelectedRegion(); }

void vdCriticalPanelFormView::RefreshList() {
  ShowThicknessLimits();
  m_list->Refill();
}

// Without a running tool the texts stay as they are. With a tool but no document both limits keep
// -1, shown at precision 2 as " -1.00", padded to six characters.
void vdCriticalPanelFormView::ShowThicknessLimits() {
  if (!m_host || !m_host->IsToolRunning()) return;
  double lo = -1.0, hi = -1.0;
  if (pmMetaDoc* doc = m_host->GetActiveToolDoc()) doc->GetResultRange(&lo, &hi);
  const int p = vdGetDisplayPrecision();
  m_minValue->setText(QString::asprintf("%6.*f", p, lo));
  m_maxValue->setText(QString::asprintf("%6.*f", p, hi));
  const QString unit = vdGetModelUnitName();
  for (QLabel* l : m_units) l->setText(unit);
  m_offsetUnit->setText(unit);
  QString a, b, c, d;
  GetLabelTexts(&a, &b, &c, &d);
  m_minCaption->setText(a);
  m_maxCaption->setText(b);
  m_sizeCaption->setText(c);
  m_sizeUnit->setText(d);
}

void vdCriticalPanelFormView::GetRangeText(QString* text) {
  if (!text) return;
  // Same ids in the same order as the items of m_range. The clamp covers an index of -1, which a
  // combo box reports when nothing is selected.
  static constexpr unsigned kIds[4] = {61538, 61539, 168, 197};
  const int r = std::clamp(m_range->currentIndex(), 0, 3);
  *text = vdLoadString(kIds[r]) + QStringLiteral(" ") + m_first->text();
  // Two-value ranges name both cut-offs, so 2 and 5 end the text with "2 & 5".
  if (r == kBetween || r == kOutside) *text += QStringLiteral(" & ") + m_second->text();
}

void vdCriticalPanelFormView::GetAreaText(QString* text) {
  if (text) *text = m_area->text();
}

void vdCriticalPanelFormView::EnableCriticalMode() {
  if (pmMetaView* view = m_host ? m_host->GetActiveToolView() : nullptr) view->SetResultsShown(1);
}

void vdCriticalPanelFormView::InitializePanel() {
  if (m_host && m_host->IsToolRunning())
    if (pmMetaView* view = m_host->GetActiveToolView()) view->SetResultsShown(0);
  const float defaultStep = 5.0f;
  ApplyModelVisibility();
  m_list->SetupColumns();
  ShowThicknessLimits();
  vdICriticalRegionList* list = m_host ? m_host->GetRegionList() : nullptr;
  // The default step returns only while there are no regions; existing regions keep the step that
  // is set.
  if (!list || list->GetCount() == 0) {
    m_offsetStep = defaultStep;
    m_offset->setText(QString::asprintf("%0.*f", vdGetDisplayPrecision(), m_offsetStep));
  }
  m_apply->setEnabled(false);
  if (!m_noted) {
    // The panel's width is noted once: the left column takes it and 20 pixels.
    m_noted = sizeHint().width();
    const vdPanelEnvironment& env = vdGetPanelEnvironment();
    if (env.setLeftColumnWidth) env.setLeftColumnWidth(m_noted + 20);
  }
  const QString cad = m_host ? m_host->GetCadName() : QString();
  if (cad == QLatin1String("CATIA V6")) {
    m_export->setEnabled(false);
  } else if (cad == QLatin1String("Creo Parametric")) {
    m_export->show();
    m_summaryOnly->show();
    m_summaryOnly->setEnabled(false);
  } else if (cad != QLatin1String("CATIA")) {
    m_export->hide();
    m_summaryOnly->hide();
  }
  UpdateExportState();
}

// The row count is taken from the list control, not from the tool's regions, so callers refill or
// clear the list first.
void vdCriticalPanelFormView::UpdateExportState() {
  const QString cad = m_host ? m_host->GetCadName() : QString();
  const bool enable = m_list->GetItemCount() > 0 && cad != QLatin1String("CATIA V6");
  m_export->setEnabled(enable);
  m_summaryOnly->setEnabled(enable);
}

// ---- planes ---------------------------------------------------------------------------------

void vdCriticalPanelFormView::OnMultiplePlanes() {
  // Mirrors the check box into the flag that the other methods read. It must be current before
  // UpdateApplyState, which then requires an offset text.
  m_multiplePlanes = m_multiple->isChecked() ? 1 : 0;
  m_offsetCaption->setEnabled(m_multiplePlanes != 0);
  m_offset->setEnabled(m_multiplePlanes != 0);
  m_offsetUnit->setEnabled(m_multiplePlanes != 0);
  UpdateApplyState();
}

// Asking to show is not enough: the kind must be a section kind, multiple planes must be on, and
// Apply must be disabled, meaning that the inputs have not changed since they were applied.
void vdCriticalPanelFormView::ShowPlaneNavigation(bool show) {
  const bool visible = IsSectionKind() && show && m_multiplePlanes && !m_apply->isEnabled();
  for (QWidget* w : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next),
                     static_cast<QWidget*>(m_planeCaption), static_cast<QWidget*>(m_planeNumber)})
    w->setVisible(visible);
}

void vdCriticalPanelFormView::MovePlane(int direction) {
  (void)direction;
  ClearRegions();
  // The section-plane panel that moves the plane comes with the section analyses.
  vdMessageBox(
      QStringLiteral("Moving the section plane needs the section analysis' plane panel, "
                     "which this build does not have yet."));
}

// setChecked does not emit clicked, so OnMultiplePlanes does not run and the flag and the offset
// controls are set here by hand.
void vdCriticalPanelFormView::ResetMultiplePlanes() {
  m_multiplePlanes = 0;
  m_multiple->setChecked(false);
  m_offsetCaption->setEnabled(false);
  m_offset->setEnabled(false);
  m_offsetUnit->setEnabled(false);
  ShowPlaneNavigation(false);
  m_plane = 0;
  m_planeNumber->setText(QStringLiteral("0"));
}

// ---- visibility and reset -------------------------------------------------------------------

void vdCriticalPanelFormView::ApplyModelVisibility() {
  // The slider's 0 to 100 becomes 0.0 to 1.0, so 35 gives 0.35. Regions, model and view get the
  // same value before a single redraw.
  if (!m_host || !m_host->IsToolRunning()) return;
  const float t = static_cast<float>(m_visibility->value()) / 100.0f;
  if (vdICriticalRegionList* list = m_host->GetRegionList()) list->SetAlpha(t);
  m_host->SetModelTransparency(t);
  if (pmMetaView* view = m_host->GetActiveToolView()) view->SetTransparency(t);
  m_host->Redraw3DView();
}

void vdCriticalPanelFormView::ResetModelVisibility() {
  // With signals blocked, setValue does not trigger the slider's handler; the tooltip is set and
  // the visibility applied once, explicitly.
  const QSignalBlocker block(m_visibility);
  m_visibility->setRange(0, 100);
  m_visibility->setTickInterval(100);
  m_visibility->setValue(100);
  m_visibility->setToolTip(QStringLiteral("100%"));
  ApplyModelVisibility();
}

// Returns the inputs to Less Than with empty cut-offs and size 0. The second field and the plane
// flag are reset before UpdateApplyState reads them; as the first cut-off is empty, Apply ends up
// disabled.
void vdCriticalPanelFormView::ResetControls() {
  ShowThicknessLimits();
  ClearRegions();
  m_range->setCurrentIndex(kLessThan);
  m_filter->setCurrentIndex(0);
  m_list->SetStatusFilter(m_filter->currentText());
  m_first->clear();
  m_second->clear();
  m_area->setText(QStringLiteral("0"));
  m_count->clear();
  ResetMultiplePlanes();
  m_second->setEnabled(false);
  UpdateApplyState();
}

void vdCriticalPanelFormView::OnReset() {
  vdICriticalRegionList* list = m_host ? m_host->GetRegionList() : nullptr;
  // Confirmation is asked only when there are regions to lose; declining leaves everything as it
  // is.
  if (list && list->GetCount() > 0) {
    if (!vdShowWarningsDlg::Confirm(vdLoadString(165), QStringLiteral("CriticalReset"), this)) return;
  }
  ResetPanel();
  ResetModelVisibility();
  if (m_host) m_host->Redraw3DView();
}

void vdCriticalPanelFormView::OnInitialUpdate() {
  ResetControls();
  ResetModelVisibility();
}

bool vdCriticalPanelFormView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The list control gets the key first. Enter then acts as Apply, but only while the button is
    // enabled; otherwise the key goes on to the base class. Focus stays in the size field if Enter
    // came from there and goes to the first cut-off in the other cases.
    if (m_list->HandleEditKeys(key)) return true;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_apply->isEnabled()) {
      (watched == m_area ? m_area : m_first)->setFocus();
      OnApply();
      return true;
    }
  }
  return vdColorFormView::eventFilter(watched, event);
}
