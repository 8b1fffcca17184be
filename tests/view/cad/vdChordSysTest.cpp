// The CATIA, CATIA V6 and NX adapters fed synthetic button, key and move events on a camera of
// known volume: the chords as a table of (events, motion) -> mode and camera change, the
// auto-repeated key, the right button with Alt, zoom windows, the capped fit and the events
// forgotten on a hotkey.
#include "cad/vdCatiaSys.h"
#include "cad/vdCatiaV6Sys.h"
#include "cad/vdICadSys.h"
#include "cad/vdNXSys.h"
#include "cad/vdNavigationTestCamera.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vdnavtest::KnownView;

constexpr unsigned M = vdMK_MBUTTON, L = vdMK_LBUTTON, R = vdMK_RBUTTON, C = vdMK_CONTROL, S = vdMK_SHIFT,
                   A = vdMK_ALT;

// One adapter on a known view, driven by a little event script: "MD" middle down, "MU" up, "LD",
// "LU", "RD", "RU", "RD+alt"; "CD"/"CU" Ctrl down/up, "SD"/"SU" Shift, "CD+repeat"; "MV dx dy"
// moves the pointer. The pointer starts at (400, 300).
struct Chord {
  explicit Chord(const std::string& kind) {
    if (kind == "CATIA") sys = std::make_unique<vdCatiaSys>();
    if (kind == "CATIA V6") sys = std::make_unique<vdCatiaV6Sys>();
    if (kind == "NX") sys = std::make_unique<vdNXSys>();
    view.target.toolPick = [this](const QPoint& p) {
      picks.push_back(p);
      return true;
    };
    sys->BindTarget(view.target);
  }
  void Run(const std::vector<std::string>& script) {
    for (const std::string& e : script) {
      if (e.rfind("MV", 0) == 0) {
        int dx = 0, dy = 0;
        std::sscanf(e.c_str(), "MV %d %d", &dx, &dy);
        at += QPoint(dx, dy);
        sys->OnMouseMove(held, at);
      } else if (e == "MD") {
        held |= M;
        sys->OnMButtonDown(held, at);
      } else if (e == "MU") {
        held &= ~M;
        sys->OnMButtonUp(held, at);
      } else if (e == "LD") {
        held |= L;
        sys->OnLButtonDown(held, at);
      } else if (e == "LU") {
        held &= ~L;
        sys->OnLButtonUp(held, at);
      } else if (e == "RD" || e == "RD+alt") {
        held |= R;
        sys->OnRButtonDown(held | (e == "RD+alt" ? A : 0u), at);
      } else if (e == "RU") {
        held &= ~R;
        menuAtRightUp = sys->AllowsContextMenu();
        sys->OnRButtonUp(held, at);
        sys->EndRightDrag();
      } else if (e == "CD" || e == "CD+repeat") {
        held |= C;
        sys->OnKeyDown(vdVK_CONTROL, 1, held | (e == "CD+repeat" ? vdKF_REPEAT : 0u));
      } else if (e == "CU") {
        held &= ~C;
        sys->OnKeyUp(vdVK_CONTROL, 1, held);
      } else if (e == "SD") {
        held |= S;
        sys->OnKeyDown(vdVK_SHIFT, 1, held);
      } else if (e == "SU") {
        held &= ~S;
        sys->OnKeyUp(vdVK_SHIFT, 1, held);
      } else {
        ADD_FAILURE() << "unknown event " << e;
      }
    }
  }
  KnownView view;
  std::unique_ptr<vdChordSysBase> sys;
  unsigned held = 0;
  QPoint at{400, 300};
  std::vector<QPoint> picks;
  bool menuAtRightUp = true;
};

enum class Change { None, Pan, Rotate, ZoomOut };

