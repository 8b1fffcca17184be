/*
 * Collects two part files and a minimum deviation for a gap analysis and closes with success only
 * on checked input. The path members hold the chosen files; SetReferencePath and SetComparePath
 * update member and edit together, then enable the accuracy controls and OK to match. The radio
 * buttons refresh their own part. OnOK and OnAlign test in a fixed order, show one message for the
 * first failure and return with the dialog open. GetMinDeviation reads a saved text, not the live
 * edit, so typing alone does not change it.
 */
#include "dialogs/vdOpenGapFilesDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>

#include "common/vdUtils.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {
// String ids for vdMessageBoxId. CheckAccuracy returns them as well, with 0 meaning no error, so
// no id here may be 0.
constexpr unsigned kReferenceMissing = 61568, kSamePaths = 61569, kCompareMissing = 61570;
constexpr unsigned kReferenceEmpty = 61566, kCompareEmpty = 61567;
constexpr unsigned kReferenceNotStl = 61571, kCompareNotStl = 61572;
constexpr unsigned kStepInvalid = 112, kStepNotPositive = 113, kStepTooHigh = 114;
constexpr unsigned kSagInvalid = 115, kSagOutside = 116;
constexpr unsigned kDeviationInvalid = 117, kDeviationTooHigh = 118;
constexpr double kMaxDeviation = 10000.0;

// Looks only at the name, not at the file. The suffix is what follows the last dot, so
// "part.v2.STL" matches "stl".
bool HasSuffix(const QString& path, const char* suffix) {
  return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}
}  // namespace

vdOpenGapFilesDlg::vdOpenGapFilesDlg(QWidget* parent) : vdDialog(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("Gap Analysis"));
  setFixedSize(Dlu(0, 0, 325, 198).size());
  BuildPart(&m_reference, QStringLiteral("Reference Part"), 12, kReferencePathId, kReferenceBrowseId,
            QStringLiteral("&Browse ..."), kReferenceSliderModeId, kReferenceSliderId, kReferenceStepModeId,
            kReferenceStepId, kReferenceSagId);
  BuildPart(&m_compare, QStringLiteral("Compare Part"), 167, kComparePathId, kCompareBrowseId,
            QStringLiteral("B&rowse ..."), kCompareSliderModeId, kCompareSliderId, kCompareStepModeId, kCompareStepId,
            kCompareSagId);

  auto* output = new QGroupBox(QStringLiteral("Output Settings"), this);
  output->setGeometry(Dlu(12, 136, 300, 32));
  auto* label = new QLabel(QStringLiteral("Minimum Deviation"), this);
  label->setGeometry(Dlu(20, 150, 70, 10));
  m_minDeviation = AddControl(kMinDeviationId, new QLineEdit(this));
  m_minDeviation->setGeometry(Dlu(92, 148, 50, 13));
  auto* unit = new QLabel(QStringLiteral("mm"), this);
  unit->setGeometry(Dlu(146, 150, 15, 10));

  m_ok = AddControl(1, new QPushButton(QStringLiteral("&OK"), this));
  m_ok->setGeometry(Dlu(152, 176, 50, 14));
  m_ok->setAutoDefault(false);
  auto* cancel = AddControl(2, new QPushButton(QStringLiteral("&Cancel"), this));
  cancel->setGeometry(Dlu(207, 176, 50, 14));
  cancel->setAutoDefault(false);
  m_alignButton = AddControl(kAlignId, new QPushButton(QStringLiteral("Allign"), this));
  m_alignButton->setGeometry(Dlu(262, 176, 50, 14));
  m_alignButton->setDefault(true);

  connect(m_ok, &QPushButton::clicked, this, &vdOpenGapFilesDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_alignButton, &QPushButton::clicked, this, &vdOpenGapFilesDlg::OnAlign);
  // BuildPart keeps no pointer to the browse buttons, so they are found again by their ids.
  connect(qobject_cast<QPushButton*>(GetDlgItem(kReferenceBrowseId)), &QPushButton::clicked, this,
          &vdOpenGapFilesDlg::OnBrowseReference);
  connect(qobject_cast<QPushButton*>(GetDlgItem(kCompareBrowseId)), &QPushButton::clicked, this,
          &vdOpenGapFilesDlg::OnBrowseCompare);
  // Writes to nearly every control, so it must come after all of them are built.
  OnInitDialog();
}

