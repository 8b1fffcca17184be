// The colour-band panel in a window: ranges, interval counts, boundary editing with its messages,
// the degenerate range, the outside-range display, the facet colours it hands on and the band as a
// stored record.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "controls/vdColorBandStaticCtrl.h"
#include "display/tckColorBand.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdColorBandLegend.h"
#include "panels/vdPanelDlgColorBand.h"
#include "settings/vdColorBandPage.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdPanelTestDoc.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"
#include "vdUiTestApp.h"

namespace {

class vdPanelDlgColorBandGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    // Two decimals fix the label texts the tests compare, such as "3.00" or "3.33".
    vdSetDisplayPrecision(2);
    rwtklCreateSession(&m_session);
    // A fatal failure here skips the test body but still runs TearDown, where resetting the empty
    // pointers does nothing.
    ASSERT_GT(vdtest::FillSession(&m_session, vdtest::MakePlate(10, 10, 1)), 0);
    SetValues([](int) { return 3.5; });
    env = std::make_unique<vdPanelTestEnvironment>();
    panel = std::make_unique<vdPanelDlgColorBand>(new tckColorBand(&m_session), &doc);
    // The sink is installed before EnsureInitialized, so a band handed on during initialization is
    // recorded too.
    panel->GetBandCtrl()->SetFacetColorSink([this](const vdFacetColorBand& b, bool preview) {
      bands.push_back(b);
      previews.push_back(preview);
    });
    panel->EnsureInitialized();
  }
  void TearDown() override {
    // The panel goes first, because it was built over the session and its sink writes to bands and
    // previews. Those vectors are declared after the panel, so left to the destructor they would
    // be gone before it.
    panel.reset();
    env.reset();
    rwtklDestroySession(&m_session);
  }
  // Gives facet i (in body, face, facet order) the value of the function; returns the total area.
  double SetValues(const std::function<double(int)>& value) {
    int i = 0;
    double total = 0;
    for (int b = 0; b < rwtklGetBodyCount(&m_session); ++b)
      for (int f = 0; f < rwtklGetBody(&m_session, b)->GetFaceCount(); ++f)
        for (int t = 0; t < rwtklGetBody(&m_session, b)->GetFace(f)->GetFacetCount(); ++t) {
          rwtklLibFacet* facet = rwtklGetBody(&m_session, b)->GetFace(f)->GetFacet(t);
          // The index runs on across faces and bodies without restarting, so a rule such as i % 4
          // cycles through the whole mesh. The areas do not depend on the values, which lets
          // callers compare shares with the returned total.
          facet->SetDisplayValue(value(i++));
          total += facet->GetArea();
        }
    return total;
  }
  // Compares the unrounded boundaries, not the label texts. The size check leaves this helper on a
  // mismatch, so the loop cannot index past the shorter list, while the calling test carries on.
  void ExpectRows(const std::vector<double>& want) {
    const std::vector<double> got = panel->GetRowValues();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "row " << i;
  }
  QString ValueLabel(int row) {
    const vdColorBandRow* r = panel->GetRow(row);
    return r && r->GetValueLabel() ? r->GetValueLabel()->text() : QString("<none>");
  }
  QString PercentLabel(int row) {
    const vdColorBandRow* r = panel->GetRow(row);
    return r && r->GetPercentLabel() ? r->GetPercentLabel()->text() : QString("<none>");
  }
  // The user hovers over the value label of a row, clicks and types.
  void EditRow(int row, const QString& text) {
    // Follows the mouse path: the hit test at the label's centre sets the hover row, and the
    // button press opens the edit for that row. The row must exist and no other edit may be open.
    // The typed text is not committed here, so the caller has to end with CommitEdit, CancelEdit,
    // a key or a click.
    const QLabel* label = panel->GetRow(row)->GetValueLabel();
    ASSERT_NE(label, nullptr) << "row " << row;
    panel->HitTestRows(label->mapToGlobal(label->rect().center()));
    ASSERT_EQ(panel->GetHoverRow(), row);
    panel->OnLButtonDown();
    ASSERT_NE(panel->GetEdit(), nullptr);
    EXPECT_EQ(panel->GetEditingRow(), row);
    panel->GetEdit()->setText(text);
  }
  void SelectCount(int n) {
    auto* box = panel->GetDlgItemAs<QComboBox>(vdPanelDlgColorBand::kIntervalsId);
    // Entry 0 of the box stands for one interval, hence n - 1. Setting the index from code does
    // not emit activated, the signal of a user's choice, so the handler is called by hand.
    box->setCurrentIndex(n - 1);
    panel->OnIntervalsChanged();
  }
  QWidget* Item(int id) { return panel->GetDlgItem(id); }

  rwtklSession* m_session = nullptr;
  vdPanelTestDoc doc;
  std::unique_ptr<vdPanelTestEnvironment> env;
  std::unique_ptr<vdPanelDlgColorBand> panel;
  // Entry i of bands and entry i of previews come from the same sink call, and back() is the
  // latest one.
  std::vector<vdFacetColorBand> bands;
  std::vector<bool> previews;
};