// The camera change of the script's last move (8 right, 6 down for pan and rotate; 10 down for
// zoom) against the camera before it.
void ExpectChange(const Chord& c, Change change, const double* m0, const double* volume0) {
  const KnownView& v = c.view;
  switch (change) {
    case Change::None:
      v.Unchanged(m0);
      v.Volume(volume0[0], volume0[1], volume0[2], volume0[3]);
      break;
    case Change::Pan: {
      // Horizontal: 20 x 0.5 x 8 x 0.0025 = 0.2; vertical: 20 / 600 x 6 = 0.2.
      double t[16], expected[16];
      plxMatrix::Translation(0.2, -0.2, 0.0, t);
      plxMatrix::Multiply(t, m0, expected);
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(v.camera.orientation[i], expected[i], 1e-12) << i;
      v.Volume(volume0[0], volume0[1], volume0[2], volume0[3]);
      break;
    }
    case Change::Rotate: {
      // k = sqrt(20 x 0.5 / 10) = 1: 8 px give 2 degrees about Y, 6 px 1.5 about X.
      double ry[16], rx[16], r[16], expected[16];
      plxMatrix::Rotation(2.0, 0, 1, 0, ry);
      plxMatrix::Rotation(1.5, 1, 0, 0, rx);
      plxMatrix::Multiply(ry, rx, r);
      plxMatrix::Multiply(r, m0, expected);
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(v.camera.orientation[i], expected[i], 1e-12) << i;
      break;
    }
    case Change::ZoomOut:
      // 10 px down x 10 x 0.004 = 0.4 on every edge, outwards.
      v.Volume(volume0[0] - 0.4, volume0[1] + 0.4, volume0[2] - 0.4, volume0[3] + 0.4);
      v.Unchanged(m0);
      break;
  }
}

const char* kKinds[] = {"CATIA", "CATIA V6", "NX"};

}  // namespace

TEST(vdChordSys, ChordsMoveTheCameraAsTheirTableSays) {
  struct Case {
    const char* name;
    int baseMode;
    std::vector<std::string> before;  // events before the measured move
    Change change;
    int mode;
  } cases[] = {
      {"middle alone moved: pan", 5, {"MD"}, Change::Pan, 2},
      {"middle, then left: rotate", 5, {"MD", "LD"}, Change::Rotate, 1},
      {"middle, then right: rotate", 5, {"MD", "RD"}, Change::Rotate, 1},
      {"middle, then ctrl: rotate", 5, {"MD", "CD"}, Change::Rotate, 1},
      {"middle, then shift: pan", 5, {"MD", "SD"}, Change::Pan, 2},
      {"middle and left, left released: zoom", 5, {"MD", "LD", "MV 1 1", "LU"}, Change::ZoomOut, 3},
      {"middle and right, right released: zoom", 5, {"MD", "RD", "RU"}, Change::ZoomOut, 3},
      {"middle and ctrl, ctrl released: zoom", 5, {"MD", "CD", "CU"}, Change::ZoomOut, 3},
      {"ctrl, then middle: zoom", 5, {"CD", "MD"}, Change::ZoomOut, 3},
      {"right with alt dragged: pan", 5, {"RD+alt"}, Change::Pan, 2},
      {"right with alt, then left: rotate", 5, {"RD+alt", "LD"}, Change::Rotate, 1},
      {"right with alt and left, left released: zoom", 5, {"RD+alt", "LD", "LU"}, Change::ZoomOut, 3},
      {"left alone in select mode: nothing", 5, {"LD"}, Change::None, 5},
      {"left alone in rotate mode: rotate", 1, {"LD"}, Change::Rotate, 1},
      {"left alone in pan mode: pan", 2, {"LD"}, Change::Pan, 2},
      {"right alone: nothing", 5, {"RD"}, Change::None, 5},
      {"auto-repeated ctrl changes nothing", 5, {"CD", "CU", "MD", "CD+repeat"}, Change::Pan, 2},
  };
  for (const char* kind : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind) + ": " + c.name);
      Chord chord(kind);
      if (c.baseMode != 5) chord.sys->SetMouseMode(c.baseMode);
      chord.Run(c.before);
      double m0[16];
      chord.view.camera.GetOrientation(m0);
      const double volume0[4] = {chord.view.camera.left, chord.view.camera.right, chord.view.camera.bottom,
                                 chord.view.camera.top};
      chord.Run({c.change == Change::ZoomOut ? "MV 0 10" : "MV 8 6"});
      ExpectChange(chord, c.change, m0, volume0);
      EXPECT_EQ(chord.sys->GetMouseMode(), c.mode);
      EXPECT_EQ(chord.sys->GetBaseMode(), c.baseMode);
    }
  }
}

