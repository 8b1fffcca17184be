/*
 * Keeps one boundary value together with the labels that show it and the line edit that changes
 * it. The edit pointer is passed in by the caller, so rows can share one edit: BeginEdit closes
 * what it still holds, and CommitEdit either closes it and takes the value or leaves it open.
 * Labels are snapshots of the numbers and have to be created again after SetValue or
 * ComputePercentage.
 */
#include "panels/vdColorBandRow.h"

#include <QLabel>
#include <QLineEdit>

#include "common/vdUtils.h"
#include "controls/vdControlId.h"
#include "panels/vdColorBandBoundaries.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"

void vdColorBandRow::DestroyLabels() {
  // The pointers become null when the parent deletes the labels first, so this neither deletes
  // twice nor fails on a second call.
  delete m_valueLabel.data();
  delete m_percentLabel.data();
}

void vdColorBandRow::ComputePercentage(double total) {
  // An area of 25 in a total of 200 gives 12.5. The limit avoids dividing by zero.
  if (total > 1e-5) m_percentage = m_area * 100.0 / total;
}

bool vdColorBandRow::HitTestValueLabel(const QPoint& globalPoint) const {
  if (!m_valueLabel) return false;
  const QRect r(m_valueLabel->mapToGlobal(QPoint(0, 0)), m_valueLabel->size());
  // Both edges are excluded: a label at x 100, 50 wide, is hit from 101 to 149.
  return globalPoint.x() > r.left() && globalPoint.x() < r.left() + r.width() && globalPoint.y() > r.top() &&
         globalPoint.y() < r.top() + r.height();
}

void vdColorBandRow::BeginEdit(QPointer<QLineEdit>& edit, QWidget* parent, int limit) {
  DestroyEdit(edit);
  QRect r = m_valueLabel ? m_valueLabel->geometry() : QRect(0, 0, 50, 16);
  // A label 16 pixels high gets an edit of 20.
  r.adjust(0, -2, 0, 2);
  edit = new QLineEdit(parent);
  vdSetControlId(edit, kEditId);
  edit->setGeometry(r);
  edit->setFont(parent->font());
  edit->setMaxLength(limit);
  // Taken from the value, not from the label, whose text may start with "< " or "> ".
  edit->setText(vdFormatNumber(m_value));
  edit->selectAll();
  edit->show();
  edit->setFocus(Qt::OtherFocusReason);
}

bool vdColorBandRow::DestroyEdit(QPointer<QLineEdit>& edit) {
  if (!edit) return false;
  // Deleted later: the edit may be inside its own key handler when it closes.
  QLineEdit* doomed = edit.data();
  // Cleared before hiding, so code that runs on the loss of focus already finds no edit.
  edit = nullptr;
  doomed->hide();
  doomed->deleteLater();
  return true;
}

bool vdColorBandRow::CommitEdit(QPointer<QLineEdit>& edit, int position, double min, double max,
                                bool outside) {
  if (!edit) return false;
  const vdColorBandBoundaries::EditCheck check =
      vdColorBandBoundaries::CheckEdit(edit->text(), position, min, max, outside);
  if (!check.accepted) {
    vdMessageBoxId(check.messageId);
    // Tested again because the edit can be gone once the message has been shown.
    if (edit) edit->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // The check holds its own copy of the text, so the edit can close first. Label and value then
  // come from that same text.
  DestroyEdit(edit);
  if (m_valueLabel) m_valueLabel->setText(check.text);
  m_value = check.value;
  return true;
}

QLabel* vdColorBandRow::MakeLabel(const QRect& rect, QWidget* parent, const QString& text) {
  auto* label = new QLabel(QStringLiteral("0"), parent);
  vdSetControlId(label, kLabelId);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // The panel sees the mouse over its labels (hover and click on a value).
  label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  label->setGeometry(rect);
  label->setFont(parent->font());
  label->setText(text);
  label->show();
  return label;
}

void vdColorBandRow::CreateValueLabel(const QRect& rect, QWidget* parent) {
  delete m_valueLabel.data();
  m_valueLabel = MakeLabel(rect, parent, QString::asprintf("%0.*f", vdGetDisplayPrecision(), m_value));
}

// With two decimals, 2.5 reads "< 2.50" at the lower end and "> 2.50" at the upper.
void vdColorBandRow::CreateEndValueLabel(const QRect& rect, QWidget* parent, bool upper) {
  delete m_valueLabel.data();
  m_valueLabel =
      MakeLabel(rect, parent,
                QString(upper ? "> " : "< ") + QString::asprintf("%0.*f", vdGetDisplayPrecision(), m_value));
}

void vdColorBandRow::CreatePercentLabel(const QRect& rect, QWidget* parent) {
  delete m_percentLabel.data();
  m_percentLabel = MakeLabel(rect, parent, QString::asprintf("%.2f%%", m_percentage));
}
