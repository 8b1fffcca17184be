// The add-to-report dialog and the report manager, answered in code on the offscreen platform.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTest>

#include "controls/vdColorBandStaticCtrl.h"
#include "controls/vdImageCtrl.h"
#include "dialogs/vdReportAddAnalysisDlg.h"
#include "dialogs/vdReportManagerDlg.h"
#include "document/vdReportEntryList.h"
#include "panels/vdColorBandRow.h"
#include "report/vdReportEntry.h"
#include "report/vdReportFakes.h"
#include "vdMessageBox.h"
#include "vdTestApp.h"

namespace {

using AddDlg = vdReportAddAnalysisDlg;

// Drives the add-to-report dialog and the report manager through their real controls, with code in
// place of the user. For the add dialog, Run installs a modal runner that builds the controls,
// hands the dialog to a callback and returns the callback's result from DoModal. The manager is
// not run modally: its tests initialize it, then select rows, click and send keys directly. In
// both cases the outcome is read from the shared entry list, the recorded messages and, for
// publishing, the titles the publisher received.
class vdReportAddDlgGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    snapshot = QImage(40, 30, QImage::Format_RGB32);
    snapshot.fill(qRgb(0, 128, 255));
    // The counter is static and outlives each dialog, so without this reset the default title
    // would depend on which tests ran before.
    AddDlg::SetAnalysisCounter(1);
  }
  // The runner set by Run refers to that call's own parameter, so it must not be left installed
  // for later tests.
  void TearDown() override { vdDialog::SetModalRunner(nullptr); }
  // Runs the dialog with the user's actions in place of the modal loop.
  int Run(const vdReportSource& source, const std::function<int(AddDlg&)>& user) {
    // The last argument is the scale of the model picture: the entry's model image is expected at
    // twice the preview frame.
    AddDlg dlg(&snapshot, source, &list, 2.0);
    vdDialog::SetModalRunner([&](vdDialog& d) {
      // The controls have to exist before the callback looks them up by id.
      d.EnsureInitialized();
      return user(static_cast<AddDlg&>(d));
    });
    return dlg.DoModal();
  }
  // Fills in both fields and presses OK. The result is still 0 when validation refused the input
  // and the dialog stayed open, and 1 when it was accepted.
  static int Ok(AddDlg& d, const QString& title, const QString& remarks = QString()) {
    d.GetDlgItemAs<QLineEdit>(AddDlg::kTitleId)->setText(title);
    d.GetDlgItemAs<QPlainTextEdit>(AddDlg::kRemarksId)->setPlainText(remarks);
    d.GetDlgItemAs<QPushButton>(1)->click();
    return d.result();
  }

  QImage snapshot;
  vdFakeAnalysis analysis;
  vdReportEntryList list;
  vdMessageRecorder messages;
};

// Three runs share one counter: Cancel leaves it at 1, OK uses Analysis.1 and moves it to 2, and
// the third run therefore offers Analysis.2.
TEST_F(vdReportAddDlgGui, DefaultTitleCounterAndTheEntryWithItsPictures) {
  QString shown;
  EXPECT_EQ(Run(analysis.Source(), [&](AddDlg& d) {
              shown = d.GetDlgItemAs<QLineEdit>(AddDlg::kTitleId)->text();
              d.GetDlgItemAs<QPushButton>(2)->click();
              return d.result();
            }),
            2);
  EXPECT_EQ(shown, "Analysis.1");
  EXPECT_EQ(AddDlg::GetAnalysisCounter(), 1);  // Cancel does not advance it
  EXPECT_TRUE(list.IsEmpty());

  EXPECT_EQ(Run(analysis.Source(), [&](AddDlg& d) {
              shown = d.GetDlgItemAs<QLineEdit>(AddDlg::kTitleId)->text();
              d.GetDlgItemAs<QPlainTextEdit>(AddDlg::kRemarksId)->setPlainText(QStringLiteral("wall"));
              d.GetDlgItemAs<QPushButton>(1)->click();
              return d.result();
            }),
            1);
  EXPECT_EQ(shown, "Analysis.1");
  EXPECT_EQ(AddDlg::GetAnalysisCounter(), 2);
  ASSERT_EQ(list.GetCount(), 1);
  const vdReportEntry* e = list.GetAt(0);
  EXPECT_EQ(e->GetTitle(), "Analysis.1");
  EXPECT_EQ(e->GetRemarks(), "wall");
  // Expected sizes are computed from dialog units, as pixel sizes change with the font.
  const QSize frame = vdDialog::Dlu(16, 12, 280, 209).size();
  EXPECT_EQ(e->GetPreviewImage().size(), frame);
  EXPECT_EQ(e->GetModelImage().size(), frame * 2);
  EXPECT_EQ(e->GetColorBandImage().size(), vdDialog::Dlu(17, 7, 88, 218).size());
  // The model picture holds the snapshot's colour in its middle.
  EXPECT_EQ(e->GetModelImage().pixel(frame.width(), frame.height()) & 0xFFFFFF, qRgb(0, 128, 255) & 0xFFFFFF);
  // The collectors ran as well: the entry holds the analysis data besides its pictures.
  ASSERT_TRUE(e->inputParams);
  EXPECT_EQ(e->inputParams->analysisType, "Thickness Checker");

  Run(analysis.Source(), [&](AddDlg& d) {
    shown = d.GetDlgItemAs<QLineEdit>(AddDlg::kTitleId)->text();
    d.reject();
    return d.result();
  });
  EXPECT_EQ(shown, "Analysis.2");
}

