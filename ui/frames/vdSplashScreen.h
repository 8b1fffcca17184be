// vdSplashScreen: the picture shown at start-up outside batch mode (bitmap 322, 463 x 304).
//
// ShowSplashScreen creates the one splash window when the splash is enabled and none exists: a
// frameless window of the bitmap's size, centred on its parent or on the screen, with the version
// text drawn on the picture. The program carries its own picture, drawn in code: enabling the
// splash registers it as bitmap 322 unless a picture of that id is already registered or found
// beside the program. It disappears after 2,000 ms, or at once on the first key press or
// mouse button press anywhere in the program (PreTranslateAppMessage; the splash watches the
// application's events itself while it is up). A missing bitmap shows no splash. The window deletes
// itself when it goes. User-interface thread only.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

class vdSplashScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBitmapId = 322;
  static constexpr int kTimerMs = 2000;

  static constexpr int kBitmapWidth = 463;
  static constexpr int kBitmapHeight = 304;

  // Sets the splash-enabled flag; enabling also provides the built-in picture (above).
  static void EnableSplashScreen(bool enable);
  // The built-in picture: a plain vertical gradient with the program's name and version, 24 bits,
  // kBitmapWidth x kBitmapHeight. Needs a QGuiApplication (fonts); null without one.
  static QImage DrawBuiltInBitmap();
  static bool IsSplashScreenEnabled();
  static void ShowSplashScreen(QWidget* parent = nullptr);
  // True (and the splash gone) for a key press or a left, right or middle button press while a
  // splash is up; false otherwise.
  static bool PreTranslateAppMessage(QEvent* event);
  static vdSplashScreen* GetCurrent();

  int GetTimerInterval() const { return m_timer.interval(); }
  bool IsTimerActive() const { return m_timer.isActive(); }
  // The first tick of the timer: the splash goes and the main window is repainted.
  void OnTimer();
  // Removes the splash window now.
  void HideSplashScreen();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  vdSplashScreen(const QImage& bitmap, QWidget* parent);
  ~vdSplashScreen() override;

  QImage m_bitmap;
  QTimer m_timer;
};
