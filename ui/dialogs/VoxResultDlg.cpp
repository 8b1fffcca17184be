/*
 * Shows a thickness range beside a colour band and lets the user change it. The constructor fills
 * the fields from the owner's range when there is one. Calculate reads both fields back, rewrites
 * them and the legend through SetLegend, then has the owner show the dialog and draw the
 * comparison. The owner is held by plain pointer, is not deleted here and may be null.
 */
#include "dialogs/VoxResultDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/vdUtils.h"
#include "controls/vdColorBandStaticCtrl.h"
#include "vdDisplayPrecision.h"

namespace {
// The band and the legend beside it, in dialog units.
constexpr int kBandLeft = 16, kBandTop = 28, kBandWidth = 24, kBandHeight = 160;
}  // namespace

VoxResultDlg::VoxResultDlg(Owner* owner, QWidget* parent) : vdDialog(kTemplateId, parent), m_owner(owner) {
  setWindowTitle(QStringLiteral("Voxel Comparator"));
  // Modeless, so the rest of the program stays usable while the dialog is open.
  setModal(false);
  setFixedSize(Dlu(0, 0, 130, 236).size());

  auto* group = new QGroupBox(QStringLiteral("&Thickness"), this);
  group->setGeometry(Dlu(7, 7, 116, 200));

  m_band = AddControl(kBandId, new vdColorBandStaticCtrl(this));
  m_band->setGeometry(Dlu(kBandLeft, kBandTop, kBandWidth, kBandHeight));
  m_band->SetEditable(false);

  // The minimum at the band's top, the maximum at its bottom, the legend at the seven boundaries
  // between eight equal parts.
  m_minimum = AddControl(kMinimumId, new QLineEdit(this));
  m_minimum->setGeometry(Dlu(kBandLeft + kBandWidth + 6, kBandTop - 12, 56, 12));
  m_maximum = AddControl(kMaximumId, new QLineEdit(this));
  m_maximum->setGeometry(Dlu(kBandLeft + kBandWidth + 6, kBandTop + kBandHeight, 56, 12));
  for (int k = 1; k <= kLegendCount; ++k) {
    QLabel* label = AddControl(kFirstLegendId + k - 1, new QLabel(this));
    // Subtracting half the label's height centres it on its boundary: for k = 4 the top is 28 + 80
    // - 5 = 103, so the middle lies at 108, halfway down the band.
    label->setGeometry(Dlu(kBandLeft + kBandWidth + 8, kBandTop + k * kBandHeight / 8 - 5, 64, 10));
    m_legend[k - 1] = label;
  }

  auto* calculate = AddControl(kCalculateId, new QPushButton(QStringLiteral("Calculate"), this));
  calculate->setGeometry(Dlu(10, 214, 50, 14));
  calculate->setDefault(true);
  auto* close = AddControl(kCloseId, new QPushButton(QStringLiteral("Close"), this));
  close->setGeometry(Dlu(70, 214, 50, 14));
  // Otherwise Close would take over as the default button when focused, and Enter would no longer
  // calculate.
  close->setAutoDefault(false);
  connect(calculate, &QPushButton::clicked, this, &VoxResultDlg::OnCalculate);
  connect(close, &QPushButton::clicked, this, &VoxResultDlg::OnClose);

  double minimum = 0.0;
  double maximum = 0.0;
  // Without an owner or a range the fields and the legend stay empty.
  if (m_owner && m_owner->GetRange(&minimum, &maximum)) SetLegend(minimum, maximum);
}

VoxResultDlg::~VoxResultDlg() = default;

QString VoxResultDlg::GetMinimumText() const { return m_minimum->text(); }

QString VoxResultDlg::GetMaximumText() const { return m_maximum->text(); }

QString VoxResultDlg::GetLegendText(int k) const {
  // k counts from 1, as the control ids do; a value outside the legend gives an empty text.
  return (k >= 1 && k <= kLegendCount) ? m_legend[k - 1]->text() : QString();
}

QString VoxResultDlg::LegendText(double value) {
  return vdFormatFixed(value, vdGetDisplayPrecision(), 4) + QStringLiteral(" ") + vdGetModelUnitName();
}

void VoxResultDlg::SetLegend(double minimum, double maximum) {
  m_minimum->setText(vdFormatNumber(minimum));
  m_maximum->setText(vdFormatNumber(maximum));
  // Boundary k lies k eighths of the way up the range: from 1 to 5, k = 2 gives 1 + 2 * 4 / 8 = 2.
  for (int k = 1; k <= kLegendCount; ++k) m_legend[k - 1]->setText(LegendText(minimum + k * (maximum - minimum) / 8));
}

void VoxResultDlg::OnCalculate() {
  // The standard OK handling first: the dialog ends (it is shown again below).
  accept();
  // The typed texts are parsed and formatted again, so the fields then show the numbers as
  // understood.
  SetLegend(vdParseDouble(m_minimum->text()), vdParseDouble(m_maximum->text()));
  if (m_owner) {
    m_owner->ShowResultDialog();
    m_owner->DrawComparison();
  } else {
    // accept() has hidden the dialog, and with no owner nobody else brings it back.
    showNormal();
  }
}

// Minimising instead of closing keeps the dialog and its typed values.
void VoxResultDlg::OnClose() { showMinimized(); }
