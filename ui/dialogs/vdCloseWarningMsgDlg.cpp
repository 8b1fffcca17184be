/*
 * Asks for confirmation before exit, with No as the answer to both Return and Escape, so leaving
 * takes a deliberate Yes.
 */
#include "dialogs/vdCloseWarningMsgDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

vdCloseWarningMsgDlg::vdCloseWarningMsgDlg(QWidget* parent) : vdDialog(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("Vandrel"));
  setFixedSize(Dlu(0, 0, 150, 65).size());
  auto* text = AddControl(kTextId, new QLabel(QStringLiteral("Do you really want to exit?"), this));
  text->setAlignment(Qt::AlignCenter);
  text->setGeometry(Dlu(7, 12, 136, 16));
  auto* yes = AddControl(1, new QPushButton(QStringLiteral("&Yes"), this));
  yes->setGeometry(Dlu(20, 40, 50, 14));
  // With auto-default off, tabbing onto Yes does not hand it the Return key; Space, a click or its
  // mnemonic still presses it.
  yes->setAutoDefault(false);
  auto* no = AddControl(2, new QPushButton(QStringLiteral("&No"), this));
  no->setGeometry(Dlu(80, 40, 50, 14));
  no->setDefault(true);
  connect(yes, &QPushButton::clicked, this, &QDialog::accept);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

bool vdCloseWarningMsgDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
  // Control 2 is the No button added in the constructor.
  if (QWidget* no = GetDlgItem(2)) {
    SetInitialFocus(no);
    no->setFocus();
  }
  return false;  // the focus has been placed
}