TEST_F(vdPanelDlgColorBandGui, AFirstRangeGivesEvenBoundariesInTheDefaultColours) {
  panel->ApplyRange(3, 7);
  // Four intervals over 3 to 7 have the width (7 - 3) / 4 = 1, which makes five boundaries.
  ExpectRows({3, 4, 5, 6, 7});
  EXPECT_EQ(panel->GetSelectedCount(), 4);
  EXPECT_EQ(panel->GetIntervalCount(), 4);
  std::vector<vdColorRef> colors;
  panel->GetColors(&colors);
  EXPECT_EQ(colors, vdColorBandPage::DefaultColors(4));
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(ValueLabel(i), QString::number(3 + i) + ".00");
  // Every facet lies at 3.5: the first interval has all the area.
  EXPECT_EQ(PercentLabel(0), "100.00%");
  EXPECT_EQ(PercentLabel(1), "0.00%");
  EXPECT_EQ(PercentLabel(4), "<none>");  // the last row closes the band
  // Value labels right of the band at the boundaries, percentages left of it mid-interval.
  const QRect band = panel->GetBandCtrl()->geometry();
  // A label is 4t/5 high and starts 2t/5 above its boundary, so it is centred on it. With a band
  // 200 pixels high t is 20, the label is 16 high, and boundary 1 at 50 puts its top at 42.
  const int t = band.height() / 10;
  for (int i = 0; i <= 4; ++i) {
    const QRect r = panel->GetRow(i)->GetValueLabel()->geometry();
    // Multiplying before dividing is part of the expected rounding: at height 202 row 2 lies at
    // 404 / 4 = 101, while 2 * (202 / 4) would give 100.
    EXPECT_EQ(r.top(), band.top() + i * band.height() / 4 - (2 * t) / 5) << i;
    // QRect::right() is the last pixel inside the rectangle, so the 1 steps out of the band and
    // the 5 is the gap.
    EXPECT_EQ(r.left(), band.right() + 1 + 5);
    EXPECT_EQ(r.height(), (4 * t) / 5);
  }
  const QRect p1 = panel->GetRow(1)->GetPercentLabel()->geometry();
  // The percentage label is 50 pixels wide, from 60 to 10 pixels left of the band.
  EXPECT_EQ(p1.left(), band.left() - 60);
  EXPECT_EQ(p1.right() + 1, band.left() - 10);
  // Half an interval plus one whole interval leads to the middle of interval 1. At height 200 that
  // is 25 + 50 - 8 = 67.
  EXPECT_EQ(p1.top(), band.top() + band.height() / 8 + band.height() / 4 - (2 * t) / 5);
  EXPECT_GT(panel->GetTotal(), 0.0);
  EXPECT_DOUBLE_EQ(panel->GetIntervalValue(0), panel->GetTotal());
  // The facet colours went to the document: one texel per interval, the five boundaries.
  ASSERT_FALSE(bands.empty());
  EXPECT_EQ(bands.back().ColourCount(), 4);
  EXPECT_EQ(bands.back().values, (std::vector<double>{3, 4, 5, 6, 7}));
  EXPECT_FALSE(bands.back().continuous);
  EXPECT_FALSE(previews.back());
  // The start value -9 shows that both getters really write their result.
  double lo = -9, hi = -9;
  panel->GetMinLimit(&lo);
  panel->GetMaxLimit(&hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 7);
}