TEST_F(vdReportAddDlgGui, ValidationKeepsTheDialogOpen) {
  list.Append(new vdReportEntry(QStringLiteral("Taken"), QString(), QImage(), QImage(), QImage()));
  struct Case {
    QString title;
    QString remarks;
    QString message;  // empty: accepted
  };
  // Each limit is tried on both sides: 65 characters of title and 1025 of remarks are refused, 64
  // and 1024 together are accepted.
  const Case cases[] = {
      {QString(), QString(), "Please enter Title to the analysis."},
      {QStringLiteral("Taken"), QString(), "This title is already present to some other analysis.Please enter another title."},
      {QString(65, u't'), QString(), "Title length should be less than 64 characters"},
      {QStringLiteral("r"), QString(1025, u'r'), "Remarks length should be less than 1024 characters."},
      {QString(64, u't'), QString(1024, u'r'), QString()},
      {QStringLiteral("taken"), QString(), QString()},  // letter case only: accepted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    messages.Clear();
    // Taken anew for each case because accepted ones stay in the list: it grows from 1 to 2 and
    // then to 3.
    const int before = list.GetCount();
    bool stayedOpen = false;
    Run(analysis.Source(), [&](AddDlg& d) {
      const int r = Ok(d, c.title, c.remarks);
      // A result of 0 means that neither accept nor reject has closed the dialog.
      stayedOpen = d.result() == 0 && !c.message.isEmpty();
      if (stayedOpen) d.reject();
      // After a refusal r is 0, so the result left by reject() is returned instead.
      return r ? r : d.result();
    });
    if (c.message.isEmpty()) {
      EXPECT_EQ(messages.Count(), 0u);
      EXPECT_EQ(list.GetCount(), before + 1);
    } else {
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(messages.LastText(), c.message);
      EXPECT_EQ(list.GetCount(), before);
    }
  }
}

