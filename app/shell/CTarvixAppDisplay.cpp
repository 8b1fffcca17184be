// CTarvixApp: choosing the display platform before the QApplication exists.
//
// Qt ends the process (abort) when its platform plugin cannot connect to the display that
// DISPLAY names. So the platform is never left to Qt's default: the native platforms the
// environment names are tried first and the offscreen platform last. A batch run is then happy
// with whatever it got; an interactive start that ended up offscreen without asking for it
// reached no display and stops with a message instead of showing a window nobody sees.
#include "shell/CTarvixApp.h"
#include "shell/CTarvixAppArgs.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {
// Set by PrepareProcess: the offscreen platform is only our last resort, not the caller's choice.
bool g_offscreenIsFallback = false;
// Set by PrepareProcess when it wrote QT_QPA_PLATFORM: programs started from here (a browser for
// the help pages) must not inherit a platform list that their Qt may not understand.
bool g_platformVariableSet = false;

bool IsSet(const char* value) { return value && *value; }
}  // namespace

CTarvixApp::PlatformChoice CTarvixApp::ChoosePlatform(bool batch, const char* qpa, const char* display,
                                                      const char* wayland) {
  PlatformChoice choice;
  if (IsSet(qpa)) return choice;  // the caller chose the platform
  QByteArray native;
  if (IsSet(wayland)) native += "wayland;";
  if (IsSet(display)) native += "xcb;";
  if (native.isEmpty() && !batch) {
    choice.ok = false;
    return choice;
  }
  choice.platforms = native + "offscreen";
  choice.offscreenIsFallback = !batch;
  return choice;
}

bool CTarvixApp::PrepareProcess(int argc, char** argv) {
  const bool batch = CTarvixAppArgs::IsBatchRequested(argc, argv);
  const PlatformChoice choice =
      ChoosePlatform(batch, std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (!choice.ok) {
    std::fprintf(stderr, "Vandrel: no display is available (DISPLAY is not set).\n");
    return false;
  }
  g_platformVariableSet = !choice.platforms.isEmpty();
  if (g_platformVariableSet) qputenv("QT_QPA_PLATFORM", choice.platforms);
  g_offscreenIsFallback = choice.offscreenIsFallback;
  return true;
}

bool CTarvixApp::CheckDisplayReached() {
  // Qt has read the variable by now.
  if (g_platformVariableSet) {
    qunsetenv("QT_QPA_PLATFORM");
    g_platformVariableSet = false;
  }
  if (!g_offscreenIsFallback) return true;
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::fprintf(stderr, "Vandrel: cannot connect to the display \"%s\".\n",
               IsSet(display) ? display : (IsSet(wayland) ? wayland : ""));
  return false;
}