TEST_F(vdPanelDlgColorBandGui, SectionAnalysesGetNoPercentLabels) {
  // Without this flag the same range and mesh give row 0 the label "100.00%".
  doc.section = true;
  panel->ApplyRange(3, 7);
  ExpectRows({3, 4, 5, 6, 7});
  EXPECT_EQ(PercentLabel(0), "<none>");
  EXPECT_EQ(ValueLabel(0), "3.00");
}

TEST_F(vdPanelDlgColorBandGui, NegativeEndsChangeNothing) {
  // A valid band comes first so that a change would show: spreading -1 to 5 evenly would give -1,
  // 0.5, 2, 3.5 and 5.
  panel->ApplyRange(3, 7);
  panel->SetRange(-1, 5);
  ExpectRows({3, 4, 5, 6, 7});
}

TEST_F(vdPanelDlgColorBandGui, IntervalCountFourToSixAndBack) {
  panel->ApplyRange(0, 4);
  SelectCount(6);
  // Raising the count does not respread the band. The first boundaries stay and the last interval,
  // 3 to 4, is split into three thirds. An even spread would have put row 1 at 0.667.
  ExpectRows({0, 1, 2, 3, 3 + 1.0 / 3, 3 + 2.0 / 3, 4});
  std::vector<vdColorRef> colors;
  panel->GetColors(&colors);
  EXPECT_EQ(colors.size(), 6u);
  EXPECT_EQ(bands.back().ColourCount(), 6);
  EXPECT_EQ(ValueLabel(4), "3.33");
  SelectCount(4);
  // Lowering the count again removes the boundaries at 3.33 and 3.67 and leaves the original four
  // intervals.
  ExpectRows({0, 1, 2, 3, 4});
  panel->GetColors(&colors);
  EXPECT_EQ(colors.size(), 4u);
  // A lower bound, one refresh for each change of the count; further ones are tolerated.
  EXPECT_GE(doc.refreshes, 2);
}

TEST_F(vdPanelDlgColorBandGui, EditingBoundariesMovesAndRespreadsThem) {
  panel->ApplyRange(0, 4);
  // 2.5 lies between its neighbours 1 and 3, so no other row moves.
  EditRow(2, "2.5");
  panel->CommitEdit();
  ExpectRows({0, 1, 2.5, 3, 4});
  EXPECT_EQ(panel->GetEdit(), nullptr);
  EXPECT_EQ(panel->GetEditingRow(), -1);
  EXPECT_EQ(ValueLabel(2), "2.50");
  // 3.5 passes row 3, which stood at 3. The rows between the edited one and the upper end are
  // spread anew, so row 3 goes to the middle of 3.5 and 4, that is 3.75.
  EditRow(2, "3.5");
  panel->CommitEdit();
  ExpectRows({0, 1, 3.5, 3.75, 4});
  // The same happens downwards: 0.5 lies below rows 1 and 2, which are spread evenly between the
  // lower end 0 and 0.5, at 0.5 / 3 and 1 / 3.
  EditRow(3, "0.5");
  panel->CommitEdit();
  ExpectRows({0, 0.5 / 3, 1.0 / 3, 0.5, 4});
  // The ends may move past the band.
  EditRow(4, "9");
  panel->CommitEdit();
  // Typing the value a row already has is accepted as well.
  EditRow(0, "0.00");
  panel->CommitEdit();
  double hi = 0;
  panel->GetMaxLimit(&hi);
  EXPECT_EQ(hi, 9);
  EXPECT_GE(doc.refreshes, 5);
  // A refresh (the display precision changed) keeps the edited band.
  panel->RefreshBand();
  ExpectRows({0, 0.5 / 3, 1.0 / 3, 0.5, 9});
}

