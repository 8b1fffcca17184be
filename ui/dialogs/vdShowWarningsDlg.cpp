/*
 * Asks a Yes/No question unless a stored registry flag says the warning is switched off. Confirm
 * ties the parts together: it reads the flag, runs the dialog when the flag is not 0, and writes
 * the flag back from the check box. The box reaches Confirm through m_doNotShowAgain, which done
 * fills as the dialog ends, so the field is meaningful only after DoModal has returned.
 */
#include "dialogs/vdShowWarningsDlg.h"

#include "common/vdUtils.h"
#include "vdRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <cstdlib>

// The key is cut to kMaxKeyLength characters here just as in ReadShowFlag and WriteShowFlag, so
// GetWarningKey gives the value name that is used in the registry. Keys that differ only after
// that length share one flag.
vdShowWarningsDlg::vdShowWarningsDlg(const QString& message, const QString& warningKey,
                                     QWidget* parent)
    : vdDialog(kTemplateId, parent), m_message(message), m_warningKey(warningKey.left(kMaxKeyLength)) {
  setWindowTitle(QStringLiteral("Warning"));
  setFixedSize(Dlu(0, 0, 207, 89).size());
  auto* text = AddControl(kTextId, new QLabel(message, this));
  text->setWordWrap(true);
  text->setGeometry(Dlu(10, 8, 187, 40));
  m_check = AddControl(kCheckId, new QCheckBox(QStringLiteral("Do not show again"), this));
  m_check->setGeometry(Dlu(10, 52, 120, 10));
  auto* yes = AddControl(1, new QPushButton(QStringLiteral("&Yes"), this));
  yes->setGeometry(Dlu(45, 68, 50, 14));
  yes->setAutoDefault(false);
  auto* no = AddControl(2, new QPushButton(QStringLiteral("&No"), this));
  no->setGeometry(Dlu(110, 68, 50, 14));
  no->setDefault(true);
  connect(yes, &QPushButton::clicked, this, &QDialog::accept);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

bool vdShowWarningsDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
  if (QWidget* p = parentWidget()) move(p->mapToGlobal(QPoint(80, 250)));
  if (auto* text = GetDlgItem(kTextId)) {
    QFont f = font();
    f.setStyleHint(QFont::SansSerif);  // a variable-pitch sans face, as the template asks
    text->setFont(f);
  }
  // No is both the default button and the first focus, so a hasty Enter or Space declines the
  // action.
  if (QWidget* no = GetDlgItem(2)) {
    SetInitialFocus(no);
    no->setFocus();
  }
  return false;
}

void vdShowWarningsDlg::done(int result) {
  // Yes and No alike: the box is read whichever way the dialog ends.
  m_doNotShowAgain = m_check->isChecked() ? 1 : 0;
  vdDialog::done(result);
}

QString vdShowWarningsDlg::WarningsKey() { return vdRegistry::ProgramKey() + QStringLiteral("\\Warnings"); }

int vdShowWarningsDlg::ReadShowFlag(const QString& warningKey) {
  QString text;
  if (!vdRegReadString(vdHKEY_CURRENT_USER, WarningsKey(), warningKey.left(kMaxKeyLength), &text))
    return 1;
  // Decimal, as the C library reads it: leading blanks, a sign, digits; no digits gives 0.
  const QByteArray bytes = text.toLatin1();
  // "1" gives 1, " 12x" gives 12 and "x" gives 0. Confirm tests only for 0, so any other number
  // shows the warning.
  return static_cast<int>(std::strtol(bytes.constData(), nullptr, 10));
}

bool vdShowWarningsDlg::WriteShowFlag(const QString& warningKey, bool show) {
  return vdRegWriteString(vdHKEY_CURRENT_USER, show ? QStringLiteral("1") : QStringLiteral("0"),
                          WarningsKey(), warningKey.left(kMaxKeyLength)) != 0;
}

bool vdShowWarningsDlg::Confirm(const QString& message, const QString& warningKey, QWidget* parent) {
  if (ReadShowFlag(warningKey) == 0) return true;
  vdShowWarningsDlg dlg(message, warningKey, parent);
  const int result = dlg.DoModal();
  // Write failures are ignored: the warning then shows again next time.
  WriteShowFlag(warningKey, dlg.m_doNotShowAgain == 0);
  return result == 1;
}
