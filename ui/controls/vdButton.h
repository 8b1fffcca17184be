// vdButton: the owner-drawn colour button (the Display page's background colour, the colour-band
// editors).
//
// Shows its colour as a filled face inside a push-button frame; a disabled button shows the
// colour checkered with the button-face colour. The colour is (192, 192, 192) at construction.
// User-interface thread only; Qt parent ownership.
#pragma once

#include <QColor>
#include <QPushButton>

class vdButton : public QPushButton {
  Q_OBJECT
 public:
  explicit vdButton(QWidget* parent = nullptr);
  explicit vdButton(const QString& text, QWidget* parent = nullptr);

  void SetColor(const QColor& color);  // stores the colour and repaints
  QColor GetColor() const { return m_color; }

  // The face rectangle that shows the colour, for a button of the given client rectangle.
  static QRect FaceRect(const QRect& client);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_color{192, 192, 192};
};
