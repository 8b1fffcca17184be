/*
 * Turns the current analysis view into a report entry. The constructor only creates the controls;
 * OnInitDialog then chooses between a large preview without legend and a smaller one beside the
 * legend that BuildLegend fills from the tool's colour band panel. Two frames that stay hidden
 * mark the window areas which OnOK later captures as pictures. OnOK checks the texts first,
 * captures while the dialog is still open, and only then closes it and passes the entry to the
 * list.
 */
#include "dialogs/vdReportAddAnalysisDlg.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "controls/vdColorBandStaticCtrl.h"
#include "controls/vdImageCtrl.h"
#include "document/vdReportEntryList.h"
#include "framework/pmMetaDoc.h"
#include "panels/vdColorBandRow.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "report/vdReportBitmap.h"
#include "report/vdReportEntry.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {
int g_analysisCounter = 1;
}

int vdReportAddAnalysisDlg::GetAnalysisCounter() { return g_analysisCounter; }
void vdReportAddAnalysisDlg::SetAnalysisCounter(int counter) { g_analysisCounter = counter; }

// The source is copied, but the snapshot is kept as a pointer and read again in OnOK, so the image
// must outlive the dialog's run.
vdReportAddAnalysisDlg::vdReportAddAnalysisDlg(const QImage* snapshot, const vdReportSource& source,
                                               vdReportEntryList* list, double imageScaleFactor, QWidget* parent)
    : vdDialog(kTemplateId, parent), m_snapshot(snapshot), m_source(source), m_list(list), m_scale(imageScaleFactor) {
  setWindowTitle(QStringLiteral("Add Analysis to Report"));
  setFixedSize(Dlu(0, 0, 441, 241).size());
  auto* group = AddControl(kGroupId, new QGroupBox(this));
  group->setGeometry(Dlu(7, 5, 293, 220));
  // This rectangle spans legend, labels and preview together; OnOK captures it as the entry's
  // preview picture.
  m_frame = AddControl(kFrameId, new QFrame(this));
  m_frame->setGeometry(Dlu(16, 12, 280, 209));
  m_frame->hide();
  // Covers just the legend strip: it ends at 17 + 88 = 105 units, left of the preview, which
  // starts at 110.
  m_legendFrame = AddControl(kLegendFrameId, new QFrame(this));
  m_legendFrame->setGeometry(Dlu(17, 7, 88, 218));
  m_legendFrame->hide();
  m_legend = AddControl(kLegendId, new vdColorBandStaticCtrl(this));
  m_legend->setGeometry(Dlu(52, 15, 15, 195));
  m_preview = AddControl(kPreviewId, new vdImageCtrl(this));
  m_preview->setGeometry(Dlu(110, 17, 176, 192));
  auto* titleLabel = new QLabel(vdLoadString(176), this);
  titleLabel->setGeometry(Dlu(304, 18, 103, 10));
  m_titleEdit = AddControl(kTitleId, new QLineEdit(this));
  m_titleEdit->setGeometry(Dlu(304, 29, 103, 14));
  auto* remarksLabel = new QLabel(vdLoadString(368), this);
  remarksLabel->setGeometry(Dlu(305, 61, 102, 10));
  m_remarksEdit = AddControl(kRemarksId, new QPlainTextEdit(this));
  m_remarksEdit->setGeometry(Dlu(305, 72, 102, 126));
  auto* ok = AddControl(1, new QPushButton(QStringLiteral("OK"), this));
  ok->setGeometry(Dlu(304, 206, 50, 14));
  ok->setDefault(true);
  auto* cancel = AddControl(2, new QPushButton(vdLoadString(61674), this));
  cancel->setGeometry(Dlu(357, 206, 50, 14));
  connect(ok, &QPushButton::clicked, this, &vdReportAddAnalysisDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &vdReportAddAnalysisDlg::reject);
  m_titleEdit->setText(QStringLiteral("Analysis.%1").arg(g_analysisCounter));
  SetInitialFocus(m_titleEdit);
}

vdReportAddAnalysisDlg::~vdReportAddAnalysisDlg() {
  // The rows go first, while their labels still exist; the labels are deleted afterwards by the
  // QWidget base destructor.
  for (vdColorBandRow* row : m_boundaryRows) delete row;
  for (vdColorBandRow* row : m_percentRows) delete row;
}

bool vdReportAddAnalysisDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  // Critical mode has no legend, so the preview takes the full size of the capture frame.
  if (m_source.criticalMode) {
    m_legend->hide();
    m_preview->setGeometry(QRect(QPoint(15, 20), m_frame->size()));
  } else {
    BuildLegend();
  }
  if (m_snapshot) m_preview->SetBitmap(*m_snapshot);
  return true;
}

