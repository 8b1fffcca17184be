// The colour-band control on screen: stripes, the ramp, two-colour mode and choosing a colour.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "controls/vdColorBandStaticCtrl.h"
#include "vdSeams.h"
#include "vdUiTestApp.h"

namespace {

// The application object has to exist before the widget is built. The fixed height of 200 sets the
// rows used by the tests: four stripes are 50 rows high, two are 100.
class vdColorBandStaticCtrlGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    ctrl = std::make_unique<vdColorBandStaticCtrl>();
    ctrl->resize(30, 200);
  }
  // Grabbing renders the widget afresh without showing it, so a call sees the current colours.
  // Column 15 is the middle of the 30-pixel width, away from the side edges.
  QColor At(int y) {
    const QImage img = ctrl->grab().toImage();
    return QColor(img.pixel(15, y));
  }
  std::unique_ptr<vdColorBandStaticCtrl> ctrl;
};

TEST_F(vdColorBandStaticCtrlGui, DrawsOneStripePerIntervalTopToBottom) {
  const std::vector<vdColorRef> table = ctrl->GetBandColors().GetTable();
  ASSERT_EQ(table.size(), 4u);
  // The sampled rows 25, 75, 125 and 175 are the stripe centres, clear of the boundaries.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(At(i * 50 + 25), vdColorRefToQColor(table[static_cast<size_t>(i)])) << i;
  ctrl->SetTwoColorMode(true);
  const std::vector<vdColorRef> ends = ctrl->GetBandColors().GetEndColors();
  // Two stripes of 100 rows have their centres at rows 50 and 150.
  EXPECT_EQ(At(50), vdColorRefToQColor(ends[0]));
  EXPECT_EQ(At(150), vdColorRefToQColor(ends[1]));
}

TEST_F(vdColorBandStaticCtrlGui, ContinuousDisplayDrawsTheRampRedToBlue) {
  ctrl->SetDiscrete(0);
  EXPECT_GT(At(0).red(), 200);
  EXPECT_GT(At(199).blue(), 200);
  EXPECT_EQ(ctrl->cursor().shape(), Qt::ArrowCursor);
  int asked = 0;
  vdScopedColorDialog dialog([&](uint32_t, uint32_t*) {
    ++asked;
    return true;
  });
  // A ramp has no single stripe to edit, so the call must return before the dialog is asked; the
  // counter proves that, which the false result alone would not.
  EXPECT_FALSE(ctrl->EditColorAt(10));
  EXPECT_EQ(asked, 0);
}

TEST_F(vdColorBandStaticCtrlGui, AClickChoosesTheColourOfTheStripeUnderIt) {
  EXPECT_EQ(ctrl->cursor().shape(), Qt::PointingHandCursor);
  uint32_t offered = 0;
  vdScopedColorDialog dialog([&](uint32_t initial, uint32_t* chosen) {
    offered = initial;
    *chosen = vdMakeColorRef(1, 2, 3);
    return true;
  });
  // Read before the edit, because the edit overwrites this table entry.
  const vdColorRef third = ctrl->GetBandColors().GetTable()[2];
  // Row 120 divided by the stripe height of 50 gives index 2, the third stripe.
  EXPECT_TRUE(ctrl->EditColorAt(120));
  EXPECT_EQ(offered, third);
  EXPECT_EQ(ctrl->GetBandColors().GetTable()[2], vdMakeColorRef(1, 2, 3));
  // No band stays selected once the dialog has returned.
  EXPECT_EQ(ctrl->GetSelectedBand(), -1);
  // Two-colour mode: the top stripe is the colour below the minimum, also the first interval's.
  ctrl->SetTwoColorMode(true);
  // The first dialog replacement is still in force here and supplies the same colour again.
  EXPECT_TRUE(ctrl->EditColorAt(10));
  EXPECT_EQ(ctrl->GetBandColors().GetEndColors()[0], vdMakeColorRef(1, 2, 3));
  EXPECT_EQ(ctrl->GetBandColors().GetTable()[0], vdMakeColorRef(1, 2, 3));
  // A cancelled dialog changes nothing; a control that is not editable opens none.
  vdScopedColorDialog cancel([](uint32_t, uint32_t*) { return false; });
  EXPECT_FALSE(ctrl->EditColorAt(150));
  ctrl->SetEditable(false);
  EXPECT_FALSE(ctrl->EditColorAt(10));
  EXPECT_EQ(ctrl->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(vdColorBandStaticCtrlGui, ContinuousColoursHaveOneTexelPerPixelRow) {
  std::vector<vdFacetColorBand> seen;
  ctrl->SetFacetColorSink([&](const vdFacetColorBand& b, bool) { seen.push_back(b); });
  ctrl->ApplyContinuousColors({0, 1, 2, 3, 4}, false);
  ASSERT_EQ(seen.size(), 1u);
  // The texel count comes from the control's height, 200 rows here.
  EXPECT_EQ(seen[0].ColourCount(), 200);
  ctrl->resize(30, 0);
  ctrl->ApplyContinuousColors({0, 1, 2, 3, 4}, true);
  // A height of 0 still has to reach the sink as one texel, and as a second call.
  EXPECT_EQ(seen[1].ColourCount(), 1);
}

}  // namespace