TEST_F(vdPanelDlgColorBandGui, RefusedBoundariesShowTheirMessageAndKeepTheEditOpen) {
  panel->ApplyRange(0, 4);
  struct Case {
    int row;
    const char* text;
    unsigned message;
  };
  // Message 150 answers a last boundary above 99999. Message 144 answers text that is no number,
  // is empty or is negative. Message 145 answers a proper number that breaks the order: 7 lies
  // past the upper end 4, and the two ends may not meet, so 4 is refused for row 0 and 0 for row
  // 4.
  const Case cases[] = {
      {4, "100000", 150}, {2, "abc", 144}, {2, "-1", 144}, {2, "", 144},
      {2, "7", 145},      {0, "4", 145},   {4, "0", 145},
  };
  for (const Case& c : cases) {
    // A new recorder in each round starts the count at zero, so exactly one message must come from
    // this commit.
    vdMessageRecorder messages;
    EditRow(c.row, QString::fromLatin1(c.text));
    panel->CommitEdit();
    ASSERT_EQ(messages.Count(), 1u) << c.text;
    EXPECT_EQ(messages.LastText(), vdLoadString(c.message)) << c.text;
    EXPECT_NE(panel->GetEdit(), nullptr) << "the edit stays open";
    EXPECT_EQ(panel->GetEditingRow(), c.row);
    ExpectRows({0, 1, 2, 3, 4});
    // The refused edit is still open and would keep the next label from taking the hover, so
    // EditRow would fail in the following round.
    panel->CancelEdit();
  }
  // 99999 is accepted for the last boundary.
  vdMessageRecorder messages;
  EditRow(4, "99999");
  panel->CommitEdit();
  EXPECT_EQ(messages.Count(), 0u);
  ExpectRows({0, 1, 2, 3, 99999});
}

TEST_F(vdPanelDlgColorBandGui, EnterCommitsEscapeCancelsAndAClickElsewhereCommits) {
  panel->ApplyRange(0, 4);
  // isVisible is true only for a shown widget, so without this the check that Escape leaves the
  // panel open would prove nothing.
  panel->show();
  EditRow(1, "1.5");
  QTest::keyClick(panel->GetEdit(), Qt::Key_Escape);
  EXPECT_EQ(panel->GetEdit(), nullptr);
  ExpectRows({0, 1, 2, 3, 4});
  EXPECT_TRUE(panel->isVisible()) << "Escape closes the edit, not the panel";
  EditRow(1, "1.5");
  QTest::keyClick(panel->GetEdit(), Qt::Key_Return);
  ExpectRows({0, 1.5, 2, 3, 4});
  // The hand shows over a value label, the arrow elsewhere.
  const QLabel* label = panel->GetRow(3)->GetValueLabel();
  panel->HitTestRows(label->mapToGlobal(label->rect().center()));
  EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
  panel->HitTestRows(panel->mapToGlobal(QPoint(2, 2)));
  EXPECT_EQ(panel->GetHoverRow(), -1);
  EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);
  EditRow(3, "3.5");
  // While the edit is open no other label offers itself.
  const QLabel* other = panel->GetRow(2)->GetValueLabel();
  panel->HitTestRows(other->mapToGlobal(other->rect().center()));
  EXPECT_EQ(panel->GetHoverRow(), -1);
  // The hover row is -1 here, so the press opens no new edit and instead commits the open one: 3.5
  // fits between 2 and 4.
  panel->OnLButtonDown();  // a click elsewhere in the panel
  EXPECT_EQ(panel->GetEdit(), nullptr);
  ExpectRows({0, 1.5, 2, 3.5, 4});
}