TEST(vdChordSys, ClicksCentreOnThePointAndKeepTheMenuClosed) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    // A middle click centres at the button up (through the analysis when one is active).
    Chord middle(kind);
    middle.Run({"MD", "MU"});
    ASSERT_EQ(middle.picks.size(), 1u);
    EXPECT_EQ(middle.picks[0], QPoint(400, 300));
    EXPECT_EQ(middle.sys->GetMouseMode(), 5);
    EXPECT_FALSE(middle.sys->IsNavigating());
    // A middle drag does not centre.
    Chord dragged(kind);
    dragged.Run({"MD", "MV 5 0", "MU"});
    EXPECT_TRUE(dragged.picks.empty());
    // Right click with Alt centres; no menu either way.
    Chord alt(kind);
    alt.Run({"RD+alt", "RU"});
    EXPECT_EQ(alt.picks.size(), 1u);
    EXPECT_FALSE(alt.menuAtRightUp);
    EXPECT_FALSE(alt.sys->IsAltRight());
    Chord altDrag(kind);
    altDrag.Run({"RD+alt", "MV 8 6", "RU"});
    EXPECT_FALSE(altDrag.menuAtRightUp);
    EXPECT_EQ(altDrag.sys->GetMouseMode(), 5);
    // A plain right click opens the menu; after a chord released something it does not.
    Chord plain(kind);
    plain.Run({"RD", "RU"});
    EXPECT_TRUE(plain.menuAtRightUp);
    Chord afterChord(kind);
    afterChord.Run({"MD", "RD", "MU", "RU"});
    EXPECT_FALSE(afterChord.menuAtRightUp);
  }
}

TEST(vdChordSys, HeldEventsAreForgottenOnAHotkey) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    Chord chord(kind);
    chord.Run({"MD", "LD", "MV 3 3"});
    EXPECT_TRUE(chord.sys->WantsCapture());
    chord.sys->ClearEvents();
    EXPECT_EQ(chord.sys->GetEvents().GetCount(), 0);
    EXPECT_EQ(chord.sys->GetMouseMode(), 5);
    EXPECT_FALSE(chord.sys->WantsCapture());
    // The releases never come; a plain move afterwards moves nothing.
    chord.held = 0;
    double m0[16];
    chord.view.camera.GetOrientation(m0);
    chord.Run({"MV 8 6"});
    chord.view.Unchanged(m0);
  }
}

TEST(vdChordSys, ZoomWindowsAndFit) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    // 4 x 200 changes nothing.
    Chord narrow(kind);
    narrow.sys->SetMouseMode(4);
    narrow.Run({"LD", "MV 4 200", "LU"});
    narrow.view.Volume(-10, 10, -10, 10);
    // 6 x 6 with nothing under its centre (no scene) fits the volume to the rectangle at once:
    // widened to 8 x 6 about its centre.
    Chord small(kind);
    small.sys->SetMouseMode(4);
    small.at = QPoint(100, 100);
    small.Run({"LD", "MV 6 6", "LU"});
    small.view.Volume(-10 + 99 * 0.025, -10 + 99 * 0.025 + 0.2, 10 - 100 * (20.0 / 600) - 0.2,
                      10 - 100 * (20.0 / 600));
    // From far out, a fit takes at most 30 frames (it would take 39,999,800 otherwise).
    Chord far(kind);
    far.view.camera.left = far.view.camera.bottom = -1e8;
    far.view.camera.right = far.view.camera.top = 1e8;
    far.Run({"MD", "MV 8 6", "MU"});  // a pan to undo
    far.sys->ZoomToFit();
    EXPECT_EQ(far.sys->GetMoves().GetLastStepCount(), vdCatiaViewTransformations::kMaxFitSteps);
    far.view.Volume(-10, 10, -10, 10);
    for (double v : far.view.camera.panOffset) EXPECT_EQ(v, 0.0);
  }
}

TEST(vdChordSys, NoMoveTouchesACameraThatCannotMove) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    Chord chord(kind);
    chord.view.camera.width = 0;
    double m0[16];
    chord.view.camera.GetOrientation(m0);
    chord.Run({"MD", "MV 8 6", "LD", "MV 8 6", "LU", "MV 0 10", "MU"});
    chord.sys->ZoomToFit();
    chord.view.Unchanged(m0);
    chord.view.Volume(-10, 10, -10, 10);
  }
}
