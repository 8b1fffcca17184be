/*
 * Hosts panels as pages of one tab control, hidden at construction and shown by a successful
 * insert. Callers add and remove pages by id but select them by index, and get 1 or 0 back. The
 * active model view is looked up afresh through the application.
 */
#include "CNativeFormView.h"

#include "controls/vdControlId.h"
#include "controls/vdTabCtrl.h"
#include "shell/CTarvixApp.h"

#include <QTabBar>

CNativeFormView::CNativeFormView(QWidget* parent) : vdColorFormView(kTemplateId, parent) {
  setObjectName(QStringLiteral("CNativeFormView"));
  SetBackgroundColor(QColor(61, 61, 110));
  m_tabs = new vdTabCtrl(this);
  vdSetControlId(m_tabs, kTabControlId);
  m_tabs->hide();  // created hidden; the first page shows it
}

void CNativeFormView::OnInitialUpdate() { vdColorFormView::OnInitialUpdate(); }

int CNativeFormView::InsertPanelTab(QWidget* panel, int id, const QString& caption) {
  const bool ok = m_tabs->AddPage(panel, id, caption);
  if (ok) m_tabs->show();
  return ok ? 1 : 0;
}

int CNativeFormView::RemovePanelTab(int id) { return m_tabs->RemovePage(id) ? 1 : 0; }

int CNativeFormView::SelectPanelTab(int index) {
  // An empty control has a page count of 0, so even index 0 is refused.
  if (index < 0 || index >= m_tabs->GetPageCount()) return 0;
  m_tabs->GetTabBar()->setCurrentIndex(index);
  return 1;
}

CTarvixView* CNativeFormView::GetActiveModelView() const {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActive3DView() : nullptr;
}
