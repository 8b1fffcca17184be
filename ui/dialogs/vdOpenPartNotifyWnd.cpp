/*
 * Builds the modeless progress notice for an opening model: a bar, a text line and a Cancel
 * button. The constructor lays out the controls and OnInitDialog then sets the bar to its starting
 * state. Two key hooks, the filter on the button and keyPressEvent on the window, work as a pair
 * to swallow confirming keys.
 */
#include "dialogs/vdOpenPartNotifyWnd.h"

#include "dialogs/vdOpenPartNotifyDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
bool IsConfirmKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }
}  // namespace

vdOpenPartNotifyWnd::vdOpenPartNotifyWnd(QWidget* parent) : vdDialog(vdOpenPartNotifyDlg::kTemplateId, parent) {
  setWindowTitle(QStringLiteral("Opening Model..."));
  setModal(false);
  setWindowFlags(Qt::Dialog);
  setFixedSize(Dlu(0, 0, 220, 57).size());
  auto* bar = AddControl(vdOpenPartNotifyDlg::kProgressId, new QProgressBar(this));
  bar->setGeometry(Dlu(13, 18, 197, 11));
  bar->setTextVisible(false);
  auto* cancel = AddControl(vdOpenPartNotifyDlg::kCancelId, new QPushButton(QStringLiteral("Cancel"), this));
  cancel->setGeometry(Dlu(85, 36, 50, 14));
  // A push button in a QDialog is auto-default from the start, so Return could press it without
  // this.
  cancel->setAutoDefault(false);
  cancel->installEventFilter(this);
  AddControl(vdOpenPartNotifyDlg::kTextId, new QLabel(this))->setGeometry(Dlu(13, 6, 197, 9));
  auto* remaining = new QLabel(QStringLiteral("Time Remaining :"), this);
  remaining->setGeometry(Dlu(13, 30, 80, 9));
  remaining->hide();
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool vdOpenPartNotifyWnd::OnInitDialog() {
  vdDialog::OnInitDialog();
  if (auto* bar = GetDlgItemAs<QProgressBar>(vdOpenPartNotifyDlg::kProgressId)) {
    bar->setRange(0, 100);
    bar->setValue(0);
  }
  return true;
}

bool vdOpenPartNotifyWnd::eventFilter(QObject* watched, QEvent* event) {
  // Release is swallowed as well as press, because a Qt button clicks when Space is released.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      IsConfirmKey(static_cast<QKeyEvent*>(event)->key()))
    return true;
  return vdDialog::eventFilter(watched, event);
}

void vdOpenPartNotifyWnd::keyPressEvent(QKeyEvent* event) {
  // Not calling the base here keeps QDialog from looking for a default button to click.
  if (IsConfirmKey(event->key())) {
    event->accept();
    return;
  }
  vdDialog::keyPressEvent(event);  // Escape ends the dialog, which hides it
}
