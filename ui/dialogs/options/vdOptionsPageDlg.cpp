/*
 * Builds the five option tabs in code and moves their values both ways between the controls and
 * one shared vdOptionsSheet, reached through m_apply. When a page is initialised,
 * DoDataExchange(false) fills its controls by way of RefreshControls. On the way back
 * DoDataExchange(true) has to run before OnApply, because OnApply hands on what the sheet holds.
 * The colour band page differs: its limits, interval count and colours stay in the controls until
 * OnApply has checked them. User commands set the page's modified mark, while filling the controls
 * from code leaves it alone.
 */
#include "dialogs/options/vdOptionsPageDlg.h"

#include "common/vdUtils.h"
#include "controls/vdButton.h"
#include "controls/vdColorBandStaticCtrl.h"
#include "controls/vdControlId.h"
#include "controls/vdLabel.h"
#include "controls/vdToolTipCtrl.h"
#include "settings/vdOptionsSheet.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
using Page = vdOptionsApply::Page;

QColor ToQColor(vdColorRef c) { return QColor(vdColorRefRed(c), vdColorRefGreen(c), vdColorRefBlue(c)); }

// A spin box beside its buddy edit: it writes its position into the edit as an integer.
QSpinBox* MakeSpin(QWidget* parent, int id, QLineEdit* buddy, int lo, int hi) {
  // The link runs one way, from the arrows to the edit. Since the edit can be written without the
  // spin box, the pages read the number from the edit's text and not from here.
  auto* spin = new QSpinBox(parent);
  vdSetControlId(spin, id);
  spin->setRange(lo, hi);
  spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  spin->setFixedWidth(18);
  // Only the arrows show: the buddy edit shows the number.
  if (QLineEdit* own = spin->findChild<QLineEdit*>()) own->setVisible(false);
  // The buddy is also the context object of the connection, so Qt drops the connection when the
  // edit is destroyed and the captured pointer is not used after that.
  QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), buddy,
                   [buddy](int v) { buddy->setText(QString::number(v)); });
  return spin;
}
}  // namespace

// ---- base -----------------------------------------------------------------------------------

vdOptionsPageDlg::vdOptionsPageDlg(int templateId, const QString& caption, vdOptionsApply& apply,
                                   QWidget* parent)
    : vdDialog(templateId, parent), m_apply(apply), m_caption(caption) {
  // Qt::Widget takes away the window flags of a dialog, so a page with a parent is laid out inside
  // it instead of opening as a window of its own.
  setWindowFlags(Qt::Widget);
  setWindowTitle(caption);
}

vdOptionsPageDlg::~vdOptionsPageDlg() = default;

vdOptionsSheet& vdOptionsPageDlg::Sheet() { return m_apply.Sheet(); }

// Uses clicked and not toggled: setChecked() emits toggled but not clicked, so RefreshControls can
// set boxes without marking the page. The click alone sets the mark, whatever the button's own
// handler then does; a cancelled colour dialog still leaves the page modified.
void vdOptionsPageDlg::MarkOnCommand(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, [this] { SetModified(); });
}

// The explicit QButtonGroup is needed because the radio buttons all have the page as parent, and
// Qt would otherwise treat every pair on it as one exclusive set. On the Preferences page,
// choosing "Sphere" would then clear "Diameter". The group ids 0 and 1 are the values kept in the
// sheet; firstId and secondId serve only as control ids.
QButtonGroup* vdOptionsPageDlg::MakeRadioGroup(int firstId, const QString& first, int secondId,
                                               const QString& second) {
  auto* group = new QButtonGroup(this);
  auto* a = AddControl(firstId, new QRadioButton(first, this));
  auto* b = AddControl(secondId, new QRadioButton(second, this));
  group->addButton(a, 0);
  group->addButton(b, 1);
  MarkOnCommand(a);
  MarkOnCommand(b);
  return group;
}

// checkedId() is -1 while no button is checked; that becomes 0, the first choice, so the sheet
// does not receive a negative index.
int vdOptionsPageDlg::RadioIndex(const QButtonGroup* group) { return std::max(0, group->checkedId()); }