vdOpenGapFilesDlg::~vdOpenGapFilesDlg() = default;

// Lays out one part's half of the dialog; only x differs between the two. The group is 145 units
// wide, so the one at 12 ends at 157 and the one at 167 leaves a gap of 10.
void vdOpenGapFilesDlg::BuildPart(PartControls* part, const QString& title, int x, int pathId, int browseId,
                                  const QString& browse, int sliderModeId, int sliderId, int stepModeId, int stepId,
                                  int sagId) {
  auto* group = new QGroupBox(title, this);
  group->setGeometry(Dlu(x, 8, 145, 122));
  part->path = AddControl(pathId, new QLineEdit(this));
  // Read-only, so that the edit cannot drift away from the path member; both change together in
  // the setters.
  part->path->setReadOnly(true);
  part->path->setGeometry(Dlu(x + 6, 22, 133, 13));
  auto* button = AddControl(browseId, new QPushButton(browse, this));
  button->setGeometry(Dlu(x + 83, 39, 56, 14));
  button->setAutoDefault(false);
  auto* accuracy = new QGroupBox(QStringLiteral("Accuracy Control"), this);
  accuracy->setGeometry(Dlu(x + 6, 58, 133, 66));
  // Each part's pair is exclusive on its own: the two groups are separate widgets' children.
  auto* pairOwner = new QWidget(this);
  pairOwner->setGeometry(Dlu(x + 10, 68, 20, 50));
  part->sliderMode = AddControl(sliderModeId, new QRadioButton(pairOwner));
  part->sliderMode->setGeometry(0, 0, 20, 20);
  part->stepMode = AddControl(stepModeId, new QRadioButton(pairOwner));
  // Relative to pairOwner, which starts at 68: 24 units further down is 92, the row of the step
  // edit.
  part->stepMode->setGeometry(0, Dlu(0, 0, 0, 24).height(), 20, 20);
  part->slider = AddControl(sliderId, new QSlider(Qt::Horizontal, this));
  part->slider->setGeometry(Dlu(x + 24, 68, 110, 14));
  auto* stepLabel = new QLabel(QStringLiteral("Step"), this);
  stepLabel->setGeometry(Dlu(x + 24, 94, 18, 10));
  part->step = AddControl(stepId, new QLineEdit(this));
  part->step->setGeometry(Dlu(x + 42, 92, 30, 13));
  auto* sagLabel = new QLabel(QStringLiteral("Sag"), this);
  sagLabel->setGeometry(Dlu(x + 24, 109, 18, 10));
  part->sag = AddControl(sagId, new QLineEdit(this));
  part->sag->setGeometry(Dlu(x + 42, 107, 30, 13));
  auto* mm1 = new QLabel(QStringLiteral("mm"), this);
  mm1->setGeometry(Dlu(x + 76, 94, 15, 10));
  auto* mm2 = new QLabel(QStringLiteral("mm"), this);
  mm2->setGeometry(Dlu(x + 76, 109, 15, 10));
  // A pointer rather than a copy, so that a later toggle sees the path of that moment. The part
  // points to a member too, so both live as long as the dialog.
  const QString* path = part == &m_reference ? &m_referencePath : &m_comparePath;
  auto follow = [this, part, path](bool) { RefreshPart(*part, *path); };
  // Switching the pair toggles both buttons, so the refresh runs twice; it works everything out
  // anew, and the last call settles the state.
  connect(part->sliderMode, &QRadioButton::toggled, this, follow);
  connect(part->stepMode, &QRadioButton::toggled, this, follow);
}

