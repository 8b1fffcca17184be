// vdSplitterWnd: the static splitter of a document's child frame.
//
// A fixed grid of panes in one row (side by side) or one column, each pane a vdSplitterPane. A pane
// can hold several alternative views of which one is shown (the left pane switches between the
// analysis panels, view 1, and the four critical-regions panels, views 2 to 5); view ids run from 1
// in the order the views were added. While resizable, the bar can be dragged and shows a collapse
// button when that is enabled: a click on it widens the first pane to the base width + 240 or
// narrows it to the base width + 8. Bars are 8 pixels wide. Column widths are kept as ideal
// widths and re-applied on every layout, as a framework splitter does. The splitter owns its panes
// and, through them, the views. User-interface thread only.
#pragma once

#include <QSplitter>

#include <functional>
#include <vector>

class vdSplitterPane;

class vdSplitterWnd : public QSplitter {
  Q_OBJECT
 public:
  // Creates a view as a child of the given pane widget; null when the view cannot be created.
  using ViewFactory = std::function<QWidget*(QWidget* pane)>;

  static constexpr int kBarSize = 8;
  static constexpr int kButtonHalfLength = 44;  // the button: |offset from the bar centre| < 44
  static constexpr int kExpandedExtra = 240;
  static constexpr int kCollapsedExtra = 8;

  // One of rows and columns must be 1 (the child frame uses 1 x 2).
  vdSplitterWnd(int rows, int columns, QWidget* parent = nullptr);
  ~vdSplitterWnd() override;

  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_columns; }
  vdSplitterPane* GetPaneWidget(int row, int column) const;
  // The view shown in the pane (the child carrying the pane's id); null when none.
  QWidget* GetPane(int row, int column) const;

  // The pane's one plain view (the 3-D view in pane (0, 1)); false when the factory fails.
  bool CreateView(int row, int column, const ViewFactory& factory);

  void ReserveViews(int count);
  int AddView(int row, int column, const ViewFactory& factory);  // id from 1, or -1
  void ShowView(int id);
  QWidget* GetView(int id) const;  // null outside 1..count
  int GetViewCount() const { return static_cast<int>(m_views.size()); }
  int GetCurrentViewId() const { return m_currentId; }

  void SetResizable(bool resizable);
  bool IsResizable() const { return m_resizable; }
  void EnableCollapseButton(bool enable);
  bool IsCollapseButtonEnabled() const { return m_collapseEnabled; }
  bool IsCollapsed() const { return m_collapsed; }
  static void SetCollapseBaseWidth(int width);
  static int GetCollapseBaseWidth();

  // Ideal width (or height, for stacked panes) of a column; applied by RecalcLayout.
  void SetColumnWidth(int column, int width);
  int GetIdealColumnWidth(int column) const;
  int GetColumnWidth(int column) const;  // the width it has now
  void RecalcLayout();

  // The collapse button's action: expand or collapse the first pane and lay out again.
  void ToggleCollapse();

 protected:
  QSplitterHandle* createHandle() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct ViewEntry {
    int id = 0;
    int pane = 0;  // row in the low 16 bits, column in the high 16 bits
    QWidget* window = nullptr;
  };
  vdSplitterPane* PaneOf(int packed) const;
  void OnBarMoved();

  int m_rows;
  int m_columns;
  std::vector<vdSplitterPane*> m_panes;
  std::vector<int> m_idealWidths;
  std::vector<ViewEntry> m_views;
  int m_currentId = 0;  // 0: no current view yet
  bool m_resizable = false;
  bool m_collapsed = true;
  bool m_collapseEnabled = false;
  bool m_applyingLayout = false;
};