// Any index other than 0 selects the second button, so a stored 2 or -1 still leaves one button of
// the pair checked.
void vdOptionsPageDlg::SetRadioIndex(QButtonGroup* group, int index) {
  if (QAbstractButton* b = group->button(index == 0 ? 0 : 1)) b->setChecked(true);
}

// ---- Preferences ----------------------------------------------------------------------------

vdPreferencesPageDlg::vdPreferencesPageDlg(vdOptionsApply& apply, std::function<void(const QString&)> showHelp,
                                           QWidget* parent)
    : vdOptionsPageDlg(kTemplateId, QStringLiteral("Preferences"), apply, parent), m_showHelp(std::move(showHelp)) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Method"), this), 0, 0);
  m_method = MakeRadioGroup(1138, QStringLiteral("Ray"), 1139, QStringLiteral("Sphere"));
  grid->addWidget(m_method->button(0), 0, 1);
  grid->addWidget(m_method->button(1), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Thickness"), this), 1, 0);
  m_display = MakeRadioGroup(1292, QStringLiteral("Diameter"), 1293, QStringLiteral("Contact Distance"));
  grid->addWidget(m_display->button(0), 1, 1);
  grid->addWidget(m_display->button(1), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Probe"), this), 2, 0);
  m_probe = MakeRadioGroup(1135, QStringLiteral("Mouse Hover"), 1136, QStringLiteral("Point Click"));
  grid->addWidget(m_probe->button(0), 2, 1);
  grid->addWidget(m_probe->button(1), 2, 2);
  m_intelligent = AddControl(1369, new QCheckBox(QStringLiteral("Intelligent Mode"), this));
  MarkOnCommand(m_intelligent);
  m_bitmap = AddControl(1377, new vdLabel(this));
  grid->addWidget(m_intelligent, 3, 1);
  grid->addWidget(m_bitmap, 3, 2);
  grid->setRowStretch(4, 1);
  // The help callback may be empty. Calling an empty std::function throws std::bad_function_call,
  // hence the test; the click then does nothing.
  connect(m_bitmap, &vdLabel::clicked, this, [this] {
    if (m_showHelp) m_showHelp(QStringLiteral("Default_Settings.htm"));
  });
}

// Defined here and not in the header because m_toolTip is a unique_ptr to a class that the header
// only declares; destroying it needs the complete type.
vdPreferencesPageDlg::~vdPreferencesPageDlg() = default;

bool vdPreferencesPageDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  // The Intelligent Mode stays hidden; its value stays 1.
  m_intelligent->hide();
  m_bitmap->hide();
  m_toolTip = std::make_unique<vdToolTipCtrl>(this);
  // The tool is registered with an empty text; event() supplies the real one from the string
  // table.
  m_toolTip->AddTool(1369, QString());
  m_bitmap->SetHandCursor(true);
  DoDataExchange(false);
  return true;
}

bool vdPreferencesPageDlg::event(QEvent* e) {
  // Events can reach the page before OnInitDialog has created the tooltip, so the pointer is null
  // for a while. The event goes on to the base class in either case; the tooltip only looks at it.
  if (m_toolTip) {
    m_toolTip->RelayEvent(e);
    m_toolTip->UpdateTipText(e, 1369, vdLoadString(62023));
  }
  return vdOptionsPageDlg::event(e);
}

// Saving cannot fail on this page, as each value comes from a button state and there is no text to
// parse.
bool vdPreferencesPageDlg::DoDataExchange(bool save) {
  vdPreferencesPage& p = Sheet().m_preferencesPage;
  if (save) {
    p.m_method = RadioIndex(m_method);
    p.m_thicknessDisplay = RadioIndex(m_display);
    p.m_probeMode = RadioIndex(m_probe);
    // The hidden box still carries its value: RefreshControls sets it from the sheet and this line
    // reads it back. A save before the first refresh would store the state the box was built with.
    p.m_intelligentMode = m_intelligent->isChecked() ? 1 : 0;
  } else {
    RefreshControls();
  }
  return true;
}