TEST_F(vdPanelDlgColorBandGui, ADegenerateRangeCollapsesTheBandAndDisablesItsControls) {
  // The ends differ by less than one displayed hundredth and both print as 2.00. The band shrinks
  // to one interval, yet its rows keep the exact values.
  panel->ApplyRange(2.0, 2.004);
  EXPECT_EQ(panel->GetSelectedCount(), 1);
  EXPECT_EQ(panel->GetIntervalCount(), 1);
  ExpectRows({2.0, 2.004});
  EXPECT_TRUE(panel->IsBandDisabled());
  for (int id :
       {vdPanelDlgColorBand::kContinuousId, vdPanelDlgColorBand::kDiscreteId, vdPanelDlgColorBand::kOutsideId,
        vdPanelDlgColorBand::kPreserveId, vdPanelDlgColorBand::kIntervalsId})
    EXPECT_FALSE(Item(id)->isEnabled()) << id;
  std::vector<vdColorRef> colors;
  panel->GetColors(&colors);
  EXPECT_EQ(colors.size(), 1u);
  EXPECT_EQ(bands.back().ColourCount(), 1);
  // A proper range brings the band back.
  panel->ApplyRange(1, 5);
  EXPECT_FALSE(panel->IsBandDisabled());
  // The count returns to four without a new choice in the box.
  EXPECT_EQ(panel->GetSelectedCount(), 4);
  ExpectRows({1, 2, 3, 4, 5});
  for (int id : {vdPanelDlgColorBand::kContinuousId, vdPanelDlgColorBand::kOutsideId,
                 vdPanelDlgColorBand::kIntervalsId})
    EXPECT_TRUE(Item(id)->isEnabled()) << id;
}

TEST_F(vdPanelDlgColorBandGui, OutsideRangeDisplayShowsTwoEndLabelsAndTheEndColours) {
  panel->ApplyRange(1, 5);
  auto* check = panel->GetDlgItemAs<QCheckBox>(vdPanelDlgColorBand::kOutsideId);
  // setChecked emits toggled but not clicked, so the handler is called directly afterwards.
  check->setChecked(true);
  panel->OnOutsideRange();
  EXPECT_TRUE(panel->IsOutsideRange());
  EXPECT_EQ(doc.GetShowOutOfRange(), 1);
  EXPECT_FALSE(Item(vdPanelDlgColorBand::kIntervalsId)->isEnabled());
  EXPECT_EQ(ValueLabel(0), "< 1.00");
  EXPECT_EQ(ValueLabel(4), "> 5.00");
  // The inner rows keep their place in the numbering and merely lose their labels, so the upper
  // end is still row 4.
  EXPECT_EQ(ValueLabel(2), "<none>");
  EXPECT_EQ(PercentLabel(0), "<none>");
  EXPECT_TRUE(bands.back().twoColour);
  double rgb[3] = {-1, -1, -1}, end[3];
  int found = 0;
  // 0.5 lies below the band 1 to 5 and takes end colour 0; 6 lies above it and takes end colour 1.
  // A value inside, such as 3, resets found to 0.
  panel->GetOutsideColor(0.5, rgb, &found);
  EXPECT_EQ(found, 1);
  panel->GetEndColor(0, end);
  EXPECT_EQ(rgb[0], end[0]);
  EXPECT_EQ(rgb[2], end[2]);
  panel->GetOutsideColor(6, rgb, &found);
  EXPECT_EQ(found, 1);
  panel->GetEndColor(1, end);
  EXPECT_EQ(rgb[2], end[2]);
  panel->GetOutsideColor(3, rgb, &found);
  EXPECT_EQ(found, 0);
  // Only the ends can be edited, with their own messages.
  for (auto [row, text, message] : {std::tuple{0, "5", 185u}, std::tuple{4, "1", 186u}}) {
    vdMessageRecorder messages;
    EditRow(row, text);
    panel->CommitEdit();
    EXPECT_EQ(messages.LastText(), vdLoadString(message));
    panel->CancelEdit();
  }
  // A new computation without "Preserve" clears the outside display.
  panel->ApplyRange(1, 5);
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(doc.GetShowOutOfRange(), 0);
  // 3.5 lies between 3 and 4, which is interval 2 of the band 1 to 5.
  EXPECT_EQ(PercentLabel(2), "100.00%");  // every facet at 3.5
}

