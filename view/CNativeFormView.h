// CNativeFormView: the left pane of a document window (pane (0, 0), alternative view 1): a
// coloured form (form 142, background RGB(61, 61, 110)) with one tab control (1072) that carries
// the analysis panels as pages.
//
// Pages are added and removed by page id; the tab control does not delete them (they are children
// of this view). The form never scrolls: it is a plain window of the pane's size, the tab
// control at (3, 7) dialog units of 125 x 259, hidden until its first page. Owned by its splitter
// pane (Qt parent). User-interface thread only.
#pragma once

#include "frames/vdColorFormView.h"

#include <QString>

class vdTabCtrl;
class CTarvixView;

class CNativeFormView : public vdColorFormView {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 142;
  static constexpr int kTabControlId = 1072;

  explicit CNativeFormView(QWidget* parent = nullptr);
  // The coloured form's initial update; the form has no scroll range to set.
  void OnInitialUpdate() override;

  // Adds the panel window as a page with the id and caption; the new page becomes current.
  int InsertPanelTab(QWidget* panel, int id, const QString& caption);
  // Removes the page with the id; the last remaining page becomes current.
  int RemovePanelTab(int id);
  // Makes the tab at the index current; 1 when it exists, else 0.
  int SelectPanelTab(int index);
  vdTabCtrl* GetTabCtrl() const { return m_tabs; }
  // The 3-D view of the application's active child frame; null when none.
  CTarvixView* GetActiveModelView() const;

 private:
  vdTabCtrl* m_tabs;
};
