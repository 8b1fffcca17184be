/*
 * Runs the life of a single splash window, from the enable flag to its own deletion. Enabling must
 * come before showing, since it sets the flag and makes sure a picture can be loaded. The
 * constructor records the window in g_current, starts the timer and hooks the application's
 * events; the timer and the event filter then both end in HideSplashScreen.
 */
#include "frames/vdSplashScreen.h"

#include "common/vdUtils.h"
#include "controls/vdBitmapResource.h"
#include "frames/vdMainWindowLookup.h"
#include "vdStrings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
bool g_enabled = false;
vdSplashScreen* g_current = nullptr;
}  // namespace

void vdSplashScreen::EnableSplashScreen(bool enable) {
  g_enabled = enable;
  if (enable && vdLoadBitmapResource(kBitmapId).isNull()) {
    const QImage picture = DrawBuiltInBitmap();
    if (!picture.isNull()) vdRegisterBitmapResource(kBitmapId, picture);
  }
}
bool vdSplashScreen::IsSplashScreenEnabled() { return g_enabled; }
vdSplashScreen* vdSplashScreen::GetCurrent() { return g_current; }

// The window is not returned: it is reached through g_current, which the constructor sets and
// which makes a second call do nothing.
void vdSplashScreen::ShowSplashScreen(QWidget* parent) {
  if (!g_enabled || g_current) return;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const QImage bitmap = vdLoadBitmapResource(kBitmapId);
  if (bitmap.isNull()) return;  // no picture, no splash: start-up goes on
  auto* splash = new vdSplashScreen(bitmap, parent);
  splash->show();
  // Paints at once, without waiting for the event loop, which may not be running yet during
  // start-up.
  splash->repaint();
}

vdSplashScreen::vdSplashScreen(const QImage& bitmap, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(bitmap) {
  g_current = this;
  setAttribute(Qt::WA_DeleteOnClose, false);
  setCursor(Qt::ArrowCursor);
  // The size must be fixed before the move below, which uses width() and height(). For a 463 x 304
  // bitmap on a 1920 x 1080 screen at the origin, the centre (959, 539) less (231, 152) puts the
  // corner at (728, 387).
  setFixedSize(m_bitmap.size());
  QRect area;
  if (parent)
    area = parent->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->geometry();
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  m_timer.setSingleShot(true);
  m_timer.setInterval(kTimerMs);
  connect(&m_timer, &QTimer::timeout, this, &vdSplashScreen::OnTimer);
  m_timer.start();
  qApp->installEventFilter(this);
}

vdSplashScreen::~vdSplashScreen() {
  if (qApp) qApp->removeEventFilter(this);
  if (g_current == this) g_current = nullptr;
}

void vdSplashScreen::HideSplashScreen() {
  m_timer.stop();
  // Cleared now and not in the destructor, which runs later, so a new splash can be shown in
  // between.
  if (g_current == this) g_current = nullptr;
  qApp->removeEventFilter(this);
  hide();
  if (QWidget* main = vdFindMainWindow()) main->update();
  // Deletion is deferred because this can run inside the window's own event filter or timer slot.
  deleteLater();
}

void vdSplashScreen::OnTimer() { HideSplashScreen(); }

bool vdSplashScreen::PreTranslateAppMessage(QEvent* event) {
  if (!g_current || !event) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
      const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
      if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return false;
      break;
    }
    default:
      return false;
  }
  g_current->HideSplashScreen();
  return true;
}

bool vdSplashScreen::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the event, so the press that dismisses the splash does not also act on
  // the widget under it.
  if (PreTranslateAppMessage(event)) return true;
  return QWidget::eventFilter(watched, event);
}

void vdSplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_bitmap);
  QFont f(vdLoadString(61687));
  f.setPointSize(10);
  p.setFont(f);
  p.setPen(Qt::black);
  p.setBackgroundMode(Qt::TransparentMode);
  // Both corners are inclusive, which makes the box 290 x 130 pixels, ending at y 154.
  p.drawText(QRect(QPoint(50, 25), QPoint(339, 154)), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
             vdGetVersionText());
}
