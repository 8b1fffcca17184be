// The wait cursor: shown while the object lives in an interactive run, never in a batch run.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "common/vdWaitCursor.h"
#include "vdMessageBox.h"
#include "vdTestApp.h"

TEST(vdWaitCursorGui, ShowsOnlyInInteractiveRunsAndGoesWithTheObject) {
  vdtest::EnsureApp();
  const struct {
    vdMessageMode mode;
    bool shown;
  } cases[] = {{vdMessageMode::Interactive, true}, {vdMessageMode::Recording, true}, {vdMessageMode::Batch, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    vdSetMessageMode(c.mode);
    // Starting each pass from a null override cursor shows that nothing was left over from the
    // case before, so a cursor seen inside the block comes from this object alone.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
      vdWaitCursor wait;
      EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, c.shown);
      if (c.shown) {
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      }
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
  // The mode outlasts the loop, whose last case leaves it at Batch; without this line the next
  // test in the process would start in a batch run.
  vdSetMessageMode(vdMessageMode::Interactive);
}
