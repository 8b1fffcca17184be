// The display platform chosen before the QApplication exists: Qt aborts the process when the one
// platform it tries cannot connect, so every choice that names a native platform must end with
// the offscreen fallback, and only an interactive start treats that fallback as "no display".
#include "shell/CTarvixApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct PlatformCase {
  const char* what;
  bool batch;
  const char* qpa;
  const char* display;
  const char* wayland;
  bool ok;
  const char* platforms;
  bool offscreenIsFallback;
};

const PlatformCase kPlatformCases[] = {
    {"caller's platform kept", false, "offscreen", ":0", nullptr, true, "", false},
    {"caller's platform kept in batch", true, "xcb", nullptr, nullptr, true, "", false},
    {"interactive X display", false, nullptr, ":0", nullptr, true, "xcb;offscreen", true},
    {"interactive Wayland and X", false, "", ":1", "wayland-0", true, "wayland;xcb;offscreen", true},
    {"interactive, nothing named", false, nullptr, nullptr, nullptr, false, "", false},
    {"interactive, empty DISPLAY", false, nullptr, "", "", false, "", false},
    {"batch without display", true, nullptr, nullptr, nullptr, true, "offscreen", false},
    {"batch with X display", true, nullptr, ":99", nullptr, true, "xcb;offscreen", false},
};

TEST(CTarvixAppDisplay, ChoosesPlatformsWithOffscreenLast) {
  for (const PlatformCase& c : kPlatformCases) {
    SCOPED_TRACE(c.what);
    const CTarvixApp::PlatformChoice choice = CTarvixApp::ChoosePlatform(c.batch, c.qpa, c.display, c.wayland);
    EXPECT_EQ(choice.ok, c.ok);
    EXPECT_EQ(choice.platforms, QByteArray(c.platforms));
    EXPECT_EQ(choice.offscreenIsFallback, c.offscreenIsFallback);
  }
}
}  // namespace

namespace {
// Puts the display variables back as they were, whatever the test did with them.
class SavedDisplayEnvironment {
 public:
  SavedDisplayEnvironment() {
    for (const char* name : kNames) m_values.push_back(qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
  }
  ~SavedDisplayEnvironment() {
    for (size_t i = 0; i < m_values.size(); ++i) {
      if (m_values[i].isNull())
        qunsetenv(kNames[i]);
      else
        qputenv(kNames[i], m_values[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<QByteArray> m_values;
};

// Qt reads the platform list while the QApplication is made; afterwards the variable goes again,
// so that programs started from here do not inherit a list their Qt may not understand. A value
// the caller set stays.
TEST(CTarvixAppDisplay, PlatformListIsTakenBackOnceQtHasReadIt) {
  SavedDisplayEnvironment saved;
  char program[] = "Vandrel";
  char batch[] = "-batch";
  char* argv[] = {program, batch, nullptr};

  qunsetenv("QT_QPA_PLATFORM");
  qunsetenv("WAYLAND_DISPLAY");
  qputenv("DISPLAY", ":5");
  ASSERT_TRUE(CTarvixApp::PrepareProcess(2, argv));
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb;offscreen"));
  EXPECT_TRUE(CTarvixApp::CheckDisplayReached());  // a batch run is content with offscreen
  EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));

  qputenv("QT_QPA_PLATFORM", "minimal");
  ASSERT_TRUE(CTarvixApp::PrepareProcess(2, argv));
  EXPECT_TRUE(CTarvixApp::CheckDisplayReached());
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("minimal"));
}
}  // namespace