// The legend has two layouts: boundary values on the right with percentages on the left, or, with
// the outside range shown, just two labels and no percentages.
TEST_F(vdReportAddDlgGui, LegendLabelsForFourIntervalsAndForOutsideRange) {
  vdReportSource s = analysis.Source();
  auto inside = [&](AddDlg& d) {
    const QRect legend = d.GetLegend()->geometry();
    EXPECT_TRUE(d.GetLegend()->isVisibleTo(&d));
    EXPECT_FALSE(d.GetLegend()->IsEditable());
    EXPECT_EQ(d.GetLegend()->IsDiscrete(), 1);
    const auto& rows = d.GetBoundaryRows();
    // A failed ASSERT leaves only this lambda, so the caller still rejects the dialog. The count
    // protects the indexing below: four intervals have five boundaries.
    ASSERT_EQ(rows.size(), 5u);
    const int h = legend.height(), top = legend.y(), right = legend.x() + legend.width();
    for (int i = 0; i <= 4; ++i) {
      const QLabel* label = rows[size_t(i)]->GetValueLabel();
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text(), QString::asprintf("%.2f", 1.0 + i));
      EXPECT_EQ(label->geometry().x(), right + 5);
      EXPECT_EQ(label->geometry().width(), 5 * 2 + 35);
      EXPECT_EQ(label->geometry().height(), h * 8 / 100);
      // Labels are centred on their boundary, except the first, which starts at the legend's top.
      // With top 10 and height 200, label 1 is 16 high and sits at 10 + 50 - 8 = 52, so its middle
      // is at 60, the first boundary.
      EXPECT_EQ(label->geometry().y(), i == 0 ? top : top + i * h / 4 - h * 4 / 100);
    }
    const auto& percents = d.GetPercentRows();
    ASSERT_EQ(percents.size(), 4u);
    const char* texts[] = {"10.00%", "20.00%", "30.00%", "40.00%"};
    for (int i = 0; i < 4; ++i) {
      const QLabel* label = percents[size_t(i)]->GetPercentLabel();
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text(), texts[i]);
      EXPECT_EQ(label->geometry().x(), legend.x() - 54);
      // The label's centre belongs in the middle of its band: with height 200 that is 25, 75, 125
      // and 175 below the top. Halving both sides lets an even value match the odd one after it,
      // which absorbs some rounding.
      EXPECT_EQ(label->geometry().center().y() / 2, (top + i * (h / 4) + h / 8) / 2);
    }
  };
  Run(s, [&](AddDlg& d) {
    inside(d);
    d.reject();
    return 2;
  });

  // The source taken above points to this document, so it sees the change without being built
  // again.
  analysis.doc.SetShowOutOfRange(1);
  auto outside = [&](AddDlg& d) {
    const QRect legend = d.GetLegend()->geometry();
    const auto& rows = d.GetBoundaryRows();
    EXPECT_TRUE(d.GetPercentRows().empty());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->GetValueLabel()->text(), "< 1.00");
    EXPECT_EQ(rows[1]->GetValueLabel()->text(), "> 5.00");
    const int h = legend.height();
    // The two labels sit at a quarter and three quarters of the legend, raised by 5% of its
    // height: for height 200, at 40 and 140 below its top.
    EXPECT_EQ(rows[0]->GetValueLabel()->geometry().y(), legend.y() + h / 4 - h * 5 / 100);
    EXPECT_EQ(rows[1]->GetValueLabel()->geometry().y(), legend.y() + h * 3 / 4 - h * 5 / 100);
  };
  Run(s, [&](AddDlg& d) {
    outside(d);
    d.reject();
    return 2;
  });
}

TEST_F(vdReportAddDlgGui, CriticalModeShowsNoLegend) {
  vdReportSource s = analysis.Source();
  s.criticalMode = true;
  Run(s, [&](AddDlg& d) {
    EXPECT_FALSE(d.GetLegend()->isVisibleTo(&d));
    EXPECT_TRUE(d.GetBoundaryRows().empty());
    const QWidget* preview = d.GetDlgItem(AddDlg::kPreviewId);
    // Without the legend the preview moves to a fixed corner but keeps its size.
    EXPECT_EQ(preview->geometry(), QRect(QPoint(15, 20), vdDialog::Dlu(16, 12, 280, 209).size()));
    return Ok(d, QStringLiteral("Critical"));
  });
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(list.GetAt(0)->criticalParams);
}

// Starts with three entries, E0 to E2 with remarks R0 to R2, whose previews differ in width and
// colour. The manager works directly on this list, so renames and deletions show up in it at once.
class vdReportManagerGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    for (int i = 0; i < 3; ++i) {
      QImage preview(10 + i, 10, QImage::Format_RGB32);
      preview.fill(qRgb(50 * i, 0, 0));
      list.Append(new vdReportEntry(QStringLiteral("E%1").arg(i), QStringLiteral("R%1").arg(i), preview, QImage(),
                                    QImage()));
    }
  }
  void Select(vdReportManagerDlg& d, std::initializer_list<int> rows) {
    vdReportManagerList* l = d.GetList();
    // Rows selected earlier would otherwise remain part of the selection.
    l->clearSelection();
    for (int r : rows) l->topLevelItem(r)->setSelected(true);
  }
  // The key straight to the list (no shortcut map: windows of other tests may have claimed keys).
  static void Key(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
  }
  bool PublishSelectedEnabled(vdReportManagerDlg& d) {
    return d.GetDlgItem(vdReportManagerDlg::kPublishSelectedId)->isEnabled();
  }

  vdReportEntryList list;
  vdMessageRecorder messages;
  std::vector<std::vector<QString>> published;
  // Titles are copied instead of keeping the entry pointers, because the tests go on to delete
  // entries.
  vdReportManagerDlg::Publisher publisher = [this](const std::vector<vdReportEntry*>& entries) {
    std::vector<QString> titles;
    for (auto* e : entries) titles.push_back(e->GetTitle());
    published.push_back(titles);
    return 1;
  };
};

