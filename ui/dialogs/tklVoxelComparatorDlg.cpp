/*
 * Collects two file paths and a percentage, and ends with OK only once all three pass their
 * checks. Each value lives both as edit text and as a member: the setters write both, while typing
 * changes the text alone until OnOK copies it over. Browse also writes both at once, so a path
 * chosen that way is already in its getter before OK is pressed.
 */
#include "dialogs/tklVoxelComparatorDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/vdUtils.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {
// The numbers as the resolution edit shows them: "%g"-like, without trailing zeros.
QString ResolutionText(double value) { return QString::number(value, 'g', 15); }
}  // namespace

tklVoxelComparatorDlg::tklVoxelComparatorDlg(QWidget* parent) : vdDialog(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("Voxel Comparator: Browse files"));
  setFixedSize(Dlu(0, 0, 280, 96).size());

  auto* currentLabel = new QLabel(QStringLiteral("Current File :"), this);
  currentLabel->setGeometry(Dlu(7, 12, 50, 10));
  m_currentEdit = AddControl(kCurrentPathId, new QLineEdit(this));
  m_currentEdit->setGeometry(Dlu(60, 10, 186, 13));
  auto* currentBrowse = AddControl(kCurrentBrowseId, new QPushButton(QStringLiteral("..."), this));
  currentBrowse->setGeometry(Dlu(250, 10, 22, 13));
  // Buttons in a QDialog are auto-default, and a focused one would take Return; with this off,
  // Return stays with OK.
  currentBrowse->setAutoDefault(false);

  auto* baseLabel = new QLabel(QStringLiteral("Base File :"), this);
  baseLabel->setGeometry(Dlu(7, 32, 50, 10));
  m_baseEdit = AddControl(kBasePathId, new QLineEdit(this));
  m_baseEdit->setGeometry(Dlu(60, 30, 186, 13));
  auto* baseBrowse = AddControl(kBaseBrowseId, new QPushButton(QStringLiteral("..."), this));
  baseBrowse->setGeometry(Dlu(250, 30, 22, 13));
  baseBrowse->setAutoDefault(false);

  auto* resolutionLabel = new QLabel(QStringLiteral("Resolution :"), this);
  resolutionLabel->setGeometry(Dlu(7, 52, 50, 10));
  m_resolutionEdit = AddControl(kResolutionId, new QLineEdit(this));
  m_resolutionEdit->setGeometry(Dlu(60, 50, 40, 13));
  auto* percent = new QLabel(QStringLiteral("%"), this);
  percent->setGeometry(Dlu(104, 52, 10, 10));

  auto* ok = AddControl(1, new QPushButton(QStringLiteral("OK"), this));
  ok->setGeometry(Dlu(164, 74, 50, 14));
  ok->setDefault(true);
  auto* cancel = AddControl(2, new QPushButton(QStringLiteral("Cancel"), this));
  cancel->setGeometry(Dlu(222, 74, 50, 14));
  cancel->setAutoDefault(false);

  connect(ok, &QPushButton::clicked, this, &tklVoxelComparatorDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(currentBrowse, &QPushButton::clicked, this, &tklVoxelComparatorDlg::OnBrowseCurrent);
  connect(baseBrowse, &QPushButton::clicked, this, &tklVoxelComparatorDlg::OnBrowseBase);

  // Starts the edit in agreement with the member; the 'g' format shows 5.0 as "5".
  m_resolutionEdit->setText(ResolutionText(m_resolution));
}

tklVoxelComparatorDlg::~tklVoxelComparatorDlg() = default;

bool tklVoxelComparatorDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  SetInitialFocus(m_currentEdit);
  return true;
}

void tklVoxelComparatorDlg::SetCurrentPath(const QString& path) {
  m_currentPath = path;
  m_currentEdit->setText(path);
}

void tklVoxelComparatorDlg::SetBasePath(const QString& path) {
  m_basePath = path;
  m_baseEdit->setText(path);
}

// No range check happens here. A value such as 0.1 is stored and shown, and OnOK refuses it if it
// is still in the edit.
void tklVoxelComparatorDlg::SetResolution(double percent) {
  m_resolution = percent;
  m_resolutionEdit->setText(ResolutionText(percent));
}

// stat follows symbolic links, so a link to a regular file passes. An empty path, or one that does
// not exist, gives false.
bool tklVoxelComparatorDlg::IsReadableFile(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray name = QFile::encodeName(path);
  // By status only: a folder, a pipe or a device is refused without being opened. The mode bits
  // count too, since access() grants everything to root.
  struct stat st;
  if (stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Mode 0640 shares 0440 with the read bits and goes on to the access test; mode 0200 shares none
  // and is refused, even for root.
  if ((st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) == 0) return false;
  return access(name.constData(), R_OK) == 0;
}

// The members change only after every check has passed, so a refused OK leaves the getters as they
// were. Just the first failure is reported.
void tklVoxelComparatorDlg::OnOK() {
  const QString current = m_currentEdit->text();
  const QString base = m_baseEdit->text();
  // The base file first, then the current file.
  for (const QString* path : {&base, &current}) {
    // An empty edit fails here too, and its message then ends without a path.
    if (!IsReadableFile(*path)) {
      vdMessageBox(QStringLiteral("Cannot read ") + *path);
      return;
    }
  }
  // The data exchange: the resolution is a number within its range.
  const QString text = m_resolutionEdit->text().trimmed();
  double value = 0.0;
  // The number must use up the whole trimmed text: "12abc" stops after 2 of 5 characters and is
  // refused. The empty test is separate because there 0 characters used would equal a size of 0.
  const int used = vdParseNumberPrefix(text, &value);
  if (text.isEmpty() || used != text.size()) {
    vdMessageBox(QStringLiteral("Please enter a number."), vdMB_OK | vdMB_ICONWARNING);
    m_resolutionEdit->setFocus();
    m_resolutionEdit->selectAll();
    return;
  }
  // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
  // Both ends are accepted: 0.5 and 100 pass, 0.4 and 100.5 do not.
  if (!(value >= kMinResolution && value <= kMaxResolution)) {
    vdMessageBox(QStringLiteral("Please enter a number between 0.5 and 100."), vdMB_OK | vdMB_ICONWARNING);
    m_resolutionEdit->setFocus();
    m_resolutionEdit->selectAll();
    return;
  }
  m_currentPath = current;
  m_basePath = base;
  m_resolution = value;
  accept();
}

// The two arguments must belong to the same field, since both receive the chosen path. When the
// file dialog gives no file, the result is false and both keep their contents.
bool tklVoxelComparatorDlg::Browse(QString* path, QLineEdit* edit) {
  vdFileDialogRequest request;
  request.open = true;
  request.defaultExtension = QStringLiteral("xml");
  request.filter = QStringLiteral("Voxel-input (*.xml);;All Files (*)");
  request.flags = vdOFN_DEFAULTS;  // explorer style, long names, file and path must exist
  QString chosen;
  if (!vdRunPlatformFileDialog(request, &chosen)) return false;
  *path = chosen;
  edit->setText(chosen);
  return true;
}

void tklVoxelComparatorDlg::OnBrowseCurrent() { Browse(&m_currentPath, m_currentEdit); }

void tklVoxelComparatorDlg::OnBrowseBase() { Browse(&m_basePath, m_baseEdit); }