void vdPreferencesPageDlg::RefreshControls() {
  // Does nothing until the dialog is initialised. A refresh asked for earlier is not lost, since
  // OnInitDialog reads the sheet again.
  if (!IsInitialized()) return;
  const vdPreferencesPage& p = Sheet().m_preferencesPage;
  SetRadioIndex(m_method, p.m_method);
  SetRadioIndex(m_display, p.m_thicknessDisplay);
  SetRadioIndex(m_probe, p.m_probeMode);
  m_intelligent->setChecked(p.m_intelligentMode != 0);
}

bool vdPreferencesPageDlg::OnApply() { return vdOptionsApply::Accepted(m_apply.Apply(Page::Preferences)); }

// ---- Critical Thickness ---------------------------------------------------------------------

vdCriticalThicknessPageDlg::vdCriticalThicknessPageDlg(vdOptionsApply& apply, QWidget* parent)
    : vdOptionsPageDlg(kTemplateId, QStringLiteral("Critical Thickness"), apply, parent) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Options"), this), 0, 0);
  m_animation = AddControl(1247, new QCheckBox(QStringLiteral("Use Animation"), this));
  MarkOnCommand(m_animation);
  grid->addWidget(m_animation, 1, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Define Critical Region View"), this), 2, 0, 1, 3);
  m_regionView = MakeRadioGroup(1328, QStringLiteral("View Region"), 1329, QStringLiteral("View Clipped Section"));
  grid->addWidget(m_regionView->button(0), 3, 0);
  grid->addWidget(m_regionView->button(1), 3, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("View At Angle"), this), 4, 0);
  m_angle = AddControl(1331, new QLineEdit(this));
  grid->addWidget(m_angle, 4, 1);
  // The range limits only the arrows. Text typed into the edit bypasses it, which is why the angle
  // is checked again through CheckViewAngle.
  m_spin = MakeSpin(this, 1330, m_angle, 0, 45);
  grid->addWidget(m_spin, 4, 2);
  grid->addWidget(new QLabel(QStringLiteral("deg"), this), 4, 3);
  grid->setRowStretch(5, 1);
  // textEdited is emitted for typing but not for setText(), so RefreshControls can write the angle
  // without marking the page.
  connect(m_angle, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

bool vdCriticalThicknessPageDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  DoDataExchange(false);
  m_apply.NoteRegionView();
  return true;
}

// Saving is all or nothing: the angle is parsed first, and when it is refused the function returns
// before the animation and region view are written, so the sheet keeps its earlier values for all
// three.
bool vdCriticalThicknessPageDlg::DoDataExchange(bool save) {
  vdCriticalThicknessPage& c = Sheet().m_criticalThicknessPage;
  if (!save) {
    RefreshControls();
    return true;
  }
  double angle = 0.0;
  // Only result 161 stops the exchange. Any other non-zero result lets the values through here and
  // is reported by Validate.
  if (vdOptionsRules::CheckViewAngle(m_angle->text(), &angle) == 161) {
    // The exchange of a double refuses a text that is no number.
    vdMessageBoxId(161, vdMB_OK | vdMB_ICONWARNING);
    m_angle->setFocus();
    return false;
  }
  c.m_animation = m_animation->isChecked() ? 1 : 0;
  c.m_regionView = RadioIndex(m_regionView);
  c.m_viewAngle = angle;
  return true;
}

// Stricter than the exchange: every non-zero result fails, and that result is itself the id of the
// message to show. It checks the text in the edit and not the value in the sheet, so it judges
// what the user currently sees.
bool vdCriticalThicknessPageDlg::Validate() {
  const unsigned id = vdOptionsRules::CheckViewAngle(m_angle->text());
  if (id == 0) return true;
  vdMessageBoxId(id, vdMB_OK | vdMB_ICONWARNING);
  m_angle->setFocus();
  return false;
}

