// vdLabel: a static text or picture with its own colours and an optional hand cursor.
//
// Background (192, 192, 192) and white text at construction. With the hand switch on it shows
// the hand cursor and reports clicks (the Preferences page's help bitmap). User-interface thread
// only; Qt parent ownership.
#pragma once

#include <QColor>
#include <QLabel>

class vdLabel : public QLabel {
  Q_OBJECT
 public:
  explicit vdLabel(QWidget* parent = nullptr);
  explicit vdLabel(const QString& text, QWidget* parent = nullptr);

  void SetBackgroundColor(const QColor& color);
  void SetTextColor(const QColor& color);
  QColor GetBackgroundColor() const { return m_background; }
  QColor GetTextColor() const { return m_text; }
  void SetHandCursor(bool on);
  bool HasHandCursor() const { return m_hand; }

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ApplyColors();

  QColor m_background{192, 192, 192};
  QColor m_text{255, 255, 255};
  bool m_hand = false;
};
