// vdSplitterPane: one pane of a vdSplitterWnd.
//
// Holds the pane's views (the alternative views and the pane's plain view) as children; whichever
// are visible fill the pane. It has no layout, so the pane has no minimum size of its own and the
// splitter can narrow it to nothing (the left pane starts at width 0). Owned by its splitter;
// user-interface thread only.
#pragma once

#include <QWidget>

class vdSplitterPane : public QWidget {
  Q_OBJECT
 public:
  vdSplitterPane(int row, int column, QWidget* parent);
  int GetRow() const { return m_row; }
  int GetColumn() const { return m_column; }
  // The control id a pane's shown view carries (the framework's first pane id + 16 row + column).
  int GetPaneId() const { return 0xE900 + 16 * m_row + m_column; }
  // Places a child view over the whole pane.
  void FitChild(QWidget* child);
  QSize sizeHint() const override { return QSize(10, 10); }
  QSize minimumSizeHint() const override { return QSize(0, 0); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int m_row;
  int m_column;
};