void vdCriticalThicknessPageDlg::RefreshControls() {
  if (!IsInitialized()) return;
  const vdCriticalThicknessPage& c = Sheet().m_criticalThicknessPage;
  m_animation->setChecked(c.m_animation != 0);
  SetRadioIndex(m_regionView, c.m_regionView);
  // With the signal blocked, the spin box does not write the edit; the setText below does. That
  // explicit write is needed anyway, because setValue() emits nothing when the value stays the
  // same: with a stored angle of 0 the new spin box is already at 0 and the edit would stay empty.
  const QSignalBlocker block(m_spin);
  m_spin->setValue(static_cast<int>(c.m_viewAngle));
  m_angle->setText(QString::number(static_cast<int>(c.m_viewAngle)));
}

bool vdCriticalThicknessPageDlg::OnApply() {
  // An unchanged page counts as success and skips both the check and the apply. The comparison is
  // made on the sheet, so edits still waiting in the controls do not count as changes here.
  if (!vdOptionsApply::IsPageChanged(Sheet(), Page::CriticalThickness)) return true;
  if (!Validate()) return false;
  return vdOptionsApply::Accepted(m_apply.Apply(Page::CriticalThickness));
}

// ---- Display --------------------------------------------------------------------------------

vdDisplayPageDlg::vdDisplayPageDlg(vdOptionsApply& apply, QWidget* parent)
    : vdOptionsPageDlg(kTemplateId, QStringLiteral("Display"), apply, parent) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Visualization"), this), 0, 0, 1, 3);
  m_custom = AddControl(1260, new QCheckBox(QStringLiteral("Custom Background Color"), this));
  MarkOnCommand(m_custom);
  m_color = AddControl(1019, new vdButton(this));
  MarkOnCommand(m_color);
  grid->addWidget(m_custom, 1, 0, 1, 2);
  grid->addWidget(m_color, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Parameters"), this), 2, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Decimal Places"), this), 3, 0);
  m_places = AddControl(1259, new QLineEdit(this));
  // Read-only, so its text comes only from the spin box or from RefreshControls.
  m_places->setReadOnly(true);
  grid->addWidget(m_places, 3, 1);
  m_spin = MakeSpin(this, 1258, m_places, 0, vdDisplayPage::kMaxDecimalPlaces);
  grid->addWidget(m_spin, 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("General"), this), 4, 0, 1, 3);
  m_origin = AddControl(1070, new QCheckBox(QStringLiteral("Display Origin"), this));
  MarkOnCommand(m_origin);
  grid->addWidget(m_origin, 5, 0, 1, 2);
  auto* warnings = AddControl(1298, new QPushButton(QStringLiteral("Show All Warnings"), this));
  MarkOnCommand(warnings);
  grid->addWidget(warnings, 6, 0, 1, 2);
  grid->setRowStretch(7, 1);
  // The spin box needs its own connection for the mark: it changes the edit through setText(),
  // which emits no textEdited.
  connect(m_spin, qOverload<int>(&QSpinBox::valueChanged), this, [this] { SetModified(); });
  connect(m_custom, &QCheckBox::clicked, this, [this] { OnCustomColorClicked(); });
  connect(m_color, &QPushButton::clicked, this, [this] { OnColorButton(); });
  connect(warnings, &QPushButton::clicked, this, [this] { OnShowAllWarnings(); });
}

// Out of line for the same reason as in the Preferences page: m_toolTip points to a type that is
// incomplete in the header.
vdDisplayPageDlg::~vdDisplayPageDlg() = default;

bool vdDisplayPageDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  m_toolTip = std::make_unique<vdToolTipCtrl>(this);
  m_toolTip->AddTool(1298, QString());
  DoDataExchange(false);
  return true;
}

bool vdDisplayPageDlg::event(QEvent* e) {
  if (m_toolTip) {
    m_toolTip->RelayEvent(e);
    m_toolTip->UpdateTipText(e, 1298, vdLoadString(143));
  }
  return vdOptionsPageDlg::event(e);
}

// The background colour is missing from the save branch because OnColorButton has already written
// it to the sheet.
bool vdDisplayPageDlg::DoDataExchange(bool save) {
  vdDisplayPage& d = Sheet().m_displayPage;
  if (!save) {
    RefreshControls();
    return true;
  }
  d.m_displayOrigin = m_origin->isChecked() ? 1 : 0;
  d.m_backgroundColorStatus = m_custom->isChecked() ? 1 : 0;
  // toInt() gives 0 for a text that is no number, and the clamp keeps the result between 0 and
  // kMaxDecimalPlaces. An empty edit therefore stores 0 places.
  d.m_decimalPlaces = std::clamp(m_places->text().toInt(), 0, vdDisplayPage::kMaxDecimalPlaces);
  return true;
}

