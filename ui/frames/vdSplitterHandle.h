// vdSplitterHandle: the bar of a vdSplitterWnd.
//
// Draws the bar in the critical-regions colours with the collapse arrows while the splitter is
// resizable, and turns clicks on the collapse button (the part of the bar within 44 pixels of its
// centre, along the bar) into collapse/expand of the first pane; elsewhere on the bar a press
// starts an ordinary drag. While the splitter is not resizable the bar takes no mouse input at
// all. Owned by the splitter; user-interface thread only.
#pragma once

#include <QSplitterHandle>

class vdSplitterWnd;

class vdSplitterHandle : public QSplitterHandle {
  Q_OBJECT
 public:
  vdSplitterHandle(Qt::Orientation orientation, vdSplitterWnd* parent);

  // Position along the bar (y for side-by-side panes) relative to the bar's centre.
  int OffsetFromCentre(const QPoint& pos) const;
  bool IsOnButton(const QPoint& pos) const;
  bool IsOverButton() const { return m_overButton; }
  bool IsDragging() const { return m_dragging; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void UpdateCursor(bool onButton);

  vdSplitterWnd* m_owner;
  bool m_overButton = false;
  bool m_dragging = false;
};
