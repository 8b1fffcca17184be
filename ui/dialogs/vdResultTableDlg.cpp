/*
 * Shows an analysis's range table and summary text in a small window. The constructor only creates
 * empty controls; when the dialog initialises, ActiveSummary finds the panel and that panel itself
 * writes into the list and the label. The dialog computes nothing of its own.
 */
#include "dialogs/vdResultTableDlg.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "panels/vdIPanelDlgSummary.h"
#include "shell/CTarvixApp.h"

vdResultTableDlg::vdResultTableDlg(QWidget* parent, vdIPanelDlgSummary* summary)
    : vdDialog(kTemplateId, parent), m_summary(summary) {
  setWindowTitle(QStringLiteral("Result Table"));
  const QRect size = Dlu(0, 0, 170, 206);
  resize(size.size());
  m_list = AddControl(kListId, new QTreeWidget(this));
  m_list->setGeometry(Dlu(7, 7, 156, 95));
  m_list->setRootIsDecorated(false);
  auto* group = AddControl(kGroupId, new QGroupBox(QStringLiteral("Summary"), this));
  group->setGeometry(Dlu(7, 106, 156, 72));
  m_text = AddControl(kTextId, new QLabel(this));
  m_text->setGeometry(Dlu(14, 116, 142, 58));
  m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Plain text keeps characters such as < in the summary from being read as markup.
  m_text->setTextFormat(Qt::PlainText);
  auto* close = AddControl(kCloseId, new QPushButton(QStringLiteral("&Close"), this));
  close->setGeometry(Dlu(60, 184, 50, 14));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, [this] { done(2); });
}

vdIPanelDlgSummary* vdResultTableDlg::ActiveSummary() const {
  // A panel passed to the constructor wins. Otherwise app, tool and document may each be null, and
  // a null result leaves the table and text empty.
  if (m_summary) return m_summary;
  CTarvixApp* app = vdGetApp();
  pmMetaTool* tool = app ? app->GetActiveTool() : nullptr;
  pmMetaDoc* doc = tool ? tool->GetActiveDoc() : nullptr;
  return doc ? doc->GetSummaryPanel() : nullptr;
}

bool vdResultTableDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  setWindowIcon(QApplication::windowIcon());
  if (vdIPanelDlgSummary* summary = ActiveSummary()) {
    summary->FillRangeTable(m_list);
    summary->ShowSummary(m_text);
  }
  return true;
}