void vdDisplayPageDlg::RefreshControls() {
  if (!IsInitialized()) return;
  const vdDisplayPage& d = Sheet().m_displayPage;
  m_custom->setChecked(d.m_backgroundColorStatus != 0);
  m_color->setEnabled(d.m_backgroundColorStatus != 0);
  {
    // Without the blocker, setValue() would run the valueChanged connection made in the
    // constructor and mark the page modified merely for showing its values. The blocker also
    // silences the write into the edit, so the text is set separately below. Its scope ends with
    // the braces, after which the arrows work as usual.
    const QSignalBlocker block(m_spin);
    m_spin->setValue(d.m_decimalPlaces);
  }
  m_places->setText(QString::number(d.m_decimalPlaces));
  m_origin->setChecked(d.m_displayOrigin != 0);
  m_color->SetColor(ToQColor(d.m_backgroundColor));
}

// Follows the box itself and not m_backgroundColorStatus, which does not change until the next
// DoDataExchange(true).
void vdDisplayPageDlg::OnCustomColorClicked() { m_color->setEnabled(m_custom->isChecked()); }

// Writes the chosen colour straight into the sheet, without waiting for an exchange. If the colour
// dialog returns false, both the sheet and the button keep the old colour.
void vdDisplayPageDlg::OnColorButton() {
  vdDisplayPage& d = Sheet().m_displayPage;
  uint32_t chosen = d.m_backgroundColor;
  if (!vdRunColorDialog(d.m_backgroundColor, &chosen)) return;
  d.m_backgroundColor = chosen;
  m_color->SetColor(ToQColor(chosen));
}

// Takes effect at once and does not wait for OnApply. Nothing about it is kept in the sheet, so a
// later refresh or exchange cannot bring the deleted settings back.
void vdDisplayPageDlg::OnShowAllWarnings() {
  // Every warning whose "Do not show again" was ticked shows again.
  vdRegDeleteTree(vdHKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Halvorn Software\\Vandrel"),
                  QStringLiteral("Warnings"));
}

bool vdDisplayPageDlg::OnApply() { return vdOptionsApply::Accepted(m_apply.Apply(Page::Display)); }

// ---- PLM Tracking ---------------------------------------------------------------------------

vdPLMTrackingPageDlg::vdPLMTrackingPageDlg(vdOptionsApply& apply, QWidget* parent)
    : vdOptionsPageDlg(kTemplateId, QStringLiteral("PLM Tracking"), apply, parent) {
  auto* box = new QVBoxLayout(this);
  m_state = MakeRadioGroup(1386, QStringLiteral("Enable"), 1387, QStringLiteral("Disable"));
  box->addWidget(m_state->button(0));
  box->addWidget(m_state->button(1));
  m_user = AddControl(1388, new QCheckBox(QStringLiteral("VD Analysis Done By"), this));
  m_date = AddControl(1389, new QCheckBox(QStringLiteral("VD Analysis Date and Time"), this));
  MarkOnCommand(m_user);
  MarkOnCommand(m_date);
  box->addWidget(m_user);
  box->addWidget(m_date);
  box->addWidget(new QLabel(QStringLiteral("Note: PLM Tracking functionality will make Vandrel parameter entry "
                                           "only after \n successful import in Creo Parametric"),
                            this));
  box->addStretch(1);
  connect(m_state->button(0), &QAbstractButton::clicked, this, [this] { OnEnable(); });
  connect(m_state->button(1), &QAbstractButton::clicked, this, [this] { OnDisable(); });
}

bool vdPLMTrackingPageDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  DoDataExchange(false);
  return true;
}

