/*
 * Asks for the thickness method, the kind of sphere result and an optional edge threshold before a
 * calculation. The constructor takes its starting values from the options sheet, and DoModalFor
 * sets the analysis name, lets Open load the members into the controls and runs the dialog.
 * OnCalculate goes the other way: it checks the threshold, saves the edge setting in the registry
 * and copies the controls back into the members. UpdateEnabling must follow each change of the
 * method or the edge box, since it derives the enabled state from both.
 */
#include "dialogs/vdSelectMethodDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/vdUtils.h"
#include "controls/vdToolTipCtrl.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"

vdSelectMethodDlg::vdSelectMethodDlg(QWidget* parent) : vdDialog(kTemplateId, parent) {
  CTarvixApp* app = vdGetApp();
  // Without an app or options sheet the members keep their initial values. Any thickness display
  // other than 1 means diameter.
  if (vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr) {
    m_method = sheet->m_preferencesPage.GetMethod();
    m_contactDistance = sheet->m_preferencesPage.GetThicknessDisplay() == 1 ? 1 : 0;
  }
  BuildControls();
}

vdSelectMethodDlg::~vdSelectMethodDlg() = default;

QString vdSelectMethodDlg::RegistryKey() { return vdRegistry::ProgramKey(); }

void vdSelectMethodDlg::BuildControls() {
  setFixedSize(Dlu(0, 0, 199, 154).size());
  auto* select = new QGroupBox(QStringLiteral("Select"), this);
  select->setGeometry(Dlu(7, 7, 185, 123));
  m_ray = AddControl(kRayId, new QRadioButton(QStringLiteral("Ray Method"), this));
  m_ray->setGeometry(Dlu(17, 20, 90, 10));
  m_sphere = AddControl(kSphereId, new QRadioButton(QStringLiteral("Sphere Method"), this));
  m_sphere->setGeometry(Dlu(17, 42, 90, 10));
  m_multiRay = AddControl(kMultiRayId, new QRadioButton(QStringLiteral("Multi-Ray"), this));
  m_multiRay->setGeometry(Dlu(119, 23, 60, 10));
  auto* methods = new QButtonGroup(this);
  // The method constants serve as button ids. idClicked comes from clicks only, so setChecked in
  // Open does not run OnMethodClicked.
  methods->addButton(m_ray, kRay);
  methods->addButton(m_sphere, kSphere);
  methods->addButton(m_multiRay, kMultiRay);
  connect(methods, &QButtonGroup::idClicked, this, &vdSelectMethodDlg::OnMethodClicked);

  m_sphereResult = AddControl(kSphereResultGroupId, new QGroupBox(this));
  m_sphereResult->setGeometry(Dlu(27, 54, 150, 32));
  // As children of the group box these two are placed relative to it, and Qt's automatic exclusion
  // pairs them apart from the method buttons.
  m_diameter = AddControl(kDiameterId, new QRadioButton(QStringLiteral("Diameter"), m_sphereResult));
  m_diameter->setGeometry(Dlu(8, 6, 60, 10));
  m_contact =
      AddControl(kContactDistanceId, new QRadioButton(QStringLiteral("Contact Distance"), m_sphereResult));
  m_contact->setGeometry(Dlu(8, 18, 90, 10));
  auto enableCalculate = [this] {
    // The button is created further down, hence the check.
    if (m_calculate) m_calculate->setEnabled(true);
  };
  // The signals used for enabling Calculate, clicked and textEdited, fire on user input only.
  // Filling the controls in Open therefore does not enable a button that was meant to start
  // disabled.
  connect(m_diameter, &QRadioButton::clicked, this, enableCalculate);
  connect(m_contact, &QRadioButton::clicked, this, enableCalculate);

  m_edges = AddControl(kIgnoreEdgesId, new QCheckBox(QStringLiteral("Ignore Thickness at Edges"), this));
  m_edges->setGeometry(Dlu(33, 95, 140, 10));
  connect(m_edges, &QCheckBox::clicked, this, [this, enableCalculate] {
    enableCalculate();
    UpdateEnabling();
  });
  m_belowLabel = AddControl(kBelowLabelId, new QLabel(QStringLiteral("Thickness Values Below:"), this));
  m_belowLabel->setGeometry(Dlu(43, 110, 80, 10));
  m_thresholdEdit = AddControl(kThresholdId, new QLineEdit(this));
  m_thresholdEdit->setGeometry(Dlu(124, 108, 36, 13));
  connect(m_thresholdEdit, &QLineEdit::textEdited, this, enableCalculate);
  m_unitLabel = AddControl(kUnitLabelId, new QLabel(this));
  m_unitLabel->setGeometry(Dlu(163, 110, 24, 10));

  m_calculate = AddControl(1, new QPushButton(QStringLiteral("&Calculate"), this));
  m_calculate->setGeometry(Dlu(40, 134, 50, 14));
  m_calculate->setDefault(true);
  auto* cancel = AddControl(2, new QPushButton(QStringLiteral("Cancel"), this));
  cancel->setGeometry(Dlu(109, 134, 50, 14));
  cancel->setAutoDefault(false);
  connect(m_calculate, &QPushButton::clicked, this, &vdSelectMethodDlg::OnCalculate);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int vdSelectMethodDlg::DoModalFor(const QString& analysisName) {
  // The name must be set before Open, which uses it for the window title and, through
  // UpdateEnabling, to decide whether the edge option is offered.
  m_analysisName = analysisName;
  EnsureInitialized();
  Open();
  return DoModal();
}

int vdSelectMethodDlg::GetMethod() const {
  // Translates the internal constant into the number callers get: ray 0, multi-ray 1, sphere 2,
  // clearance 3. An unknown value counts as ray.
  switch (m_method) {
    case kSphere:
      return 2;
    case kMultiRay:
      return 1;
    case kClearance:
      return 3;
    default:
      return 0;
  }
}

// The check is by exact text, so the caller has to pass the same string as the resource holds.
bool vdSelectMethodDlg::IsThicknessChecker() const { return m_analysisName == vdLoadString(61493); }

bool vdSelectMethodDlg::OnInitDialog() { return vdDialog::OnInitDialog(); }

void vdSelectMethodDlg::Open() {
  if (QWidget* p = parentWidget()) move(p->mapToGlobal(QPoint(30, 100)));
  // The hidden button is still checked below if m_method is kMultiRay, so OnCalculate keeps that
  // method unless the user clicks another.
  m_multiRay->hide();
  // The flag holds for one opening and is then set back to true for the next.
  m_calculate->setEnabled(m_openWithOkEnabled);
  m_openWithOkEnabled = true;

  if (m_readRegistry) {
    QString stored;
    if (vdRegReadString(vdHKEY_CURRENT_USER, RegistryKey(), QString::fromLatin1(kRegistryValue), &stored)) {
      // The first character is the edge flag and up to nine characters after it are the threshold:
      // "12.500" means on, with 2.500. Anything not starting with 0 counts as on. If the read
      // fails, the members stay as they are.
      m_ignoreEdges = stored.startsWith(u'0') ? 0 : 1;
      m_threshold = stored.mid(1, 9);
    }
  }
  m_ray->setChecked(m_method == kRay);
  m_sphere->setChecked(m_method == kSphere);
  m_multiRay->setChecked(m_method == kMultiRay);
  m_diameter->setChecked(m_contactDistance == 0);
  m_contact->setChecked(m_contactDistance != 0);
  m_edges->setChecked(m_ignoreEdges != 0);
  // Formatted anew, because the display precision may have changed since the text was stored.
  m_thresholdEdit->setText(vdFormatFixed(vdParseDouble(m_threshold), vdGetDisplayPrecision()));
  // Needed here because setting the buttons from code triggers none of the click handlers.
  UpdateEnabling();

  setWindowTitle(m_analysisName);
  m_toolTips = std::make_unique<vdToolTipCtrl>(this);
  m_toolTips->AddTool(kRayId, vdLoadString(61577));
  m_toolTips->AddTool(kSphereId, vdLoadString(61578));
  m_unitLabel->setText(vdGetModelUnitName());
  SetInitialFocus(m_calculate);
}

bool vdSelectMethodDlg::event(QEvent* e) {
  // The tips exist only between Open and done, but events also arrive outside that time.
  if (m_toolTips) m_toolTips->RelayEvent(e);
  return vdDialog::event(e);
}

void vdSelectMethodDlg::UpdateEnabling() {
  const bool ray = m_ray->isChecked();
  const bool sphere = m_sphere->isChecked();
  // Each level depends on the one before: the edge box needs the sphere method and the thickness
  // checker, and the threshold also needs the box ticked. Disabling does not clear the tick, and
  // OnCalculate stores it as it stands.
  const bool edgeOffered = sphere && IsThicknessChecker();
  m_edges->setEnabled(edgeOffered);
  const bool threshold = edgeOffered && m_edges->isChecked();
  m_belowLabel->setEnabled(threshold);
  m_thresholdEdit->setEnabled(threshold);
  m_unitLabel->setEnabled(threshold);
  m_sphereResult->setEnabled(!ray);
  m_diameter->setEnabled(!ray);
  m_contact->setEnabled(!ray);
}

void vdSelectMethodDlg::OnMethodClicked(int) {
  m_calculate->setEnabled(true);
  UpdateEnabling();
}

void vdSelectMethodDlg::OnCalculate() {
  QString text = m_thresholdEdit->text();
  // The text is checked even when the field is disabled. On failure the dialog stays open and
  // nothing is stored.
  if (!vdNormalizeNumberText(&text, vdGetDisplayPrecision())) {
    vdMessageBox(vdLoadString(61637));
    return;
  }
  m_thresholdEdit->setText(text);
  m_threshold = text;
  // Same layout as Open reads: flag first, then the threshold.
  const QString stored = QString(m_edges->isChecked() ? u'1' : u'0') + text;
  // A failed write only brings up a message; the calculation still goes ahead with the chosen
  // values.
  if (!vdRegWriteString(vdHKEY_CURRENT_USER, stored, RegistryKey(), QString::fromLatin1(kRegistryValue)))
    vdMessageBox(vdLoadString(61638));
  // The method and result kind change only here, so Cancel or a rejected number leaves the
  // previous choice.
  m_method = m_sphere->isChecked() ? kSphere : m_multiRay->isChecked() ? kMultiRay : kRay;
  m_ignoreEdges = m_edges->isChecked() ? 1 : 0;
  m_contactDistance = m_contact->isChecked() ? 1 : 0;
  accept();
}

void vdSelectMethodDlg::done(int result) {
  m_toolTips.reset();  // the tips live only while the window is shown
  vdDialog::done(result);
}