// Resets members and controls alike and may run any number of times, since it creates nothing.
bool vdOpenGapFilesDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  m_referencePath.clear();
  m_comparePath.clear();
  m_align = false;
  for (PartControls* part : {&m_reference, &m_compare}) {
    part->path->clear();
    // The pair is exclusive, so this also clears the step mode of an earlier use.
    part->sliderMode->setChecked(true);
    part->slider->setRange(0, 100);
    part->slider->setTickPosition(QSlider::TicksBelow);
    part->slider->setTickInterval(50);
    part->slider->setValue(50);
    part->step->setText(QStringLiteral("2.00"));
    part->sag->setText(QStringLiteral("0.1"));
  }
  m_minDeviation->setText(QStringLiteral("0.00"));
  // Saved at once, so GetMinDeviation has a value even before the first OK.
  m_minDeviationText = m_minDeviation->text();
  m_alignButton->hide();
  // With both paths empty, these calls disable all accuracy controls and OK.
  RefreshPart(m_reference, m_referencePath);
  RefreshPart(m_compare, m_comparePath);
  RefreshOk();
  return true;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored; they must not wipe what the user has entered.
void vdOpenGapFilesDlg::showEvent(QShowEvent* event) {
  // The first showing initialises through the base; later ones reset here.
  if (IsInitialized() && !event->spontaneous()) OnInitDialog();
  vdDialog::showEvent(event);
}

// Either pointer may be null. The paths stay available after the dialog closes, until the next
// reset.
void vdOpenGapFilesDlg::GetFilePaths(QString* reference, QString* compare) const {
  if (reference) *reference = m_referencePath;
  if (compare) *compare = m_comparePath;
}

double vdOpenGapFilesDlg::GetMinDeviation() const { return vdParseDouble(m_minDeviationText); }

// The path is taken as given: whether the file can be read is tested only by OnOK and OnAlign.
void vdOpenGapFilesDlg::SetReferencePath(const QString& path) {
  m_referencePath = path;
  m_reference.path->setText(path);
  RefreshPart(m_reference, path);
  RefreshOk();
}

void vdOpenGapFilesDlg::SetComparePath(const QString& path) {
  m_comparePath = path;
  m_compare.path->setText(path);
  RefreshPart(m_compare, path);
  RefreshOk();
}