bool vdPLMTrackingPageDlg::DoDataExchange(bool save) {
  vdPLMTrackingPage& p = Sheet().m_plmTrackingPage;
  if (!save) {
    RefreshControls();
    return true;
  }
  // Stores 0 for "Enable" and 1 for "Disable", the group ids given by MakeRadioGroup. With
  // "Disable" chosen both boxes have been cleared, so the next two lines store 0 for them.
  p.m_trackingState = RadioIndex(m_state);
  p.m_logUserInfo = m_user->isChecked() ? 1 : 0;
  p.m_logDateTime = m_date->isChecked() ? 1 : 0;
  return true;
}

void vdPLMTrackingPageDlg::RefreshControls() {
  if (!IsInitialized()) return;
  const vdPLMTrackingPage& p = Sheet().m_plmTrackingPage;
  SetRadioIndex(m_state, p.m_trackingState);
  // While tracking is off the boxes appear cleared and greyed whatever the sheet holds for them,
  // the same picture that OnDisable produces. The stored values are not changed by this, only by
  // the next save.
  const bool on = p.IsTrackingEnabled();
  m_user->setEnabled(on);
  m_date->setEnabled(on);
  m_user->setChecked(on && p.m_logUserInfo != 0);
  m_date->setChecked(on && p.m_logDateTime != 0);
}

// Brings the ticks back from the sheet, so "Disable" followed by "Enable" restores them as long as
// no save came between. With user 1 and date 0 stored, the user box is ticked again and the date
// box is not. After a save in the disabled state both are stored as 0, and "Enable" leaves both
// boxes clear.
void vdPLMTrackingPageDlg::OnEnable() {
  if (!m_state->button(0)->isChecked()) return;
  const vdPLMTrackingPage& p = Sheet().m_plmTrackingPage;
  m_user->setChecked(p.m_logUserInfo != 0);
  m_date->setChecked(p.m_logDateTime != 0);
  m_user->setEnabled(true);
  m_date->setEnabled(true);
}

// Clears only the controls. The sheet keeps the old ticks until the next DoDataExchange(true), and
// OnEnable relies on that.
void vdPLMTrackingPageDlg::OnDisable() {
  if (!m_state->button(1)->isChecked()) return;
  m_user->setChecked(false);
  m_date->setChecked(false);
  m_user->setEnabled(false);
  m_date->setEnabled(false);
}

bool vdPLMTrackingPageDlg::OnApply() { return vdOptionsApply::Accepted(m_apply.Apply(Page::PLMTracking)); }

// ---- Color Band -----------------------------------------------------------------------------