TEST_F(vdPanelDlgColorBandGui, AValueOnAnInnerBoundaryTakesTheColourBelow) {
  panel->ApplyRange(0, 4);
  double rgb[3], want[3];
  int found = 0;
  // 1.0 is the boundary between intervals 0 and 1 and belongs to interval 0. 1.006 is past it and
  // takes interval 1, while 4.01 lies beyond the last boundary and finds no colour.
  panel->GetColorForValue(1.0, rgb, &found);
  EXPECT_EQ(found, 1);
  panel->GetIntervalColor(0, want);
  EXPECT_EQ(std::vector<double>(rgb, rgb + 3), std::vector<double>(want, want + 3));
  panel->GetColorForValue(1.006, rgb, &found);
  panel->GetIntervalColor(1, want);
  EXPECT_EQ(std::vector<double>(rgb, rgb + 3), std::vector<double>(want, want + 3));
  panel->GetColorForValue(4.01, rgb, &found);
  EXPECT_EQ(found, 0);
}

TEST_F(vdPanelDlgColorBandGui, PreservedBandsSurviveNewResults) {
  panel->ApplyRange(0, 4);
  EditRow(2, "2.5");
  panel->CommitEdit();
  SelectCount(5);
  // No handler is called after ticking the box, so its state alone must make ApplyRange keep the
  // band.
  panel->GetDlgItemAs<QCheckBox>(vdPanelDlgColorBand::kPreserveId)->setChecked(true);
  // The new range 1 to 9 must not displace the kept ends 0 and 4 or the chosen five intervals.
  panel->ApplyRange(1, 9);
  const std::vector<double> kept = panel->GetRowValues();
  EXPECT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept.front(), 0);
  EXPECT_EQ(kept.back(), 4);
  EXPECT_EQ(panel->GetSelectedCount(), 5);
  panel->GetDlgItemAs<QCheckBox>(vdPanelDlgColorBand::kPreserveId)->setChecked(false);
  panel->ApplyRange(1, 9);
  // Without the tick both the edit and the count are given up: four intervals of (9 - 1) / 4 = 2.
  ExpectRows({1, 3, 5, 7, 9});
  EXPECT_EQ(panel->GetSelectedCount(), 4);
}

TEST_F(vdPanelDlgColorBandGui, ContinuousDisplayAsksFirstAndSendsTheRamp) {
  vdRegistry::UseFile(QString());  // the test's private HOME keeps the warning switch
  panel->ApplyRange(0, 4);
  env->view3d = true;
  int asked = 0;
  int answer = 2;
  // The runner holds references to asked and answer, so assigning answer later changes the reply.
  // Between here and the restoring call there are only EXPECT checks; an ASSERT could return early
  // and leave the runner pointing at dead locals.
  const vdDialog::ModalRunner old = vdDialog::SetModalRunner([&](vdDialog&) {
    ++asked;
    return answer;
  });
  panel->OnContinuous();  // No
  EXPECT_EQ(asked, 1);
  // The refused question leaves the panel discrete, and the radio button has to agree with that
  // state.
  EXPECT_EQ(panel->IsDiscrete(), 1);
  EXPECT_TRUE(panel->GetDlgItemAs<QRadioButton>(vdPanelDlgColorBand::kDiscreteId)->isChecked());
  answer = 1;
  panel->OnContinuous();  // Yes
  vdDialog::SetModalRunner(old);
  EXPECT_EQ(panel->IsDiscrete(), 0);
  EXPECT_TRUE(panel->GetDlgItemAs<QRadioButton>(vdPanelDlgColorBand::kContinuousId)->isChecked());
  ASSERT_FALSE(bands.empty());
  EXPECT_TRUE(bands.back().continuous);
  // The ramp has one colour for each pixel of the band's height, in place of one for each
  // interval.
  EXPECT_EQ(bands.back().ColourCount(), panel->GetBandCtrl()->height());
  // In continuous display a click on the band opens no colour dialog.
  EXPECT_FALSE(panel->GetBandCtrl()->EditColorAt(10));
  panel->OnDiscrete();
  EXPECT_EQ(panel->IsDiscrete(), 1);
  EXPECT_FALSE(bands.back().continuous);
  // In the print preview only the texture is rebuilt.
  env->preview = true;
  // Setting the unchanged count is enough to have the band handed on again, this time marked as
  // preview.
  panel->SetIntervalCount(panel->GetIntervalCount());
  EXPECT_TRUE(previews.back());
}

