/*
 * Shows the result range, average and computation time as one block of text, and fills a
 * three-column table with the area and average of each colour band interval. Both read the
 * document again on each call and keep no copy, so they have to be called again after the results
 * change. The wording comes from vdSummaryText, with the display precision and the model unit read
 * at the time of the call.
 */
#include "panels/vdPanelDlgSummary.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/vdToolTipCtrl.h"
#include "dialogs/vdResultTableDlg.h"
#include "framework/pmMetaDoc.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdSummaryText.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

vdPanelDlgSummary::vdPanelDlgSummary(pmMetaDoc* document, QWidget* parent)
    : vdPanelDialog(kTemplateId, document, parent) {
  resize(205, 122);
  auto* group = AddControl(kGroupId, new QGroupBox(this));
  group->setGeometry(5, 0, 195, 117);
  m_text = AddControl(kTextId, new QLabel(this));
  m_text->setGeometry(12, 8, 183, 80);
  m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A QLabel guesses the format by default; plain text keeps the tabs and line breaks of the
  // summary as they are.
  m_text->setTextFormat(Qt::PlainText);
  m_tableButton = AddControl(kTableButtonId, new QPushButton(QStringLiteral(">>"), this));
  m_tableButton->setAutoDefault(false);
  m_tableButton->setGeometry(165, 90, 30, 22);
  connect(m_tableButton, &QPushButton::clicked, this, [this] { OnShowTable(); });
}

vdPanelDlgSummary::~vdPanelDlgSummary() = default;

bool vdPanelDlgSummary::OnInitDialog() {
  vdPanelDialog::OnInitDialog();
  m_toolTips = std::make_unique<vdToolTipCtrl>(this);
  m_toolTips->AddTool(kTableButtonId, vdLoadString(61583));
  return true;
}

bool vdPanelDlgSummary::event(QEvent* e) {
  // Events can arrive before OnInitDialog has created the tool tips, hence the null test.
  if (m_toolTips) m_toolTips->RelayEvent(e);
  return vdPanelDialog::event(e);
}

void vdPanelDlgSummary::AddToPanel(const QString& caption, int bitmapId, int templateId) {
  AddToStack(caption, bitmapId, templateId);
}

void vdPanelDlgSummary::ShowPanel(bool expand) { ExpandInStack(expand); }

QString vdPanelDlgSummary::GetText() const { return m_text->text(); }

// The label is left with tabs and a line break, so GetText does not return an empty string after
// this call.
void vdPanelDlgSummary::ClearText() { m_text->setText(QStringLiteral("\t\t\t\t\t\t\n")); }

// A null window selects the panel's own label. A window that is not a QLabel is skipped by the
// cast and nothing is shown. Without a document the text is still formatted, from -1, -1, 0 and 0
// seconds.
void vdPanelDlgSummary::ShowSummary(QWidget* window) {
  if (!window) ClearText();
  double min = -1, max = -1;
  double average = 0;
  int seconds = 0;
  if (m_doc) {
    m_doc->GetResultRange(&min, &max);
    average = m_doc->GetAverageValue();
    seconds = m_doc->GetComputationTime();
  }
  const QString text =
      vdSummaryText::Format(min, max, average, seconds, vdGetDisplayPrecision(), vdGetModelUnitName());
  QLabel* target = window ? qobject_cast<QLabel*>(window) : m_text;
  if (target) target->setText(text);
}

// The columns are set up before the document is asked for, and QTreeWidget::clear keeps the
// header, so a list without a document or band still shows its titles and no old rows.
void vdPanelDlgSummary::FillRangeTable(QTreeWidget* list) {
  if (!list) return;
  const int p = vdGetDisplayPrecision();
  const QStringList titles = vdSummaryText::ColumnTitles(vdGetModelUnitName());
  list->setColumnCount(3);
  list->setHeaderLabels(titles);
  list->setRootIsDecorated(false);
  const int widths[3] = {85, 65, 80};
  for (int c = 0; c < 3; ++c) {
    list->setColumnWidth(c, widths[c]);
    list->headerItem()->setTextAlignment(c, Qt::AlignLeft);
  }
  list->clear();
  if (!m_doc) return;
  double rmin = 0, rmax = 0;
  m_doc->GetResultRange(&rmin, &rmax);
  vdIPanelDlgColorBand* band = m_doc->GetColorBandPanel();
  if (!band) return;
  auto add = [list](const vdSummaryText::Row& row) {
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.range, row.area, row.average}));
  };
  const int count = band->GetIntervalCount();
  // Here the table holds just two rows, for the results below and above the band. The band's ends
  // are the lower bound of the first interval and the upper bound of the last; the other two
  // bounds are discarded. With results from 0 to 100 and a band from 20 to 80, the averages are
  // taken over 0 to 20 and 80 to 100.
  if (m_doc->GetShowOutOfRange()) {
    double bmin = 0, bmax = 0, lower = 0, upper = 0;
    band->GetInterval(0, &bmin, &upper);
    band->GetInterval(count - 1, &lower, &bmax);
    double below = 0, above = 0;
    band->ComputeOutsideAmounts(&below, &above);
    add(vdSummaryText::OutsideRow(true, bmin, rmin, below, m_doc->GetAverageInRange(rmin, bmin), p));
    add(vdSummaryText::OutsideRow(false, bmax, rmax, above, m_doc->GetAverageInRange(bmax, rmax), p));
    return;
  }
  for (int i = 0; i < count; ++i) {
    double lower = 0, upper = 0;
    band->GetInterval(i, &lower, &upper);
    add(vdSummaryText::IntervalRow(lower, upper, band->GetIntervalValue(i),
                                   m_doc->GetAverageInRange(lower, upper), p));
  }
}

void vdPanelDlgSummary::OnShowTable() {
  m_tableButton->hide();
  vdResultTableDlg table(this, this);
  table.DoModal();
  m_tableButton->show();
}