vdColorBandPageDlg::vdColorBandPageDlg(vdOptionsApply& apply, QWidget* parent)
    : vdOptionsPageDlg(kTemplateId, QStringLiteral("Color Band"), apply, parent) {
  // The order is significant: index i selects the label here, the three control ids in the header
  // and the preset entries in the sheet, so a new or moved row has to change in all of them
  // together.
  static const char* const kLabels[vdOptionsRules::kPresetRows] = {
      "Thickness Checker - Ray Method", "Thickness Checker - Sphere Method", "2D Thickness at Section - Ray Method",
      "2D Thickness at Section - Sphere Method", "3D Thickness at Section"};
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Pre-defined"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Min Value"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Max Value"), this), 0, 3);
  // Grid row 0 holds the headings, so preset i sits in row i + 1 and the five presets fill rows 1
  // to 5. The intervals in row 6, the buttons in row 7 and the band's span of seven rows are fixed
  // numbers that have to move if a preset is added.
  for (int i = 0; i < vdOptionsRules::kPresetRows; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(kLabels[i]), this), i + 1, 0);
    m_status[i] = AddControl(kStatusIds[i], new QCheckBox(this));
    m_min[i] = AddControl(kMinIds[i], new QLineEdit(this));
    m_max[i] = AddControl(kMaxIds[i], new QLineEdit(this));
    MarkOnCommand(m_status[i]);
    // Runs on clicks only; RefreshControls sets the boxes from code and therefore calls EnableRows
    // itself.
    connect(m_status[i], &QCheckBox::clicked, this, [this] { EnableRows(); });
    connect(m_min[i], &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_max[i], &QLineEdit::textEdited, this, [this] { SetModified(); });
    grid->addWidget(m_status[i], i + 1, 1);
    grid->addWidget(m_min[i], i + 1, 2);
    grid->addWidget(m_max[i], i + 1, 3);
  }
  grid->addWidget(new QLabel(QStringLiteral("Intervals:"), this), 6, 0);
  m_intervals = AddControl(1316, new QComboBox(this));
  for (int n = vdColorBandPage::kMinIntervals; n <= vdColorBandPage::kMaxIntervals; ++n)
    m_intervals->addItem(QString::number(n));
  grid->addWidget(m_intervals, 6, 1);
  m_band = AddControl(1318, new vdColorBandStaticCtrl(this));
  m_band->Initialize(1, vdColorBandPage::kDefaultIntervals);
  m_band->SetEditable(true);
  m_band->setMinimumSize(40, 160);
  // The filter lets the page see the mouse press before the band does; eventFilter below handles
  // it.
  m_band->installEventFilter(this);
  grid->addWidget(m_band, 1, 4, 7, 1);
  auto* restore = AddControl(1333, new QPushButton(QStringLiteral("Restore Defaults..."), this));
  auto* flip = AddControl(1382, new QPushButton(QStringLiteral("Flip Color"), this));
  MarkOnCommand(restore);
  MarkOnCommand(flip);
  grid->addWidget(restore, 7, 0);
  grid->addWidget(flip, 7, 1);
  // activated is emitted when the user picks an entry, not when setCurrentIndex() is called, so
  // RefreshControls does not come back through OnIntervals.
  connect(m_intervals, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnIntervals(i); });
  connect(flip, &QPushButton::clicked, this, [this] { OnFlipColor(); });
  connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
}

bool vdColorBandPageDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  DoDataExchange(false);
  return true;
}

bool vdColorBandPageDlg::eventFilter(QObject* watched, QEvent* e) {
  // A left press on the band edits the colour of the interval under it; the control itself takes
  // no part in it, so one click opens one dialog.
  if (watched == m_band && e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton) {
      SetModified();
      // The position is relative to the band, the widget the event was sent to, so y can be passed
      // on without mapping. Returning true afterwards ends the event here.
      m_band->EditColorAt(static_cast<int>(me->position().y()));
      return true;
    }
  }
  return vdOptionsPageDlg::eventFilter(watched, e);
}

// Saves the five ticks only. Limits, interval count and colours are left to TakeControlValues, so
// a text that fails the preset check does not get into the sheet through an ordinary exchange.
bool vdColorBandPageDlg::DoDataExchange(bool save) {
  vdColorBandPage& c = Sheet().m_colorBandPage;
  if (!save) {
    RefreshControls();
    return true;
  }
  for (int i = 0; i < vdOptionsRules::kPresetRows; ++i) c.m_presetStatus[i] = m_status[i]->isChecked() ? 1 : 0;
  return true;
}

void vdColorBandPageDlg::EnableRows() {
  for (int i = 0; i < vdOptionsRules::kPresetRows; ++i) {
    m_min[i]->setEnabled(m_status[i]->isChecked());
    m_max[i]->setEnabled(m_status[i]->isChecked());
  }
}

void vdColorBandPageDlg::RefreshControls() {
  if (!IsInitialized()) return;
  const vdColorBandPage& c = Sheet().m_colorBandPage;
  // The list index is the count minus one, which relies on the list starting at 1: a count of 3
  // selects index 2. If kMinIntervals changes, this line has to follow.
  m_intervals->setCurrentIndex(c.m_intervalCount - 1);
  m_band->SetIntervalCount(c.m_intervalCount);
  m_band->SetColors(c.m_colors);
  m_band->update();
  for (int i = 0; i < vdOptionsRules::kPresetRows; ++i) {
    m_status[i]->setChecked(c.m_presetStatus[i] != 0);
    // -1 marks a limit that is not set and is shown as an empty edit instead of a number.
    m_min[i]->setText(c.m_presetMin[i] == -1 ? QString() : vdFormatFixed(c.m_presetMin[i], 5, 4));
    m_max[i]->setText(c.m_presetMax[i] == -1 ? QString() : vdFormatFixed(c.m_presetMax[i], 5, 4));
  }
  EnableRows();
}

