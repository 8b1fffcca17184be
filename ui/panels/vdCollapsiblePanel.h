// vdCollapsiblePanel: the left-pane panel stack of one analysis document part (vdICollapsiblePanel).
//
// The object and its window are separate: the window (template 189, 150 x 369 dialog units) is
// made by the first ShowInLeftPane and becomes a page of the left form view, which, as a Qt parent,
// may delete it with the frame; the object lives until vdDeleteCollapsiblePanel. The stack never
// owns its sub-panels: when its window goes, the sub-panels are taken out of it first (hidden,
// without parent) so that the analysis can still delete them; when a sub-panel is deleted, its
// item leaves the stack. The geometry rules are vdPanelStackLayout; the colours follow the active
// 3-D view's CAD adapter (vdPanelEnvironment).
//
// Pixels. User-interface thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

#include "panels/vdICollapsiblePanel.h"
#include "panels/vdPanelEnvironment.h"
#include "panels/vdPanelStackLayout.h"

class QScrollBar;
class vdCollapsiblePanelWnd;

class vdCollapsiblePanel : public vdICollapsiblePanel {
 public:
  vdCollapsiblePanel();
  ~vdCollapsiblePanel() override;

  void ShowInLeftPane(const QString& caption) override;
  void RemoveFromLeftPane() override;
  void FitWidth() override;
  int AddPanel(const QString& caption, int bitmapId, QWidget* subPanel, int templateId) override;
  void SetHeight(int height) override;
  void FitHeight() override;
  void ExpandPanel(QWidget* subPanel, bool expand) override;
  void Redraw(const QRect* rect, const QRegion* region, unsigned flags) override;
  QWidget* GetDC() override;

  // ---- state, for the window and for tests ----
  // The window (made by ShowInLeftPane, or by CreateWindow); null before or after Qt deleted it.
  QWidget* GetWindow() const;
  // Makes the window without showing it in a left pane; OnInitDialog takes the panel rectangle.
  void CreateWindow();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  QString GetItemCaption(int i) const;
  QWidget* GetItemPanel(int i) const;
  bool IsItemExpanded(int i) const;
  QRect GetCaptionRect(int i) const;  // as of the last layout
  QRect GetPanelRect() const { return m_panelRect; }
  int GetContentHeight() const;
  const vdPanelStackLayout::Scroll& GetScroll() const { return m_scroll; }
  int GetScrollOffset() const { return m_scrollOffset; }
  bool IsScrollBarShown() const;
  const vdPanelStackColors& GetColors() const { return m_colors; }

  // ---- the window's messages ----
  void OnVScroll(int code, int trackPosition);
  // A click released at the point (window coordinates); true when it toggled an item.
  bool OnLButtonUp(const QPoint& point);
  // Places the caption bars and the sub-panels (what every paint does first).
  void Layout();
  void Paint(QWidget* window);
  // The colours and glyphs of the active CAD adapter, or the defaults.
  void RefreshColors();

 private:
  friend class vdCollapsiblePanelWnd;
  struct Item {
    QString caption;
    QImage icon;
    QRect captionRect;
    int slotOffset = 0;
    bool expanded = true;
    QPointer<QWidget> subPanel;
    int width = 0;
    int height = 0;
  };

  void AfterLayoutChange();  // step 3: back to the top, scroll bars updated
  void UpdateScrollBars();
  void OnSubPanelDestroyed(QObject* panel);
  void OnWindowDestroyed();
  void DetachSubPanels();

  QRect m_panelRect;
  vdPanelStackLayout::Scroll m_scroll;
  int m_scrollOffset = 0;
  vdPanelStackColors m_colors;
  QImage m_collapsedGlyph;
  QImage m_expandedGlyph;
  std::vector<Item> m_items;
  QPointer<vdCollapsiblePanelWnd> m_window;
  QObject m_tracker;  // context of the connections to the sub-panels
  bool m_inLeftPane = false;
};

// The stack's window: paints through its stack and passes clicks and scrolling to it.
class vdCollapsiblePanelWnd : public QWidget {
  Q_OBJECT
 public:
  explicit vdCollapsiblePanelWnd(vdCollapsiblePanel* owner);
  ~vdCollapsiblePanelWnd() override;
  QScrollBar* GetScrollBar() const { return m_scrollBar; }
  void ReleaseOwner() { m_owner = nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  vdCollapsiblePanel* m_owner;
  QScrollBar* m_scrollBar;
  bool m_syncing = false;
  friend class vdCollapsiblePanel;
};
