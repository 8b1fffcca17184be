#include "dialogs/vdDialog.h"

#include "common/vdUtils.h"
#include "controls/vdControlId.h"
#include "vdMessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {
const QColor kFallbackText(0, 0, 0);

vdDialog::ColorSource& Source() {
  static vdDialog::ColorSource source;
  return source;
}

vdDialog::ModalRunner& Runner() {
  static vdDialog::ModalRunner runner;
  return runner;
}

void Resolve(QColor& back, QColor& text) {
  // The background follows the active CAD adapter (the shared utilities know it); the text colour
  // is black unless the installed source gives the adapter's pair.
  const uint32_t ref = vdGetCadBackColor();
  back = QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                static_cast<int>((ref >> 16) & 0xFF));
  text = kFallbackText;
  if (Source()) {
    QColor b, t;
    if (Source()(b, t) && b.isValid() && t.isValid()) {
      back = b;
      text = t;
    }
  }
}
}  // namespace

vdDialog::vdDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
  vdSetControlId(this, templateId);
}

vdDialog::~vdDialog() = default;

QWidget* vdDialog::GetDlgItem(int id) const { return vdFindControl(this, id); }

void vdDialog::AttachControl(int id, QWidget* control) {
  if (!control) return;
  if (control->parentWidget() == nullptr) control->setParent(this);
  vdSetControlId(control, id);
}

void vdDialog::EnsureInitialized() {
  if (m_initialized) return;
  m_initialized = true;
  OnInitDialog();
}

bool vdDialog::OnInitDialog() { return true; }

QColor vdDialog::CurrentBackgroundColor() {
  QColor b, t;
  Resolve(b, t);
  return b;
}

QColor vdDialog::CurrentTextColor() {
  QColor b, t;
  Resolve(b, t);
  return t;
}

vdDialog::ColorSource vdDialog::SetColorSource(ColorSource source) {
  ColorSource old = std::move(Source());
  Source() = std::move(source);
  return old;
}

QRect vdDialog::Dlu(int x, int y, int width, int height) {
  // One horizontal unit is a quarter of the font's mean character width (6 px), one vertical unit
  // an eighth of its height (13 px).
  auto hx = [](int v) { return v * 3 / 2; };
  auto vy = [](int v) { return v * 13 / 8; };
  return QRect(hx(x), vy(y), hx(width), vy(height));
}

int vdDialog::DoModal() {
  if (Runner()) return Runner()(*this);
  if (vdGetMessageMode() == vdMessageMode::Batch) return 2;
  const bool widgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  const QString platform = widgets ? QGuiApplication::platformName() : QString();
  if (!widgets || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
    return 2;
  return exec();
}

vdDialog::ModalRunner vdDialog::SetModalRunner(ModalRunner runner) {
  ModalRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

void vdDialog::ApplyColors() {
  if (!m_useInterfaceColors) return;
  QColor back, text;
  Resolve(back, text);
  // The dialog itself, its static texts and its buttons take the interface colours; edits and lists
  // keep their own base colours, as the framework gives them.
  QPalette pal = palette();
  if (pal.color(QPalette::Window) == back && pal.color(QPalette::WindowText) == text &&
      pal.color(QPalette::ButtonText) == text)
    return;  // unchanged: setting it again would schedule another paint
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::ButtonText, text);
  setPalette(pal);
}

void vdDialog::reject() { done(2); }

void vdDialog::showEvent(QShowEvent* event) {
  EnsureInitialized();
  ApplyColors();
  QDialog::showEvent(event);
  m_focusPlaced = false;
  if (m_initialFocus && isAncestorOf(m_initialFocus)) m_initialFocus->setFocus(Qt::OtherFocusReason);
}

bool vdDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // Activation moves the focus to the first control of the chain; the dialog's own choice wins.
  if (event->type() == QEvent::WindowActivate && !m_focusPlaced && m_initialFocus &&
      isAncestorOf(m_initialFocus)) {
    m_focusPlaced = true;
    m_initialFocus->setFocus(Qt::ActiveWindowFocusReason);
  }
  return handled;
}

void vdDialog::paintEvent(QPaintEvent* event) {
  // The colour is fetched at every erase: the active adapter may have changed since the last one.
  if (!m_useInterfaceColors) {
    QDialog::paintEvent(event);
    return;
  }
  ApplyColors();
  QPainter p(this);
  p.fillRect(event->rect(), palette().color(QPalette::Window));
}
