// The program's menus: loading a resource into nested pop-ups, pictures from tool bars, aligned
// accelerators, mnemonic lookup and the colour helpers.
#include "frames/vdMenu.h"
#include "frames/vdToolBar.h"
#include "vdTestApp.h"

#include <QAction>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

class vdMenuGui : public ::testing::Test {
 protected:
  void SetUp() override { vdtest::EnsureApp(); }
};

TEST_F(vdMenuGui, LoadsNestedPopupsInResourceOrder) {
  vdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(8002));
  EXPECT_TRUE(menu.IsLoadedFromResource());
  QStringList top;
  for (int i = 0; i < menu.GetItemCount(); ++i) top << menu.GetItemText(i);
  EXPECT_EQ(top, (QStringList{"&File", "&View", "&Analysis", "&Window", "&Report", "&Help"}));
  // A pop-up inside a pop-up, closed by its own end mark; the level above goes on after it.
  vdMenu* view = menu.GetSubMenu(1);
  ASSERT_NE(view, nullptr);
  vdMenu* toolbars = view->GetSubMenu(0);
  ASSERT_NE(toolbars, nullptr);
  EXPECT_EQ(toolbars->GetItemText(0), QStringLiteral("Standard"));
  EXPECT_EQ(toolbars->GetItemText(toolbars->GetItemCount() - 1), QStringLiteral("Show All"));
  EXPECT_EQ(view->GetItemText(2), QStringLiteral("&Reset\tCtrl+R"));
  // A last pop-up of its level closes that level too: the Analysis pop-up follows View.
  vdMenu* analysis = menu.GetSubMenu(2);
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(analysis->GetItemText(0), QStringLiteral("&Thickness Checker...\tCtrl+T"));
  EXPECT_TRUE(vdMenu::IsOwnMenu(analysis));
  EXPECT_TRUE(menu.HasCommand(32925));  // nested two levels down (Analysis > Probe)

  EXPECT_FALSE(menu.LoadMenu(4711));
  EXPECT_EQ(menu.GetItemCount(), 0);
  EXPECT_FALSE(vdMenu::IsOwnMenu(nullptr));
}

TEST_F(vdMenuGui, ItemsReportTheirCommandThroughTheRoot) {
  vdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(128));
  unsigned got = 0;
  QObject::connect(&menu, &vdMenu::CommandTriggered, [&](unsigned id) { got = id; });
  const std::vector<QAction*> exit = menu.FindCommand(57665);
  ASSERT_EQ(exit.size(), 1u);
  exit[0]->trigger();
  EXPECT_EQ(got, 57665u);
}

TEST_F(vdMenuGui, PicturesComeFromTheToolBarOfTheSameCommand) {
  vdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(8002));
  // There is no tool bar 128: the menu keeps no pictures.
  EXPECT_FALSE(menu.LoadToolbar(128));
  EXPECT_TRUE(menu.FindCommand(32790).front()->icon().isNull());
  const int bars[] = {227};
  EXPECT_TRUE(menu.LoadToolbars(bars, 1));
  // A command on the bar gets its picture wherever it appears; one not on it gets none.
  for (QAction* a : menu.FindCommand(32790)) EXPECT_FALSE(a->icon().isNull());
  EXPECT_FALSE(vdMenu::GetCommandImage(32790).isNull());
  EXPECT_EQ(vdMenu::GetCommandImage(32790).size(), QSize(vdMenu::kImageWidth, vdMenu::kImageHeight));
  EXPECT_TRUE(menu.FindCommand(57665).front()->icon().isNull());  // Exit is on no bar
  const int mixed[] = {227, 128};
  EXPECT_FALSE(menu.LoadToolbars(mixed, 2));  // true only when every bar loaded

  // The same command in another menu shows the same picture.
  vdMenu other;
  ASSERT_TRUE(other.LoadMenu(8002));
  EXPECT_FALSE(other.FindCommand(32790).front()->icon().isNull());
}

TEST_F(vdMenuGui, AcceleratorsAlignedWithBlanks) {
  QFont font;
  const QFontMetrics metrics(font);
  const std::vector<QString> in = {"&Print...\tCtrl+P", "Pr&int Preview...\tCtrl+I", "P&rint Setup...", "x\tF1"};
  const std::vector<QString> out = vdMenu::InsertSpaces(in, metrics);
  ASSERT_EQ(out.size(), in.size());
  const int widest = metrics.horizontalAdvance(QStringLiteral("Pr&int Preview... "));
  for (size_t i = 0; i < out.size(); ++i) {
    const int tab = out[i].indexOf(QLatin1Char('\t'));
    if (in[i].indexOf(QLatin1Char('\t')) < 0) {
      EXPECT_EQ(out[i], in[i]);  // no accelerator: unchanged
      continue;
    }
    ASSERT_GE(tab, 0);
    EXPECT_GE(metrics.horizontalAdvance(out[i].left(tab)), widest) << out[i].toStdString();
    EXPECT_EQ(out[i].mid(tab), in[i].mid(in[i].indexOf(QLatin1Char('\t'))));
    EXPECT_EQ(out[i].left(tab).trimmed(), in[i].left(in[i].indexOf(QLatin1Char('\t'))).trimmed());
  }
}

TEST_F(vdMenuGui, MnemonicFindsTheFirstMatchingItem) {
  vdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(128));
  vdMenu* file = menu.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  struct Case {
    QChar key;
    int position;
  };
  const Case cases[] = {{'o', 0}, {'I', 1}, {'x', 5}, {'q', -1}};
  for (const Case& c : cases) EXPECT_EQ(vdMenu::FindKeyboardShortcut(c.key, file), c.position) << c.key.toLatin1();
  QMenu plain;
  plain.addAction(QStringLiteral("&Open"));
  EXPECT_EQ(vdMenu::FindKeyboardShortcut('o', &plain), -1);  // not one of ours
}

TEST(vdMenu, LightenAndDarken) {
  struct Case {
    uint32_t color;
    double fraction;
    uint32_t lighter;
    uint32_t darker;
  };
  const Case cases[] = {
      {0x00000000, 0.5, 0x007F7F7F, 0x00000000},
      {0x00FFFFFF, 0.5, 0x00FFFFFF, 0x00808080},
      {0x00204080, 1.0, 0x00FFFFFF, 0x00000000},
      {0x00204080, 0.0, 0x00204080, 0x00204080},   // outside (0, 1]: unchanged
      {0x00204080, 1.5, 0x00204080, 0x00204080},
      {0x00204080, -0.2, 0x00204080, 0x00204080},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vdMenu::LightenColor(c.color, c.fraction), c.lighter) << std::hex << c.color << " " << c.fraction;
    EXPECT_EQ(vdMenu::DarkenColor(c.color, c.fraction), c.darker) << std::hex << c.color << " " << c.fraction;
  }
}

}  // namespace
