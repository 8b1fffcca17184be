/*
 * Shows the progress of a long computation and carries the user's wish to cancel back to it.
 * Create builds and shows the window; the computation then sets texts, posts bar changes and calls
 * PumpMessages, during which queued bar changes and clicks can take effect. The button, Escape and
 * the close box all lead to OnCancel, which only tells the run to stop. The window goes away in
 * Close, which deletes the object.
 */
#include "dialogs/vdMultiProgressDlg.h"

#include "common/vdMultiProgressIndicator.h"
#include "common/vdProgressRun.h"
#include "controls/vdControlId.h"
#include "frames/vdMainWindowLookup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <algorithm>

namespace {

bool IsConfirmKey(const QKeyEvent* k) {
  return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space;
}

// Drops user input to every window but the progress dialog while its events are pumped.
class PumpFilter : public QObject {
 public:
  explicit PumpFilter(QWidget* dialog) : m_dialog(dialog) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Close:
      case QEvent::Quit: {
        QWidget* w = qobject_cast<QWidget*>(watched);
        // Quit is sent to the application object, which is no widget, so it has to be decided
        // before the widget test below would let it through.
        if (event->type() == QEvent::Quit) return true;  // the program is not closed mid-run
        // Native window objects receive input before their widgets do. It passes here and is
        // judged when it reaches a widget.
        if (!w) return false;
        // If the dialog has been destroyed, the pointer is null and input to every widget is
        // dropped.
        return !(m_dialog && (w == m_dialog || m_dialog->isAncestorOf(w)));
      }
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> m_dialog;
};

// Registers the factory as a side effect of initialising this constant, so no setup call is
// needed.
const bool g_factoryInstalled = [] {
  vdMultiProgressIndicator::SetWindowFactory(&vdMultiProgressDlg::Create);
  return true;
}();

}  // namespace

vdMultiProgressDlg::vdMultiProgressDlg(vdProgressRun* run, QWidget* parent)
    : vdDialog(kTemplateId, parent), m_run(run) {
  (void)g_factoryInstalled;
  setWindowTitle(QStringLiteral("Processing..."));
  setModal(false);
  const QRect all = Dlu(0, 0, 227, 72);
  setFixedSize(all.size());
  m_cancel = AddControl(2, new QPushButton(QStringLiteral("Cancel"), this));
  m_cancel->setGeometry(Dlu(88, 50, 50, 14));
  m_cancel->setAutoDefault(false);
  // A focused button handles Space itself, before the dialog's keyPressEvent could see it, so the
  // key has to be caught on the button.
  m_cancel->installEventFilter(this);
  m_bar = AddControl(kProgressId, new QProgressBar(this));
  m_bar->setGeometry(Dlu(7, 31, 213, 11));
  m_bar->setTextVisible(false);
  struct TextPlace {
    int id, x, y, w, h;
  };
  const TextPlace texts[] = {{383, 7, 9, 151, 9},  {385, 161, 9, 59, 9}, {384, 7, 20, 151, 9},
                            {386, 161, 20, 59, 9}, {387, 7, 50, 12, 11}};
  for (const TextPlace& t : texts) {
    QLabel* l = AddControl(t.id, new QLabel(this));
    l->setGeometry(Dlu(t.x, t.y, t.w, t.h));
    if (t.id == 387) l->setAlignment(Qt::AlignCenter);
  }
  connect(m_cancel, &QPushButton::clicked, this, &vdMultiProgressDlg::OnCancel);
}

vdMultiProgressDlg::~vdMultiProgressDlg() = default;

vdIProgressWindow* vdMultiProgressDlg::Create(vdProgressRun& run) {
  // Widgets need a QApplication; with a plain QCoreApplication no dialog can be created.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto* dlg = new vdMultiProgressDlg(&run, nullptr);
  dlg->EnsureInitialized();
  QWidget* main = vdFindMainWindow();
  if (main) {
    main->setEnabled(true);
    main->setFocus();
    const QRect g = main->frameGeometry();
    dlg->move(g.center() - QPoint(dlg->width() / 2, dlg->height() / 2));
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    dlg->move(screen->availableGeometry().center() - QPoint(dlg->width() / 2, dlg->height() / 2));
  }
  dlg->show();
  return dlg;
}

bool vdMultiProgressDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  for (int id : {383, 384, 385, 386})
    if (auto* l = GetDlgItemAs<QLabel>(id)) l->clear();
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  return true;
}

void vdMultiProgressDlg::SetTitle(const QString& title) { setWindowTitle(title); }

QString vdMultiProgressDlg::GetTitle() const { return windowTitle(); }

bool vdMultiProgressDlg::HasText(int controlId) const {
  return GetDlgItemAs<QLabel>(controlId) != nullptr;
}

QString vdMultiProgressDlg::GetText(int controlId) const {
  const QLabel* l = GetDlgItemAs<QLabel>(controlId);
  return l ? l->text() : QString();
}

void vdMultiProgressDlg::SetText(int controlId, const QString& text) {
  if (QLabel* l = GetDlgItemAs<QLabel>(controlId)) l->setText(text);
}

// May be called from a worker thread: the lambda runs in the bar's thread, once that thread
// processes events.
void vdMultiProgressDlg::PostPosition(int position) {
  // QProgressBar ignores values outside its range, so 130 is turned into 100 rather than lost.
  const int pos = std::clamp(position, 0, 100);
  QPointer<QProgressBar> bar = m_bar;
  QMetaObject::invokeMethod(
      m_bar, [bar, pos] { if (bar) bar->setValue(pos); }, Qt::QueuedConnection);
}

void vdMultiProgressDlg::PostStep() {
  QPointer<QProgressBar> bar = m_bar;
  QMetaObject::invokeMethod(
      m_bar,
      [bar] {
        // The value is read when the call runs, so several queued steps add up. A bar without a
        // value reports -1, which counts as 0 and becomes 10; 95 becomes 100.
        if (bar) bar->setValue(std::min(100, std::max(0, bar->value()) + kStepSize));
      },
      Qt::QueuedConnection);
}

void vdMultiProgressDlg::PumpMessages() {
  if (QThread::currentThread() != thread()) return;  // only the dialog's own thread pumps
  PumpFilter filter(this);
  // Installed on the application, the filter sees events before their receivers do. It lives on
  // the stack and must be removed before this method returns.
  qApp->installEventFilter(&filter);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  qApp->removeEventFilter(&filter);
}

// The object must come from new, and the caller's pointer is dead afterwards. The run is cleared
// first, so nothing set off by hiding can still reach it.
void vdMultiProgressDlg::Close() {
  m_run = nullptr;
  hide();
  delete this;
}

void vdMultiProgressDlg::OnCancel() {
  if (m_run) m_run->Cancel();  // the dialog stays open until its indicator is destroyed
}

// QDialog's own reject would hide the window, so it is not called.
void vdMultiProgressDlg::reject() { OnCancel(); }

void vdMultiProgressDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnCancel();
}

bool vdMultiProgressDlg::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      IsConfirmKey(static_cast<QKeyEvent*>(event)))
    return true;  // Enter and Space never press Cancel
  return vdDialog::eventFilter(watched, event);
}

// Covers the confirm keys when the focus is not on the button: QDialog would otherwise press a
// default button on Enter.
void vdMultiProgressDlg::keyPressEvent(QKeyEvent* event) {
  if (IsConfirmKey(event)) {
    event->accept();
    return;
  }
  vdDialog::keyPressEvent(event);
}
