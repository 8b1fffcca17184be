/*
 * Turns a typed point into the value of the active analysis there. OnOK parses the text, asks the
 * value source, then stores the point and shows the number; a failure in either of the first two
 * steps empties the thickness edit and leaves m_point as it was. The source is a replaceable
 * function, so the dialog can run without an open document.
 */
#include "dialogs/vdThicknessAtCoordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/rwtklVector.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "regions/vdCoordinateText.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"

namespace {

// Each link from the application to the document can be null; the first null one ends the chain
// with false and leaves *value untouched.
bool ActiveDocValue(const rwtklVector& point, double* value) {
  CTarvixApp* app = vdGetApp();
  pmMetaTool* tool = app ? app->GetActiveTool() : nullptr;
  pmMetaDoc* doc = tool ? tool->GetActiveDoc() : nullptr;
  if (!doc) return false;
  *value = doc->GetValueAt(point);
  return true;
}

}  // namespace

vdThicknessAtCoordDlg::vdThicknessAtCoordDlg(QWidget* parent)
    : vdDialog(kTemplateId, parent), m_source(ActiveDocValue) {
  setWindowTitle(QStringLiteral("Thickness at Coordinates"));
  resize(Dlu(0, 0, 263, 102).size());
  auto* pointLabel = new QLabel(QStringLiteral("Point Coordinates"), this);
  pointLabel->setGeometry(Dlu(7, 12, 70, 8));
  m_pointEdit = AddControl(kPointId, new QLineEdit(this));
  m_pointEdit->setGeometry(Dlu(80, 10, 176, 14));
  auto* thicknessLabel = new QLabel(QStringLiteral("Thickness"), this);
  thicknessLabel->setGeometry(Dlu(7, 36, 70, 8));
  m_thicknessEdit = AddControl(kThicknessId, new QLineEdit(this));
  m_thicknessEdit->setGeometry(Dlu(80, 34, 80, 14));
  m_thicknessEdit->setEnabled(false);
  auto* ok = AddControl(1, new QPushButton(QStringLiteral("OK"), this));
  ok->setGeometry(Dlu(150, 80, 50, 14));
  ok->setDefault(true);
  auto* close = AddControl(2, new QPushButton(QStringLiteral("Close"), this));
  close->setGeometry(Dlu(206, 80, 50, 14));
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(close, &QPushButton::clicked, this, [this] { done(2); });
}

bool vdThicknessAtCoordDlg::IsDigitString(const QString& text) {
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool vdThicknessAtCoordDlg::OnOK() {
  double xyz[3];
  // Exactly three fully numeric tokens: "1.2.3" or "5-3" would pass a digit test of what is
  // left once points and signs are removed, and give a point the user never typed.
  if (!vdParseCoordinateText(m_pointEdit->text().toStdString(), xyz)) {
    m_thicknessEdit->clear();
    return false;
  }
  double value = -1.0;
  if (!m_source || !m_source(rwtklVector(xyz[0], xyz[1], xyz[2]), &value)) {
    m_thicknessEdit->clear();
    return false;
  }
  // Copied only after the source has answered, so GetPoint keeps the last point that gave a value.
  for (int i = 0; i < 3; ++i) m_point[i] = xyz[i];
  // The precision comes from the argument and the width is at least 4: 1.5 becomes "1.50" with
  // precision 2 and " 1.5" with precision 1.
  m_thicknessEdit->setText(QString::asprintf("%4.*f", vdGetDisplayPrecision(), value));
  return true;
}
