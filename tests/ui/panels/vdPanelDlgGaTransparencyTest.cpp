// The gap analysis' transparency panel: its starting opacities and tips, and the two opacities
// handed on together whenever either slider moves.
#include <gtest/gtest.h>

#include <QSlider>
#include <utility>
#include <vector>

#include "panels/vdPanelDlgGaTransparency.h"
#include "panels/vdPanelFactory.h"
#include "vdPanelTestDoc.h"
#include "vdUiTestApp.h"

namespace {

TEST(vdPanelDlgGaTransparencyGui, StartsAtNinetyAndSeventyPercent) {
  vdEnsureOffscreenApp();
  vdPanelTestDoc doc;
  vdPanelDlgGaTransparency panel(&doc);
  panel.EnsureInitialized();
  // The slider runs to 20, so one step is 5 percent: 0.9 is position 18 and 0.7 is position 14.
  EXPECT_DOUBLE_EQ(panel.GetReferenceOpacity(), 0.9);
  EXPECT_DOUBLE_EQ(panel.GetCompareOpacity(), 0.7);
  EXPECT_EQ(panel.GetReferenceSlider()->maximum(), 20);
  EXPECT_EQ(panel.GetTipText(vdPanelDlgGaTransparency::kReferenceSliderId), QStringLiteral("90%"));
  EXPECT_EQ(panel.GetTipText(vdPanelDlgGaTransparency::kCompareSliderId), QStringLiteral("70%"));
}

TEST(vdPanelDlgGaTransparencyGui, EitherSliderHandsBothOpacitiesOn) {
  vdEnsureOffscreenApp();
  std::vector<std::pair<double, double>> seen;
  pmMetaDoc* target = nullptr;
  // The sink is shared by the class, not set for one panel. It holds references to the locals
  // above, so the previous one is put back at the end, after the inner block has destroyed the
  // panel.
  const auto old = vdPanelDlgGaTransparency::SetSink([&](pmMetaDoc* d, double r, double c) {
    target = d;
    seen.emplace_back(r, c);
  });
  {
    vdPanelTestDoc doc;
    vdPanelDlgGaTransparency panel(&doc);
    panel.EnsureInitialized();
    // setValue emits valueChanged, so no handler is called by hand. Position 4 of 20 gives 0.2.
    // The count of one also shows that initialization handed nothing on.
    panel.GetCompareSlider()->setValue(4);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(target, &doc);
    EXPECT_DOUBLE_EQ(seen.back().first, 0.9);
    EXPECT_DOUBLE_EQ(seen.back().second, 0.2);
    panel.GetReferenceSlider()->setValue(20);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen.back().first, 1.0);
    // The compare opacity is still 0.2 from the earlier move: a move of one slider reports the
    // current state of both.
    EXPECT_DOUBLE_EQ(seen.back().second, 0.2);
    EXPECT_EQ(panel.GetTipText(vdPanelDlgGaTransparency::kCompareSliderId), QStringLiteral("20%"));
  }
  vdPanelDlgGaTransparency::SetSink(old);
}

TEST(vdPanelDlgGaTransparencyGui, FactoryMakesThePanel) {
  vdEnsureOffscreenApp();
  vdPanelTestDoc doc;
  vdIPanelDlgGaTransparency* panel = nullptr;
  vdCreatePanelDlgGaTransparency(&panel, &doc);
  ASSERT_NE(panel, nullptr);
  EXPECT_DOUBLE_EQ(panel->GetCompareOpacity(), 0.7);
  // The delete function takes the pointer by reference and sets it to null.
  vdDeletePanelDlg(panel);
  EXPECT_EQ(panel, nullptr);
}

}  // namespace