TEST_F(vdPanelDlgColorBandGui, AClickOnAStripeChoosesItsColour) {
  panel->ApplyRange(0, 4);
  const vdColorRef green = vdMakeColorRef(0, 255, 0);
  // Takes the place of the colour dialog while in scope: it returns green, and true stands for an
  // accepted choice.
  vdScopedColorDialog dialog([&](uint32_t, uint32_t* chosen) {
    *chosen = green;
    return true;
  });
  const size_t before = bands.size();
  const int h = panel->GetBandCtrl()->height();
  // The second of four stripes covers a quarter to a half of the height, and 3/8 is its middle:
  // pixel 75 of 200, inside 50 to 100.
  panel->OnBandClicked(h * 3 / 8);  // the second stripe
  std::vector<vdColorRef> colors;
  panel->GetColors(&colors);
  EXPECT_EQ(colors[1], green);
  ASSERT_GT(bands.size(), before);
  // A texel takes four bytes, so the second stripe starts at index 4, with red 0 followed by green
  // 255.
  EXPECT_EQ(bands.back().texels[4], 0);
  EXPECT_EQ(bands.back().texels[5], 255);
}

TEST_F(vdPanelDlgColorBandGui, TheBandTravelsAsA312ByteRecord) {
  // Facets with an odd index fall into interval 0 (3 to 4), the even ones into interval 3 (6 to
  // 7). These two shares must therefore add up to 100, and the band's total must equal the whole
  // area.
  const double total = SetValues([](int i) { return i % 2 ? 3.5 : 6.5; });
  panel->ApplyRange(3, 7);
  vdColorBandLegend legend;
  panel->FillLegend(&legend);
  EXPECT_EQ(legend.count, 4);
  EXPECT_EQ(legend.discrete, 1);
  EXPECT_EQ(legend.outsideRange, 0);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(legend.values[static_cast<size_t>(i)], 3.0 + i);
  EXPECT_NEAR(legend.percentages[0] + legend.percentages[3], 100.0, 1e-9);
  EXPECT_NEAR(panel->GetTotal(), total, 1e-9);
  const std::vector<vdColorRef> defaults = vdColorBandPage::DefaultColors(4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(legend.colors[static_cast<size_t>(i)], defaults[static_cast<size_t>(i)]);

  // Write and Read get a bare pointer without a length, so the buffer has to hold kRecordSize
  // bytes.
  std::vector<uint8_t> record(vdColorBandLegend::kRecordSize);
  legend.Write(record.data());
  vdColorBandLegend back = vdColorBandLegend::Read(record.data());
  EXPECT_EQ(back, legend);

  // Another panel takes the stored band: the same boundaries and colours.
  vdPanelDlgColorBand other(new tckColorBand(&m_session), &doc);
  other.GetBandCtrl()->SetFacetColorSink([](const vdFacetColorBand&, bool) {});
  other.SetIntervals(&back);
  EXPECT_EQ(other.GetRowValues(), (std::vector<double>{3, 4, 5, 6, 7}));
  std::vector<vdColorRef> colors;
  other.GetColors(&colors);
  EXPECT_EQ(colors, defaults);
  vdColorBandLegend again;
  other.FillLegend(&again);
  std::vector<uint8_t> record2(vdColorBandLegend::kRecordSize);
  again.Write(record2.data());
  // Comparing the bytes also covers what the row and colour getters do not show, such as the
  // percentages and the flags.
  EXPECT_EQ(record2, record);
}

TEST_F(vdPanelDlgColorBandGui, AnUnusableStoredBandFallsBackToTheDefaultBand) {
  // The document's range 2 to 6 is what the fallback band is built from: width 1, boundaries 2 to
  // 6.
  doc.hasRange = true;
  doc.rangeMin = 2;
  doc.rangeMax = 6;
  // Fills the colour slots with one colour that differs from the defaults, so a colour kept from a
  // refused band would be noticed.
  auto stored = [](int count, std::vector<double> values) {
    vdColorBandLegend l;
    l.count = count;
    for (size_t i = 0; i < values.size(); ++i) l.values[i] = values[i];
    for (int i = 0; i < vdColorBandLegend::kColorSlots; ++i) l.colors[static_cast<size_t>(i)] = 0x123456;
    return l;
  };
  const vdColorBandLegend cases[] = {
      stored(0, {}),                                                   // nothing stored
      stored(14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),  // more than the panel offers
      stored(-7, {}),                                                  // garbage
      stored(4, {3, 5, 4, 6, 7}),                                      // boundaries out of order
  };
  // The loop works on a copy, since SetIntervals takes a pointer to a legend that is not const.
  // One panel serves the four cases in turn.
  for (vdColorBandLegend l : cases) {
    panel->SetIntervals(&l);
    EXPECT_EQ(panel->GetRowValues(), (std::vector<double>{2, 3, 4, 5, 6})) << "count " << l.count;
    std::vector<vdColorRef> colors;
    panel->GetColors(&colors);
    EXPECT_EQ(colors, vdColorBandPage::DefaultColors(4));
    EXPECT_EQ(panel->GetSelectedCount(), 4);
  }
}

TEST_F(vdPanelDlgColorBandGui, AStoredOutsideRangeBandComesBackWithItsDisplay) {
  vdColorBandLegend l;
  l.count = 2;
  l.outsideRange = 1;
  l.discrete = 1;
  // Two intervals need three boundaries.
  l.values = {1, 2, 3};
  l.colors[0] = vdMakeColorRef(255, 0, 0);
  l.colors[1] = vdMakeColorRef(0, 0, 255);
  panel->SetIntervals(&l);
  EXPECT_TRUE(panel->IsOutsideRange());
  // Restoring must set the flag in the document too, not just in the panel.
  EXPECT_EQ(doc.GetShowOutOfRange(), 1);
  EXPECT_EQ(panel->GetRowValues(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ValueLabel(0), "< 1.00");
}

TEST_F(vdPanelDlgColorBandGui, OutsideAmountsAreTheAreasBelowAndAboveTheBand) {
  // Over the band 1 to 5 the negative value counts as no result, not as lying below. The expected
  // quarters rely on the four index classes covering equal areas.
  const double total = SetValues([](int i) {
    return i % 4 == 0 ? 0.5 : i % 4 == 1 ? 9.0 : i % 4 == 2 ? -2.0 : 3.0;
  });
  // Every fourth facet: below the band, above it, without result, inside it.
  vdPanelTestHost host;
  // This host carries the session, which the fixture's own doc lacks. Host, tool, document and
  // panel are declared in this order so that they are destroyed in reverse, the panel first.
  host.session = &m_session;
  vdPanelTestTool tool(&host);
  vdPanelTestDoc part(&tool, reinterpret_cast<CTarvixDoc*>(&host));
  vdPanelDlgColorBand band(new tckColorBand(&m_session), &part);
  band.GetBandCtrl()->SetFacetColorSink([](const vdFacetColorBand&, bool) {});
  band.ApplyRange(1, 5);
  double below = -1, above = -1;
  band.ComputeOutsideAmounts(&below, &above);
  EXPECT_NEAR(below, total / 4, 1e-9);
  EXPECT_NEAR(above, total / 4, 1e-9);
  // Facets without a result count nowhere: the band's total is three quarters.
  EXPECT_NEAR(band.GetTotal(), 3 * total / 4, 1e-9);
  // Without a session there is nothing to measure.
  panel->ApplyRange(1, 5);
  panel->ComputeOutsideAmounts(&below, &above);
  // Both variables still hold a quarter of the area from the first call, so the zeros show that
  // the call writes them.
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 0);
}

}  // namespace
