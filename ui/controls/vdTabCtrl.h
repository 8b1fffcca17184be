// vdTabCtrl: a tab control that shows child windows as its pages (the left-pane panel tabs).
//
// Each page is a window with an id and a title; page i is tab i. The control sizes itself to the
// largest page seen and places the current page in its display area below the tabs; only the
// current page is enabled and shown. A page given without a window is created from its id through
// the page factory (the dialog template of that id); AddPage fails when that cannot be done.
// The control does not delete its pages: they are children of the control's parent, which owns
// them. User-interface thread only.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QTabBar;

class vdTabCtrl : public QWidget {
  Q_OBJECT
 public:
  using PageFactory = std::function<QWidget*(int id, QWidget* parent)>;

  explicit vdTabCtrl(QWidget* parent = nullptr);

  void SetPageFactory(PageFactory factory) { m_factory = std::move(factory); }
  bool AddPage(QWidget* window, int id, const QString& title);
  bool RemovePage(int id);  // always true

  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  QWidget* GetPage(int index) const;
  int GetPageId(int index) const;
  int GetCurrentIndex() const { return m_current; }
  QWidget* GetCurrentPage() const { return GetPage(m_current); }
  QSize GetLargestPageSize() const { return QSize(m_largestWidth, m_largestHeight); }
  QTabBar* GetTabBar() const { return m_bar; }
  QRect GetDisplayRect() const;  // the page area, in the parent's coordinates

 private:
  void OnTabChanged(int index);
  void Relayout();
  void MakeCurrent(int index);

  QWidget* m_parentWindow;
  int m_current = 0;
  int m_largestWidth = 0;
  int m_largestHeight = 0;
  std::vector<QWidget*> m_pages;
  std::vector<int> m_ids;
  std::vector<QString> m_titles;
  QTabBar* m_bar;
  PageFactory m_factory;
  bool m_changing = false;
};