// Changes only the band on screen; the sheet gets the new count in TakeControlValues. Converting
// the entry's text, not its index, keeps this independent of the number the list starts with.
void vdColorBandPageDlg::OnIntervals(int index) {
  m_band->SetIntervalCount(m_intervals->itemText(index).toInt());
  m_band->update();
}

// Works on the band's current colours and not on those in the sheet, so colours edited since the
// last apply are flipped too. Red, green, blue becomes blue, green, red, and a second flip
// restores the order. The sheet is unchanged until OnApply.
void vdColorBandPageDlg::OnFlipColor() {
  std::vector<vdColorRef> colors;
  m_band->GetColors(&colors);
  std::reverse(colors.begin(), colors.end());
  m_band->SetColors(colors);
  update();
  m_band->update();
}

// Asks nothing and resets the page's values in the sheet immediately, before any apply. The sheet
// has to be reset before RefreshControls runs, since that copies it into the controls.
void vdColorBandPageDlg::RestoreDefaults() {
  Sheet().m_colorBandPage.RestoreDefaults();
  m_band->Initialize(1, vdColorBandPage::kDefaultIntervals);
  RefreshControls();
}

void vdColorBandPageDlg::OnRestoreDefaults() {
  if (vdMessageBoxId(163, vdMB_YESNO | vdMB_ICONWARNING) != vdIDYES) return;
  RestoreDefaults();
}

// Gathers ticks and texts directly from the controls, so it can run before anything is saved. On a
// failure, the result names the message, the row and the column, and the focus goes to that edit:
// Field::Max picks the maximum, anything else the minimum.
bool vdColorBandPageDlg::ValidatePresets() {
  std::array<vdOptionsRules::PresetRowTexts, vdOptionsRules::kPresetRows> rows;
  for (int i = 0; i < vdOptionsRules::kPresetRows; ++i)
    rows[i] = {m_status[i]->isChecked(), m_min[i]->text(), m_max[i]->text()};
  const vdOptionsRules::Failure f = vdOptionsRules::CheckPresets(rows);
  if (f.Passed()) return true;
  vdMessageBoxId(f.stringId, vdMB_OK | vdMB_ICONWARNING);
  (f.field == vdOptionsRules::Field::Max ? m_max : m_min)[f.row]->setFocus();
  return false;
}

// Meant to run only after ValidatePresets has passed, because it has no way to report a text it
// cannot use.
void vdColorBandPageDlg::TakeControlValues() {
  vdColorBandPage& c = Sheet().m_colorBandPage;
  for (int i = 0; i < vdOptionsRules::kPresetRows; ++i) {
    c.m_presetMin[i] = vdOptionsRules::TakeLimit(m_min[i]->text());
    c.m_presetMax[i] = vdOptionsRules::TakeLimit(m_max[i]->text());
  }
  // The clamp also covers a list without a selection: its text is empty, toInt() gives 0, and the
  // count becomes at least kMinIntervals.
  c.m_intervalCount = std::clamp(m_intervals->currentText().toInt(), vdColorBandPage::kMinIntervals,
                                 vdColorBandPage::kMaxIntervals);
  // The colours are rebuilt from the band so that the list has exactly m_intervalCount entries.
  // Appending without the clear would leave the old colours in front of the new ones.
  c.m_colors.clear();
  for (int i = 0; i < c.m_intervalCount; ++i) {
    double rgb[3] = {0, 0, 0};
    m_band->GetIntervalColor(i, rgb);
    c.m_colors.push_back(vdMakeColorRef(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2])));
  }
}

// The order matters: a failed check returns before TakeControlValues, so the limits, count and
// colours in the sheet stay as they were. The ticks are not taken here and must already have been
// saved by DoDataExchange(true).
bool vdColorBandPageDlg::OnApply() {
  if (!ValidatePresets()) return false;
  TakeControlValues();
  return vdOptionsApply::Accepted(m_apply.Apply(Page::ColorBand));
}