TEST_F(vdReportManagerGui, PreviewSelectionPublishAndDelete) {
  vdReportManagerDlg d(&list, nullptr, publisher);
  d.EnsureInitialized();
  vdReportManagerList* l = d.GetList();
  ASSERT_EQ(l->topLevelItemCount(), 3);
  EXPECT_EQ(l->headerItem()->text(0), "Title");
  EXPECT_EQ(l->headerItem()->text(1), "Remarks");
  EXPECT_EQ(l->GetItemText(2, 1), "R2");
  // The first row is selected from the start, which is why a preview is shown and publishing is
  // enabled before any click.
  EXPECT_EQ(l->GetSelectedRows(), std::vector<int>{0});
  EXPECT_EQ(d.GetPreview()->GetPicture().isNull(), false);
  EXPECT_TRUE(PublishSelectedEnabled(d));

  Select(d, {2, 0});
  EXPECT_TRUE(d.GetPreview()->GetPicture().isNull());  // several rows: no preview
  d.GetDlgItemAs<QPushButton>(vdReportManagerDlg::kPublishSelectedId)->click();
  d.GetDlgItemAs<QPushButton>(vdReportManagerDlg::kPublishAllId)->click();
  ASSERT_EQ(published.size(), 2u);
  // Entries go out in row order, not in the order of selection: rows were picked as 2, 0.
  EXPECT_EQ(published[0], (std::vector<QString>{"E0", "E2"}));
  EXPECT_EQ(published[1], (std::vector<QString>{"E0", "E1", "E2"}));
  EXPECT_FALSE(d.isHidden() && d.result() != 0);  // publishing leaves the dialog open

  Select(d, {});
  EXPECT_FALSE(PublishSelectedEnabled(d));

  // Delete asks; No keeps everything.
  Select(d, {1});
  ASSERT_EQ(l->GetSelectedRows(), std::vector<int>{1});
  // Checked before Delete is pressed, since the steps below rely on queued answers in place of a
  // real confirmation box.
  ASSERT_EQ(vdGetMessageMode(), vdMessageMode::Recording);
  // The answer has to be queued before the key, as the question is asked while the key is being
  // handled.
  messages.AddAnswer(vdIDNO);
  Key(l, Qt::Key_Delete);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(messages.LastText(), "Do you really want to delete selected items");
  messages.AddAnswer(vdIDYES);
  Key(l, Qt::Key_Delete);
  ASSERT_EQ(list.GetCount(), 2);
  // Entry and row must go together: E2 moves up to index 1 in the list and in the widget.
  EXPECT_EQ(list.GetAt(1)->GetTitle(), "E2");
  EXPECT_EQ(l->GetItemText(1, 0), "E2");

  Select(d, {0, 1});
  messages.AddAnswer(vdIDYES);
  d.OnDelete();
  // With nothing left, the selection, the preview and the publish button must all be cleared too.
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(l->topLevelItemCount(), 0);
  EXPECT_FALSE(PublishSelectedEnabled(d));
  EXPECT_TRUE(d.GetPreview()->GetPicture().isNull());
}

// Column 0 edits the title and column 1 the remarks. Return or CommitEntryEdit stores the text,
// Escape drops it. Unlike the add dialog, a title already in use raises no message here.
TEST_F(vdReportManagerGui, InPlaceEditsRenameAndRedescribeWithoutNameChecks) {
  vdReportManagerDlg d(&list, nullptr, publisher);
  d.EnsureInitialized();
  vdReportManagerList* l = d.GetList();
  l->StartEdit(0, 0);
  ASSERT_TRUE(l->IsEditing());
  // The editor itself limits the length, to the same 64 and 1024 characters that the add dialog
  // accepts.
  EXPECT_EQ(l->GetEdit()->maxLength(), 64);
  l->GetEdit()->setText(QStringLiteral("E1"));  // another entry's title: accepted
  Key(l, Qt::Key_Return);
  EXPECT_FALSE(l->IsEditing());
  EXPECT_EQ(list.GetAt(0)->GetTitle(), "E1");
  EXPECT_EQ(l->GetItemText(0, 0), "E1");
  EXPECT_EQ(messages.Count(), 0u);

  l->StartEdit(1, 1);
  EXPECT_EQ(l->GetEdit()->maxLength(), 1024);
  l->GetEdit()->setText(QString());
  // Empty remarks are a valid edit and replace R1.
  EXPECT_TRUE(l->CommitEntryEdit());
  EXPECT_TRUE(list.GetAt(1)->GetRemarks().isEmpty());

  l->StartEdit(2, 0);
  l->GetEdit()->setText(QStringLiteral("abandoned"));
  Key(l, Qt::Key_Escape);
  // The entry still has its old title after Escape.
  EXPECT_EQ(list.GetAt(2)->GetTitle(), "E2");
}

}  // namespace
