/*
 * Lets the user change a region's status, colour and comment, and keeps the results in its own
 * members. The constructor builds the controls and has OnInitDialog fill them at once. Status and
 * comment reach the members in OnOK, after the length check, whereas OnColor stores a chosen
 * colour immediately and Cancel does not put the old one back. The status doubles as the index in
 * the combo box.
 */
#include "dialogs/vdEditRegionDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/vdButton.h"
#include "regions/vdCriticalRegion.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {
// Red sits in the lowest byte: 0x00FF8040 gives red 64, green 128 and blue 255.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

vdEditRegionDlg::vdEditRegionDlg(int status, const QString& comment, uint32_t colorRef, QWidget* parent)
    : vdDialog(kTemplateId, parent), m_status(status), m_comment(comment), m_color(colorRef) {
  setWindowTitle(QStringLiteral("Edit Region Settings"));
  resize(Dlu(0, 0, 202, 139).size());
  auto* statusLabel = new QLabel(QStringLiteral("Status"), this);
  statusLabel->setGeometry(Dlu(7, 9, 40, 8));
  m_combo = AddControl(kStatusId, new QComboBox(this));
  m_combo->setGeometry(Dlu(50, 7, 80, 14));
  auto* colorLabel = new QLabel(QStringLiteral("Color"), this);
  colorLabel->setGeometry(Dlu(140, 9, 22, 8));
  m_colorButton = AddControl(kColorId, new vdButton(this));
  m_colorButton->setGeometry(Dlu(164, 7, 30, 14));
  auto* commentLabel = new QLabel(QStringLiteral("Comments"), this);
  commentLabel->setGeometry(Dlu(7, 28, 60, 8));
  m_edit = AddControl(kCommentId, new QPlainTextEdit(this));
  m_edit->setGeometry(Dlu(7, 38, 187, 72));
  auto* ok = AddControl(1, new QPushButton(QStringLiteral("OK"), this));
  ok->setGeometry(Dlu(90, 118, 50, 14));
  ok->setDefault(true);
  auto* cancel = AddControl(2, new QPushButton(QStringLiteral("Cancel"), this));
  cancel->setGeometry(Dlu(144, 118, 50, 14));
  connect(ok, &QPushButton::clicked, this, [this] {
    if (OnOK()) done(1);
  });
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(m_colorButton, &QPushButton::clicked, this, [this] { OnColor(); });
  // This has to come last, because OnInitDialog fills the controls made above. The first show then
  // finds the dialog initialised and does not fill them again, so values set in between are kept.
  EnsureInitialized();
}

bool vdEditRegionDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  m_combo->clear();
  m_combo->addItem(QString());
  m_combo->addItem(QString::fromStdString(vdGetRegionStatusText(vdRegionStatusIdNotInspected)));
  m_combo->addItem(QString::fromStdString(vdGetRegionStatusText(vdRegionStatusIdRelevant)));
  m_combo->addItem(QString::fromStdString(vdGetRegionStatusText(vdRegionStatusIdIrrelevant)));
  // The entries above stand in status order, so status 2 selects the third one; a value outside 0
  // to 3 selects the blank entry.
  m_combo->setCurrentIndex(m_status >= 0 && m_status <= 3 ? m_status : 0);
  if (m_status != 0) {
    m_colorButton->setText(QString());
    m_colorButton->SetColor(FromColorRef(m_color));
  } else {
    m_colorButton->setText(QStringLiteral("..."));
  }
  m_edit->setPlainText(m_comment);
  return true;
}

QString vdEditRegionDlg::GetStatusText() const {
  switch (m_status) {
    case 1:
      return QString::fromStdString(vdGetRegionStatusText(vdRegionStatusIdNotInspected));
    case 2:
      return QString::fromStdString(vdGetRegionStatusText(vdRegionStatusIdRelevant));
    case 3:
      return QString::fromStdString(vdGetRegionStatusText(vdRegionStatusIdIrrelevant));
    default:
      return QString();
  }
}

void vdEditRegionDlg::OnColor() {
  uint32_t chosen = m_color;
  if (!vdRunColorDialog(m_color, &chosen)) return;
  m_color = chosen;
  m_colorButton->setText(QString());
  m_colorButton->SetColor(FromColorRef(m_color));
  // Set on each accepted choice, even when the colour is the same as before.
  m_colorChanged = 1;
}

bool vdEditRegionDlg::OnOK() {
  const QString text = m_edit->toPlainText();
  // The size counts UTF-16 units, and a text of exactly kMaxComment is still accepted. A longer
  // one returns before any member changes, and the OK button's handler then leaves the dialog
  // open.
  if (text.size() > kMaxComment) {
    vdMessageBoxId(199, vdMB_OK | vdMB_ICONWARNING);
    return false;
  }
  m_status = m_combo->currentIndex() < 0 ? 0 : m_combo->currentIndex();
  m_comment = text;
  return true;
}
