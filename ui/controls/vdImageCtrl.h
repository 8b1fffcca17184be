// vdImageCtrl: a static control that shows a bitmap scaled to fit, centred (report previews).
//
// The caller keeps its bitmap; the control owns the scaled copy. With no picture the control shows
// the interface background colour. User-interface thread only; Qt parent ownership.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class vdImageCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit vdImageCtrl(QWidget* parent = nullptr);

  void SetBitmap(const QImage& bitmap);  // scaled to the client rectangle
  void SetBitmap(const QImage& bitmap, const QRect& target, bool redraw);
  void Clear();

  const QImage& GetPicture() const { return m_picture; }
  QRect GetPlacement() const { return m_placement; }

  // Size and place a bitmap of the given size in a target of the given size: the largest size of
  // the same proportions (truncated to whole pixels), centred. Empty when either size is empty.
  static QRect FitRect(const QSize& bitmap, const QSize& target);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Scale(const QImage& bitmap, const QRect& target);

  QImage m_picture;
  QRect m_placement;
};