void vdReportAddAnalysisDlg::BuildLegend() {
  vdIPanelDlgColorBand* panel = m_source.toolDoc ? m_source.toolDoc->GetColorBandPanel() : nullptr;
  // Without a tool document or panel the legend gets no labels and no colours.
  if (!panel) return;
  const QRect legend = m_legend->geometry();
  const int top = legend.y(), height = legend.height(), right = legend.x() + legend.width();
  const int precision = m_source.displayPrecision;
  // A label is 8% of the band height, so moving it up by 4% centres it on its boundary. With a
  // height of 300, a label is 24 high and moves up 12.
  const int labelHeight = height * 8 / 100;
  const int labelLeft = right + 5, labelWidth = 5 * precision + 35;
  // Out-of-range display uses two bands, with the minimum labelled near the middle of the first
  // half and the maximum near the middle of the second. At height 300 the labels start 60 and 210
  // below the top.
  if (m_source.toolDoc->GetShowOutOfRange()) {
    m_legend->Initialize(m_legend->IsDiscrete(), 2);
    double minimum = 0.0, maximum = 0.0;
    panel->GetMinLimit(&minimum);
    panel->GetMaxLimit(&maximum);
    auto* lower = new vdColorBandRow(minimum);
    lower->CreateEndValueLabel(QRect(labelLeft, top + height / 4 - height * 5 / 100, labelWidth, labelHeight), this,
                               false);
    auto* upper = new vdColorBandRow(maximum);
    upper->CreateEndValueLabel(
        QRect(labelLeft, top + height * 3 / 4 - height * 5 / 100, labelWidth, labelHeight), this, true);
    m_boundaryRows = {lower, upper};
  } else {
    const int n = panel->GetIntervalCount();
    m_legend->Initialize(panel->IsDiscrete(), n);
    // Guards the divisions by n below.
    if (n > 0) {
      double lower = 0.0, upper = 0.0;
      // n intervals have n + 1 boundaries. Each pass shows the lower value of its interval; the
      // last pass has no interval of its own and shows the upper value left over from the pass
      // before.
      for (int i = 0; i <= n; ++i) {
        double value = 0.0;
        if (i < n) {
          panel->GetInterval(i, &lower, &upper);
          value = lower;
        } else {
          value = upper;
        }
        auto* row = new vdColorBandRow(value);
        // The first label is not moved up, so it does not rise above the band. With height 300 and
        // n = 5, label 2 starts at 120 - 12 = 108.
        const int y = i == 0 ? top : top + i * height / n - height * 4 / 100;
        row->CreateValueLabel(QRect(labelLeft, y, labelWidth, labelHeight), this);
        m_boundaryRows.push_back(row);
      }
      const double total = panel->GetTotal();
      // A total of zero would make the percentages a division by zero. An interval value of 25 in
      // a total of 200 gives 12.5.
      if (!m_source.toolDoc->IsSectionAnalysis() && total > 0.0) {
        const int interval = height / n;
        for (int i = 0; i < n; ++i) {
          auto* row = new vdColorBandRow(0.0, panel->GetIntervalValue(i) * 100.0 / total);
          const int centre = top + i * interval + interval / 2;
          // Percent labels are centred on their interval, not on a boundary; 50 wide at an offset
          // of 54, they end 4 pixels before the band.
          row->CreatePercentLabel(QRect(legend.x() - 54, centre - labelHeight / 2, 50, labelHeight), this);
          m_percentRows.push_back(row);
        }
      }
    }
  }
  std::vector<vdColorRef> colors;
  panel->GetColors(&colors);
  m_legend->SetColors(colors);
  m_legend->SetEditable(false);
}

void vdReportAddAnalysisDlg::OnOK() {
  const QString title = m_titleEdit->text();
  const QString remarks = m_remarksEdit->toPlainText();
  // Holds the id of the message to show. The first failed check wins, and zero means all passed.
  // Titles are compared exactly, so case matters, and lengths equal to the limits are accepted.
  unsigned problem = 0;
  if (title.isEmpty()) problem = 157;
  else if (m_list && std::any_of(m_list->GetEntries().begin(), m_list->GetEntries().end(),
                                 [&](const vdReportEntry* e) { return e->GetTitle() == title; }))
    problem = 153;
  else if (title.size() > kTitleLimit) problem = 200;
  else if (remarks.size() > kRemarksLimit) problem = 154;
  if (problem) {
    vdMessageBoxId(problem, vdMB_OK | vdMB_ICONWARNING);
    return;
  }
  // Both captures must come before done(), while the dialog is still open. A null capture returns
  // early, with the counter and the list unchanged.
  QImage preview = vdCaptureWindowArea(this, m_frame->geometry(), m_frame->width(), m_frame->height());
  if (preview.isNull()) return;
  // The model picture: the snapshot fitted into the preview area times the scale factor.
  const int width = std::clamp(int(m_frame->width() * m_scale), 1, kMaxImageSide);
  // The lower bound keeps a tiny scale from giving a side of 0, which would make a null image.
  const int height = std::clamp(int(m_frame->height() * m_scale), 1, kMaxImageSide);
  QImage model(width, height, QImage::Format_RGB32);
  // A new QImage has undefined pixels. Whatever the snapshot does not cover stays white, and
  // without a snapshot the whole picture does.
  model.fill(Qt::white);
  if (m_snapshot && !m_snapshot->isNull()) {
    // The painter's scope ends before the image is moved into the entry below.
    QPainter painter(&model);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(vdImageCtrl::FitRect(m_snapshot->size(), model.size()), *m_snapshot);
  }
  QImage legend =
      vdCaptureWindowArea(this, m_legendFrame->geometry(), m_legendFrame->width(), m_legendFrame->height());
  if (legend.isNull()) return;
  // Calls done() and not accept(), because accept() leads back to OnOK.
  done(1);
  // Advances even if the user typed a title of their own.
  ++g_analysisCounter;
  auto* entry = new vdReportEntry(title, remarks, std::move(preview), std::move(legend), std::move(model));
  entry->FillFrom(m_source);
  if (m_list) m_list->Append(entry);
  else delete entry;
}
