// The left pane's form view: panel pages by id, which page is current after adds and removes,
// the pane that never scrolls, and the document's wrappers without a document window.
#include "CNativeFormView.h"
#include "controls/vdControlId.h"
#include "controls/vdTabCtrl.h"
#include "document/CTarvixDoc.h"
#include "shell/CTarvixApp.h"
#include "vdTestApp.h"

#include <QAbstractScrollArea>

#include <gtest/gtest.h>

TEST(CNativeFormViewGui, PagesAddedAndRemovedByIdKeepTheRightPageCurrent) {
  vdtest::EnsureApp();
  CNativeFormView form;
  form.OnInitialUpdate();
  vdTabCtrl* tabs = form.GetTabCtrl();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(vdGetControlId(tabs), CNativeFormView::kTabControlId);
  EXPECT_EQ(form.GetBackgroundColor(), QColor(61, 61, 110));
  EXPECT_TRUE(tabs->isHidden());  // created hidden
  // The form is no scroll area, and has none inside.
  EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(&form), nullptr);
  EXPECT_TRUE(form.findChildren<QAbstractScrollArea*>().isEmpty());

  auto* method = new QWidget(&form);
  auto* results = new QWidget(&form);
  auto* summary = new QWidget(&form);
  EXPECT_EQ(form.InsertPanelTab(method, 10, QStringLiteral("Method")), 1);
  EXPECT_FALSE(tabs->isHidden());
  EXPECT_EQ(tabs->GetCurrentPage(), method);
  // A page added while another is shown becomes the shown page.
  EXPECT_EQ(form.InsertPanelTab(results, 11, QStringLiteral("Results")), 1);
  EXPECT_EQ(tabs->GetCurrentPage(), results);
  EXPECT_EQ(form.InsertPanelTab(summary, 12, QStringLiteral("Summary")), 1);
  EXPECT_EQ(tabs->GetCurrentPage(), summary);
  EXPECT_TRUE(method->isHidden());
  // Removing the current page makes the last remaining page current.
  ASSERT_EQ(form.SelectPanelTab(0), 1);
  EXPECT_EQ(tabs->GetCurrentPage(), method);
  EXPECT_EQ(form.RemovePanelTab(10), 1);
  EXPECT_EQ(tabs->GetPageCount(), 2);
  EXPECT_EQ(tabs->GetCurrentPage(), summary);
  EXPECT_TRUE(method->isHidden());
  EXPECT_EQ(form.RemovePanelTab(12), 1);
  EXPECT_EQ(tabs->GetCurrentPage(), results);
  // Removing the only page leaves no current page; an unknown id changes nothing.
  EXPECT_EQ(form.RemovePanelTab(11), 1);
  EXPECT_EQ(tabs->GetPageCount(), 0);
  EXPECT_EQ(tabs->GetCurrentPage(), nullptr);
  EXPECT_EQ(form.RemovePanelTab(99), 1);
  EXPECT_EQ(form.SelectPanelTab(0), 0);
}

TEST(CNativeFormViewGui, DocumentWrappersNeedADocumentWindow) {
  vdtest::EnsureApp();
  CTarvixApp app(QStringList{});
  CTarvixDoc doc;
  QWidget panel;
  EXPECT_EQ(doc.AddPanelTab(&panel, 3, QStringLiteral("Panel")), 0);
  EXPECT_EQ(doc.RemovePanelTab(3), 0);
}