bool vdOpenGapFilesDlg::IsReadableFile(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  // stat follows symbolic links, so a link to a regular file is accepted.
  if (stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Demands at least one read bit. A file of mode 0200 fails here even for the superuser, for whom
  // access would succeed.
  if ((st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) == 0) return false;
  return access(name.constData(), R_OK) == 0;
}

bool vdOpenGapFilesDlg::IsTessellated(const QString& path) { return HasSuffix(path, "vd") || HasSuffix(path, "stl"); }

// For "a.CATPart" in step mode the radio buttons, step and sag are enabled and the slider is not;
// for "a.stl" or an empty path all five are disabled.
void vdOpenGapFilesDlg::RefreshPart(const PartControls& part, const QString& path) {
  const bool accuracy = !path.isEmpty() && !IsTessellated(path);
  part.sliderMode->setEnabled(accuracy);
  part.stepMode->setEnabled(accuracy);
  const bool stepMode = part.stepMode->isChecked();
  part.slider->setEnabled(accuracy && !stepMode);
  part.step->setEnabled(accuracy && stepMode);
  part.sag->setEnabled(accuracy && stepMode);
}

void vdOpenGapFilesDlg::RefreshOk() { m_ok->setEnabled(!m_referencePath.isEmpty() && !m_comparePath.isEmpty()); }

// On cancel the caller's path is left untouched and false is returned.
bool vdOpenGapFilesDlg::Browse(QString* path) {
  vdFileDialogRequest request;
  request.open = true;
  request.defaultExtension = QStringLiteral("vd");
  request.filter = QStringLiteral(
      "Vandrel Model (*.vd);;STL (*.stl);;CATIA V5(*.CATPart);;CATIA V4(*.model);;Pro/E(*.prt*)");
  request.flags = vdOFN_DEFAULTS;
  QString chosen;
  if (!vdRunPlatformFileDialog(request, &chosen)) return false;
  *path = chosen;
  return true;
}

void vdOpenGapFilesDlg::OnBrowseReference() {
  QString path;
  if (Browse(&path)) SetReferencePath(path);
}

void vdOpenGapFilesDlg::OnBrowseCompare() {
  QString path;
  if (Browse(&path)) SetComparePath(path);
}

unsigned vdOpenGapFilesDlg::CheckAccuracy(const PartControls& part, const QString& path) {
  // Step and sag are ignored in slider mode and for tessellated files, so bad text left in
  // disabled edits cannot block OK.
  if (!part.stepMode->isChecked() || IsTessellated(path)) return 0;
  const QString stepText = part.step->text();
  if (stepText.trimmed().isEmpty() || !vdIsNumber(stepText)) return kStepInvalid;
  const double step = vdParseDouble(stepText);
  // Written as a negated comparison, so that NaN would be refused as well. Both step limits are
  // exclusive: 0 and 100 fail, 99.9 passes.
  if (!(step > 0.0)) return kStepNotPositive;
  if (!(step < 100.0)) return kStepTooHigh;
  const QString sagText = part.sag->text();
  if (sagText.trimmed().isEmpty() || !vdIsNumber(sagText)) return kSagInvalid;
  const double sag = vdParseDouble(sagText);
  // Here both limits are allowed: 0.001 and 1 pass, 0 fails.
  if (!(sag >= 0.001 && sag <= 1.0)) return kSagOutside;
  return 0;
}

void vdOpenGapFilesDlg::OnOK() {
  m_align = false;
  if (!IsReadableFile(m_referencePath)) {
    vdMessageBoxId(kReferenceMissing);
    return;
  }
  if (m_referencePath == m_comparePath) {
    vdMessageBoxId(kSamePaths);
    return;
  }
  if (!IsReadableFile(m_comparePath)) {
    vdMessageBoxId(kCompareMissing);
    return;
  }
  // Both parts are checked before the loop starts, but the reference part's code comes first, so
  // its message wins when both fail.
  for (const unsigned code : {CheckAccuracy(m_reference, m_referencePath), CheckAccuracy(m_compare, m_comparePath)}) {
    if (code) {
      vdMessageBoxId(code);
      return;
    }
  }
  QString text = m_minDeviation->text();
  // May rewrite the text in place. The result goes back into the edit before the upper limit is
  // tested, so the user sees it even when the value is refused.
  if (!vdNormalizeNumberText(&text)) {
    vdMessageBoxId(kDeviationInvalid);
    return;
  }
  m_minDeviation->setText(text);
  // Exactly 10000 is still accepted.
  if (vdParseDouble(text) > kMaxDeviation) {
    vdMessageBoxId(kDeviationTooHigh);
    return;
  }
  // Stored only after every check has passed, so a refused text never reaches GetMinDeviation.
  m_minDeviationText = text;
  done(1);
}

// Stricter on file types than OnOK: both files must be STL, and a .vd file is refused although it
// is tessellated. Accuracy and minimum deviation are not checked, and the saved deviation text
// stays as it was.
void vdOpenGapFilesDlg::OnAlign() {
  m_align = true;
  // Unlike OK, this button is not disabled while a path is empty, so empty paths get their own
  // messages.
  if (m_referencePath.isEmpty()) {
    vdMessageBoxId(kReferenceEmpty);
    return;
  }
  if (m_comparePath.isEmpty()) {
    vdMessageBoxId(kCompareEmpty);
    return;
  }
  if (!IsReadableFile(m_referencePath)) {
    vdMessageBoxId(kReferenceMissing);
    return;
  }
  if (m_referencePath == m_comparePath) {
    vdMessageBoxId(kSamePaths);
    return;
  }
  if (!IsReadableFile(m_comparePath)) {
    vdMessageBoxId(kCompareMissing);
    return;
  }
  if (!HasSuffix(m_referencePath, "stl")) {
    vdMessageBoxId(kReferenceNotStl);
    return;
  }
  if (!HasSuffix(m_comparePath, "stl")) {
    vdMessageBoxId(kCompareNotStl);
    return;
  }
  done(1);
}
