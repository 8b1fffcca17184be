// vdOptionsTabCtrl: the options sheet's tab bar.
//
// Fixed-width tabs drawn by the control itself: each tab's rectangle filled with the interface
// background colour (vdGetCadBackColor, fetched at every paint) and its text (up to 128
// characters) centred in black. User-interface thread only; Qt parent ownership.
#pragma once

#include <QTabBar>

class vdOptionsTabCtrl : public QTabBar {
  Q_OBJECT
 public:
  static constexpr int kMaxTextLength = 128;
  explicit vdOptionsTabCtrl(QWidget* parent = nullptr);

  static QColor BackgroundColor();
  static QColor TextColor() { return QColor(0, 0, 0); }

 protected:
  QSize tabSizeHint(int index) const override;
  void paintEvent(QPaintEvent* event) override;
};
