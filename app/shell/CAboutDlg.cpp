/*
 * Lays out a fixed-size modal box with the program name, the version text and an OK button that
 * accepts the dialog.
 */
#include "shell/CAboutDlg.h"

#include "common/vdUtils.h"
#include "vdStrings.h"

#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : vdDialog(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("About Vandrel"));
  setFixedSize(Dlu(0, 0, 235, 70).size());
  auto* name = new QLabel(QStringLiteral("Vandrel"), this);
  name->setGeometry(Dlu(40, 10, 150, 10));
  auto* version = AddControl(kVersionId, new QLabel(VersionText(), this));
  // The height is twice the name label's 10 because VersionText contains a newline and fills two
  // lines.
  version->setGeometry(Dlu(40, 24, 185, 20));
  auto* ok = AddControl(1, new QPushButton(QStringLiteral("OK"), this));
  ok->setGeometry(Dlu(178, 50, 50, 14));
  // As the default button, OK also answers the Enter key.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CAboutDlg::VersionText() {
  return vdLoadString(61594) + QString::fromLatin1(vdVersionFull) + QLatin1Char('\n') + vdLoadString(131) +
         QStringLiteral("15-11-2017 17.30") + QStringLiteral(",  ") + vdLoadString(172) + QStringLiteral("5456");
}
